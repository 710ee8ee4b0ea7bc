// Packing and unpacking one archive entry: zlib, then run-length coding, then the chain
// transform on writing; the reverse on reading.

#include <utility>

#include "media/archive/archive_format.h"
#include "media/archive/zlib_stream.h"

std::string PackEntryData(std::string_view data, uint32_t& flags, uint32_t seed) {
    std::string packed(data);
    if (flags == 0) return packed;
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
        if (RleEncode(packed, coded)) {
            packed = std::move(coded);
        } else {
            flags &= ~static_cast<uint32_t>(FlagRle);
        }
    }
    ChainEncode(reinterpret_cast<uint8_t*>(packed.data()), packed.size(), flags, seed);
    return packed;
}

bool UnpackEntryData(GrowBuffer& data, uint32_t flags, uint32_t seed) {
    if (data.Size() <= 0) {
        data.Resize(0);
        return true;
    }
    ChainDecode(data.Data(), static_cast<size_t>(data.Size()), flags, seed);
    if (flags & FlagRle) {
        GrowBuffer decoded(0);
        if (!RleDecode(data.View(), decoded)) return false;
        data = std::move(decoded);
    }
    if (flags & FlagZlib) {
        GrowBuffer inflated(0);
        if (!ZlibStream::Decompress(data.View(), inflated)) return false;
        data = std::move(inflated);
    }
    return true;
}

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
    default: break;
    }
    return std::string(what) + " (result " + std::to_string(result) + ")";
}
