// The numbers of a line's JSON object, written without the C library: elements, repeats,
// sections, tables and indexes of every length, none ("null") beside them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "json_view.h"

namespace {

struct number_case {
    uint16_t element, repeat, section;
    kds::record_address record;
    const char *expected;
};

const number_case number_cases[] = {
    {0, 9, 10, {99, 100, 0xFFFF},
     R"({"element":0,"repeat":9,"section":{"number":10,"title":null},"headings":[],"text":"x","values":)"
     R"([{"table":99,"index":[100,null],"text":"x","present":true,"column":null,"column_ref":null}]})"},
    {999, 1000, 1232, {9999, 10000, 65534},
     R"({"element":999,"repeat":1000,"section":{"number":1232,"title":null},"headings":[],"text":"x","values":)"
     R"([{"table":9999,"index":[10000,65534],"text":"x","present":true,"column":null,"column_ref":null}]})"},
    {1, 10, 99, {1001, 0, 9},
     R"({"element":1,"repeat":10,"section":{"number":99,"title":null},"headings":[],"text":"x","values":)"
     R"([{"table":1001,"index":[0,9],"text":"x","present":true,"column":null,"column_ref":null}]})"},
};

TEST(JsonNumbers, EveryLengthOfNumber) {
    for (const number_case &c : number_cases) {
        std::FILE *out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        kds_cli::json_view v;
        v.out = out;
        const kds::report_sink sink = kds_cli::json_report_sink(v);
        static const uint8_t text[] = {'x'};
        kds::line_records records{};
        records.cell_count = 1;
        records.cells[0] = {0, 1, c.record, {kds::no_table, 0xFFFF, 0xFFFF}, true, false};
        kds::heading_columns columns{};
        kds::report_line line{c.element, c.repeat, text, 1, c.section, false, true, &records, &columns};
        ASSERT_TRUE(sink.line(sink.context, line));
        ASSERT_TRUE(kds_cli::finish_json_view(v));
        std::rewind(out);
        std::string written;
        for (int ch; (ch = std::fgetc(out)) != EOF;) written += static_cast<char>(ch);
        std::fclose(out);
        EXPECT_EQ(written, std::string(c.expected) + "\n");
    }
}

}  // namespace
