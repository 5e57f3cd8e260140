/*
 * Checks JSON values against the subset of JSON Schema listed in `checked`. load_schema reads the
 * schema file once, check_json_lines parses each LF-ended line as an object, and schema_violation
 * walks the schema to find the first rule that line breaks. schema_violation recurses into
 * subschemas and passes the root along so that local "$ref" pointers resolve against the whole
 * schema. It returns an empty string when the value holds, otherwise a message that starts with
 * the JSON path of the failing part, such as ".entries[2]: lacks kind".
 */
#include "json_schema.h"

#include <fstream>
#include <regex>
#include <string_view>

#include "fuzz_support.h"

namespace kds_fuzz {

using nlohmann::json;

namespace {

// Keywords that say something about a schema but nothing about a value.
constexpr std::string_view annotations[] = {"$schema", "$id", "$comment", "$defs", "title", "description",
                                            "examples", "default"};

// Keywords checked below.
constexpr std::string_view checked[] = {"$ref",     "type",         "enum",     "const",      "minimum",
                                        "maximum",  "minLength",    "pattern",  "properties", "required",
                                        "additionalProperties", "items", "prefixItems", "minItems", "maxItems",
                                        "anyOf",    "allOf",        "oneOf",    "not",        "if",
                                        "then",     "else"};

template <std::size_t N>
bool listed(const std::string_view (&list)[N], const std::string &word) {
    for (std::string_view w : list)
        if (w == word) return true;
    return false;
}

// "integer" also accepts a float with no fraction: 3.0 casts to 3 and back to 3.0, so it counts,
// while 3.5 comes back as 3.0 and fails.
bool has_type(const json &v, const std::string &type) {
    if (type == "null") return v.is_null();
    if (type == "boolean") return v.is_boolean();
    if (type == "object") return v.is_object();
    if (type == "array") return v.is_array();
    if (type == "string") return v.is_string();
    if (type == "number") return v.is_number();
    if (type == "integer") {
        if (v.is_number_integer()) return true;
        return v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<long long>(v.get<double>()));
    }
    return false;
}

// Characters of a UTF-8 string (the unit of minLength).
std::size_t characters(const std::string &s) {
    std::size_t n = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), so "é" (C3 A9) counts as one
    // character.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The schema a local reference ("#/$defs/name", or any JSON pointer after "#") names.
const json &referenced(const json &root, const std::string &ref) {
    // Drops the leading '#', so "#/$defs/line" becomes the pointer "/$defs/line"; at() throws when
    // the pointer names nothing.
    return root.at(json::json_pointer(ref.substr(1)));
}

}  // namespace

