// Starting, waiting for and ending child processes of the end-to-end tests.
#include "tests/e2e/harness/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

// Passed to execvpe so that the child runs with its inherited environment plus whatever setenv
// below added in it.
extern char** environ;

namespace kolve::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env,
                           const std::filesystem::path& logBase, int extraFd)
    : logBase_(logBase) {
    const std::string out = logBase.string() + ".out";
    const std::string err = logBase.string() + ".err";
    // After fork, the child takes the branch below and never returns from it; the parent only
    // records the pid.
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setpgid(0, 0); // its own group, so that Stop ends what it started too
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int n = open("/dev/null", O_RDONLY);
        // Standard input comes from /dev/null so the child never waits on the test's terminal;
        // output and errors go to the log files, emptied at each start.
        dup2(n, 0), dup2(o, 1), dup2(e, 2);
        if (extraFd >= 0)
            dup2(extraFd, 3);
        // setenv after fork changes only the child's copy, and a given name replaces the inherited
        // value; a PATH given here also steers execvpe's search.
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvpe(program.c_str(), argv.data(), environ);
        // Only reached when exec failed; 127 is the shell's code for a program it cannot run, and
        // _exit skips the parent's copied exit handlers and buffers.
        _exit(127);
    }
    // Set from both sides so the group exists before Stop can signal it, whichever process runs
    // first.
    setpgid(pid_, pid_);
}

ChildProcess::~ChildProcess() {
    Stop();
}

std::string ChildProcess::Output() const {
    return ReadFile(logBase_.string() + ".out");
}
std::string ChildProcess::Errors() const {
    return ReadFile(logBase_.string() + ".err");
}

// Polls waitpid with WNOHANG and keeps the code, since a reaped pid cannot be waited for twice; a
// child ended by SIGTERM (15) gives 143.
std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    WaitUntil(
        [this] {
            if (exitCode_)
                return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_.has_value();
        },
        timeout);
    return exitCode_;
}

void ChildProcess::Stop() {
    if (exitCode_ || pid_ <= 0)
        return;
    // A negative pid signals the whole group, so programs it started end as well.
    kill(-pid_, SIGTERM);
    if (!WaitExit(std::chrono::seconds(5))) {
        kill(-pid_, SIGKILL);
        WaitExit(std::chrono::seconds(5));
    }
}

} // namespace kolve::test
