// The packing steps of archive entries: run-length coding, the chain transform, zlib.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>

#include "media/archive/archive_format.h"
#include "media/archive/zlib_stream.h"

namespace {

// Builds a byte string from integer values, keeping only the low 8 bits of each, so the tests can
// spell control bytes and counts as numbers.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Gives the 4-byte little-endian length that opens run-length coded data; for example 300 (0x12C)
// becomes 2C 01 00 00.
std::string Header(uint32_t n) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(n >> (8 * i));
    return s;
}

// Decodes into a buffer that starts empty and returns whatever it holds, even when decoding fails.
// The result is reported through ok only when a pointer is given.
std::string Decoded(const std::string& coded, bool* ok = nullptr) {
    GrowBuffer out(0);
    const bool result = RleDecode(coded, out);
    if (ok) *ok = result;
    return std::string(out.View());
}

// The expected bytes show the control byte's forms. 0x40 plus a count up to 63 is a short run. A
// first byte of 0xC0, 0xC1 or 0xC3 is a long run followed by a 1-, 2- or 4-byte little-endian
// count. A plain count below 0x40 is a literal. For example, 70000 is 0x11170, which gives C3 70
// 11 01 00.
TEST(RunLength, EncodesTheCountForms) {
    struct Case {
        const char* what;
        std::string input;
        std::string expected;
    };
    // The bytes 0 to 63 are all different, so no run form can apply to them.
    std::string literal64;
    for (int i = 0; i < 64; ++i) literal64.push_back(static_cast<char>(i));
    // In the mixed case, the literal holds 6 bytes (control 6), because pairs do not pay for a run
    // packet. The 14 fives become 0x4E 05, giving 4 + 7 + 2 = 13 bytes for 20. The "aaaaaa" case
    // codes to 6 bytes, which shows that an output equal in length to the input is accepted.
    const Case cases[] = {
        {"63 equal bytes: short run", std::string(63, 'x'), Header(63) + Bytes({0x7F, 'x'})},
        {"64 equal bytes: long run, 8-bit count", std::string(64, 'x'), Header(64) + Bytes({0xC0, 0x40, 'x'})},
        {"300 equal bytes: 16-bit count", std::string(300, 'y'), Header(300) + Bytes({0xC1, 0x2C, 0x01, 'y'})},
        {"70000 equal bytes: 32-bit count", std::string(70000, 'z'),
         Header(70000) + Bytes({0xC3, 0x70, 0x11, 0x01, 0x00, 'z'})},
        {"two equal bytes stay in a literal", Bytes({1, 2, 2, 3, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}),
         Header(20) + Bytes({6, 1, 2, 2, 3, 3, 4, 0x40 + 14, 5})},
        {"output may be as long as the input", "aaaaaa", Header(6) + Bytes({0x46, 'a'})},
    };
    // Each case is checked both for its exact bytes and for decoding back to the input, so a
    // symmetric mistake in both directions would still be caught.
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(RleEncode(c.input, out)) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(Decoded(out), c.input) << c.what;
    }
    std::string out;
    // Alone, the literal would take 4 + 2 + 64 = 70 bytes, which is more than its 64, so the
    // encoder refuses it.
    ASSERT_FALSE(RleEncode(literal64, out)) << "64 different bytes cannot shrink";
    // A literal of 64 different bytes inside a longer input begins 80 40.
    ASSERT_TRUE(RleEncode(literal64 + std::string(200, 'q'), out));
    // Offset 4 skips the length header. 80 40 is the long literal form with an 8-bit count of 64,
    // which the short form cannot express.
    EXPECT_EQ(out.substr(4, 2), Bytes({0x80, 0x40}));
    EXPECT_EQ(out.substr(6, 64), literal64);
}

// Every input here would grow. "aaaa" needs 4 + 2 = 6 bytes, and the 5-byte case needs 4 + (1 + 2)
// + 2 = 9.
TEST(RunLength, RefusesInputsItCannotShorten) {
    std::string out;
    EXPECT_FALSE(RleEncode("", out));
    EXPECT_FALSE(RleEncode("aaaa", out)) << "4 bytes or less never code";
    EXPECT_FALSE(RleEncode(Bytes({0x41, 0x42, 0x43, 0x43, 0x43}), out)) << "a literal of 2 and a run of 3 take 9 bytes";
    EXPECT_FALSE(RleEncode("aaaaa", out)) << "header and a run packet take 6 bytes";
}

