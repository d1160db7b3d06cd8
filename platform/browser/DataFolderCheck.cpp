// The writability check of the browser profile folder.
#include "platform/browser/DataFolderCheck.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kolve {

std::optional<std::string> CheckDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        return "The browser data folder " + folder.string() +
               " cannot be created: " + (ec ? ec.message() : "a file of that name is in the way");

    const std::filesystem::path probe = folder / ".write-check";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, "ok", 2) != 2) {
        const std::string cause = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return "The browser data folder " + folder.string() + " cannot be written: " + cause;
    }
    ::close(fd);
    // A leftover probe file harms nothing; the check has answered already.
    std::filesystem::remove(probe, ec);
    return std::nullopt;
}

} // namespace kolve
