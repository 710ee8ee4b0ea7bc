// The reduction of a supersampled 0/1 coverage map into antialiased colour.

#include <array>
#include <cstring>

#include "media/blit/blit_pair_lock.h"
#include "media/blit/dispatch_routines.h"
#include "media/blit/shrink_routines.h"

namespace {

constexpr int kMaxCells = 37;  // 6 x 6 + 1 colours

// trunc(a + (b - a) * n / cells), evaluated so that whole-number results stay whole: a cell
// of all ones gives b exactly.
int Step(int a, int b, int n, int cells) { return static_cast<int>(a + static_cast<double>((b - a) * n) / cells); }

using ColourTable = std::array<uint32_t, kMaxCells>;

ColourTable Table32(uint32_t a, uint32_t b, int cells) {
    ColourTable t{};
    for (int n = 0; n <= cells; ++n) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int ak = static_cast<int>((a >> (8 * k)) & 0xFF), bk = static_cast<int>((b >> (8 * k)) & 0xFF);
            v |= static_cast<uint32_t>(Step(ak, bk, n, cells)) << (8 * k);
        }
        t[static_cast<size_t>(n)] = v;
    }
    return t;
}

ColourTable Table16(uint32_t a, uint32_t b, int cells, bool is565) {
    const int greenShift = is565 ? 10 : 11, greenMask = is565 ? 63 : 31, redShift = is565 ? 11 : 10;
    const auto fields = [&](uint32_t c) {
        return std::array<int, 3>{static_cast<int>((c >> 3) & 31), static_cast<int>((c >> greenShift) & greenMask),
                                  static_cast<int>((c >> 19) & 31)};
    };
    const std::array<int, 3> fa = fields(a), fb = fields(b);
    ColourTable t{};
    for (int n = 0; n <= cells; ++n) {
        const int blue = Step(fa[0], fb[0], n, cells), green = Step(fa[1], fb[1], n, cells),
                  red = Step(fa[2], fb[2], n, cells);
        t[static_cast<size_t>(n)] = static_cast<uint32_t>(red << redShift | green << 5 | blue);
    }
    return t;
}

// The colours between a and b for a destination class, those of the last call kept: the
// text renderer reduces every glyph of a text between the same two colours.
const ColourTable& TableFor(uint32_t a, uint32_t b, int cells, int destClass) {
    struct Kept {
        uint32_t a = 0, b = 0;
        int cells = 0, destClass = 0;  // no table yet while cells is 0
        ColourTable table{};
    };
    thread_local Kept kept;
    if (kept.cells != cells || kept.a != a || kept.b != b || kept.destClass != destClass) {
        kept.a = a;
        kept.b = b;
        kept.cells = cells;
        kept.destClass = destClass;
        kept.table = destClass == 32 ? Table32(a, b, cells) : Table16(a, b, cells, destClass == 16);
    }
    return kept.table;
}

int CellCount32(const SurfaceLock& source, LONG row, int column) {
    int n = 0;
    for (int j = 0; j < 4; ++j) {
        const uint8_t* p = source.Row(row + j) + column * 4;
        n += p[0] + p[4] + p[8] + p[12];
    }
    return n;
}

// The destination's pixel size is a template argument, so that each pixel is one store.
template <int destBytes>
void PutColour(uint8_t* out, const ColourTable& t, int n, int cells) {
    if (n > cells) n = cells;  // values other than 0 and 1 never index beyond the table
    std::memcpy(out, &t[static_cast<size_t>(n)], destBytes);
}

// A 32-bit source: each cell's 16 blue bytes summed.
template <int destBytes>
void Reduce32(const SurfaceLock& dest, const SurfaceLock& source, LONG w, LONG h, const ColourTable& t) {
    for (LONG j = 0; j < h; ++j) {
        uint8_t* out = dest.Row(j);
        for (LONG i = 0; i < w; ++i) {
            PutColour<destBytes>(out + i * destBytes, t, CellCount32(source, j * 4, static_cast<int>(i * 4)), 16);
        }
    }
}

// One row of a cell as a word: 4 bytes, or 6 as a 4-byte and a 2-byte part (a 6-byte copy
// into a word would stall on the store it reads back).
template <int f>
uint64_t CellRow(const uint8_t* p) {
    uint32_t low = 0;
    std::memcpy(&low, p, 4);
    if constexpr (f == 4) {
        return low;
    } else {
        uint16_t high = 0;
        std::memcpy(&high, p + 4, 2);
        return low | static_cast<uint64_t>(high) << 32;
    }
}

// The sum of a word's bytes (mod 256).
int ByteSum(uint64_t word) { return static_cast<int>((word * 0x0101010101010101ull) >> 56); }

// The coverage count of one cell of an 8-bit source: its rows of f bytes summed lane by
// lane, then folded.
template <int f>
int CellCount8(const uint8_t* const* rows, size_t column) {
    uint64_t lanes = 0;
    for (int r = 0; r < f; ++r) lanes += CellRow<f>(rows[r] + column);
    return ByteSum(lanes);
}

