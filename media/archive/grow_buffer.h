#pragma once
// A growable byte buffer {data, size, capacity}. Size -1 means no buffer. Growing to n
// makes the capacity max(n, 1) * 2 + 256; the block shrinks only when told to.

#include <cstdint>
#include <string_view>

class GrowBuffer {
public:
    explicit GrowBuffer(int32_t size = -1);
    ~GrowBuffer();
    GrowBuffer(const GrowBuffer&) = delete;
    GrowBuffer& operator=(const GrowBuffer&) = delete;
    GrowBuffer(GrowBuffer&& other) noexcept;
    GrowBuffer& operator=(GrowBuffer&& other) noexcept;

    // Sets the size to n, growing the block when needed; the old bytes are kept. When the
    // block cannot grow, size and capacity stay as they were. Returns the data pointer.
    uint8_t* Resize(int32_t n);
    void Free();
    // Gives back the block's room beyond the size (keeping at least one byte), for data that
    // is kept as it is: an unpacked archive entry.
    void ShrinkToFit();
    void Assign(const GrowBuffer& source);
    // Copies this buffer's size in bytes from source, without resizing.
    void CopyBytes(const void* source);

    uint8_t* Data() { return data_; }
    const uint8_t* Data() const { return data_; }
    int32_t Size() const { return size_; }
    int32_t Capacity() const { return capacity_; }
    // The bytes as a view (empty when there is no buffer).
    std::string_view View() const;

    // Fills the buffer with a resource's bytes: "ARCHIVE?ENTRY" names an archive entry,
    // anything else a file. False (buffer untouched) when it cannot be read.
    bool LoadResourceBytes(std::string_view name);

private:
    bool Reserve(int32_t n);

    uint8_t* data_ = nullptr;
    int32_t size_ = -1;
    int32_t capacity_ = 0;
};