// The fixed seed makes the data the same on every run. Runs use values 0 to 3, and the literal
// stretches use only 0 to 2, so they also hold short chance runs that the encoder must leave in
// literals.
TEST(RunLength, RoundTripsMixedData) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 50; ++trial) {
        std::string data;
        while (data.size() < 5000) {
            const int len = 1 + static_cast<int>(rng() % 300);
            if (rng() % 2) {
                data.append(static_cast<size_t>(len), static_cast<char>(rng() % 4));
            } else {
                for (int i = 0; i < len; ++i) data.push_back(static_cast<char>(rng() % 3));
            }
        }
        std::string coded;
        // A refusal is allowed, so only the inputs the encoder accepts are checked.
        if (!RleEncode(data, coded)) continue;
        EXPECT_LE(coded.size(), data.size());
        bool ok = false;
        EXPECT_EQ(Decoded(coded, &ok), data);
        EXPECT_TRUE(ok);
        uint32_t length = 0;
        // The length is read without decoding and must agree with the actual decoded size.
        EXPECT_TRUE(RleDecodedLength(coded, length));
        EXPECT_EQ(length, data.size());
    }
}

// Both the full decoder and the length-only reader must reject each case. For example, a run of 4
// (0x44) cannot fit a declared length of 3, and a run of 3 leaves 7 of 10 bytes unfilled.
TEST(RunLength, RejectsMalformedData) {
    struct Case {
        const char* what;
        std::string coded;
    };
    const Case cases[] = {
        {"shorter than the header", Bytes({1, 0})},
        {"control byte with low bits 2", Header(10) + Bytes({0x82, 10, 'a'})},
        {"run longer than the room left", Header(3) + Bytes({0x44, 'a'})},
        {"literal needs more input than there is", Header(10) + Bytes({10, 'a', 'b'})},
        {"packets end before the length", Header(10) + Bytes({0x43, 'a'})},
        {"long count cut off", Header(300) + Bytes({0xC1, 0x2C})},
    };
    // A fresh ok of true is used for every case, so a false result can only come from the decoder.
    for (const Case& c : cases) {
        bool ok = true;
        Decoded(c.coded, &ok);
        EXPECT_FALSE(ok) << c.what;
        uint32_t length = 0;
        EXPECT_FALSE(RleDecodedLength(c.coded, length)) << c.what;
    }
    // Well-formed, but longer than any entry: decoding refuses it; its length is read all the
    // same, for the caller to refuse.
    const Case tooLong[] = {
        {"declared length beyond any entry", Header(0xFFFFFFF0u) + Bytes({0xC3, 0xF0, 0xFF, 0xFF, 0xFF, 'a'})},
        {"one run just over the entry limit", Header(kMaxEntrySize + 1u) + Bytes({0xC3, 0x01, 0x00, 0x00, 0x10, 'a'})},
    };
    // Here the count bytes match the header (01 00 00 10 is 0x10000001). The decoder must refuse
    // the size itself, while the length reader reports it.
    for (const Case& c : tooLong) {
        bool ok = true;
        Decoded(c.coded, &ok);
        EXPECT_FALSE(ok) << c.what;
        uint32_t length = 0;
        EXPECT_TRUE(RleDecodedLength(c.coded, length)) << c.what;
        EXPECT_GT(length, static_cast<uint32_t>(kMaxEntrySize)) << c.what;
    }
    // A header of zero with no packets is valid and decodes to nothing.
    bool ok = false;
    EXPECT_EQ(Decoded(Header(0), &ok), "");
    EXPECT_TRUE(ok) << "length 0 is empty data";
}

