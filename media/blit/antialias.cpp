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
int Step(int a, int b, int n, int cells) {
    return static_cast<int>(a + static_cast<double>((b - a) * n) / cells);
}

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

// The coverage count of one cell. 8-bit rows are read as one word of f bytes each, summed
// lane by lane and folded at the end; the values must be 0 or 1.
template <int f>
int CellCount8(const SurfaceLock& source, LONG row, int column) {
    static_assert(f == 4 || f == 6);
    uint64_t lanes = 0;
    for (int j = 0; j < f; ++j) lanes += CellRow<f>(source.Row(row + j) + column);
    return static_cast<int>((lanes * 0x0101010101010101ull) >> 56);
}

int CellCount32(const SurfaceLock& source, LONG row, int column) {
    int n = 0;
    for (int j = 0; j < 4; ++j) {
        const uint8_t* p = source.Row(row + j) + column * 4;
        n += p[0] + p[4] + p[8] + p[12];
    }
    return n;
}

template <int f, typename Count>
void Reduce(const SurfaceLock& dest, const SurfaceLock& source, LONG w, LONG h, int destBytes, const ColourTable& t,
            Count count) {
    constexpr int cells = f * f;
    for (LONG j = 0; j < h; ++j) {
        uint8_t* out = dest.Row(j);
        for (LONG i = 0; i < w; ++i) {
            int n = count(source, j * f, static_cast<int>(i * f));
            if (n > cells) n = cells;  // values other than 0 and 1 never index beyond the table
            std::memcpy(out + i * destBytes, &t[static_cast<size_t>(n)], static_cast<size_t>(destBytes));
        }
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
    const bool handled = (sourceClass == 8 && (f == 4 || f == 6) &&
                          (destClass == 15 || destClass == 16 || destClass == 32)) ||
                         (sourceClass == 32 && destClass == 32);
    SurfaceLock destLock(dest, d);
    if (!destLock.Locked() || !handled) return false;
    const RECT s = MakeRect(r.left, r.top, r.left + w * f, r.top + h * f);
    SurfaceLock sourceLock(source, s);
    if (!sourceLock.Locked()) return false;
    const int cells = f * f;
    const ColourTable table = destClass == 32 ? Table32(colorA, colorB, cells)
                                              : Table16(colorA, colorB, cells, destClass == 16);
    const int destBytes = destClass == 32 ? 4 : 2;
    if (sourceClass == 32) {
        Reduce<4>(destLock, sourceLock, w, h, destBytes, table, CellCount32);
    } else if (f == 4) {
        Reduce<4>(destLock, sourceLock, w, h, destBytes, table, CellCount8<4>);
    } else {
        Reduce<6>(destLock, sourceLock, w, h, destBytes, table, CellCount8<6>);
    }
    return true;
}

bool RunAntialias(const BltCall& c) {
    return c.source &&
           AntialiasAsm(c.dest, c.X(), c.Y(), *c.source, &c.sourceRect, c.params.colorA, c.params.colorB, c.params.level);
}
