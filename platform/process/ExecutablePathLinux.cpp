// The running executable's path on Linux, from /proc/self/exe.
#include "platform/process/ExecutablePath.h"

#include "platform/text/SystemErrorText.h"

namespace kolve {

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw ExecutablePathError("programın kendi yolu okunamadı: /proc/self/exe (" +
                                  SystemErrorText(error) + ")");
    return path;
}

} // namespace kolve
