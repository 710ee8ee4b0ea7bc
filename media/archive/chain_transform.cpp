// The byte-chain transform of archive entries: each byte inverted, XORed with and/or
// reduced by the previous plain byte. Each flag combination gets its own loop so the
// per-byte work has no branches.

#include "media/archive/archive_format.h"

namespace {

// Each coded byte is built from the plain byte in the order invert, XOR with prev, subtract prev,
// where prev starts as the seed's low byte. Example with invert and subtract, prev 0x10 and plain
// 0x05: ~0x05 is 0xFA, less 0x10 gives 0xEA.
template <bool Invert, bool Xor, bool Sub>
void Encode(uint8_t* data, size_t size, uint8_t prev) {
    for (size_t i = 0; i < size; ++i) {
        const uint8_t plain = data[i];
        uint8_t c = plain;
        if constexpr (Invert) c = static_cast<uint8_t>(~c);
        if constexpr (Xor) c = static_cast<uint8_t>(c ^ prev);
        if constexpr (Sub) c = static_cast<uint8_t>(c - prev);
        data[i] = c;
        // The chain carries the plain byte, not the coded one, so the decoder, which recovers
        // plain bytes, can follow the same chain.
        prev = plain;
    }
}

template <bool Invert, bool Xor, bool Sub>
void Decode(uint8_t* data, size_t size, uint8_t prev) {
    for (size_t i = 0; i < size; ++i) {
        uint8_t p = data[i];
        // The steps are undone in reverse order; the example above goes back as 0xEA + 0x10 =
        // 0xFA, inverted 0x05, which then becomes prev.
        if constexpr (Sub) p = static_cast<uint8_t>(p + prev);
        if constexpr (Xor) p = static_cast<uint8_t>(p ^ prev);
        if constexpr (Invert) p = static_cast<uint8_t>(~p);
        data[i] = p;
        prev = p;
    }
}

using ChainLoop = void (*)(uint8_t*, size_t, uint8_t);

// Indexed by LoopIndex; entry 0 would leave every byte as it is and is never called, since
// ChainEncode and ChainDecode skip index 0.
constexpr ChainLoop kEncoders[8] = {
    Encode<false, false, false>, Encode<true, false, false>, Encode<false, true, false>, Encode<true, true, false>,
    Encode<false, false, true>,  Encode<true, false, true>,  Encode<false, true, true>,  Encode<true, true, true>,
};
constexpr ChainLoop kDecoders[8] = {
    Decode<false, false, false>, Decode<true, false, false>, Decode<false, true, false>, Decode<true, true, false>,
    Decode<false, false, true>,  Decode<true, false, true>,  Decode<false, true, true>,  Decode<true, true, true>,
};

// Index bits: 1 invert, 2 XOR, 4 subtract.
size_t LoopIndex(uint32_t flags) {
    return ((flags & FlagInvert) ? 1 : 0) | ((flags & FlagXorPrev) ? 2 : 0) | ((flags & FlagSubPrev) ? 4 : 0);
}

}  // namespace

void ChainEncode(uint8_t* data, size_t size, uint32_t flags, uint32_t seed) {
    const size_t index = LoopIndex(flags);
    if (index != 0) kEncoders[index](data, size, static_cast<uint8_t>(seed));
}

void ChainDecode(uint8_t* data, size_t size, uint32_t flags, uint32_t seed) {
    const size_t index = LoopIndex(flags);
    if (index != 0) kDecoders[index](data, size, static_cast<uint8_t>(seed));
}
