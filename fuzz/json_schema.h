// A JSON Schema (draft 2020-12) validator for the keywords the tool's JSON schemas use,
// so that a fuzz target can hold every object the tool writes to the schema file that
// documents it. A keyword it does not know stops the validation with a message rather
// than passing unseen.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kds_fuzz {

// Why `value` does not satisfy `schema` (its $ref names are looked up in `root`), as
// "PATH: what"; empty when it does.
std::string schema_violation(const nlohmann::json &value, const nlohmann::json &schema, const nlohmann::json &root,
                             const std::string &path = "");

// The schema in the file at `path` (stops with a message when it cannot be read).
nlohmann::json load_schema(const char *path);

// JSON Lines as the tool writes them: every line, ended by LF, is one JSON object (in
// well-formed UTF-8, its control characters escaped) that satisfies `schema`. Stops
// with a message naming `what` and the line when one does not.
void check_json_lines(std::string_view text, const nlohmann::json &schema, const char *what);

}  // namespace kds_fuzz
