/*
 * Writes and reads length-prefixed strings. LengthPrefixSize gives the same prefix width that
 * AppendLengthPrefixedString writes, so EncodedStringSize matches the bytes appended. For example,
 * 254 bytes take prefix FE, and 300 bytes take FF 2C 01.
 */
#include "platform/length_prefixed_string.h"

#include "platform/little_endian.h"

size_t LengthPrefixSize(size_t length) {
    if (length < 255) return 1;
    if (length < 65534) return 3;
    return 7;
}

void AppendLengthPrefixedString(std::string& out, std::string_view text) {
    const size_t n = text.size();
    if (n < 255) {
        out.push_back(static_cast<char>(n));
    } else if (n < 65534) {
        out.push_back('\xFF');
        AppendLe16(out, static_cast<uint16_t>(n));
    } else {
        out.push_back('\xFF');
        AppendLe16(out, 0xFFFF);
        AppendLe32(out, static_cast<uint32_t>(n));
    }
    out.append(text);
}

bool ReadLengthPrefixedString(const uint8_t* data, size_t size, size_t& pos, std::string& out) {
    size_t p = pos;
    if (p >= size) return false;
    size_t n = data[p++];
    if (n == 0xFF) {
        if (size - p < 2) return false;
        n = ReadLe16(data + p);
        p += 2;
        if (n == 0xFFFF) {
            if (size - p < 4) return false;
            n = ReadLe32(data + p);
            p += 4;
        }
    }
    // Comparing the bytes left with n, rather than p + n with size, cannot overflow with a 32-bit
    // length; pos moves only after a whole string is read.
    if (size - p < n) return false;
    out.assign(reinterpret_cast<const char*>(data + p), n);
    pos = p + n;
    return true;
}
