// A growing byte buffer for writing JSON quickly: a writer makes room once for a part of
// known greatest size, then puts its bytes without further checks.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace kds_cli {

class json_buffer {
public:
    // Room for n more bytes.
    void room(std::size_t n) {
        if (size_ + n > capacity_) grow(size_ + n);
    }
    // Bytes put after room() was made for them.
    void put(char c) { bytes_[size_++] = c; }
    void put(std::string_view s) {
        if (s.empty()) return;  // nothing to copy; the buffer may not exist yet
        std::memcpy(bytes_.get() + size_, s.data(), s.size());
        size_ += s.size();
    }
    // Room for the bytes, then the bytes.
    void append(std::string_view s) {
        room(s.size());
        put(s);
    }
    char *end() { return bytes_.get() + size_; }
    void advance(std::size_t n) { size_ += n; }

    std::string_view view() const { return {bytes_.get(), size_}; }
    std::size_t size() const { return size_; }
    void clear() { size_ = 0; }

private:
    void grow(std::size_t needed) {
        std::size_t capacity = capacity_ != 0 ? 2 * capacity_ : 65536;
        while (capacity < needed) capacity *= 2;
        std::unique_ptr<char[]> bytes(new char[capacity]);
        if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kds_cli