std::string schema_violation(const json &value, const json &schema, const json &root, const std::string &path) {
    // A boolean schema: true accepts every value, false accepts none.
    if (schema.is_boolean()) return schema.get<bool>() ? "" : path + ": not allowed";
    auto at = [&](const std::string &p) { return path + p; };
    // nlohmann::json objects keep their keys sorted, so keywords are tried in that order and the
    // first one that fails gives the message.
    for (const auto &[keyword, rule] : schema.items()) {
        if (listed(annotations, keyword)) continue;
        // A keyword the validator does not check counts as a violation, so a schema with an
        // unchecked keyword cannot pass by being ignored.
        if (!listed(checked, keyword)) return at(": schema keyword " + keyword + " is not known to the validator");
        std::string why;
        if (keyword == "$ref") {
            if (!rule.is_string() || !rule.get<std::string>().starts_with("#"))
                return at(": only local references are known");
            why = schema_violation(value, referenced(root, rule.get<std::string>()), root, path);
        } else if (keyword == "type") {
            bool any = false;
            if (rule.is_string()) any = has_type(value, rule.get<std::string>());
            // An array of types passes when any one of them fits.
            for (const json &t : rule.is_array() ? rule : json::array()) any = any || has_type(value, t.get<std::string>());
            if (!any) why = at(": not of type " + rule.dump());
        } else if (keyword == "enum") {
            bool any = false;
            for (const json &e : rule) any = any || e == value;
            if (!any) why = at(": not one of " + rule.dump());
        } else if (keyword == "const") {
            if (value != rule) why = at(": not " + rule.dump());
        } else if (keyword == "minimum" || keyword == "maximum") {
            // These bounds, minLength and the item counts only judge values of their own kind; any
            // other value passes them.
            if (value.is_number() && (keyword == "minimum" ? value.get<double>() < rule.get<double>()
                                                          : value.get<double>() > rule.get<double>()))
                why = at(": " + value.dump() + " beyond the " + keyword + " " + rule.dump());
        } else if (keyword == "minLength") {
            if (value.is_string() && characters(value.get<std::string>()) < rule.get<std::size_t>())
                why = at(": shorter than " + rule.dump());
        } else if (keyword == "pattern") {
            if (value.is_string() && !std::regex_search(value.get<std::string>(), std::regex(rule.get<std::string>())))
                why = at(": does not match " + rule.dump());
        } else if (keyword == "required") {
            // Stops at the first required name that the object lacks.
            for (const json &name : rule)
                if (value.is_object() && !value.contains(name.get<std::string>()))
                    return at(": lacks " + name.get<std::string>());
        } else if (keyword == "properties") {
            for (const auto &[name, sub] : rule.items())
                if (value.is_object() && value.contains(name))
                    if (std::string w = schema_violation(value.at(name), sub, root, at("." + name)); !w.empty()) return w;
        } else if (keyword == "additionalProperties") {
            if (!value.is_object()) continue;
            // Names absent from the sibling "properties" are held to this rule; with the rule
            // false, every extra name fails through the boolean case.
            const json &known = schema.contains("properties") ? schema.at("properties") : json::object();
            for (const auto &[name, sub] : value.items())
                if (!known.contains(name))
                    if (std::string w = schema_violation(sub, rule, root, at("." + name)); !w.empty()) return w;
        } else if (keyword == "prefixItems" || keyword == "items") {
            if (!value.is_array()) continue;
            // "items" starts after the prefix: with two prefixItems and five items, it checks
            // indices 2 to 4.
            const std::size_t first = keyword == "items" && schema.contains("prefixItems") ? schema.at("prefixItems").size() : 0;
            for (std::size_t i = first; i < value.size(); ++i) {
                // Indices past the last prefixItems schema are left to "items".
                if (keyword == "prefixItems" && i >= rule.size()) break;
                const json &sub = keyword == "prefixItems" ? rule.at(i) : rule;
                if (std::string w = schema_violation(value.at(i), sub, root, at("[" + std::to_string(i) + "]")); !w.empty())
                    return w;
            }
        } else if (keyword == "minItems" || keyword == "maxItems") {
            if (value.is_array() && (keyword == "minItems" ? value.size() < rule.get<std::size_t>()
                                                          : value.size() > rule.get<std::size_t>()))
                why = at(": " + std::to_string(value.size()) + " items, " + keyword + " " + rule.dump());
        } else if (keyword == "anyOf" || keyword == "oneOf" || keyword == "allOf") {
            // Every subschema is tried; the count decides the outcome, and the first failure's
            // message is kept to report.
            std::size_t passed = 0;
            std::string first_why;
            for (const json &sub : rule) {
                std::string w = schema_violation(value, sub, root, path);
                if (w.empty()) ++passed;
                else if (first_why.empty()) first_why = w;
            }
            if (keyword == "anyOf" && passed == 0) why = first_why;
            // No passing subschema, or two or more, both break oneOf.
            if (keyword == "oneOf" && passed != 1) why = at(": " + std::to_string(passed) + " of oneOf hold");
            if (keyword == "allOf" && passed != rule.size()) why = first_why;
        } else if (keyword == "not") {
            if (schema_violation(value, rule, root, path).empty()) why = at(": matches what it must not");
        } else if (keyword == "if") {
            // The "if" schema only picks the branch, and its own failure is never reported; "then"
            // and "else" fall through the loop without a check of their own.
            const bool holds = schema_violation(value, rule, root, path).empty();
            const char *branch = holds ? "then" : "else";
            if (schema.contains(branch)) why = schema_violation(value, schema.at(branch), root, path);
        }  // "then" and "else" are taken with "if"
        if (!why.empty()) return why;
    }
    return "";
}

json load_schema(const char *path) {
    std::ifstream in(path);
    // Parses without exceptions; a syntax error gives a discarded value instead.
    json schema = json::parse(in, nullptr, false);
    if (schema.is_discarded()) fail("the schema %s cannot be read", path);
    return schema;
}

void check_json_lines(std::string_view text, const json &schema, const char *what) {
    // Empty text holds no lines and passes; otherwise it must end in LF, so each find below lands
    // on a line end.
    if (!text.empty() && text.back() != '\n') fail("%s: the last line has no LF", what);
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        ++number;
        // An empty line parses as discarded and fails as not being an object.
        const json value = json::parse(text.substr(start, end - start), nullptr, false);
        if (value.is_discarded() || !value.is_object()) fail("%s, line %zu: not one JSON object", what, number);
        // The schema is its own root for references.
        if (std::string why = schema_violation(value, schema, schema); !why.empty())
            fail("%s, line %zu: %s", what, number, why.c_str());
        start = end + 1;
    }
}

}  // namespace kds_fuzz
