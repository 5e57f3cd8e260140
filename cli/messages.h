// Exit statuses and messages of the kdsprint tool: every message is one line on
// standard error that begins with "kdsprint: ", but the errors of an image, which begin
// with their file as editors and build logs read them.
#pragma once

#include <string>

namespace kds_cli {

inline constexpr int exit_ok = 0;      // the report was written
inline constexpr int exit_failed = 1;  // the report could not be written
inline constexpr int exit_usage = 2;   // bad usage, or an image that does not load

// delta --exit-code and --quiet: the reports are the same (exit_ok), they differ, or
// something went wrong (usage, an image, a write).
inline constexpr int exit_differ = 1;
inline constexpr int exit_trouble = 2;

// Write "kdsprint: " and the formatted message as one line on standard error.
void say(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Write a message that names its own place ("FILE:LINE:COLUMN: error: ...") as one line
// on standard error, without the "kdsprint: " prefix; control characters show as escapes.
void say_at_its_place(const std::string &line);

// The same as say, followed by "; try 'kdsprint --help'"; returns exit_usage.
int usage_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Flush standard output; when what was written there (`what`: "the help") could not be
// written, say so with the system's reason and return false.
bool standard_output_written(const char *what);

}  // namespace kds_cli
