#pragma once
// One zlib stream (RFC 1950) over the installed zlib, allocating through calloc and free.

#include <string>
#include <string_view>

#include "media/archive/grow_buffer.h"

class ZlibStream {
public:
    // Deflates input at the default level. With shrink, fails as soon as the output is not
    // shorter than the input. Output is emptied first. Empty input fails.
    static bool Compress(std::string_view input, std::string& output, bool shrink);
    // Inflates one stream to its end; bytes after the end are ignored. Input that ends
    // before the stream does, or output beyond the largest entry, fails. Output is emptied
    // first. Empty input fails.
    static bool Decompress(std::string_view input, GrowBuffer& output);
};
