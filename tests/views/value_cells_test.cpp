// Every value of every sample report is a value cell with its record, and the JSON of
// the report lists every cell: on each line, whatever is not caption, value cell, entry
// number or row label is blank, and the line's object names each cell's table and
// indexes in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "accs_image.h"
#include "api/report_entries.h"
#include "contracts/db_access.h"
#include "elements/run_start.h"
#include "captions/cell_columns.h"
#include "json_view.h"
#include "json_writer.h"
#include "texts/texts.h"

namespace {

namespace fs = std::filesystem;

// The row labels that value rows write beside their values (texts by number), by element.
const std::map<uint16_t, std::vector<uint16_t>> row_labels = {
    {36, {700}},  {222, {758}}, {223, {855}}, {226, {799}}, {227, {799}}, {228, {871}},
    {326, {1423, 1435, 1424}},  {332, {1437}}, {334, {557}}, {336, {1230}},
};

// What may stand on a report line besides its caption and its value cells, once the row
// labels are taken out: the entry number at its start (01, " 5", "  5"); element 302's
// number and six '*'; the number after the label of elements 332 and 336 (and its ':');
// the second entry number of a paired list, 36 columns on. An empty line anywhere.
const std::regex entry_number(R"(^( {0,2}[0-9]+)? *$)");
const std::regex starred_entry(R"(^( [0-9] +\*{6} *)?$)");
const std::regex labelled_entry(R"(^( +[0-9]+:? *)?$)");
const std::regex paired_entries(R"(^([0-9]+ +([0-9]+ *)?)?$)");

const std::regex &rest_of(uint16_t e) {
    if (e == 302) return starred_entry;
    if (e == 332 || e == 336) return labelled_entry;
    if (e >= 54 && e <= 76 && e % 2 == 0) return paired_entries;
    return entry_number;
}

struct checked_report {
    std::string sample;
    kds_cli::json_view json;
    kds::report_sink json_sink;
    kds::run_state texts{};  // the sample's language, for its row labels
    std::vector<std::string> faults;
    unsigned cells = 0;
    unsigned cells_below = 0;  // cells on a later report line of a text without caption
    unsigned labels = 0;
};

std::string text_of(kds::run_state &rs, uint16_t number) {
    uint8_t buf[64];
    return std::string(reinterpret_cast<const char *>(buf), kds::fetch_text(rs, number, buf, sizeof buf));
}

std::string where(const checked_report &r, const kds::report_line &l) {
    return r.sample + " element " + std::to_string(l.element) + " repeat " + std::to_string(l.repeat) + ": ";
}

// The line with its caption and its value cells blanked, each report line checked.
void check_rest(checked_report &r, const kds::report_line &l) {
    std::string rest(reinterpret_cast<const char *>(l.text), l.length);
    const kds::line_records &rec = *l.records;
    for (unsigned i = rec.caption_start; i < rec.caption_end; ++i) rest[i] = ' ';
    for (unsigned k = 0; k < rec.cell_count; ++k)
        for (unsigned i = rec.cells[k].start; i < rec.cells[k].start + rec.cells[k].length; ++i) rest[i] = ' ';
    const auto labels = row_labels.find(l.element);
    for (std::size_t start = 0; start < rest.size();) {
        std::size_t end = rest.find("\r\n", start);
        std::string piece = rest.substr(start, end - start);
        if (labels != row_labels.end())
            for (uint16_t t : labels->second) {
                const std::string label = text_of(r.texts, t);
                if (const std::size_t at = piece.find(label); !label.empty() && at != std::string::npos)
                    piece.replace(at, label.size(), std::string(label.size(), ' '));
            }
        if (!std::regex_match(piece, rest_of(l.element)))
            r.faults.push_back(where(r, l) + "not in a value cell: \"" + piece + "\"");
        start = end + 2;
    }
}

// The "column" and "column_ref" members of a cell as the library's own lookup names its
// column: each text without the blanks around it, null for none.
std::string column_members(const kds::report_line &l, const kds::value_cell &cell) {
    const kds::cell_column col = kds::column_of_cell(l.text, *l.records, *l.columns, cell);
    auto member = [](kds_cli::json_buffer &out, const char *name, kds::text_piece t) {
        const uint8_t *p = t.text;
        unsigned n = t.length;
        while (n > 0 && (*p == ' ' || *p == '\t')) ++p, --n;
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
        out.append(name);
        if (t.length == 0) return out.append("null");
        out.append("\"");
        kds_cli::append_json_report_chars(out, p, n);
        out.append("\"");
    };
    kds_cli::json_buffer out;
    member(out, ",\"column\":", col.title);
    member(out, ",\"column_ref\":", col.ref);
    return std::string(out.view());
}

// The line's JSON object names every cell's record, in order, and the column the
// library's lookup gives the cell, wherever on the text the cell stands.
void check_object(checked_report &r, const kds::report_line &l, const std::string &object) {
    const kds::line_records &rec = *l.records;
    auto index = [](uint16_t i) { return i == 0xFFFF ? std::string("null") : std::to_string(i); };
    std::size_t at = object.find("\"values\":[");
    for (unsigned k = 0; k < rec.cell_count && at != std::string::npos; ++k) {
        const kds::record_address &a = rec.cells[k].record;
        const std::string named = "{\"table\":" + std::to_string(a.table) + ",\"index\":[" + index(a.idx1) + "," +
                                  index(a.idx2) + "]";
        at = object.find(named, at);
        if (at == std::string::npos) {
            r.faults.push_back(where(r, l) + "JSON lacks " + named);
            break;
        }
        const std::string column = column_members(l, rec.cells[k]);
        if (object.compare(object.find(",\"column\":", at), column.size(), column) != 0)
            r.faults.push_back(where(r, l) + "cell " + std::to_string(k) + " not in its column " + column);
        const std::string_view text(reinterpret_cast<const char *>(l.text), l.length);
        if (rec.caption_end == rec.caption_start && text.find('\n') < rec.cells[k].start) ++r.cells_below;
        at += named.size();
    }
    std::size_t values = 0;
    for (std::size_t p = object.find("\"present\":"); p != std::string::npos; p = object.find("\"present\":", p + 1))
        ++values;
    if (values != rec.cell_count) r.faults.push_back(where(r, l) + "JSON has another number of values");
    // The label of a row (a station's call number, a port) is its first cell, on a line
    // without caption.
    for (unsigned k = 0; k < rec.cell_count; ++k)
        if (rec.cells[k].label && (k != 0 || rec.caption_end > rec.caption_start))
            r.faults.push_back(where(r, l) + "a label that is not the row's first cell");
    r.labels += rec.cell_count != 0 && rec.cells[0].label;
    r.cells += rec.cell_count;
}

bool check_line(void *context, const kds::report_line &l) {
    checked_report &r = *static_cast<checked_report *>(context);
    // The line's object is what the view holds after it, taken before it is written.
    if (!r.json_sink.line(r.json_sink.context, l)) return false;
    const std::string object(r.json.object.view());
    r.json.object.clear();
    check_rest(r, l);
    check_object(r, l, object);
    return true;
}

void pass_section(void *context, const kds::report_section &s) {
    checked_report &r = *static_cast<checked_report *>(context);
    r.json_sink.section(r.json_sink.context, s);
}

// The report of an image checked line by line; every fault is a failure of the test.
checked_report check_report(accs_image *image, const std::string &name, int mode) {
    checked_report r;
    r.sample = name + (mode == 1 ? " (short)" : "");
    r.json_sink = kds_cli::json_report_sink(r.json);
    set_db_ptr(image);
    kds::prepare_run(r.texts, mode);
    EXPECT_TRUE(kds::print_report_to_sink(mode, image, kds::report_sink{&r, check_line, pass_section}));
    for (const std::string &fault : r.faults) ADD_FAILURE() << fault;
    return r;
}

TEST(ValueCells, EveryValueOfEverySampleIsACellThatTheJsonNames) {
    unsigned samples = 0, cells = 0, labels = 0;
    for (const fs::directory_entry &f : fs::directory_iterator(KDS_SOURCE_DIR "/samples")) {
        if (f.path().extension() != ".kds") continue;
        char err[256];
        accs_image *image = accs_load_image(f.path().c_str(), err, sizeof err);
        ASSERT_NE(image, nullptr) << err;
        for (int mode : {0, 1}) {
            const checked_report r = check_report(image, f.path().filename().string(), mode);
            cells += r.cells;
            labels += r.labels;
        }
        accs_free_image(image);
        ++samples;
    }
    EXPECT_GE(samples, 19u);
    EXPECT_GT(cells, 100000u);
    EXPECT_GT(labels, 1000u);
}

// An LF in a station's name starts a second report line within the station's row: the
// cells after the name stand on it, each in the column the library's lookup gives it.
// The names put the next cell at report column 3 and 4 of that line, on either side of
// the middle between the titles "Number" (column 0) and "Terminal type" (column 7), so
// that a cell counted one place off stands under the other title.
TEST(ValueCells, CellsBelowAnLfOfANameStandInTheirColumns) {
    static const char text[] = "kds-image 1\n"
                               "rec 10 0 - w 1\n"
                               "rec 56 5 - digits \"24\"\n"
                               "rec 55 5 - chars \"Meeting rooms\\x0Aabc\"\n"
                               "rec 162 5 - w 1\n"
                               "rec 56 6 - digits \"25\"\n"
                               "rec 55 6 - chars \"Meeting room\\x0Aabcd\"\n"
                               "rec 162 6 - w 1\n";
    char err[256];
    accs_image *image = accs_parse_image(text, sizeof text - 1, "lf-name", err, sizeof err);
    ASSERT_NE(image, nullptr) << err;
    const checked_report r = check_report(image, "lf-name", 0);
    accs_free_image(image);
    EXPECT_GT(r.cells_below, 0u);
}

}  // namespace
