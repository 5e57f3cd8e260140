// The report folded for a screen (report --compact): UTF-8 text as --utf8 writes it, with
// the list rows that show no value left out as the report's page leaves them out
// (row_folding.h), written as the lines come.
#pragma once

#include <cstdio>

#include "output/report_sink.h"
#include "row_folding.h"
#include "view_choice.h"

namespace kds_cli {

struct compact_view {
    std::FILE *out = nullptr;
    bool write_failed = false;
    row_folding fold;
};

kds::report_sink compact_sink(compact_view &v);

// Write what the view still holds. False when any write failed.
bool finish_compact_view(compact_view &v);

// The compact text as a view of the report: made on the state's stream, and finished
// (what it holds written) whether or not the report was rendered whole.
kds::report_sink make_compact_report(view_state &s);
bool finish_compact_report(view_state &s, bool rendered);

}  // namespace kds_cli
