// Run-length coding of archive entries: a 4-byte decoded length, then literal and run
// packets with short (6-bit) or long (8, 16 or 32-bit) counts.

#include <cstring>

#include "media/archive/archive_format.h"
#include "platform/little_endian.h"

namespace {

// Control byte: 0x80 marks a long count whose low two bits give its field (0 one byte, 1 two, 3
// four, little-endian; 2 is malformed), 0x40 marks a run; otherwise the low six bits are the
// count.
constexpr uint8_t kLongCount = 0x80;
constexpr uint8_t kRun = 0x40;

size_t CountFieldSize(size_t count) {
    // Example: 63 fits in the control byte, 64 takes one count byte, 300 two, 70000 four.
    if (count < 64) return 0;
    if (count < 256) return 1;
    if (count < 65536) return 2;
    return 4;
}

void AppendPacketHeader(std::string& out, size_t count, bool run) {
    const uint8_t runBit = run ? kRun : 0;
    switch (CountFieldSize(count)) {
    case 0: out.push_back(static_cast<char>(count | runBit)); break;
    case 1:
        out.push_back(static_cast<char>(kLongCount | runBit));
        out.push_back(static_cast<char>(count));
        break;
    case 2:
        out.push_back(static_cast<char>(kLongCount | runBit | 1));
        AppendLe16(out, static_cast<uint16_t>(count));
        break;
    default:
        out.push_back(static_cast<char>(kLongCount | runBit | 3));
        AppendLe32(out, static_cast<uint32_t>(count));
        break;
    }
}

// Length of the literal starting at start: it ends before the first of three equal bytes.
size_t LiteralLength(const uint8_t* in, size_t start, size_t n) {
    // Pairs of equal bytes stay in the literal; a third makes a run. Example from start 0 over A B
    // C C C: at j 3 the third C is seen and 2 is returned, so A B is the literal and C C C the
    // run. A literal is at least one byte when its first two bytes differ.
    size_t equalInRow = 1;
    size_t j = start;
    while (j + 1 < n) {
        if (in[j + 1] == in[j]) {
            if (equalInRow == 2) return (j - 1) - start;
            ++equalInRow;
        } else {
            equalInRow = 1;
        }
        ++j;
    }
    return n - start;
}

struct Packet {
    bool run;
    size_t count;
    uint8_t value;
    // Offset in the input of a literal's bytes; value holds a run's byte.
    size_t literalStart;
};

// Walks the packets of coded data, checking each against the input and the declared
// length; visit(packet) sees every packet in order. False when the data is malformed.
template <typename Visit>
bool WalkPackets(const uint8_t* in, size_t size, uint32_t length, Visit&& visit) {
    // The declared length sits in the first four bytes. The walk stops once exactly length bytes
    // are described; bytes after the last packet are not looked at.
    size_t pos = 4;
    uint64_t produced = 0;
    while (produced < length) {
        if (pos >= size) return false;
        const uint8_t control = in[pos++];
        size_t count;
        if (control & kLongCount) {
            switch (control & 3) {
            case 0:
                // pos is at most size here, since the control byte was read only while pos was
                // below size, so size - pos cannot wrap.
                if (size - pos < 1) return false;
                count = in[pos];
                pos += 1;
                break;
            case 1:
                if (size - pos < 2) return false;
                count = ReadLe16(in + pos);
                pos += 2;
                break;
            case 3:
                if (size - pos < 4) return false;
                count = ReadLe32(in + pos);
                pos += 4;
                break;
            default: return false;
            }
        } else {
            // A zero count makes no output but uses input, so the walk still ends at the input's
            // end.
            count = control & 0x3F;
        }
        // No packet may describe more than what is left of the declared length.
        if (count > length - produced) return false;
        Packet packet{(control & kRun) != 0, count, 0, 0};
        if (packet.run) {
            if (pos >= size) return false;
            packet.value = in[pos++];
        } else {
            if (size - pos < count) return false;
            packet.literalStart = pos;
            pos += count;
        }
        visit(packet);
        produced += count;
    }
    return true;
}

}  // namespace

bool RleEncode(std::string_view input, std::string& output) {
    const size_t n = input.size();
    output.clear();
    // Inputs of 4 bytes or less, or too long for the 32-bit length field, are refused.
    if (n <= 4 || n > UINT32_MAX) return false;
    const auto* in = reinterpret_cast<const uint8_t*>(input.data());
    output.reserve(n);
    AppendLe32(output, static_cast<uint32_t>(n));
    size_t pos = 0;
    while (pos < n) {
        bool run = false;
        size_t count = 1;
        // A last lone byte becomes a one-byte literal.
        if (pos + 1 < n) {
            run = in[pos + 1] == in[pos];
            if (run) {
                count = 2;
                while (pos + count < n && in[pos + count] == in[pos]) ++count;
            } else {
                count = LiteralLength(in, pos, n);
            }
        }
        const size_t packetSize = 1 + CountFieldSize(count) + (run ? 1 : count);
        // Checked before each packet, so coded output never passes the input's length: ten equal
        // bytes code to 6 bytes (length, control, value).
        if (output.size() + packetSize > n) {
            output.clear();
            return false;
        }
        AppendPacketHeader(output, count, run);
        if (run) {
            output.push_back(static_cast<char>(in[pos]));
        } else {
            output.append(input.data() + pos, count);
        }
        pos += count;
    }
    return true;
}

bool RleDecodedLength(std::string_view input, uint32_t& length) {
    const auto* in = reinterpret_cast<const uint8_t*>(input.data());
    if (input.size() < 4) return false;
    length = ReadLe32(in);
    return WalkPackets(in, input.size(), length, [](const Packet&) {});
}

bool RleDecode(std::string_view input, GrowBuffer& output) {
    const auto* in = reinterpret_cast<const uint8_t*>(input.data());
    uint32_t length = 0;
    // The packets must describe exactly the declared length within the input.
    if (input.size() < 4 || ReadLe32(in) > static_cast<uint32_t>(kMaxEntrySize) || !RleDecodedLength(input, length)) {
        return false;
    }
    output.Resize(static_cast<int32_t>(length));
    if (output.Size() != static_cast<int32_t>(length)) return false;
    uint8_t* out = output.Data();
    // The packets were checked above, so this second walk only copies and its result is not
    // needed.
    WalkPackets(in, input.size(), length, [&](const Packet& p) {
        if (p.run) {
            std::memset(out, p.value, p.count);
        } else {
            std::memcpy(out, in + p.literalStart, p.count);
        }
        out += p.count;
    });
    return true;
}
