// Runs a program as a child process with given arguments and standard input, and collects
// its exit code, standard output and standard error.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kolve::test {

struct ProcessResult {
    int exitCode = -1; // the exit code; on Linux 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

// An output that the child wrote in text mode, with its line ends as LF: Windows programs end
// their lines with CR LF.
inline std::string TextOutput(std::string output) {
    for (size_t at = 0; (at = output.find("\r\n", at)) != std::string::npos;)
        output.erase(at, 1);
    return output;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {},
                         const std::map<std::string, std::string>& extraEnv = {});

} // namespace kolve::test