// The seed's low byte acts as the "previous plain byte" for the first position. After that, each
// step uses the byte before it as it was before encoding.
TEST(ChainTransform, WorksAgainstTheSeedThenThePreviousPlainByte) {
    // XOR with the previous plain byte, seed low byte 0x5A (the high bytes are ignored).
    std::string data = Bytes({0x10, 0x20, 0x30});
    ChainEncode(reinterpret_cast<uint8_t*>(data.data()), data.size(), FlagXorPrev, 0x1235A);
    EXPECT_EQ(data, Bytes({0x10 ^ 0x5A, 0x20 ^ 0x10, 0x30 ^ 0x20}));
    // Invert, then XOR, then subtract, each against the previous plain byte.
    std::string all = Bytes({0x01, 0xF0});
    ChainEncode(reinterpret_cast<uint8_t*>(all.data()), all.size(), FlagInvert | FlagXorPrev | FlagSubPrev, 3);
    // First byte: 0x01 is inverted to 0xFE, XORed with 3 to give 0xFD, then 3 is subtracted to
    // give 0xFA. Second byte: 0xF0 is inverted to 0x0F, XORed with the previous plain byte 0x01 to
    // give 0x0E, then 0x01 is subtracted to give 0x0D.
    EXPECT_EQ(all, Bytes({((0xFE ^ 0x03) - 0x03) & 0xFF, ((0x0F ^ 0x01) - 0x01) & 0xFF}));

    std::mt19937 rng(3);
    std::string plain(1000, '\0');
    for (char& c : plain) c = static_cast<char>(rng());
    // The values 0 to 31 cover every combination of the five low flag bits, so decoding must undo
    // encoding for any mix of steps.
    for (uint32_t flags = 0; flags < 32; ++flags) {
        std::string coded = plain;
        ChainEncode(reinterpret_cast<uint8_t*>(coded.data()), coded.size(), flags, 0xA7);
        ChainDecode(reinterpret_cast<uint8_t*>(coded.data()), coded.size(), flags, 0xA7);
        EXPECT_EQ(coded, plain) << "flags " << flags;
    }
}

// The data a stream of zlib's own deflate makes of data.
std::string ZlibOf(const std::string& data) {
    // compressBound gives the worst-case output size, so a single call is enough. The string is
    // then cut to the size zlib reports.
    uLongf size = compressBound(data.size());
    std::string stream(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                        data.size(), 9),
              Z_OK);
    stream.resize(size);
    return stream;
}

// A stream of zlib's deflate of size zero bytes, fed a mebibyte at a time.
std::string ZlibOfZeros(size_t size) {
    // Zeroing the stream leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, 9), Z_OK);
    const std::string chunk(1 << 20, '\0');
    // Deflate cannot shrink data by much more than about a thousandfold. So size/1000 plus 64 KiB
    // is enough output room, and no output refill is needed.
    std::string out(size / 1000 + (64 << 10), '\0');
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // The same zero chunk is handed to zlib again whenever it has consumed the last one. The loop
    // ends only once every byte has been given and taken.
    for (size_t left = size; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const size_t piece = std::min(left, chunk.size());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
            stream.avail_in = static_cast<uInt>(piece);
            left -= piece;
        }
        // With output room left, Z_NO_FLUSH keeps returning Z_OK. Any other code, such as a full
        // output buffer, ends the loop as a test failure.
        if (deflate(&stream, Z_NO_FLUSH) != Z_OK) {
            ADD_FAILURE() << "deflate stopped";
            break;
        }
    }
    // Z_FINISH flushes the data still held in zlib and writes the stream trailer.
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The buffer is sized to the bytes before they are copied, so its size and capacity both equal the
// input length.
GrowBuffer BufferOf(std::string_view bytes) {
    GrowBuffer buffer(static_cast<int32_t>(bytes.size()));
    buffer.CopyBytes(bytes.data());
    return buffer;
}

