// What an HTML page of the tool promises whatever an image holds: it parses into the
// elements and attributes of the page alone, text from an image never becoming either.
#pragma once

#include <cstddef>
#include <string_view>

namespace kds_fuzz {

// Where each element of an HTML page may stand, the attributes it may carry and
// whether it holds text. `parents` and `attributes` list names apart by spaces; an
// element with no parent is the page's root.
struct element_rule {
    const char *name;
    const char *parents;
    const char *attributes;
    bool text;
};

// The page as a browser reads it (libxml2's HTML parser): no parse error (an element
// of HTML5 that the parser does not know is no error), every
// element one of `rules`, in a parent its rule names, with only the attributes it
// names, each class one of `classes` (names apart by spaces), and text only in elements
// that hold text. An element or attribute that came from an image's text breaks these.
template <std::size_t N>
void check_page(std::string_view page, const element_rule (&rules)[N], const char *classes, const char *what);

void check_page(std::string_view page, const element_rule *rules, std::size_t rule_count, const char *classes,
                const char *what);

template <std::size_t N>
void check_page(std::string_view page, const element_rule (&rules)[N], const char *classes, const char *what) {
    check_page(page, rules, N, classes, what);
}

}  // namespace kds_fuzz
