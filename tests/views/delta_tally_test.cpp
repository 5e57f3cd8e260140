// The counts of a comparison by heading group: the names of the groups, the --stat text,
// the summary line, and what counts as a difference.
#include <gtest/gtest.h>

#include <string>

#include "delta_tally.h"
#include "view_events.h"

namespace {

using kds_cli::charset;
using kds_test::change_of;
using kds_test::line_of;
using kds_test::title_of;

// Feeds events to a tally, the sink that counts them passing them on to nothing.
struct counting {
    kds_cli::delta_tally tally;
    kds_cli::tallied_sink counted{&tally, nullptr};
    kds::delta_sink sink = kds_cli::tally_sink(counted);

    void group(uint16_t entry, const std::string &heading) { sink.group(sink.context, {entry, line_of(heading)}); }
    void lost(const std::string &line) { sink.lost_line(sink.context, line_of(line)); }
    void added(const std::string &line) { sink.new_line(sink.context, line_of(line)); }
    void changed(const std::string &old_line, const std::string &new_line) {
        change_of c(old_line, new_line);
        sink.changed_line(sink.context, c.change);
    }
};

TEST(DeltaTally, StatLinesByGroupThenTheSummary) {
    counting c;
    // The first lines (date and time of the configuration) differ: no difference.
    title_of t("Configuration changes", "old.kds", "new.kds", "\r\nDate  1.01.26\r\n", "\r\nDate  2.01.26\r\n");
    c.sink.title(c.sink.context, t.title);
    c.sink.realign(c.sink.context);
    EXPECT_FALSE(kds_cli::reports_differ(c.tally));
    c.lost("Operating mode [1131]   stand-alone\r\n");  // before the first heading
    // A heading over two report lines, after the empty line of its group.
    c.group(12, "\r\nNumber Name               \r\n       [1412]\r\n");
    c.changed("24     Meeting room\r\n", "24     Board room\r\n");
    c.added("25     Caf\xE9\r\n");
    // A heading of 70 characters, cut to 60 and trimmed.
    const std::string long_heading = "Port  " + std::string(50, 'x') + "    " + std::string(10, 'y');
    c.group(40, long_heading + "\r\n");
    c.lost("101   x\r\n");
    c.group(12, "Number Name\r\n");  // met again: counted with its first meeting
    c.lost("26     Taxi\r\n");
    EXPECT_TRUE(kds_cli::reports_differ(c.tally));
    const std::string cut = "Port  " + std::string(50, 'x');
    EXPECT_EQ(kds_cli::stat_text(c.tally, charset::latin1),
              "(no heading)" + std::string(cut.size() - 12, ' ') + "  | 1 lost, 0 new, 0 changed\n" +
                  "Number Name" + std::string(cut.size() - 11, ' ') + "  | 1 lost, 1 new, 1 changed\n" +
                  cut + "  | 1 lost, 0 new, 0 changed\n" +
                  "3 groups, 3 lost, 1 new, 1 changed\n");
}

// A row that was empty and now holds values is new; one whose values all went is lost.
TEST(DeltaTally, ChangedLinesCountAsTheComparisonClassifiesThem) {
    counting c;
    c.group(30, "Number Name\r\n");
    c.changed("98     \r\n", "98     Door\r\n");
    c.changed("99     Taxi\r\n", "99\r\n");
    c.changed("97     Taxi\r\n", "\r\n");
    c.changed("96     Taxi\r\n", "96     Bar\r\n");
    EXPECT_EQ(kds_cli::summary_line(c.tally), "1 group, 2 lost, 1 new, 1 changed");
}

TEST(DeltaTally, NamesInTheOutputsCharsetAndSingularGroup) {
    struct charset_case {
        charset cs;
        std::string name;
    };
    const charset_case cases[] = {
        {charset::latin1, "Gr\xF6\xDF" "e ?"},
        {charset::utf8, "Gr\xC3\xB6\xC3\x9F" "e \xEF\xBF\xBD"},  // a control byte shows as U+FFFD
    };
    for (const charset_case &k : cases) {
        counting c;
        c.group(7, "Gr\xF6\xDF" "e \x1b\r\n");
        c.changed("01   4\r\n", "01   5\r\n");
        EXPECT_EQ(kds_cli::stat_text(c.tally, k.cs), k.name + "  | 0 lost, 0 new, 1 changed\n1 group, 0 lost, 0 new, 1 changed\n");
    }
    counting none;
    EXPECT_EQ(kds_cli::stat_text(none.tally, charset::utf8), "0 groups, 0 lost, 0 new, 0 changed\n");
}

}  // namespace
