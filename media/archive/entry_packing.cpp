// Packing and unpacking one archive entry: zlib, then run-length coding, then the chain
// transform on writing; the reverse on reading.

#include <algorithm>
#include <utility>

#include "media/archive/archive_format.h"
#include "media/archive/zlib_stream.h"

std::string PackEntryData(std::string_view data, uint32_t& flags, uint32_t seed) {
    std::string packed(data);
    if (flags == 0) return packed;
    // zlib is kept only when it makes the data strictly shorter; otherwise its flag is cleared so
    // the reader will not inflate it.
    if (flags & FlagZlib) {
        std::string compressed;
        if (ZlibStream::Compress(packed, compressed, true) && compressed.size() < packed.size()) {
            packed = std::move(compressed);
        } else {
            flags &= ~static_cast<uint32_t>(FlagZlib);
        }
    }
    if (flags & FlagRle) {
        std::string coded;
        // RleEncode fails for short input or when the coded form would pass the input's length,
        // and a failure clears the run-length flag.
        if (RleEncode(packed, coded)) {
            packed = std::move(coded);
        } else {
            flags &= ~static_cast<uint32_t>(FlagRle);
        }
    }
    // The chain bits are never dropped and are applied last, so the reader undoes them first.
    ChainEncode(reinterpret_cast<uint8_t*>(packed.data()), packed.size(), flags, seed);
    return packed;
}

namespace {

// The decoding steps of UnpackEntryData; with measure the last step only counts the bytes
// it would make (size), and run-length data that nothing inflates is not decoded at all.
int Unpack(GrowBuffer& data, uint32_t flags, uint32_t seed, int64_t limit, bool measure, int64_t& size,
           int64_t& charge) {
    // Both start at the stored size, with no buffer (size -1) counted as 0; a stored blob over
    // limit fails before anything is decoded.
    size = charge = std::max(data.Size(), 0);
    if (size > limit) return ArchiveTooLarge;
    if (size == 0) {
        data.Resize(0);
        return ArchiveOk;
    }
    const bool packed = (flags & (FlagRle | FlagZlib)) != 0;
    // When measuring, data that is neither run-length nor zlib coded is left undecoded, since the
    // chain transform keeps its size.
    if (!measure || packed) ChainDecode(data.Data(), static_cast<size_t>(data.Size()), flags, seed);
    if (flags & FlagRle) {
        uint32_t length = 0;
        if (!RleDecodedLength(data.View(), length)) return ArchiveReadFailure;
        // The length comes from checked packets before any allocation: with limit 1000, a declared
        // length of 5000 fails with 9 at once.
        if (length > limit) return ArchiveTooLarge;
        size = length;
        charge = std::max<int64_t>(charge, length);
        // When measuring without zlib the checked length is already the size, so the packets are
        // not decoded.
        if (!measure || (flags & FlagZlib)) {
            GrowBuffer decoded(0);
            if (!RleDecode(data.View(), decoded)) return ArchiveReadFailure;
            data = std::move(decoded);
        }
    }
    if (flags & FlagZlib) {
        int result = ArchiveOk;
        if (measure) {
            // Measuring only counts the inflated bytes up to limit; unpacking replaces data with
            // the inflated block and takes its size.
            result = ZlibStream::InflatedSize(data.View(), limit, size);
        } else {
            GrowBuffer inflated(0);
            result = ZlibStream::Decompress(data.View(), inflated, limit);
            data = std::move(inflated);
            size = std::max(data.Size(), 0);
        }
        if (result != ArchiveOk) return result;
        charge = std::max(charge, size);
    }
    // Only unpacked data is trimmed to its size; measured data is left in whatever block its last
    // step made.
    if (!measure) data.ShrinkToFit();
    return ArchiveOk;
}

}  // namespace

int UnpackEntryData(GrowBuffer& data, uint32_t flags, uint32_t seed, int64_t limit, int64_t& charge) {
    int64_t size = 0;
    return Unpack(data, flags, seed, limit, false, size, charge);
}

int MeasureEntryData(GrowBuffer& data, uint32_t flags, uint32_t seed, int64_t limit, int64_t& size, int64_t& charge) {
    return Unpack(data, flags, seed, limit, true, size, charge);
}

// Compilation fails if these limits change while the text of result 9 does not.
static_assert(kMaxEntrySize == 256 << 20 && kMaxArchiveDataSize == int64_t{1} << 30, "the text of result 9 names them");

// Any other number still gets its result appended, so 3 gives "unknown result (result 3)".
std::string ArchiveResultText(int result) {
    const char* what = "unknown result";
    switch (result) {
    case ArchiveOk: what = "success"; break;
    case ArchiveNoData: what = "entry has no data in the file"; break;
    case ArchiveCannotOpen: what = "cannot open"; break;
    case ArchiveNewerVersion: what = "file version newer than supported"; break;
    case ArchiveNoEntry: what = "no such entry"; break;
    case ArchiveReadFailure: what = "read or decode failure"; break;
    case ArchiveWriteFailure: what = "write failure"; break;
    case ArchiveTooLarge: what = "unpacks to more than an entry (256 MiB) or an archive (1 GiB) may hold"; break;
    default: break;
    }
    return std::string(what) + " (result " + std::to_string(result) + ")";
}
