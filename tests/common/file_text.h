// Reading a whole file, for tests that compare report files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace kds_test {

// The bytes of the file at `path` (empty when it cannot be read).
inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kds_test
