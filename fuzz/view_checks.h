// What the views of the tool promise whatever an image holds: their text holds no
// control byte but those the view writes itself, in UTF-8 only well-formed characters,
// and an HTML page parses into the elements and attributes of the page alone.
#pragma once

#include <string>
#include <string_view>

namespace kds_fuzz {

// What a view may write beside its text: line ends (CR only in CR LF) and, for the
// terminal, the colour sequences.
struct view_controls {
    bool crlf;        // CR LF line ends; LF alone otherwise
    bool sgr;         // the view's SGR sequences (ESC [ ... m)
};

// Stop with a message naming `what` when `text` holds a control character (C0 but tab,
// DEL, C1) that is not one the view writes itself, or, in UTF-8, a byte sequence that is
// not a well-formed character.
void check_view_text(std::string_view text, bool utf8, view_controls allowed, const char *what);

// Where each element of an HTML page may stand, the attributes it may carry and
// whether it holds text. `parents` and `attributes` list names apart by spaces; an
// element with no parent is the page's root.
struct element_rule {
    const char *name;
    const char *parents;
    const char *attributes;
    bool text;
};

// The page as a browser reads it (libxml2's HTML parser): no parse error, every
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
