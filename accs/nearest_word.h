// The valid word nearest to a misspelt one, for messages that say what was meant.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace kds::accs {

// Longest word compared; a longer one is never near any keyword.
inline constexpr std::size_t longest_compared_word = 32;

constexpr char lower_case(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits that turn `a` into `b`: a letter inserted, removed or replaced, or two
// neighbours swapped; upper case counts as lower case, since keywords are lower case.
constexpr std::size_t edit_distance(std::string_view a, std::string_view b) {
    constexpr std::size_t n = longest_compared_word + 1;
    std::size_t before_last[n] = {}, last[n] = {}, row[n] = {};
    for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = lower_case(a[i - 1]) == lower_case(b[j - 1]);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && lower_case(a[i - 1]) == lower_case(b[j - 2]) &&
                lower_case(a[i - 2]) == lower_case(b[j - 1]))
                row[j] = std::min(row[j], before_last[j - 2] + 1);
        }
        std::copy(last, last + n, before_last);
        std::copy(row, row + n, last);
    }
    return last[b.size()];
}

// The first of `words` nearest to `word`, or an empty view when none is near: a word is
// near when at most a third of the letters of the longer of the two, rounded to the
// nearest whole number, has to change ("char" is near "chars", "x" is near nothing).
template <class Words, class Name>
constexpr std::string_view nearest_word(std::string_view word, const Words &words, Name name_of) {
    std::string_view best;
    std::size_t best_distance = 0;
    if (word.empty() || word.size() > longest_compared_word) return best;
    for (const auto &w : words) {
        const std::string_view candidate = name_of(w);
        const std::size_t d = edit_distance(word, candidate);
        if (3 * d > std::max(word.size(), candidate.size()) + 1) continue;
        if (best.empty() || d < best_distance) {
            best = candidate;
            best_distance = d;
        }
    }
    return best;
}

static_assert(edit_distance("char", "chars") == 1 && edit_distance("rce", "rec") == 1);
static_assert(edit_distance("REC", "rec") == 0 && edit_distance("word", "w") == 3);

}  // namespace kds::accs
