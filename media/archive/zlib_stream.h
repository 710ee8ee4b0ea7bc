#pragma once
// One zlib stream (RFC 1950) over the installed zlib, allocating through calloc and free.

#include <cstdint>
#include <string>
#include <string_view>

#include "media/archive/grow_buffer.h"

class ZlibStream {
public:
    // Deflates input at the default level. With shrink, fails as soon as the output is not
    // shorter than the input. Output is emptied first. Empty input fails.
    static bool Compress(std::string_view input, std::string& output, bool shrink);
    // Inflates one stream to its end; bytes after the end are ignored. ArchiveOk; 7 for an
    // empty or damaged stream or one that ends early; 9 when it would unpack to more than
    // limit bytes (at most the largest entry). Output is emptied first and, on success, holds
    // exactly the stream's bytes in a block of their size.
    static int Decompress(std::string_view input, GrowBuffer& output, int64_t limit);
    // The size the stream inflates to, with the results of Decompress: the bytes go through
    // a small block and are counted, so nothing of their size is allocated.
    static int InflatedSize(std::string_view input, int64_t limit, int64_t& size);
};
