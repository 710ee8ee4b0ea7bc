#pragma once
// The script text not consumed yet. Consuming moves an offset instead of erasing from the
// front, and prepending writes into the consumed room when it fits, so a long label is
// read in linear time.

#include <cstddef>
#include <string>
#include <string_view>

class PendingScript {
public:
    std::string_view View() const { return std::string_view(buffer_).substr(start_); }
    size_t Size() const { return buffer_.size() - start_; }
    bool Empty() const { return Size() == 0; }
    std::string Str() const { return std::string(View()); }

    void Assign(std::string_view text);
    void Append(std::string_view text);
    void Prepend(std::string_view text);
    // Drops the first n bytes (at most all of them).
    void Consume(size_t n);
    void Clear();

private:
    std::string buffer_;
    size_t start_ = 0;
};
