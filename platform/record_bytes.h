#pragma once
// Sequential little-endian writing and reading of fixed-layout records. Both check every
// access against the end of their bytes: a write past it is dropped, a read past it fails
// and yields zeros.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/little_endian.h"

class RecordWriter {
public:
    RecordWriter(uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    void U8(uint8_t v) { Put(&v, 1); }
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void I16(int16_t v) {
        uint8_t b[2];
        WriteLe16(b, static_cast<uint16_t>(v));
        Put(b, 2);
    }
    void I32(int32_t v) {
        uint8_t b[4];
        WriteLe32(b, static_cast<uint32_t>(v));
        Put(b, 4);
    }
    void Bytes(const void* data, size_t count) { Put(data, count); }
    void Zeros(size_t count) {
        for (size_t i = 0; i < count; ++i) U8(0);
    }
private:
    // A write past the end is dropped.
    void Put(const void* data, size_t count) {
        if (count > size_ - pos_) return;
        std::memcpy(bytes_ + pos_, data, count);
        pos_ += count;
    }

    uint8_t* bytes_;
    size_t size_;
    size_t pos_ = 0;
};

class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    uint8_t U8() {
        uint8_t v = 0;
        Take(&v, 1);
        return v;
    }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    int16_t I16() {
        uint8_t b[2] = {};
        Take(b, 2);
        return static_cast<int16_t>(ReadLe16(b));
    }
    int32_t I32() {
        uint8_t b[4] = {};
        Take(b, 4);
        return static_cast<int32_t>(ReadLe32(b));
    }
    void Bytes(void* out, size_t count) { Take(out, count); }
    void Skip(size_t count) {
        if (count > bytes_.size() - pos_) ok_ = false;
        else pos_ += count;
    }
    size_t Position() const { return pos_; }
    bool Ok() const { return ok_; }

private:
    void Take(void* out, size_t count) {
        if (count > bytes_.size() - pos_) {
            ok_ = false;
            std::memset(out, 0, count);
            return;
        }
        std::memcpy(out, bytes_.data() + pos_, count);
        pos_ += count;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};
