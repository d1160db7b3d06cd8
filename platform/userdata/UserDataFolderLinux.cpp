// The user data folder's steps on Linux: the XDG data folder, folders made 0700, and a probe
// file made with mkostemp, which creates its file exclusively (O_EXCL: a link of that name is
// never followed) under a name of its own choosing.
#include "platform/userdata/UserDataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/text/SystemErrorText.h"

namespace kolve {
namespace {

// A variable of the environment when it holds an absolute path.
std::optional<std::filesystem::path> AbsolutePathFrom(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace

void ProbeFileCreation(const std::filesystem::path& folder) {
    std::string name = (folder / ".kolve-b2b-probe-XXXXXX").string();
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw UserDataFolderError(ErrnoText(errno));
    const bool removed = unlink(name.c_str()) == 0;
    const int error = errno;
    close(fd);
    if (!removed)
        throw UserDataFolderError("deneme dosyası silinemedi: " + name + " (" + ErrnoText(error) +
                                  ")");
}

std::filesystem::path OwnDataFolderPath() {
    // As the XDG base directories have it: a relative XDG_DATA_HOME is ignored.
    if (const auto dataHome = AbsolutePathFrom("XDG_DATA_HOME"))
        return *dataHome / "kolve-b2b";
    if (const auto home = AbsolutePathFrom("HOME"))
        return *home / ".local" / "share" / "kolve-b2b";
    throw UserDataFolderError("ev klasörü bilinmiyor: HOME tanımlı değil ya da mutlak bir yol "
                              "değil");
}

void MakeOwnDataFolder(const std::filesystem::path& folder) {
    // Each missing folder on the way is made for the user alone, as the XDG base directories
    // ask; one that is there (mkdir says EEXIST before it looks at permissions) is left as it
    // is.
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            throw UserDataFolderError(made.string() + " oluşturulamadı (" + ErrnoText(errno) + ")");
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        throw UserDataFolderError(folder.string() + " açılamadı (" + ErrnoText(errno) + ")");
    if (!S_ISDIR(info.st_mode))
        throw UserDataFolderError(folder.string() + " bir klasör değil");
    // Another user's folder (in a shared XDG_DATA_HOME, say) could be emptied or filled with
    // links by that user: the user's data stays out of it.
    if (info.st_uid != geteuid())
        throw UserDataFolderError(folder.string() + " başka bir kullanıcının");
    try {
        ProbeFileCreation(folder);
    } catch (const UserDataFolderError& e) {
        throw UserDataFolderError(folder.string() + " klasörüne yazılamıyor (" + e.what() + ")");
    }
}

} // namespace kolve
