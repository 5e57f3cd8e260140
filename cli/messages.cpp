// Messages of the kdsprint tool.
#include "messages.h"

#include <cstdarg>
#include <cstdio>

namespace kds_cli {

namespace {

void say_with(const char *tail, const char *format, std::va_list args) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    std::fprintf(stderr, "kdsprint: %s%s\n", text, tail);
}

}  // namespace

void say(const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    say_with("", format, args);
    va_end(args);
}

void say_as_is(const std::string &line) { std::fprintf(stderr, "%s\n", line.c_str()); }

int usage_error(const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    say_with("; try 'kdsprint --help'", format, args);
    va_end(args);
    return exit_usage;
}

}  // namespace kds_cli
