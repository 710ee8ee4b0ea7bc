/*
 * Reads the install folder from the registry with two queries, one for the size and one for the
 * text, then makes it the current directory.
 */
#include "engine/window/install_folder.h"

#include <cstring>
#include <string>

#include "platform/file_system.h"
#include "platform/registry.h"

namespace {

constexpr char kInstallKey[] = "Software\\Tarnwick\\KOV";

}  // namespace

bool LookupInstallFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, "", &key) != ERROR_SUCCESS) key = nullptr;
    LONG size = 0;
    LONG result = RegQueryValueA(key, kInstallKey, nullptr, &size);
    std::string folder;
    if (result == ERROR_SUCCESS && size > 0) {
        folder.resize(static_cast<size_t>(size));
        result = RegQueryValueA(key, kInstallKey, folder.data(), &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || folder.empty()) return false;
    // The reported size includes the terminating null, so the string is cut at the first null
    // before use.
    folder.resize(strnlen(folder.data(), folder.size()));
    return SetCurrentDirectoryA(folder.c_str()) != FALSE;
}
