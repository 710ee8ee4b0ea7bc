#include "media/archive/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "media/archive/archive_format.h"

namespace {

voidpf CallocAlloc(voidpf, uInt items, uInt size) { return std::calloc(items, size); }
void CallocFree(voidpf, voidpf block) { std::free(block); }

z_stream NewStream() {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    stream.zalloc = CallocAlloc;
    stream.zfree = CallocFree;
    return stream;
}

}  // namespace

bool ZlibStream::Compress(std::string_view input, std::string& output, bool shrink) {
    output.clear();
    if (input.empty() || input.size() > UINT32_MAX) return false;
    z_stream stream = NewStream();
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return false;

    // Deflate into chunks as long as the input, appending each full one; with shrink,
    // give up as soon as the output is not shorter than the input.
    std::string chunk(input.size(), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    bool finished = false;
    bool failed = false;
    while (!finished && !failed) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int rc = deflate(&stream, Z_FINISH);
        const size_t used = chunk.size() - stream.avail_out;
        if (rc == Z_STREAM_END) {
            output.append(chunk.data(), used);
            finished = true;
        } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
            if (used == 0) {
                failed = true;
            } else {
                output.append(chunk.data(), used);
                if (shrink && output.size() >= input.size()) failed = true;
            }
        } else {
            failed = true;
        }
    }
    const bool ended = deflateEnd(&stream) == Z_OK;
    const bool ok = finished && ended && !(shrink && output.size() >= input.size());
    if (!ok) output.clear();
    return ok;
}

int ZlibStream::Decompress(std::string_view input, GrowBuffer& output, int64_t limit) {
    output.Resize(0);
    limit = std::clamp<int64_t>(limit, 0, kMaxEntrySize);
    if (input.empty() || input.size() > UINT32_MAX) return ArchiveReadFailure;
    z_stream stream = NewStream();
    if (inflateInit(&stream) != Z_OK) return ArchiveReadFailure;

    // The unpacked size is stored nowhere: inflate in one call into a block with room for
    // four times the input (grown blocks have twice the room asked for, and pages never
    // written cost no memory), growing it only for data that packs tighter than that. The
    // block then shrinks to the bytes it holds.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    int64_t produced = 0;
    int64_t wanted = std::min<int64_t>(std::max<int64_t>(static_cast<int64_t>(input.size()) * 4, 4096), limit);
    int result = ArchiveReadFailure;
    for (;;) {
        output.Resize(static_cast<int32_t>(wanted));
        if (output.Size() != wanted) break;
        wanted = std::min<int64_t>(output.Capacity(), limit);
        output.Resize(static_cast<int32_t>(wanted));
        stream.next_out = output.Data() + produced;
        stream.avail_out = static_cast<uInt>(wanted - produced);
        const int rc = inflate(&stream, Z_FINISH);
        produced = wanted - stream.avail_out;
        if (rc == Z_STREAM_END) {
            result = ArchiveOk;
            break;
        }
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || stream.avail_out != 0) break;
        if (produced >= limit) {
            result = ArchiveTooLarge;
            break;
        }
        wanted = std::min<int64_t>(produced * 2, limit);
    }
    if (inflateEnd(&stream) != Z_OK && result == ArchiveOk) result = ArchiveReadFailure;
    output.Resize(result == ArchiveOk ? static_cast<int32_t>(produced) : 0);
    output.ShrinkToFit();
    return result;
}

int ZlibStream::InflatedSize(std::string_view input, int64_t limit, int64_t& size) {
    size = 0;
    limit = std::clamp<int64_t>(limit, 0, kMaxEntrySize);
    if (input.empty() || input.size() > UINT32_MAX) return ArchiveReadFailure;
    z_stream stream = NewStream();
    if (inflateInit(&stream) != Z_OK) return ArchiveReadFailure;

    // Inflated into one small block over and over: it stays in the cache, and the count
    // stops at the limit.
    constexpr uInt kScratch = 64 * 1024;
    std::string scratch(kScratch, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    int64_t produced = 0;
    int result = ArchiveReadFailure;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(scratch.data());
        stream.avail_out = kScratch;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        produced += kScratch - stream.avail_out;
        if (produced > limit) {
            result = ArchiveTooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            result = ArchiveOk;
            break;
        }
        if (rc != Z_OK || stream.avail_out != 0) break;
    }
    if (inflateEnd(&stream) != Z_OK && result == ArchiveOk) result = ArchiveReadFailure;
    if (result == ArchiveOk) size = produced;
    return result;
}
