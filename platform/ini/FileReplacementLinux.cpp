// Atomic replacement of a file on Linux through a temporary file, fsync and rename. The
// temporary file is locked (flock) from its creation until it has been renamed, so that the
// next commit can tell a dead process's leftover, which nobody holds, from a commit running in
// another process.
#include "platform/ini/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/ini/FileBytes.h"
#include "platform/ini/FileDescriptor.h"
#include "platform/ini/IniWriteError.h"

namespace kolve {

// The permission bits, owner and group of the existing file, which the new file takes over.
struct FileReplacement::Kept {
    mode_t mode;
    uid_t owner;
    gid_t group;
};

namespace {

constexpr mode_t kNewFileMode = 0600;

[[noreturn]] void Fail(const std::filesystem::path& file, const char* step, int error) {
    throw IniWriteError(file.string() + ": " + step + ": " + std::strerror(error));
}

// The whole file, refused when it holds more than the INI files' limit: what the replacement
// would write is made from what it read, so a file that cannot be read whole is not replaced.
std::string ReadAll(int fd, off_t size, const std::filesystem::path& file) {
    if (static_cast<uint64_t>(size) > kIniFileLimit)
        Fail(file, "is too large", EFBIG);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(file, "cannot read", errno);
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > kIniFileLimit)
            Fail(file, "is too large", EFBIG);
    }
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(file, "cannot write the temporary file", errno);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// Keeping another owner needs privileges the process may not have; without them the new file
// is the writer's, with the same permissions, so a failure is ignored.
void KeepOwner(int fd, uid_t owner, gid_t group) {
    if (owner == geteuid() && group == getegid())
        return;
    [[maybe_unused]] const int ignored = fchown(fd, owner, group);
}

// Makes the rename itself durable. The new contents are already in place when this runs, so
// a failure here is ignored: at worst a crash right now would bring back the old file.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The folder a path's file lies in, for calls that take a folder name.
std::string FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path().string() : std::string(".");
}

bool IsNameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool FileReplacement::IsTemporaryName(std::string_view name, std::string_view file) {
    // "." and the file's name, then mkostemp's six letters and digits after a dot.
    const std::string prefix = "." + std::string(file) + ".";
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!IsNameCharacter(c))
            return false;
    return true;
}

void FileReplacement::RemoveLeftovers() const {
    const int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return; // the commit itself will report the folder
    DIR* listing = fdopendir(dup(folder));
    const std::string fileName = target_.filename().string();
    while (listing != nullptr) {
        const dirent* entry = readdir(listing);
        if (entry == nullptr)
            break;
        if (!IsTemporaryName(entry->d_name, fileName))
            continue;
        // Only a regular file that no running commit holds locked is removed; a link of that
        // name is not followed.
        FileDescriptor leftover(openat(folder, entry->d_name,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info {};
        if (leftover.Get() < 0 || fstat(leftover.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            flock(leftover.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        unlinkat(folder, entry->d_name, 0); // a leftover that stays harms nothing but space
    }
    if (listing != nullptr)
        closedir(listing);
    close(folder);
}

FileReplacement::FileReplacement(const std::filesystem::path& file) : target_(file) {
    // Opening for writing as well checks now that the file may be changed at all. A symbolic
    // link is not opened (ELOOP) and counts as missing.
    FileDescriptor fd(open(target_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    const int error = errno;
    if (fd.Get() < 0 && error == ELOOP && IsLinkInPlace(target_))
        return;
    if (fd.Get() < 0 && error == ENOENT)
        return;
    if (fd.Get() < 0)
        Fail(target_, "cannot open for reading and writing", error);
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0)
        Fail(target_, "cannot query", errno);
    if (!S_ISREG(info.st_mode))
        Fail(target_, "is not a regular file", EINVAL);
    current_ = ReadAll(fd.Get(), info.st_size, target_);
    kept_ = std::make_shared<const Kept>(Kept{info.st_mode & 07777, info.st_uid, info.st_gid});
}

void FileReplacement::Commit(std::string_view bytes) const {
    RemoveLeftovers();
    std::string temporary =
        (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        Fail(target_, "cannot create a temporary file beside it", errno);
    try {
        // Held until the descriptor is closed after the rename: a lock that another commit's
        // RemoveLeftovers cannot take marks the file as in use.
        if (flock(fd.Get(), LOCK_EX) != 0)
            Fail(target_, "cannot lock the temporary file", errno);
        Reached(CommitStep::TemporaryCreated);
        if (fchmod(fd.Get(), kept_ ? kept_->mode : kNewFileMode) != 0)
            Fail(target_, "cannot set the permissions of the temporary file", errno);
        if (kept_)
            KeepOwner(fd.Get(), kept_->owner, kept_->group);
        WriteAll(fd.Get(), bytes, target_);
        Reached(CommitStep::TemporaryWritten);
        if (fsync(fd.Get()) != 0)
            Fail(target_, "cannot flush the temporary file", errno);
        Reached(CommitStep::TemporaryFlushed);
        // rename replaces a symbolic link in the target's place, never the link's target.
        if (rename(temporary.c_str(), target_.c_str()) != 0)
            Fail(target_, "cannot replace", errno);
    } catch (const IniWriteError&) {
        unlink(temporary.c_str()); // nothing more can be done if even this fails
        throw;
    }
    // The bytes were flushed before the rename, so a failing close loses nothing.
    close(fd.Release());
    SyncFolder(target_.parent_path());
    Reached(CommitStep::Replaced);
}

} // namespace kolve
