// A JSON Schema (draft 2020-12) validator for the keywords the tool's JSON schemas use,
// so that a fuzz target can hold every object the tool writes to the schema file that
// documents it. A keyword it does not know stops the validation with a message rather
// than passing unseen.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace kds_fuzz {

// Why `value` does not satisfy `schema` (its $ref names are looked up in `root`), as
// "PATH: what"; empty when it does.
std::string schema_violation(const nlohmann::json &value, const nlohmann::json &schema, const nlohmann::json &root,
                             const std::string &path = "");

}  // namespace kds_fuzz
