#pragma once
// The archive container's fixed values and its per-entry packing steps.

#include <cstdint>
#include <string>
#include <string_view>

#include "media/archive/grow_buffer.h"

inline constexpr uint8_t kArchiveMagic[4] = {'Q', 'A', 'F', 0};
inline constexpr int32_t kArchiveVersion = 0x11400;
inline constexpr int32_t kArchiveHeaderSize = 8;
inline constexpr int32_t kArchiveRecordFixedSize = 44;
inline constexpr int32_t kArchiveMinRecordSize = 47;  // fixed part and three empty strings

enum ArchiveEntryFlags : uint32_t {
    FlagInvert = 1,
    FlagXorPrev = 2,
    FlagRle = 4,
    FlagSubPrev = 8,
    FlagZlib = 16,
};
inline constexpr uint32_t kArchiveDefaultFlags = 31;
inline constexpr uint32_t kChainFlags = FlagInvert | FlagXorPrev | FlagSubPrev;

enum ArchiveResult : int {
    ArchiveOk = 0,
    ArchiveNoData = 1,
    ArchiveCannotOpen = 2,
    ArchiveNewerVersion = 4,
    ArchiveNoEntry = 6,
    ArchiveReadFailure = 7,
    ArchiveWriteFailure = 8,  // the file could be created but not written; the old file is kept
};

// The largest unpacked entry: 256 MiB, the largest buffer anything in the system uses (a
// surface's pixel limit). A larger size read from a file is a read failure, found before
// anything is allocated for it, so a small file cannot make the reader take gigabytes.
inline constexpr int32_t kMaxEntrySize = int32_t{256} << 20;

// Run-length coding. RleEncode fails (false) for inputs of 4 bytes or less and when the
// coded form would be longer than the input. RleDecode fails on malformed input, checking
// every packet against the input before it allocates the output.
bool RleEncode(std::string_view input, std::string& output);
bool RleDecode(std::string_view input, GrowBuffer& output);

// The byte-chain transform, in place; flags are the entry's flags (only the chain bits
// count) and seed's low byte starts the chain.
void ChainEncode(uint8_t* data, size_t size, uint32_t flags, uint32_t seed);
void ChainDecode(uint8_t* data, size_t size, uint32_t flags, uint32_t seed);

// The whole packing of one entry's data. PackEntryData clears the flags of steps it had
// to drop. UnpackEntryData takes the stored blob in data and leaves the unpacked bytes
// there; false when the blob cannot be decoded.
std::string PackEntryData(std::string_view data, uint32_t& flags, uint32_t seed);
bool UnpackEntryData(GrowBuffer& data, uint32_t flags, uint32_t seed);

// A readable name for an ArchiveResult ("read or decode failure (result 7)").
std::string ArchiveResultText(int result);