// Eight columns of the f rows of a cell row, summed column by column.
template <int f>
uint64_t ColumnSums(const uint8_t* const* rows, size_t column) {
    uint64_t sums = 0;
    for (int r = 0; r < f; ++r) {
        uint64_t word = 0;
        std::memcpy(&word, rows[r] + column, 8);
        sums += word;
    }
    return sums;
}

// An 8-bit source of 0/1 values. The f rows under an output row are summed eight columns to
// a word (each sum is at most f, so the byte lanes never carry): a word holds two cells of
// four columns, three words four cells of six. The cells left over are counted one by one.
template <int f, int destBytes>
void Reduce8(const SurfaceLock& dest, const SurfaceLock& source, LONG w, LONG h, const ColourTable& t) {
    static_assert(f == 4 || f == 6);
    constexpr int kCells = f * f;
    constexpr int kGroupCells = f == 4 ? 2 : 4;
    for (LONG j = 0; j < h; ++j) {
        uint8_t* out = dest.Row(j);
        const uint8_t* rows[f];
        for (int r = 0; r < f; ++r) rows[r] = source.Row(j * f + r);
        LONG i = 0;
        for (; i + kGroupCells <= w; i += kGroupCells) {
            const size_t column = static_cast<size_t>(i) * f;
            uint8_t* cell = out + i * destBytes;
            if constexpr (f == 4) {
                const uint64_t a = ColumnSums<4>(rows, column);
                PutColour<destBytes>(cell, t, ByteSum(a & 0xFFFFFFFFull), kCells);
                PutColour<destBytes>(cell + destBytes, t, ByteSum(a >> 32), kCells);
            } else {
                const uint64_t a = ColumnSums<6>(rows, column);
                const uint64_t b = ColumnSums<6>(rows, column + 8);
                const uint64_t c = ColumnSums<6>(rows, column + 16);
                PutColour<destBytes>(cell, t, ByteSum(a & 0xFFFFFFFFFFFFull), kCells);
                PutColour<destBytes>(cell + destBytes, t, ByteSum(a >> 48 | (b & 0xFFFFFFFFull) << 16), kCells);
                PutColour<destBytes>(cell + 2 * destBytes, t, ByteSum(b >> 32 | (c & 0xFFFFull) << 32), kCells);
                PutColour<destBytes>(cell + 3 * destBytes, t, ByteSum(c >> 16), kCells);
            }
        }
        for (; i < w; ++i) {
            PutColour<destBytes>(out + i * destBytes, t, CellCount8<f>(rows, static_cast<size_t>(i) * f), kCells);
        }
    }
}

template <int destBytes>
void ReduceAny(const SurfaceLock& dest, const SurfaceLock& source, LONG w, LONG h, const ColourTable& t,
               int sourceClass, int f) {
    if (sourceClass == 32) {
        Reduce32<destBytes>(dest, source, w, h, t);
    } else if (f == 4) {
        Reduce8<4, destBytes>(dest, source, w, h, t);
    } else {
        Reduce8<6, destBytes>(dest, source, w, h, t);
    }
}

}  // namespace

bool AntialiasAsm(Surface& dest, LONG x, LONG y, Surface& source, const RECT* rect, uint32_t colorA, uint32_t colorB,
                  int factor) {
    const int destClass = dest.GetBitDepth(), sourceClass = source.GetBitDepth();
    const RECT r = SourceRectOrWhole(dest, rect);
    const LONG w = RectWidth(r), h = RectHeight(r);
    const RECT d = MakeRect(x, y, x + w, y + h);
    if (RectEmpty(d)) return false;
    const int f = sourceClass == 32 ? 4 : factor;
    const bool handled =
        (sourceClass == 8 && (f == 4 || f == 6) && (destClass == 15 || destClass == 16 || destClass == 32)) ||
        (sourceClass == 32 && destClass == 32);
    SurfaceLock destLock(dest, d);
    if (!destLock.Locked() || !handled) return false;
    const RECT s = MakeRect(r.left, r.top, r.left + w * f, r.top + h * f);
    SurfaceLock sourceLock(source, s);
    if (!sourceLock.Locked()) return false;
    const int cells = f * f;
    const ColourTable& table = TableFor(colorA, colorB, cells, destClass);
    if (destClass == 32) {
        ReduceAny<4>(destLock, sourceLock, w, h, table, sourceClass, f);
    } else {
        ReduceAny<2>(destLock, sourceLock, w, h, table, sourceClass, f);
    }
    return true;
}

bool RunAntialias(const BltCall& c) {
    return c.source && AntialiasAsm(c.dest, c.X(), c.Y(), *c.source, &c.sourceRect, c.params.colorA, c.params.colorB,
                                    c.params.level);
}
