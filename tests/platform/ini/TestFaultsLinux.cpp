// The Linux faults of the write helper. rename and fsync are defined here so that they take
// the place of the C library's for the code linked into the helper; they forward to the
// system calls unless a fault is asked for.
#include "tests/platform/ini/TestFaults.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool FaultIs(const char* name) {
    const char* fault = std::getenv("KOLVE_TEST_FAULT");
    return fault != nullptr && std::strcmp(fault, name) == 0;
}

[[noreturn]] void Refuse(const char* what) {
    std::fprintf(stderr, "test faults: cannot %s: %s\n", what, std::strerror(errno));
    std::_Exit(3);
}

} // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    if (FaultIs("remove-before-rename"))
        unlink(to);
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int fsync(int fd) {
    if (FaultIs("fail-fsync")) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace kolve::test {

void ApplyLinuxTestFaults() {
    if (const char* limit = std::getenv("KOLVE_TEST_FILE_SIZE_LIMIT")) {
        // Writing past the limit then fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = std::stoul(limit);
        const rlimit size{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0)
            Refuse("limit the file size");
    }
    if (std::getenv("KOLVE_TEST_UNPRIVILEGED") != nullptr && geteuid() == 0) {
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            Refuse("become user nobody");
    }
}

} // namespace kolve::test
