// Fuzz target: the delta report of two images given as one input (image_pair.h says how
// the input holds them). When both images load, the two are compared in the full and the
// short report, as events and as the delta report file, and each image with itself. Whatever the images hold, no write passes a buffer, every
// event has one of the delta report's forms, the file is exactly their framing, every
// line in which the reports differ (a line that only extends the other one too) is
// reported at its place and no other, no place is written both as lost and as new, and an image compared with itself gives the
// title block alone.
#include <cstdint>
#include <cstdio>
#include <string>

#include "accs_image.h"
#include "delta/delta_report.h"
#include "delta_promises.h"
#include "fuzz_support.h"
#include "image_pair.h"

namespace {

using kds_fuzz::fail;

// Names that no file has: the title then holds no date or time, so that the events and
// the file of one comparison come out the same.
constexpr const char *old_name = "/nonexistent/old.kds";
constexpr const char *new_name = "/nonexistent/new.kds";

// Compare the images in `mode` as events and into the report file, and hold both to
// the delta's promises.
void check_comparison(int mode, accs_image *old_image, accs_image *new_image, const char *what) {
    kds_fuzz::delta_recording r;
    kds::run_state rs{};
    if (!kds_fuzz::record_delta(rs, mode, old_image, new_image, old_name, new_name, r))
        fail("%s: the comparison was not reported whole", what);
    kds_fuzz::check_delta_events(r, what);
    kds_fuzz::check_every_difference_reported(mode, old_image, new_image, r, what);
    static const std::string path = kds_fuzz::scratch_path("delta");
    kds::run_state file_rs{};
    if (!kds::print_delta_report(file_rs, mode, old_image, new_image, old_name, new_name, path.c_str()))
        fail("%s: the delta report was not written", what);
    const std::string file = kds_fuzz::read_file(path);
    std::remove(path.c_str());
    if (file != kds_fuzz::framed_delta(r.events)) fail("%s: the delta report file is not the framing of its events", what);
    if (old_image == new_image && (r.events.size() != 1 || r.events[0].flag))
        fail("%s: an image compared with itself gives more than its title block", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const kds_fuzz::image_pair images(data, size);
    if (!images.loaded()) return 0;
    accs_image *old_image = images.old_image(), *new_image = images.new_image();
    check_comparison(0, old_image, new_image, "full delta");
    check_comparison(1, old_image, new_image, "short delta");
    if (!images.one_image()) {
        check_comparison(0, old_image, old_image, "old image with itself");
        check_comparison(1, new_image, new_image, "new image with itself");
    }
    return 0;
}
