#pragma once
// Sequential little-endian writing and reading of fixed-layout records. A record's fields are
// listed once, in a function template over the direction, and that one list both writes and
// reads it:
//
//   template <typename Io, typename Record>
//   void Fields(Io& io, Record& r) { io.Field(r.count); io.Padding(3); io.Field(r.names); }
//
// called with a RecordWriter and a const record to write it, with a RecordReader and a record
// to read it. Every field has its width: an int32_t field is four bytes, a std::array field
// its elements in order (byte arrays copied whole), and a field of any other type does not
// compile. Both check every access against the end of their bytes: a write past it is
// dropped, a read past it fails and yields zeros.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/little_endian.h"

class RecordWriter {
public:
    // Writes over the bytes the string holds; its size is the record's.
    explicit RecordWriter(std::string& bytes) : bytes_(reinterpret_cast<uint8_t*>(bytes.data())), size_(bytes.size()) {}

    void Field(const uint8_t& v) { Put(&v, 1); }
    void Field(const int8_t& v) { Field(static_cast<uint8_t>(v)); }
    void Field(const int16_t& v) {
        uint8_t b[2];
        WriteLe16(b, static_cast<uint16_t>(v));
        Put(b, 2);
    }
    void Field(const int32_t& v) {
        uint8_t b[4];
        WriteLe32(b, static_cast<uint32_t>(v));
        Put(b, 4);
    }
    template <size_t N>
    void Field(const std::array<char, N>& bytes) {
        Put(bytes.data(), N);
    }
    template <size_t N>
    void Field(const std::array<uint8_t, N>& bytes) {
        Put(bytes.data(), N);
    }
    template <typename T, size_t N>
    void Field(const std::array<T, N>& values) {
        for (const T& v : values) Field(v);
    }
    template <typename T>
    void Field(const T&) = delete;
    // Bytes that hold no field: written as zeros.
    void Padding(size_t count) {
        for (size_t i = 0; i < count; ++i) Field(uint8_t{0});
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

    void Field(uint8_t& v) { Take(&v, 1); }
    void Field(int8_t& v) {
        uint8_t b = 0;
        Take(&b, 1);
        v = static_cast<int8_t>(b);
    }
    void Field(int16_t& v) {
        uint8_t b[2] = {};
        Take(b, 2);
        v = static_cast<int16_t>(ReadLe16(b));
    }
    void Field(int32_t& v) {
        uint8_t b[4] = {};
        Take(b, 4);
        v = static_cast<int32_t>(ReadLe32(b));
    }
    template <size_t N>
    void Field(std::array<char, N>& bytes) {
        Take(bytes.data(), N);
    }
    template <size_t N>
    void Field(std::array<uint8_t, N>& bytes) {
        Take(bytes.data(), N);
    }
    template <typename T, size_t N>
    void Field(std::array<T, N>& values) {
        for (T& v : values) Field(v);
    }
    template <typename T>
    void Field(T&) = delete;
    // Bytes that hold no field: skipped.
    void Padding(size_t count) {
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
