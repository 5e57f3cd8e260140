// The delta's counts by heading group (--stat): a view that takes no events but the
// tally's, and writes the counts once the comparison is whole.
#include "delta_views.h"

namespace kds_cli {

bool make_stat_view(view_state &, kds::delta_sink &) { return false; }

bool finish_stat_view(view_state &s, bool compared) {
    return compared && write_whole(s.out, stat_text(*s.tally, locale_charset()));
}

}  // namespace kds_cli
