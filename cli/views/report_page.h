// The report as one self-contained HTML page, in the style of the delta page: a table of
// contents of the report's sections, then each section with its lines in a monospace
// table that keeps the report's columns. Every value carries its record and the place of
// the image file that wrote it (FILE:LINE) as its title, shown on hover. The rows are
// folded as the compact text folds them (row_folding.h): a run of list rows that show no
// value is one row that says so. The page is written one line at a time as the report is
// rendered.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "accs_image.h"
#include "output/report_sink.h"
#include "row_folding.h"
#include "view_choice.h"

namespace kds_cli {

struct report_page {
    std::FILE *out = nullptr;
    std::string name;          // the image file's name, for the page's title and the values' places
    const accs_image *image = nullptr;  // for the lines of the values' records
    bool write_failed = false;
    bool started = false;      // the head and the contents are written
    std::string contents;      // the entries of the contents, until the first line
    std::vector<std::string> titles;  // "8. Title" of each section by number, as HTML
    uint16_t section = 0;      // the section whose table is open, 0 before the first
    row_folding fold;  // the lines folded by the rule of the compact text
    std::string text;  // what is being written
};

kds::report_sink report_page_sink(report_page &p);

// Write what the page still holds and its end. False when any write failed.
bool finish_report_page(report_page &p);

// The page as a view of the report: made on the state's stream with its image name, and
// finished (its end written) only when the report was rendered whole.
kds::report_sink make_report_page(view_state &s);
bool finish_report_page(view_state &s, bool rendered);

}  // namespace kds_cli
