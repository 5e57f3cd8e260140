// Date and time texts of the two images and the composition of the title line.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "delta/delta_steps.h"

namespace kds {

namespace {

// Date and time texts of a local time; empty texts when it cannot be converted.
void format_date_time(std::time_t t, char *date, char *time) {
    date[0] = '\0';
    time[0] = '\0';
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return;
    // A year beyond what the 20 bytes hold is cut; snprintf always terminates.
    if (std::snprintf(date, date_time_size, "%d.%02d.%d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900) < 0)
        date[0] = '\0';
    if (std::snprintf(time, date_time_size, "%d:%02d", local.tm_hour, local.tm_min) < 0) time[0] = '\0';
}

}  // namespace

// The name "-" stands for an image read from standard input: it has no file, so its
// date and time stay empty whatever a file of that name holds.
void file_date_time(const char *name, char *date, char *time) {
    struct stat status {};
    if (name == nullptr || std::strcmp(name, "-") == 0 || stat(name, &status) != 0) {
        date[0] = '\0';
        time[0] = '\0';
        return;
    }
    format_date_time(status.st_mtime, date, time);
}

void current_date_time(char *date, char *time) { format_date_time(std::time(nullptr), date, time); }

std::size_t compose_title(const char *format, const char *const args[title_arg_count], char *dest,
                          std::size_t capacity) {
    std::size_t n = 0;
    auto put = [&](char c) {
        if (n < capacity) dest[n] = c;
        ++n;
    };
    if (format == nullptr) return 0;
    unsigned next_arg = 0;
    for (const char *p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            const char *s = next_arg < title_arg_count ? args[next_arg] : nullptr;
            ++next_arg;
            for (; s != nullptr && *s != '\0'; ++s) put(*s);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else {
            put(*p);  // any other byte, a lone % included, stands as it is
        }
    }
    return n;
}

}  // namespace kds
