/*
 * Decodes code page 932 text to Unicode code points through a table that is built once, under
 * std::call_once. To build it, iconv converts to UTF-32LE every single non-lead byte and every
 * pair of a lead byte and a trail byte from 0x40 to 0xFC. NextCp932Character then only looks
 * values up, and kNoCodePoint marks the bytes and pairs that do not convert.
 */
#include "platform/gdi/cp932_code_points.h"

#include <iconv.h>

#include <array>
#include <mutex>
#include <vector>

#include "platform/text_coding.h"

namespace {

// Lead bytes 0x81-0x9F and 0xE0-0xFC, in that order, each with 256 trail bytes.
constexpr int kLeadBytes = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

// Takes lead bytes only: 0x81 gives 0, 0x9F gives 30, 0xE0 gives 31 and 0xFC gives 59.
int LeadSlot(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : (0x9F - 0x81 + 1) + (lead - 0xE0); }

struct CodePointTable {
    std::array<uint32_t, 256> single{};
    std::vector<uint32_t> doubleByte;  // kLeadBytes x 256
};

uint32_t ConvertOne(iconv_t cd, const unsigned char* bytes, size_t length) {
    char in[2] = {static_cast<char>(bytes[0]), length > 1 ? static_cast<char>(bytes[1]) : '\0'};
    unsigned char out[8] = {};
    char* src = in;
    size_t srcLeft = length;
    char* dst = reinterpret_cast<char*>(out);
    size_t dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Success needs all input consumed and exactly four output bytes, one code point, which are
    // read back as little-endian.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0 ||
        sizeof out - dstLeft != 4) {
        return kNoCodePoint;
    }
    return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
}

const CodePointTable& Table() {
    static CodePointTable table;
    static std::once_flag built;
    std::call_once(built, [] {
        table.single.fill(kNoCodePoint);
        table.doubleByte.assign(static_cast<size_t>(kLeadBytes) * 256, kNoCodePoint);
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        // If iconv cannot open the conversion, the table stays filled with kNoCodePoint.
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (int b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            if (!IsCp932LeadByte(byte)) table.single[byte] = ConvertOne(cd, &byte, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
            // Trail bytes outside 0x40 to 0xFC keep kNoCodePoint.
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
                table.doubleByte[static_cast<size_t>(LeadSlot(pair[0])) * 256 + trail] = ConvertOne(cd, pair, 2);
            }
        }
        iconv_close(cd);
    });
    return table;
}

}  // namespace

// pos must be inside text. A lead byte at the end, or a lead byte whose pair does not convert,
// yields kNoCodePoint and length 1, so the caller moves on by one byte.
size_t NextCp932Character(std::string_view text, size_t pos, uint32_t& codePoint) {
    const CodePointTable& table = Table();
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (IsCp932LeadByte(lead) && pos + 1 < text.size()) {
        const auto trail = static_cast<unsigned char>(text[pos + 1]);
        const uint32_t pair = table.doubleByte[static_cast<size_t>(LeadSlot(lead)) * 256 + trail];
        if (pair != kNoCodePoint) {
            codePoint = pair;
            return 2;
        }
    }
    codePoint = IsCp932LeadByte(lead) ? kNoCodePoint : table.single[lead];
    return 1;
}
