// The two entry points as a caller sees them: results, the report file and its first
// bytes, failures of the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "accs_image.h"
#include "kdsprint.h"
#include "file_text.h"

namespace {

std::string temp_path(const char *tag) { return testing::TempDir() + "kds_exports_" + tag; }

using kds_test::read_file;

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

accs_image *sample_image() {
    char err[256];
    accs_image *img = accs_load_image(KDS_SOURCE_DIR "/samples/office.kds", err, sizeof err);
    EXPECT_NE(img, nullptr) << err;
    return img;
}

// Modes 0 and 1 write to the same path in turn, so each pass reads the report its own call just
// wrote.
TEST(PrintKDS, WritesAReportThatStartsWithAnEmptyLine) {
    accs_image *img = sample_image();
    for (int mode : {0, 1}) {
        std::string path = temp_path("report");
        ASSERT_EQ(PrintKDS(mode, img, path.c_str()), 1);
        std::string text = read_file(path);
        ASSERT_GT(text.size(), 2u);
        EXPECT_EQ(text.substr(0, 2), "\r\n");
        EXPECT_NE(text[2], '\r');  // element 0's line follows directly
    }
    accs_free_image(img);
}

// A system name of 120 characters runs past a report line: its line is cut at 133
// characters and ended by CR LF, and the next line of the report stands on its own.
TEST(PrintKDS, LongLineIsCutAndKeepsItsEnd) {
    // The sample's system name is replaced by 120 'n' characters; the image text is then parsed
    // from memory rather than loaded from a file.
    std::string text = read_file(KDS_SOURCE_DIR "/samples/office.kds");
    const std::string name = "chars \"Miller & Sons\"";
    ASSERT_NE(text.find(name), std::string::npos);
    text.replace(text.find(name), name.size(), "chars \"" + std::string(120, 'n') + "\"");
    char err[256];
    accs_image *img = accs_parse_image(text.data(), text.size(), "long name", err, sizeof err);
    ASSERT_NE(img, nullptr) << err;
    std::string path = temp_path("long");
    ASSERT_EQ(PrintKDS(0, img, path.c_str()), 1);
    accs_free_image(img);
    const std::string report = read_file(path);
    const std::size_t start = report.find("System name [116]");
    ASSERT_NE(start, std::string::npos);
    // The label's 17 bytes plus 23 spaces bring the value to column 40, and 93 'n's fill the line
    // to 133 bytes (17 + 23 + 93). The remaining 27 of the 120 characters are dropped.
    const std::string expected = "System name [116]" + std::string(23, ' ') + std::string(93, 'n') + "\r\n";
    EXPECT_EQ(report.substr(start, expected.size()), expected);
    // The next report line must begin right after the cut line's CR LF, with no remnant of the
    // name between them.
    EXPECT_EQ(report.substr(start + expected.size(), 24), "Remote maintenance [117]");
    // Every line must end in CR LF and hold at most 133 bytes before its CR. When the loop ends,
    // `line_start` equals the report size only if the report itself ends with a line end.
    std::size_t line_start = 0;
    for (std::size_t end; (end = report.find('\n', line_start)) != std::string::npos; line_start = end + 1) {
        ASSERT_GT(end, line_start) << "a line without CR at byte " << end;
        EXPECT_EQ(report[end - 1], '\r') << "line at byte " << line_start;
        EXPECT_LE(end - 1 - line_start, 133u) << "line at byte " << line_start;
    }
    EXPECT_EQ(line_start, report.size());
}

// Mode 2 after a mode 1 run must give exactly the bytes of the first mode 0 run, so the short run
// leaves nothing that alters a later full report.
TEST(PrintKDS, ShortThenFullRunFollowsTheFullPlan) {
    accs_image *img = sample_image();
    std::string a = temp_path("full1"), b = temp_path("short"), c = temp_path("full2");
    ASSERT_EQ(PrintKDS(0, img, a.c_str()), 1);
    ASSERT_EQ(PrintKDS(1, img, b.c_str()), 1);
    ASSERT_EQ(PrintKDS(2, img, c.c_str()), 1);
    EXPECT_LT(read_file(b).size(), read_file(a).size());
    EXPECT_EQ(read_file(a), read_file(c));
    accs_free_image(img);
}

// The result and errno of a call.
struct call_result {
    int result;
    int reason;
};
// `errno` is cleared first so a value left by an earlier call cannot pass as this call's reason.
// It is read at once after the call, before anything else can change it.
template <class Call> call_result call(Call c) {
    errno = 0;
    const int result = c();
    return {result, errno};
}

TEST(PrintKDS, FileFailures) {
    accs_image *img = sample_image();
    // A report in a directory that does not exist fails with ENOENT and leaves no file behind.
    call_result r = call([&] { return PrintKDS(0, img, "/nonexistent-directory/report.txt"); });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.reason, ENOENT);
    EXPECT_FALSE(exists("/nonexistent-directory/report.txt"));
    r = call([&] { return PrintKDS(0, img, nullptr); });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.reason, EINVAL);
    // A report that cannot be written is not reported as written.
    r = call([&] { return PrintKDS(0, img, "/dev/full"); });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.reason, ENOSPC);
    // An existing file is truncated and rewritten.
    std::string path = temp_path("existing");
    // Two million 'x' bytes are far longer than the short report, so leftover 'x's would show if
    // the file were overwritten in place rather than truncated.
    std::ofstream(path) << std::string(2000000, 'x');
    ASSERT_EQ(PrintKDS(1, img, path.c_str()), 1);
    std::string report = read_file(path);
    EXPECT_LT(report.size(), 2000000u);
    EXPECT_EQ(report.find("xxxx"), std::string::npos);
    accs_free_image(img);
}

// With a null image the call still returns 1 and writes a report that begins with the empty line.
TEST(PrintKDS, NullImageReadsNothingAndStillPrints) {
    std::string path = temp_path("null");
    EXPECT_EQ(PrintKDS(0, nullptr, path.c_str()), 1);
    EXPECT_EQ(read_file(path).substr(0, 2), "\r\n");
}

TEST(PrintDeltaKDS, FileFailures) {
    accs_image *img = sample_image();
    std::string image_file = KDS_SOURCE_DIR "/samples/office.kds";
    const struct {
        const char *report_name;
        int reason;
    } failures[] = {{"/nonexistent-directory/d.txt", ENOENT}, {nullptr, EINVAL}, {"/dev/full", ENOSPC}};
    for (const auto &f : failures) {
        // The same image serves as both old and new, with a null second name, so only the report
        // path decides the failure.
        call_result r = call([&] { return PrintDeltaKDS(0, img, img, image_file.c_str(), nullptr, f.report_name); });
        EXPECT_EQ(r.result, 0) << (f.report_name ? f.report_name : "null");
        EXPECT_EQ(r.reason, f.reason) << (f.report_name ? f.report_name : "null");
    }
    std::string path = temp_path("delta");
    // Null image names or null images do not make the delta fail when its report path can be
    // written.
    EXPECT_EQ(PrintDeltaKDS(0, img, img, nullptr, nullptr, path.c_str()), 1);
    EXPECT_EQ(PrintDeltaKDS(0, nullptr, nullptr, image_file.c_str(), nullptr, path.c_str()), 1);
    accs_free_image(img);
}

}  // namespace
