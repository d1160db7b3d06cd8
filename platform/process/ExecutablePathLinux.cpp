// The running executable's path on Linux, from /proc/self/exe.
#include "platform/process/ExecutablePath.h"

namespace kolve {

std::filesystem::path ExecutablePath() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

} // namespace kolve
