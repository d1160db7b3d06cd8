// Keeping the browser profile folder and its cookie database to their owner.
#include "platform/webkitgtk/OwnerOnlyProfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolve {
namespace {

// Takes the group's and others' bits from what `fd` names when it is this user's.
void TightenOwn(int fd) {
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_uid == geteuid() &&
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        fchmod(fd, info.st_mode & S_IRWXU);
}

} // namespace

void MakeProfileOwnerOnly(const std::filesystem::path& folder, const char* cookieFile) {
    mkdir(folder.c_str(), 0700); // fails harmlessly when it is there
    // O_NOFOLLOW: a symbolic link in its place is not the launcher's and is not followed.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    TightenOwn(dir);
    const int file = openat(dir, cookieFile, O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    TightenOwn(file);
    if (file >= 0)
        close(file);
    close(dir);
}

} // namespace kolve
