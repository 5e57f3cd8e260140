// Messages of the kdsprint tool.
#include "messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "message_text.h"

namespace kds_cli {

namespace {

// The message is formatted whole, however long its names are, so that its reason is
// never cut off; what it quotes shows control characters as escapes.
void say_with(const char *tail, const char *format, std::va_list args) {
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    std::fprintf(stderr, "kdsprint: %s%s\n", shown_text(text).c_str(), tail);
}

}  // namespace

void say(const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    say_with("", format, args);
    va_end(args);
}

void say_at_its_place(const std::string &line) { std::fprintf(stderr, "%s\n", shown_text(line).c_str()); }

int usage_error(const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    say_with("; try 'kdsprint --help'", format, args);
    va_end(args);
    return exit_usage;
}

bool standard_output_written(const char *what) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    say("cannot write %s: %s", what, std::strerror(errno));
    return false;
}

}  // namespace kds_cli
