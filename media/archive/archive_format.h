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
    ArchiveTooLarge = 9,      // unpacking would pass the largest entry or the archive's data limit
};

// The largest unpacked entry: 256 MiB, the largest buffer anything in the system uses (a
// surface's pixel limit). A larger size read from a file is a read failure, found before
// anything is allocated for it, so a small file cannot make the reader take gigabytes.
inline constexpr int32_t kMaxEntrySize = int32_t{256} << 20;
// The most an archive holds unpacked, all its entries together: 1 GiB, four of the largest
// entries, five times the demonstration's picture archive (204 MB) and more than a game's of
// some hundred MB of pictures needs. A whole read stops where it would pass it, so a small
// file of many huge entries costs at most this much work.
inline constexpr int64_t kMaxArchiveDataSize = int64_t{1} << 30;

// Run-length coding. RleEncode fails (false) for inputs of 4 bytes or less and when the
// coded form would be longer than the input. RleDecode fails on malformed input, checking
// every packet against the input before it allocates the output.
bool RleEncode(std::string_view input, std::string& output);
bool RleDecode(std::string_view input, GrowBuffer& output);
// The length coded data decodes to, checking its packets as RleDecode does but writing
// nothing.
bool RleDecodedLength(std::string_view input, uint32_t& length);

// The byte-chain transform, in place; flags are the entry's flags (only the chain bits
// count) and seed's low byte starts the chain.
void ChainEncode(uint8_t* data, size_t size, uint32_t flags, uint32_t seed);
void ChainDecode(uint8_t* data, size_t size, uint32_t flags, uint32_t seed);

// The whole packing of one entry's data. PackEntryData clears the flags of steps it had
// to drop. UnpackEntryData takes the stored blob in data and leaves the unpacked bytes
// there, in a block of their size. Each step's output (the stored blob, the run-length
// decoded bytes, the inflated bytes) may be at most limit bytes, and charge is the largest
// of them: for every entry the packer writes, its unpacked size, since each step it keeps
// makes the data shorter. Results: ArchiveOk; 7 when the blob cannot be decoded; 9 when a
// step would pass limit.
std::string PackEntryData(std::string_view data, uint32_t& flags, uint32_t seed);
int UnpackEntryData(GrowBuffer& data, uint32_t flags, uint32_t seed, int64_t limit, int64_t& charge);
// The size the blob in data unpacks to, with the limit, charge and results of
// UnpackEntryData, keeping nothing of that size: data stored as it is has its stored size,
// run-length coded data the length its checked packets give, and zlib data is inflated and
// counted. data is left changed.
int MeasureEntryData(GrowBuffer& data, uint32_t flags, uint32_t seed, int64_t limit, int64_t& size, int64_t& charge);

// A readable name for an ArchiveResult ("read or decode failure (result 7)").
std::string ArchiveResultText(int result);