// Every entry the packer writes unpacks to its data in a block of its size, is charged that
// size, and measures to it without being unpacked.
TEST(EntryPacking, DropsStepsThatDoNotHelp) {
    // storedFlags is what PackEntryData must leave in flags after dropping steps. The same flags
    // and seed 0x5D are then used to measure and to unpack.
    struct Case {
        const char* what;
        std::string data;
        uint32_t flags;
        uint32_t storedFlags;
    };
    std::mt19937 rng(11);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string runs;
    while (runs.size() < 30000) runs.append(1 + rng() % 200, static_cast<char>(rng() % 3));
    const Case cases[] = {
        {"empty", "", kArchiveDefaultFlags, 11},
        {"one byte", "a", kArchiveDefaultFlags, 11},
        {"four bytes", "abcd", kArchiveDefaultFlags, 11},
        {"five bytes that do not run-length code", Bytes({0x41, 0x42, 0x43, 0x43, 0x43}), kArchiveDefaultFlags, 11},
        {"compressible", std::string(10000, 'k'), kArchiveDefaultFlags, 31},
        {"noise", noise, kArchiveDefaultFlags, 11},
        {"runs, coded only", runs, FlagRle | FlagXorPrev, FlagRle | FlagXorPrev},
        {"runs, deflated only", runs, FlagZlib, FlagZlib},
        {"stored as it is", noise, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t flags = c.flags;
        const std::string blob = PackEntryData(c.data, flags, 0x5D);
        EXPECT_EQ(flags, c.storedFlags) << c.what;
        GrowBuffer measured = BufferOf(blob);
        int64_t size = -1, charge = -1;
        // Measuring must report the entry's size without unpacking it. For data the packer wrote,
        // the charge equals that size.
        ASSERT_EQ(MeasureEntryData(measured, flags, 0x5D, kMaxEntrySize, size, charge), ArchiveOk) << c.what;
        EXPECT_EQ(size, static_cast<int64_t>(c.data.size())) << c.what;
        EXPECT_EQ(charge, size) << c.what;

        GrowBuffer buffer = BufferOf(blob);
        ASSERT_EQ(UnpackEntryData(buffer, flags, 0x5D, kMaxEntrySize, charge), ArchiveOk) << c.what;
        EXPECT_EQ(buffer.View(), c.data) << c.what;
        EXPECT_EQ(charge, static_cast<int64_t>(c.data.size())) << c.what;
        if (!c.data.empty()) {
            // The unpacked block is trimmed to the data, with no spare capacity.
            EXPECT_EQ(buffer.Capacity(), buffer.Size()) << c.what << ": the block fits the data";
        }

        // Unpacking changed the buffer, so it is rebuilt from the blob before the limit check.
        buffer = BufferOf(blob);
        if (!c.data.empty()) {
            // A limit one byte below the data's size must be refused.
            EXPECT_EQ(UnpackEntryData(buffer, flags, 0x5D, static_cast<int64_t>(c.data.size()) - 1, charge),
                      ArchiveTooLarge)
                << c.what;
        }
    }
}

// Blobs no packer writes, whose steps make more than the data they end with: each step's
// output is charged and bounded, whatever the last one leaves.
TEST(EntryPacking, EveryStepIsChargedAndBounded) {
    // The RLE input is the stream followed by a mebibyte of zeros. Decoding the RLE step therefore
    // yields far more than the 11 bytes that inflate finally gives.
    const std::string small = ZlibOf("a few bytes");
    std::string rle;
    ASSERT_TRUE(RleEncode(small + std::string(1 << 20, '\0'), rle));
    struct Case {
        const char* what;
        std::string blob;
        uint32_t flags;
        int64_t size;
        int64_t charge;
    };
    // The expected charges come from the code's own numbers. In the first case the charge is the
    // whole blob, stream plus 1 MiB, not the 11 bytes out. The run count 00 00 80 0C is
    // 0x0C800000, which is 200 MiB.
    const Case cases[] = {
        {"a stream followed by a mebibyte of other bytes", small + std::string(1 << 20, 'x'), FlagZlib, 11,
         static_cast<int64_t>(small.size()) + (1 << 20)},
        {"a short stream run-length coded with a mebibyte of zeros after it", rle, FlagRle | FlagZlib, 11,
         static_cast<int64_t>(small.size()) + (1 << 20)},
        {"a run of 200 MiB", Header(200u << 20) + Bytes({0xC3, 0x00, 0x00, 0x80, 0x0C, 'A'}), FlagRle, 200 << 20,
         200 << 20},
        {"200 MiB of zeros deflated", ZlibOfZeros(200u << 20), FlagZlib, 200 << 20, 200 << 20},
    };
    for (const Case& c : cases) {
        GrowBuffer measured = BufferOf(c.blob);
        int64_t size = -1, charge = -1;
        ASSERT_EQ(MeasureEntryData(measured, c.flags, 0, kMaxEntrySize, size, charge), ArchiveOk) << c.what;
        EXPECT_EQ(size, c.size) << c.what;
        EXPECT_EQ(charge, c.charge) << c.what;
        // Measuring a 200 MiB entry must finish with under 1 MiB of capacity, so it cannot have
        // held the data.
        if (c.size > (100 << 20)) {
            EXPECT_LT(measured.Capacity(), 1 << 20) << c.what << ": measuring keeps nothing of the data's size";
        }

        GrowBuffer buffer = BufferOf(c.blob);
        // A limit one below the charge must fail in both unpack and measure, even though the final
        // output is far smaller.
        EXPECT_EQ(UnpackEntryData(buffer, c.flags, 0, c.charge - 1, charge), ArchiveTooLarge) << c.what;
        buffer = BufferOf(c.blob);
        measured = BufferOf(c.blob);
        EXPECT_EQ(MeasureEntryData(measured, c.flags, 0, c.charge - 1, size, charge), ArchiveTooLarge) << c.what;
        // Only the small cases are unpacked in full, with the limit exactly equal to the charge.
        if (c.size < 1000) {
            ASSERT_EQ(UnpackEntryData(buffer, c.flags, 0, c.charge, charge), ArchiveOk) << c.what;
            EXPECT_EQ(buffer.View(), "a few bytes") << c.what;
            EXPECT_EQ(charge, c.charge) << c.what;
        }
    }
}

// Streams zlib itself made, unpacking to sizes from far below to far above four times their
// own length (the room the first inflate has): each comes back whole and exact, in a block
// of its size, and is counted to its size.
TEST(Zlib, InflatesStreamsOfEveryRatio) {
    // Noise barely compresses, text compresses moderately, 3 MiB of zeros compresses extremely,
    // and a single byte may inflate to less than its stream. Together they span the ratios either
    // side of the first inflate's room.
    std::mt19937 rng(5);
    std::string noise(300000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string text;
    while (text.size() < 500000) text += "moon whistle calendar " + std::to_string(rng() % 1000) + "\n";
    const std::string cases[] = {noise, text, std::string(3 << 20, '\0'), std::string(1, 'x')};
    for (const std::string& data : cases) {
        const std::string stream = ZlibOf(data);
        GrowBuffer out(0);
        ASSERT_EQ(ZlibStream::Decompress(stream, out, kMaxEntrySize), ArchiveOk)
            << data.size() << " bytes from " << stream.size();
        EXPECT_TRUE(out.View() == data) << data.size() << " bytes from " << stream.size();
        // Capacity must equal the data length exactly, not the amount grown while inflating.
        EXPECT_EQ(out.Capacity(), static_cast<int32_t>(data.size())) << "the block shrinks to the data";
        int64_t size = -1;
        // The size-only pass must count the same total without keeping the output.
        ASSERT_EQ(ZlibStream::InflatedSize(stream, kMaxEntrySize, size), ArchiveOk);
        EXPECT_EQ(size, static_cast<int64_t>(data.size()));
    }
}

// A stream is inflated up to the limit the caller gives and no further.
TEST(Zlib, StopsAtTheLimit) {
    const std::string data(3 << 20, 'z');
    const std::string stream = ZlibOf(data);
    GrowBuffer out(0);
    int64_t size = -1;
    EXPECT_EQ(ZlibStream::Decompress(stream, out, data.size()), ArchiveOk);
    EXPECT_EQ(ZlibStream::InflatedSize(stream, data.size(), size), ArchiveOk);
    EXPECT_EQ(size, static_cast<int64_t>(data.size()));
    // A limit one byte short fails, and the buffer is left empty rather than holding a partial
    // result.
    EXPECT_EQ(ZlibStream::Decompress(stream, out, data.size() - 1), ArchiveTooLarge);
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(ZlibStream::InflatedSize(stream, data.size() - 1, size), ArchiveTooLarge);
    EXPECT_EQ(ZlibStream::Decompress(stream, out, 1000), ArchiveTooLarge);
    const std::string beyond = ZlibOfZeros(kMaxEntrySize + 1u);
    // Even with no limit from the caller, a stream of kMaxEntrySize + 1 bytes is refused.
    EXPECT_EQ(ZlibStream::InflatedSize(beyond, INT64_MAX, size), ArchiveTooLarge) << "no entry is larger than 256 MiB";
}

TEST(Zlib, FailsOnTruncatedOrEmptyInput) {
    std::string compressed;
    ASSERT_TRUE(ZlibStream::Compress(std::string(5000, 'a'), compressed, true));
    GrowBuffer out(0);
    int64_t size = -1;
    // Dropping the last 3 bytes cuts into zlib's trailing checksum. Each bad input must fail in
    // both full inflating and size-only inflating.
    for (const std::string& bad :
         {compressed.substr(0, compressed.size() - 3), std::string(), std::string("not zlib")}) {
        EXPECT_EQ(ZlibStream::Decompress(bad, out, kMaxEntrySize), ArchiveReadFailure) << bad.size();
        EXPECT_EQ(ZlibStream::InflatedSize(bad, kMaxEntrySize, size), ArchiveReadFailure) << bad.size();
    }
    // Decoding stops at the end of the stream, so the text after it does not affect the result.
    EXPECT_EQ(ZlibStream::Decompress(compressed + "trailing bytes", out, kMaxEntrySize), ArchiveOk)
        << "bytes after the stream are ignored";
    EXPECT_EQ(out.View(), std::string(5000, 'a'));
    // Compress reports false for empty input and for two bytes, whatever its third argument.
    EXPECT_FALSE(ZlibStream::Compress("", compressed, false));
    EXPECT_FALSE(ZlibStream::Compress("xy", compressed, true)) << "a stream is never shorter than 2 bytes";
}

}  // namespace
