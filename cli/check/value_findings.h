// What the report would show of the records of an image, as the check sees it: the
// report language, control characters on a report line, and coded values (a terminal
// type, a line type, a module type) that the report has no text for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accs_image.h"
#include "image_check.h"

namespace kds_cli {

// "0, 2 to 26": the values sorted, each once, runs of three or more as a range.
std::string value_list(std::vector<uint16_t> values);

// The report language of image db: a finding about the whole image when it has none, or
// at record 0 of table 10 when its value names no language.
void find_language(void *db, const std::vector<accs_statement> &statements, std::vector<check_finding> &out);

// The findings of one record that the report reads in the form it was written: control
// characters its rendering would put on the line, and coded values without a text.
void find_in_record(void *db, const accs_statement &s, std::vector<check_finding> &out);

}  // namespace kds_cli
