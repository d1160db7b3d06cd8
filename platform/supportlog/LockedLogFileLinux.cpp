// The support log's file on Linux: opened with O_APPEND (each write lands at the end, whoever
// else writes), O_NOFOLLOW (a link in its place is not followed) and mode 0600 when new, and
// locked with flock, which the other launchers of the user wait on.
#include "platform/supportlog/LockedLogFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini/FileDescriptor.h"

namespace kolve {
namespace {

class LinuxLogFile final : public LockedLogFile {
public:
    explicit LinuxLogFile(int fd) : fd_(fd) {}

    bool StillNamed(const std::filesystem::path& file) const override {
        struct stat named {};
        struct stat locked {};
        return lstat(file.c_str(), &named) == 0 && fstat(fd_.Get(), &locked) == 0 &&
               named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
    }

    uint64_t Size() const override {
        struct stat info {};
        return fstat(fd_.Get(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    }

    bool Append(std::string_view bytes) override {
        ssize_t written;
        do
            written = write(fd_.Get(), bytes.data(), bytes.size());
        while (written < 0 && errno == EINTR);
        return written == static_cast<ssize_t>(bytes.size());
    }

private:
    FileDescriptor fd_; // closing it releases the lock
};

} // namespace

std::unique_ptr<LockedLogFile> LockedLogFile::Open(const std::filesystem::path& file) {
    FileDescriptor fd(open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    struct stat info {};
    if (fd.Get() < 0 || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    // A file left open to others (made by hand, say) is made the user's alone again.
    if ((info.st_mode & 077) != 0 && info.st_uid == geteuid())
        fchmod(fd.Get(), 0600);
    int locked;
    do
        locked = flock(fd.Get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return nullptr;
    return std::make_unique<LinuxLogFile>(fd.Release());
}

bool MoveLogAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

uint32_t LoggingProcessId() {
    return static_cast<uint32_t>(getpid());
}

} // namespace kolve
