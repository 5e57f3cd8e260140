// The promise of the delta report, checked against a line diff of the two full reports:
// every line the diff finds removed or added is accounted for at its place in the delta
// (as a lost line, a new line, or the old or new side of a changed line), a changed line
// shows something of every word of the old line that differs, and no line is written
// both as lost and as new with the same text. Checked on the sample pair, on
// the feature switches of the sample office and on generated changes of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "accs_image.h"
#include "file_text.h"
#include "kdsprint.h"

namespace {

using kds_test::read_file;

// ---- Lines ---------------------------------------------------------------------------

std::string rtrim(const std::string &s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || (s[n - 1] >= 9 && s[n - 1] <= 13))) --n;
    return s.substr(0, n);
}

bool blank(const std::string &s) { return rtrim(s).empty(); }

bool starts_with(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The lines of a report, without their CR LF.
std::vector<std::string> report_lines(const std::string &report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(report.substr(start, end - start));
    return lines;
}

// A line of the delta report: its text, and whether it ends in LF alone (the end of a
// changed line) rather than CR LF.
struct delta_line {
    std::string text;
    bool lf_only;
};

// The lines of a delta report after its title block (an empty line, the title, an
// empty line).
std::vector<delta_line> delta_lines(const std::string &delta) {
    std::vector<delta_line> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = delta.find('\n', start)) != std::string::npos; start = end + 1) {
        const bool crlf = end > start && delta[end - 1] == '\r';
        lines.push_back({delta.substr(start, end - start - (crlf ? 1 : 0)), !crlf});
    }
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(3, lines.size()));
    return lines;
}

// ---- Line diff -----------------------------------------------------------------------

// A shortest edit script of two line lists (Myers): which lines of each are kept; the
// others are removed from the old list or added to the new one.
struct line_diff {
    std::vector<bool> old_kept, new_kept;
};

line_diff diff_lines(const std::vector<std::string> &a, const std::vector<std::string> &b) {
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size()), max = n + m;
    std::vector<int> v(2 * max + 3, 0);
    const int offset = max + 1;
    std::vector<std::vector<int>> trace;  // v on diagonals -d..d before each step d
    int x = 0, y = 0, d = 0;
    for (;; ++d) {
        trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
        bool done = false;
        for (int k = -d; k <= d && !done; k += 2) {
            x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                : v[offset + k - 1] + 1;
            y = x - k;
            while (x < n && y < m && a[x] == b[y]) ++x, ++y;
            v[offset + k] = x;
            done = x >= n && y >= m;
        }
        if (done) break;
    }
    line_diff r{std::vector<bool>(n, false), std::vector<bool>(m, false)};
    x = n;
    y = m;
    for (; d > 0; --d) {
        const std::vector<int> &prev = trace[d];  // v after step d - 1, diagonals -d..d
        auto at = [&](int k) { return prev[k + d]; };
        const int k = x - y;
        const int prev_k = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const int prev_x = at(prev_k), prev_y = prev_x - prev_k;
        while (x > prev_x && y > prev_y) r.old_kept[--x] = r.new_kept[--y] = true;
        x = prev_x;
        y = prev_y;
    }
    while (x > 0) r.old_kept[--x] = r.new_kept[--y] = true;
    return r;
}

// ---- Accounting ----------------------------------------------------------------------

// A changed line shows the new line with its unchanged columns blanked: every byte is
// the new line's or a space. (When the first column became blank too, nothing but
// spaces is left.)
bool shows_with_blanks(const std::string &shown, const std::string &new_line) {
    if (shown.empty() || shown.size() > new_line.size()) return false;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != new_line[i] && shown[i] != ' ') return false;
    return true;
}

// The old line agrees with the new one wherever the changed line blanked a byte.
bool agrees_where_blanked(const std::string &old_line, const std::string &shown, const std::string &new_line) {
    for (std::size_t i = 0; i < shown.size() && i < old_line.size(); ++i)
        if (shown[i] == ' ' && new_line[i] != ' ' && old_line[i] != new_line[i]) return false;
    return true;
}

