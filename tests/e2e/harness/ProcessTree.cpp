// Reading the children of a process from /proc.
#include "tests/e2e/harness/ProcessTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kolve::test {
namespace {

struct ProcessStat {
    std::string name;
    pid_t parent = 0;
};

// /proc/PID/stat is "pid (name) state ppid ..."; the name may hold blanks and parentheses,
// so it ends at the last ")".
bool ReadStat(const std::filesystem::path& file, ProcessStat& stat) {
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line))
        return false;
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= line.size())
        return false;
    stat.name = line.substr(open + 1, close - open - 1);
    stat.parent = static_cast<pid_t>(std::atoi(line.c_str() + close + 4));
    return true;
}

} // namespace

std::vector<pid_t> ChildProcesses(pid_t parent, const std::string& name) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ProcessStat stat;
        if (ReadStat(entry.path() / "stat", stat) && stat.parent == parent &&
            stat.name.rfind(name, 0) == 0)
            children.push_back(static_cast<pid_t>(std::atoi(pid.c_str())));
    }
    return children;
}

} // namespace kolve::test
