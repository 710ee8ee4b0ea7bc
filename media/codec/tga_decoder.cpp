// The TGA decoder: uncompressed and run-length, true colour and colour-mapped images.

#include <cstring>

#include "media/pixel_format.h"
#include "media/surface.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/little_endian.h"

namespace {

constexpr size_t kHeaderSize = 18;

// Where the pixels of a TGA go, in file order: rows from the bottom unless the descriptor
// says top to bottom, pixels from the left unless it says right to left.
class PixelCursor {
public:
    PixelCursor(uint8_t* bits, LONG pitch, LONG width, LONG height, int bytes, uint8_t descriptor)
        : bits_(bits),
          pitch_(pitch),
          width_(width),
          height_(height),
          bytes_(bytes),
          rightToLeft_((descriptor & 0x10) != 0),
          topDown_((descriptor & 0x20) != 0) {}

    bool Done() const { return row_ >= height_; }
    // The next pixel's address; call only while not Done.
    uint8_t* Next() {
        const LONG y = topDown_ ? row_ : height_ - 1 - row_;
        const LONG x = rightToLeft_ ? width_ - 1 - column_ : column_;
        uint8_t* p = bits_ + static_cast<intptr_t>(y) * pitch_ + static_cast<intptr_t>(x) * bytes_;
        if (++column_ == width_) {
            column_ = 0;
            ++row_;
        }
        return p;
    }
    // Pixels left in the current row when it runs left to right from its start, else 0.
    LONG WholeRowLeft() const { return (!rightToLeft_ && column_ == 0) ? width_ : 0; }
    // The current row's first pixel, the whole row taken; call only while WholeRowLeft.
    uint8_t* NextRow() {
        const LONG y = topDown_ ? row_ : height_ - 1 - row_;
        ++row_;
        return bits_ + static_cast<intptr_t>(y) * pitch_;
    }

private:
    uint8_t* bits_;
    LONG pitch_, width_, height_;
    int bytes_;
    bool rightToLeft_, topDown_;
    LONG row_ = 0, column_ = 0;
};

// The colour map: entries of entryBytes each; an index at or past its length gives 0.
class ColorMap {
public:
    ColorMap(const uint8_t* entries, uint32_t count, int entryBytes)
        : entries_(entries), count_(count), entryBytes_(entryBytes) {}
    void Write(uint8_t* dest, int bytes, uint32_t index) const {
        if (index >= count_) {
            std::memset(dest, 0, static_cast<size_t>(bytes));
            return;
        }
        std::memcpy(dest, entries_ + static_cast<size_t>(index) * static_cast<size_t>(entryBytes_),
                    static_cast<size_t>(bytes));
    }

private:
    const uint8_t* entries_;
    uint32_t count_;
    int entryBytes_;
};

struct Input {
    const uint8_t* data;
    size_t size;
    size_t pos;
    size_t Left() const { return size - pos; }
};

// One pixel from the input: an index through the map, or a value of the surface's size.
// False (nothing written) when its bytes lie past the end.
bool WritePixel(Input& in, uint8_t* dest, int bytes, const ColorMap* map) {
    if (map) {
        if (in.Left() < 1) return false;
        map->Write(dest, bytes, in.data[in.pos++]);
        return true;
    }
    if (in.Left() < static_cast<size_t>(bytes)) return false;
    std::memcpy(dest, in.data + in.pos, static_cast<size_t>(bytes));
    in.pos += static_cast<size_t>(bytes);
    return true;
}

void DecodeRaw(Input& in, PixelCursor& cursor, int bytes, const ColorMap* map) {
    while (!cursor.Done()) {
        const LONG run = map ? 0 : cursor.WholeRowLeft();
        if (run > 0 && in.Left() >= static_cast<size_t>(run) * static_cast<size_t>(bytes)) {
            const size_t rowBytes = static_cast<size_t>(run) * static_cast<size_t>(bytes);
            std::memcpy(cursor.NextRow(), in.data + in.pos, rowBytes);
            in.pos += rowBytes;
            continue;
        }
        if (in.Left() < (map ? 1u : static_cast<size_t>(bytes))) return;
        WritePixel(in, cursor.Next(), bytes, map);
    }
}

void DecodeRunLength(Input& in, PixelCursor& cursor, int bytes, const ColorMap* map) {
    const size_t unit = map ? 1 : static_cast<size_t>(bytes);
    while (!cursor.Done() && in.Left() >= 2) {
        const uint8_t header = in.data[in.pos++];
        const int count = (header & 0x7F) + 1;
        if (header & 0x80) {
            if (in.Left() < unit) return;
            uint8_t* first = cursor.Next();
            WritePixel(in, first, bytes, map);
            for (int i = 1; i < count && !cursor.Done(); ++i)
                std::memcpy(cursor.Next(), first, static_cast<size_t>(bytes));
        } else {
            for (int i = 0; i < count && !cursor.Done(); ++i) {
                if (in.Left() < unit) return;
                WritePixel(in, cursor.Next(), bytes, map);
            }
        }
    }
}

}  // namespace

bool Surface::LoadTgaImage(IDirectDraw7* dd, std::string_view bytes, int variant) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (variant == 0 || bytes.size() < kHeaderSize || data[0] != 0) return false;
    const uint8_t mapType = data[1];
    const uint8_t imageType = data[2];
    const uint32_t mapLength = ReadLe16(data + 5);
    const int mapEntryBits = data[7];
    const LONG width = ReadLe16(data + 12);
    const LONG height = ReadLe16(data + 14);
    const uint8_t descriptor = data[17];
    const bool hasMap = mapType == 1;

    int depth = (hasMap && variant == 1) ? mapEntryBits : data[16];
    if (depth == 16) depth = 15;
    const PixelFormat format(depth);
    const int pixelBytes = static_cast<int>((format.dwRGBBitCount + 7) / 8);

    // The colour map must lie inside the input.
    size_t pos = kHeaderSize;
    const int entryBytes = (mapEntryBits + 7) / 8;
    const uint8_t* mapEntries = nullptr;
    if (hasMap) {
        const size_t mapBytes = static_cast<size_t>(mapLength) * static_cast<size_t>(entryBytes);
        if (mapBytes > bytes.size() - pos) return false;
        mapEntries = data + pos;
        pos += mapBytes;
    }

    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(static_cast<DWORD>(width), static_cast<DWORD>(height), format);
    if (CreateSurface(dd, &desc) != DD_OK || LockRect(nullptr) != DD_OK) return false;

    PixelCursor cursor(static_cast<uint8_t*>(desc_.lpSurface), desc_.lPitch, width, height, pixelBytes, descriptor);
    Input in{data, bytes.size(), pos};
    // A map entry is written with the surface's pixel size; shorter entries are not read past.
    const ColorMap map(mapEntries, (mapEntries && entryBytes >= pixelBytes) ? mapLength : 0, entryBytes);
    bool known = true;
    switch (imageType) {
    case 1: DecodeRaw(in, cursor, pixelBytes, &map); break;
    case 2: DecodeRaw(in, cursor, pixelBytes, nullptr); break;
    case 9: DecodeRunLength(in, cursor, pixelBytes, &map); break;
    case 10: DecodeRunLength(in, cursor, pixelBytes, nullptr); break;
    default: known = false; break;
    }
    Unlock();
    return known;
}