bool white(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The first word of the old line (a run of bytes that are not white space) that differs
// from the new line at one of its bytes while the changed line shows only spaces, or its
// end, under every byte of it; empty when the changed line shows every differing word.
std::string hidden_word(const std::string &old_line, const std::string &shown, const std::string &new_line) {
    for (std::size_t start = 0, end; start < old_line.size(); start = end) {
        end = start;
        while (end < old_line.size() && !white(old_line[end])) ++end;
        bool differs = false, visible = false;
        for (std::size_t p = start; p < end; ++p) {
            differs = differs || p >= new_line.size() || new_line[p] != old_line[p];
            visible = visible || (p < shown.size() && !white(shown[p]));
        }
        if (differs && !visible) return old_line.substr(start, end - start);
        if (end == start) ++end;
    }
    return "";
}

struct pair_report {
    std::string old_report, new_report, delta;
};

// Lines of the old report that make up its first line (element 0 and the empty line in
// front of it): when it differs, the delta writes the new side's first line alone.
std::size_t first_line_count(const std::vector<std::string> &lines) {
    std::size_t i = 0;
    while (i < lines.size() && blank(lines[i])) ++i;
    while (i < lines.size() && !blank(lines[i])) ++i;
    return i;
}

// Check the promise on the reports of one pair; `what` names the pair in failures.
void check_promise(const pair_report &p, const std::string &what) {
    const std::vector<std::string> a = report_lines(p.old_report), b = report_lines(p.new_report);
    const std::vector<delta_line> delta = delta_lines(p.delta);
    const line_diff diff = diff_lines(a, b);
    // The lines of the new report that each changed line of the delta may show. A changed
    // line ends in LF alone; when its text held a line end in a written column, the lines
    // before that end in CR LF and are followed at once by the rest of the changed line.
    std::vector<bool> in_changed_line(delta.size(), false);
    std::vector<std::vector<std::size_t>> shown(delta.size());
    for (std::size_t k = delta.size(); k-- > 0;) {
        in_changed_line[k] = delta[k].lf_only ? !starts_with(delta[k].text, "-- ")
                                              : k + 1 < delta.size() && in_changed_line[k + 1] &&
                                                    !delta[k + 1].text.empty();
        if (!in_changed_line[k]) continue;
        for (std::size_t j = 0; j < b.size(); ++j)
            if (shows_with_blanks(delta[k].text, b[j])) shown[k].push_back(j);
    }

    // Every removed line in order: a lost line, the old text of a line written as its
    // old and its new text (or of a new line that became blank), or the old side of a
    // changed line (a line that shows a new line with blanks where this old line agrees
    // with it, and shows something of every word of this old line that differs).
    std::size_t at = 0;
    for (std::size_t i = first_line_count(a); i < a.size(); ++i) {
        if (diff.old_kept[i] || blank(a[i])) continue;
        std::string hidden;  // a word a changed line in the old line's place leaves unseen
        auto accounts = [&](std::size_t k) {
            const delta_line &l = delta[k];
            if (l.text == "-- " + a[i] || (l.lf_only && l.text == "-- " + rtrim(a[i]))) return true;
            for (std::size_t j : shown[k]) {
                if (!agrees_where_blanked(a[i], l.text, b[j]) || rtrim(a[i]) == rtrim(b[j])) continue;
                const std::string word = hidden_word(rtrim(a[i]), l.text, b[j]);
                if (word.empty()) return true;
                hidden = word;
            }
            return false;
        };
        while (at < delta.size() && !accounts(at)) ++at;
        ASSERT_LT(at, delta.size()) << what << ": removed line " << i + 1 << " \"" << a[i]
                                    << "\" is not in its place in the delta"
                                    << (hidden.empty() ? "" : "; a changed line hides its word \"" + hidden + "\"");
        ++at;
    }
    // Every added line in order: a new line, or the new side of a changed line.
    at = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
        if (diff.new_kept[j] || blank(b[j])) continue;
        while (at < delta.size() && delta[at].text != b[j] &&
               std::find(shown[at].begin(), shown[at].end(), j) == shown[at].end())
            ++at;
        ASSERT_LT(at, delta.size()) << what << ": added line " << j + 1 << " \"" << b[j]
                                    << "\" is not in its place in the delta";
        ++at;
    }
    // No text written both as lost and as new.
    std::set<std::string> lost, added;
    for (std::size_t k = 0; k < delta.size(); ++k) {
        if (starts_with(delta[k].text, "-- "))
            lost.insert(rtrim(delta[k].text.substr(3)));
        else if (!in_changed_line[k])
            added.insert(rtrim(delta[k].text));
    }
    for (const std::string &t : lost)
        EXPECT_TRUE(t.empty() || added.count(t) == 0) << what << ": \"" << t << "\" is written as lost and as new";
}

// ---- Images --------------------------------------------------------------------------

class DeltaPromise : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(chdir(KDS_SOURCE_DIR), 0); }

    // Files of this test and process alone: tests may run side by side.
    std::string out(const std::string &name) {
        return testing::TempDir() + "promise_" + testing::UnitTest::GetInstance()->current_test_info()->name() +
               "_" + std::to_string(getpid()) + "_" + name;
    }

    // The full reports and the delta report of two image texts, printed with `mode`.
    pair_report reports(const std::string &old_text, const std::string &new_text, int mode) {
        char err[256] = "";
        accs_image *old_img = accs_parse_image(old_text.data(), old_text.size(), "old", err, sizeof err);
        EXPECT_NE(old_img, nullptr) << err;
        accs_image *new_img = accs_parse_image(new_text.data(), new_text.size(), "new", err, sizeof err);
        EXPECT_NE(new_img, nullptr) << err;
        pair_report p;
        if (old_img != nullptr && new_img != nullptr) {
            EXPECT_EQ(PrintKDS(mode, old_img, out("old").c_str()), 1);
            EXPECT_EQ(PrintKDS(mode, new_img, out("new").c_str()), 1);
            EXPECT_EQ(PrintDeltaKDS(mode, old_img, new_img, "old", "new", out("delta").c_str()), 1);
            p = {read_file(out("old")), read_file(out("new")), read_file(out("delta"))};
        }
        for (const char *name : {"old", "new", "delta"}) std::remove(out(name).c_str());
        accs_free_image(old_img);
        accs_free_image(new_img);
        return p;
    }

    // The promise for the pair both ways, in the full and the short report.
    void check_both_ways(const std::string &a, const std::string &b, const std::string &what) {
        for (int mode : {0, 1}) {
            const std::string m = mode == 1 ? " (short)" : "";
            check_promise(reports(a, b, mode), what + m);
            check_promise(reports(b, a, mode), what + ", reversed" + m);
        }
    }
};

