/*
 * Keeps one heap block through realloc and free, with size -1 standing for no buffer. Reserve is
 * the only way the block grows; Resize and Assign go through it, and when it fails size and
 * capacity stay as they were, so callers compare Size() with what they asked for. A move hands the
 * block over and leaves the source with no buffer.
 */
#include "media/archive/grow_buffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

GrowBuffer::GrowBuffer(int32_t size) {
    // GrowBuffer(0) makes an empty buffer that has a block; -1 allocates nothing.
    if (size != -1) Resize(size);
}

GrowBuffer::~GrowBuffer() { Free(); }

GrowBuffer::GrowBuffer(GrowBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, -1)),
      capacity_(std::exchange(other.capacity_, 0)) {}

GrowBuffer& GrowBuffer::operator=(GrowBuffer&& other) noexcept {
    if (this != &other) {
        Free();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, -1);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

bool GrowBuffer::Reserve(int32_t n) {
    const int64_t wanted = n < 1 ? 1 : n;
    if (wanted <= capacity_) return true;
    // Example: n 100 gives capacity 456 and n 0 gives 258; any n above (INT32_MAX - 256) / 2
    // cannot grow.
    const int64_t capacity = wanted * 2 + 256;
    if (capacity > INT32_MAX) return false;
    void* block = std::realloc(data_, static_cast<size_t>(capacity));
    if (!block) return false;
    data_ = static_cast<uint8_t*>(block);
    capacity_ = static_cast<int32_t>(capacity);
    return true;
}

uint8_t* GrowBuffer::Resize(int32_t n) {
    // Asking for the current size does nothing, and shrinking keeps the block as it is.
    if (n != size_ && Reserve(n)) size_ = n;
    return data_;
}

void GrowBuffer::Free() {
    std::free(data_);
    data_ = nullptr;
    size_ = -1;
    capacity_ = 0;
}

void GrowBuffer::ShrinkToFit() {
    if (!data_) return;
    const int32_t wanted = size_ < 1 ? 1 : size_;
    if (wanted >= capacity_) return;
    // If realloc fails, the larger block is kept.
    if (void* block = std::realloc(data_, static_cast<size_t>(wanted))) {
        data_ = static_cast<uint8_t*>(block);
        capacity_ = wanted;
    }
}

void GrowBuffer::Assign(const GrowBuffer& source) {
    Resize(source.size_);
    if (size_ == source.size_ && size_ > 0) std::memcpy(data_, source.data_, static_cast<size_t>(size_));
}

void GrowBuffer::CopyBytes(const void* source) {
    if (size_ > 0) std::memcpy(data_, source, static_cast<size_t>(size_));
}

std::string_view GrowBuffer::View() const {
    if (size_ <= 0 || !data_) return {};
    return {reinterpret_cast<const char*>(data_), static_cast<size_t>(size_)};
}
