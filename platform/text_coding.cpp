#include "platform/text_coding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Input goes to iconv a piece at a time, so that no call looks at more than a piece of a
// long text (a lossy conversion calls once for every bad byte).
constexpr size_t kPiece = 4096;

// Converts in one pass; on an invalid or unconvertible sequence either fails or, when
// lossy, writes '?' and skips one input byte (one character of UTF-8 input).
bool Convert(const char* to, const char* from, std::string_view in, std::string& out, bool lossy) {
    const bool utf8Input = std::strcmp(from, "UTF-8") == 0;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    out.resize(in.size() * 3 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    bool ok = true;
    const auto grow = [&] {
        const size_t used = static_cast<size_t>(dst - out.data());
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
    };
    while (srcLeft > 0) {
        const size_t piece = std::min(srcLeft, kPiece);
        size_t pieceLeft = piece;
        const size_t result = iconv(cd, &src, &pieceLeft, &dst, &dstLeft);
        const size_t taken = piece - pieceLeft;
        srcLeft -= taken;
        if (result != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // A sequence cut by the end of the piece is whole in the next one.
        if (errno == EINVAL && srcLeft > pieceLeft && taken > 0) continue;
        if (!lossy) {
            ok = false;
            break;
        }
        if (dstLeft == 0) grow();
        *dst++ = '?';
        --dstLeft;
        do {
            ++src;
            --srcLeft;
        } while (utf8Input && srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80);
    }
    iconv_close(cd);
    out.resize(ok ? static_cast<size_t>(dst - out.data()) : 0);
    return ok;
}

}  // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string& utf8) { return Convert("UTF-8", "CP932", cp932, utf8, false); }

bool Utf8ToCp932(std::string_view utf8, std::string& cp932) { return Convert("CP932", "UTF-8", utf8, cp932, false); }

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
    std::string out;
    Convert("UTF-8", "CP932", cp932, out, true);
    return out;
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
    std::string out;
    Convert("CP932", "UTF-8", utf8, out, true);
    return out;
}
