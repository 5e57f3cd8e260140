// Running a command of the build, for tests of the tools.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kds_test {

struct command_result {
    int status;          // exit status, or -1 when the command did not exit normally
    std::string output;  // standard output and standard error together
};

// Run `command` through the shell with its standard error joined to its output.
inline command_result run_command(const std::string &command) {
    std::FILE *p = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    if (p == nullptr) return {-1, out};
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Run a bash script in the folder `dir`, with $K standing for `tool`. The script is
// given in single quotes: it quotes with double quotes alone.
inline command_result run_script_in(const std::string &dir, const std::string &tool, const std::string &script) {
    return run_command("cd " + dir + " && K=" + tool + " bash -c '" + script + "'");
}

}  // namespace kds_test
