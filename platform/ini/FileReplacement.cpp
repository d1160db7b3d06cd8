// What the file replacement does alike on every system: finding the file a path stands for.
#include "platform/ini/FileReplacement.h"

#include <system_error>

#include "platform/ini/IniWriteError.h"

namespace kolve {

std::filesystem::path FileReplacement::FinalTarget(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(file, ec))
        return file;
    // Every link on the way is resolved, so the replacement changes the final file, not a
    // link.
    std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
    if (ec)
        throw IniWriteError(file.string() + ": cannot follow the link: " + ec.message());
    return target;
}

} // namespace kolve
