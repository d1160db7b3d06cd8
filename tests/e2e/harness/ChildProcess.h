// ChildProcess: a program running beside the test (a display server, the demo portal, the
// program under test), with its standard output and error going to files. It is killed, with
// its process group, when the object goes unless it has been waited for.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace kolve::test {

class ChildProcess {
public:
    // Starts `program` in `workDir` with the test's environment plus `env`. Its output goes
    // to `logBase`.out and `logBase`.err. `extraFd`, when not -1, is passed on as fd 3.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env,
                 const std::filesystem::path& logBase, int extraFd = -1);
    virtual ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Where its output goes: `logBase`.out and `logBase`.err.
    const std::filesystem::path& LogBase() const { return logBase_; }
    std::string Output() const;
    std::string Errors() const;
    // The exit code (128 + signal when killed) once it has ended within `timeout`.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    // Ends it (SIGTERM, then SIGKILL) and waits for it.
    void Stop();

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::filesystem::path logBase_;
};

// Polls `done` every 100 ms until it is true or `timeout` has passed; returns its last value.
template <typename F> bool WaitUntil(F done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        ::usleep(100 * 1000);
    }
    return true;
}

} // namespace kolve::test
