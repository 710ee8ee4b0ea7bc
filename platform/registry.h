#pragma once
// The registry, read only, under HKEY_CURRENT_USER: a small text file shared by the game
// and the installer, $XDG_CONFIG_HOME/moonwhistle/registry.txt (~/.config when unset).
// Each key is a section holding its default value, the only kind of value the programs
// read:
//
//     [Software\Tarnwick\KOV]
//     @=C:\Moonwhistle
//
// The file is UTF-8; names and values reach the program in code page 932. Key names are
// compared without regard to ASCII letter case, as the system does. Keys are only looked
// up in this one file, so no key name can reach any other file.

#include <cstdint>
#include <string>

#include "platform/win_types.h"

struct HKEY__;
using HKEY = HKEY__*;

inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_MORE_DATA = 234;

// Opens subKey of key (key itself for an empty or null subKey).
LONG RegOpenKeyA(HKEY key, const char* subKey, HKEY* result);
// The default value of key\subKey as a zero-terminated text. With data null, or size too
// small (ERROR_MORE_DATA), only *size is set to the bytes needed, terminator included.
LONG RegQueryValueA(HKEY key, const char* subKey, char* data, LONG* size);
LONG RegCloseKey(HKEY key);

// The store's file (host path).
std::string RegistryStorePath();
