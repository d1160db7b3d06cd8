// Runs a program as a child process with given arguments and standard input, and collects
// its exit code, standard output and standard error.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kolve::test {

struct ProcessResult {
    int exitCode = -1; // the exit code, or 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {},
                         const std::map<std::string, std::string>& extraEnv = {});

} // namespace kolve::test
