// The numbers of a line's JSON object, written without the C library: elements, repeats,
// sections, tables, indexes and image lines of every length, none ("null") beside them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "json_view.h"

namespace {

// One row per line to write: the line's element, repeat and section numbers, the record of its
// single value, the line of the image that writes that record, and the JSON object the view must
// write for that line.
struct number_case {
    uint16_t element, repeat, section;
    kds::record_address record;
    unsigned image_line;  // the line of the image that writes the record; 0 for none
    const char *expected;
};

// Numbers run from one digit to five. An index of 0xFFFF is written as null, while 65534 is
// written as a number. An image line of 0 gives "line":null.
const number_case number_cases[] = {
    {0, 9, 10, {99, 100, 0xFFFF}, 0,
     R"({"element":0,"repeat":9,"section":{"number":10,"title":null},"headings":[],"text":"x","values":)"
     R"([{"table":99,"index":[100,null],"line":null,"text":"x","present":true,"column":null,"column_ref":null}]})"},
    {999, 1000, 1232, {9999, 10000, 65534}, 12345,
     R"({"element":999,"repeat":1000,"section":{"number":1232,"title":null},"headings":[],"text":"x","values":)"
     R"([{"table":9999,"index":[10000,65534],"line":12345,"text":"x","present":true,"column":null,)"
     R"("column_ref":null}]})"},
    {1, 10, 99, {1001, 0, 9}, 2,
     R"({"element":1,"repeat":10,"section":{"number":99,"title":null},"headings":[],"text":"x","values":)"
     R"([{"table":1001,"index":[0,9],"line":2,"text":"x","present":true,"column":null,"column_ref":null}]})"},
};

TEST(JsonNumbers, EveryLengthOfNumber) {
    for (const number_case &c : number_cases) {
        std::FILE *out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        // The image: the record at its line, after the header and blank lines.
        std::string image_text = "kds-image 1\n";
        if (c.image_line != 0)
            image_text += std::string(c.image_line - 2, '\n') + "rec " + std::to_string(c.record.table) + " " +
                          std::to_string(c.record.idx1) + " " + std::to_string(c.record.idx2) + " w 1\n";
        char err[128];
        accs_image *image = accs_parse_image(image_text.data(), image_text.size(), "t", err, sizeof err);
        ASSERT_NE(image, nullptr) << err;
        kds_cli::json_view v;
        v.out = out;
        v.image = {"t.kds", image, {}};
        const kds::report_sink sink = kds_cli::json_report_sink(v);
        static const uint8_t text[] = {'x'};
        kds::line_records records{};
        records.cell_count = 1;
        // The line has one present value covering byte 0 for one byte (the "x"). Its via is
        // no_table, so no "through" record is named.
        records.cells[0] = {0, 1, c.record, {kds::no_table, 0xFFFF, 0xFFFF}, true, false};
        kds::heading_columns columns{};
        kds::report_line line{c.element, c.repeat, text, 1, c.section, false, true, &records, &columns};
        // The sink takes the line through its own context. The output is read back only after
        // finish_json_view has succeeded.
        ASSERT_TRUE(sink.line(sink.context, line));
        ASSERT_TRUE(kds_cli::finish_json_view(v));
        std::rewind(out);
        std::string written;
        for (int ch; (ch = std::fgetc(out)) != EOF;) written += static_cast<char>(ch);
        std::fclose(out);
        accs_free_image(image);
        // The image object comes first, then the line's object, each on its own line.
        EXPECT_EQ(written, "{\"image\":{\"file\":\"t.kds\",\"first_line\":\"x\"}}\n" + std::string(c.expected) + "\n");
    }
}

}  // namespace
