// Reading a whole file on Linux: opened without following a link when asked, and without
// waiting on a pipe, its size checked before anything is read.
#include "platform/ini/FileBytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini/FileDescriptor.h"

namespace kolve {
namespace {

FileReadError UnreadableError(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return FileReadError(FileReadError::Kind::Unreadable, "okuma izni yok");
    case EIO:
        return FileReadError(FileReadError::Kind::Unreadable, "diskten okunamıyor (G/Ç hatası)");
    default:
        return FileReadError(FileReadError::Kind::Unreadable,
                             "okunamıyor (sistem hatası " + std::to_string(error) + ")");
    }
}

} // namespace

bool IsLinkInPlace(const std::filesystem::path& file) {
    struct stat info {};
    return lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, uint64_t limit,
                                         LinkInPlace links) {
    // O_NONBLOCK keeps a pipe in the file's place from holding the open up; it is refused
    // below as no regular file. A link is not opened when it counts as no file (ELOOP).
    const int noFollow = links == LinkInPlace::NoFile ? O_NOFOLLOW : 0;
    const FileDescriptor fd(
        open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow));
    if (fd.Get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return std::nullopt;
        if (error == ELOOP && links == LinkInPlace::NoFile && IsLinkInPlace(file))
            return std::nullopt;
        throw UnreadableError(error);
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0)
        throw UnreadableError(errno);
    if (!S_ISREG(info.st_mode))
        throw NotAFileError();
    if (static_cast<uint64_t>(info.st_size) > limit)
        throw TooLargeError(static_cast<uint64_t>(info.st_size), limit);
    // The file may grow while it is read: one byte beyond the limit is enough to tell.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(sizeof buffer, limit + 1 - bytes.size()));
        const ssize_t n = read(fd.Get(), buffer, wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw UnreadableError(errno);
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit) {
            // Grown since the size was checked: its size now, or at least what was read.
            const bool sized = fstat(fd.Get(), &info) == 0;
            throw TooLargeError(std::max<uint64_t>(sized ? info.st_size : 0, bytes.size()), limit);
        }
    }
}

} // namespace kolve
