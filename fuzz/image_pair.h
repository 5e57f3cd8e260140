// Two images given as one fuzz input: the old image's text followed by the new one's.
// The new image begins at the second line that starts with "kds-image" (so `cat OLD.kds
// NEW.kds` is an input); an input with no second such line gives one image, which then
// stands on both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "accs_image.h"

namespace kds_fuzz {

// Where the new image's text begins: after the line end in front of the second line
// that starts with "kds-image"; the input's size when there is none.
inline std::size_t new_image_start(std::string_view input) {
    constexpr std::string_view header = "\nkds-image";
    std::size_t first = input.starts_with(header.substr(1)) ? 0 : input.find(header);
    if (first == std::string_view::npos) return input.size();
    std::size_t second = input.find(header, first + 1);
    return second == std::string_view::npos ? input.size() : second + 1;
}

// The images of one input, loaded; both null when either does not load.
class image_pair {
public:
    image_pair(const uint8_t *data, std::size_t size) {
        const std::string_view input(reinterpret_cast<const char *>(data), size);
        const std::size_t split = new_image_start(input);
        one_image_ = split == input.size();
        old_ = parse(input.substr(0, split), "old");
        new_ = one_image_ ? old_ : parse(input.substr(split), "new");
        if (old_ == nullptr || new_ == nullptr) release();
    }
    ~image_pair() { release(); }
    image_pair(const image_pair &) = delete;
    image_pair &operator=(const image_pair &) = delete;

    bool loaded() const { return old_ != nullptr; }
    bool one_image() const { return one_image_; }
    accs_image *old_image() const { return old_; }
    accs_image *new_image() const { return new_; }

private:
    static accs_image *parse(std::string_view text, const char *name) {
        char err[256];
        return accs_parse_image(text.data(), text.size(), name, err, sizeof err);
    }
    void release() {
        accs_free_image(old_);
        if (!one_image_) accs_free_image(new_);
        old_ = new_ = nullptr;
    }

    accs_image *old_ = nullptr;
    accs_image *new_ = nullptr;
    bool one_image_ = false;
};

}  // namespace kds_fuzz
