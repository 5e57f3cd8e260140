// The list of the tables the print library reads, held against the reads it makes: this
// program defines db_rddtb itself, ahead of libaccsK7Q2, records the table of every read
// and whether it was read with no index, one or two, and passes the read on. Full and
// short reports and deltas of the sample images, and of an image that holds a record for
// every table at the first indexes, must read only tables of the list in the forms the
// list gives, and the second image must read every table of it in every one of them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "accs_image.h"
#include "elements/tables_read.h"
#include "kdsprint.h"

namespace {

using db_read = int (*)(int, unsigned short, unsigned short, void *);

// The forms (read_without_index ...) in which each table has been read.
std::array<uint8_t, 65536> forms_seen{};

}  // namespace

// The print library resolves db_rddtb to this definition: the program's own symbols come
// first in the dynamic linker's search.
extern "C" int db_rddtb(int table, unsigned short idx1, unsigned short idx2, void *record) {
    static const db_read next = reinterpret_cast<db_read>(dlsym(RTLD_NEXT, "db_rddtb"));
    forms_seen[static_cast<unsigned>(table) & 0xFFFFu] |= kds::read_form(idx1, idx2);
    return next != nullptr ? next(table, idx1, idx2, record) : 0;
}

namespace {

struct loaded {
    accs_image *image;
    std::string name;
};

// Full and short reports of every image and the deltas of each image with the next.
void print_everything(const std::vector<loaded> &images) {
    const std::string report = testing::TempDir() + "tables_read_" + std::to_string(getpid()) + ".txt";
    for (std::size_t i = 0; i < images.size(); ++i) {
        const loaded &next = images[(i + 1) % images.size()];
        for (int mode : {0, 1}) {
            ASSERT_EQ(PrintKDS(mode, images[i].image, report.c_str()), 1);
            ASSERT_EQ(PrintDeltaKDS(mode, images[i].image, next.image, images[i].name.c_str(), next.name.c_str(),
                                    report.c_str()),
                      1);
        }
    }
    std::filesystem::remove(report);
}

// The tables, or forms of a table, read but not in the list.
std::string reads_outside_list() {
    std::string outside;
    for (unsigned t = 0; t < forms_seen.size(); ++t)
        if ((forms_seen[t] & ~kds::tables_read::forms_read(t)) != 0)
            outside += " " + std::to_string(t) + "/" + std::to_string(forms_seen[t]);
    return outside;
}

TEST(TablesRead, SampleReportsReadOnlyListedTables) {
    std::vector<loaded> images;
    for (const auto &f : std::filesystem::directory_iterator(KDS_SOURCE_DIR "/samples")) {
        if (f.path().extension() != ".kds") continue;
        char err[256] = "";
        accs_image *image = accs_load_image(f.path().c_str(), err, sizeof err);
        ASSERT_NE(image, nullptr) << err;
        images.push_back({image, f.path().string()});
    }
    ASSERT_FALSE(images.empty());
    forms_seen = {};
    print_everything(images);
    EXPECT_EQ(reads_outside_list(), "");
    for (const loaded &l : images) accs_free_image(l.image);
}

// Every table of 0 to 1199 holds records at no index and at the indexes 0 to 3, all of
// value 1 but for tables 411 and 659, whose single record hands an index of 0xFFFF on: a
// language, set feature flags and entries everywhere. Slot 0 holds a trunk module, slot 1
// a module of type 1, slot 2 one of type 3, slot 3 a trunk module, each with a port;
// station 4 has a device but no entry of table 156. This takes every reader down its
// longest path.
std::string dense_image() {
    std::string text = "kds-image 1\ncountry 1\n";
    for (unsigned t = 0; t < 1200; ++t) {
        if (t == 83 || t == 238 || t == 424 || t == 411 || t == 659) continue;
        const std::string rec = "rec " + std::to_string(t) + " ";
        text += rec + "- - w 1 1 1 1\n";
        for (unsigned i = 0; i < 4; ++i) {
            text += rec + std::to_string(i) + " - w 1 1 1 1\n";
            for (unsigned j = 0; j < 4; ++j) text += rec + std::to_string(i) + " " + std::to_string(j) + " w 1 1 1 1\n";
        }
    }
    for (unsigned e = 0; e < 4; ++e) {
        text += "key 83 " + std::to_string(e) + " bdigits \"12\"\n";
        text += "key 238 " + std::to_string(e) + " bchars \"Ann\"\n";
    }
    // Values of 0xFFFF that are handed on as an index: a port index and a station index.
    text += "rec 411 - - w 0xFFFF\nrec 659 - - w 0xFFFF\n";
    text += "device 0 1\ndevice 4 1\n";
    text += "rec 424 0 - w 9\nphylog 0 0 0 124\n";
    text += "rec 424 1 - w 1\nphylog 1 0 0 0\nphylog 1 0 1 125\nrelport 1 0 101\n";
    text += "rec 424 2 - w 3\nrelport 2 0 201\n";
    text += "rec 424 3 - w 9\nphylog 3 0 0 126\n";
    return text;
}

TEST(TablesRead, EveryListedTableIsReadAndNoOther) {
    const std::string text = dense_image();
    char err[256] = "";
    accs_image *image = accs_parse_image(text.data(), text.size(), "dense", err, sizeof err);
    ASSERT_NE(image, nullptr) << err;
    forms_seen = {};
    print_everything({{image, KDS_SOURCE_DIR "/samples/empty.kds"}});
    EXPECT_EQ(reads_outside_list(), "");
    std::string never_read;
    for (uint16_t t : kds::tables_read::tables)
        if (forms_seen[t] != kds::tables_read::forms_read(t))
            never_read += " " + std::to_string(t) + "/" + std::to_string(kds::tables_read::forms_read(t));
    EXPECT_EQ(never_read, "");
    accs_free_image(image);
}

}  // namespace