std::string without_line(std::string text, const std::string &line) {
    const std::size_t at = text.find(line + "\n");
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) text.erase(at, line.size() + 1);
    return text;
}

std::string with_line(const std::string &text, const std::string &line) { return text + line + "\n"; }

TEST_F(DeltaPromise, HoldsForTheSamplePair) {
    check_both_ways(read_file("samples/office.kds"), read_file("samples/office-changed.kds"), "office / changed");
    check_both_ways(read_file("samples/empty.kds"), read_file("samples/office.kds"), "empty / office");
}

TEST_F(DeltaPromise, HoldsForFeatureSwitches) {
    const std::string office = read_file("samples/office.kds");
    const std::string feature2 = "rec 577 2 - w 1                   # feature 2: trunk module lines";
    const std::string no_feature2 = without_line(office, feature2);
    struct switch_case {
        const char *what;
        std::string changed;
    };
    const switch_case cases[] = {
        {"feature 2 off", no_feature2},
        {"feature 3 on", with_line(office, "rec 577 3 - w 1")},
        {"feature 2 off and feature 3 on", with_line(no_feature2, "rec 577 3 - w 1")},
    };
    for (const switch_case &c : cases) check_both_ways(office, c.changed, c.what);
    check_both_ways(with_line(office, "rec 577 3 - w 0"), with_line(office, "rec 577 3 - w 1"),
                    "feature 3 from 0 to 1");
}

// ---- Generated pairs -----------------------------------------------------------------

bool is_statement(const std::string &line) {
    static const char *const keywords[] = {"rec ", "key ", "device ", "phylog ", "relport "};
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    for (const char *k : keywords)
        if (line.compare(i, std::string(k).size(), k) == 0) return true;
    return false;
}

// Element 0 (the date and time, and the report language) stays: its old side is not
// part of a delta report.
bool keeps_first_line(const std::string &line) {
    return starts_with(line, "rec 10 0 ") || starts_with(line, "rec 11 ") || starts_with(line, "rec 15 ");
}

// A change of one statement: drop it, give its string other characters, or give the
// first word value after "w" another value.
std::string mutate(const std::string &line, std::mt19937 &random) {
    switch (random() % 3) {
    case 0: return "";
    case 1: {
        std::size_t open = line.find('"'), close = line.find('"', open + 1);
        if (open == std::string::npos || close == std::string::npos) break;
        std::string text = line.substr(open + 1, close - open - 1);
        for (char &c : text)
            c = (c >= '0' && c <= '9') ? static_cast<char>('0' + random() % 10) : static_cast<char>('a' + random() % 26);
        return line.substr(0, open + 1) + text + line.substr(close);
    }
    default: {
        std::size_t w = line.find(" w ");
        if (w == std::string::npos) break;
        std::size_t start = w + 3, end = std::min(line.find_first_not_of("0123456789", start), line.size());
        if (end == start) break;
        return line.substr(0, start) + std::to_string(random() % 4) + line.substr(end);
    }
    }
    return "";
}

// An image text after up to `count` changes of the statements of `text`, each of which
// still loads.
std::string changed_image(const std::string &text, unsigned count, std::mt19937 &random) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
    }
    auto joined = [&] {
        std::string s;
        for (const std::string &l : lines) s += l + "\n";
        return s;
    };
    for (unsigned k = 0; k < count; ++k) {
        const std::size_t i = random() % lines.size();
        if (!is_statement(lines[i]) || keeps_first_line(lines[i])) continue;
        const std::string before = lines[i];
        lines[i] = mutate(before, random);
        const std::string candidate = joined();
        char err[256];
        accs_image *img = accs_parse_image(candidate.data(), candidate.size(), "changed", err, sizeof err);
        if (img == nullptr) lines[i] = before;
        accs_free_image(img);
    }
    return joined();
}

TEST_F(DeltaPromise, HoldsForGeneratedChanges) {
    const std::string office = read_file("samples/office.kds");
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        const std::string changed = changed_image(office, 4 * seed, random);
        check_both_ways(office, changed, "generated pair " + std::to_string(seed));
        if (HasFailure()) break;
    }
}

}  // namespace
