// The running executable's path on Linux.
#include "platform/process/ExecutablePath.h"

namespace kolve {

std::filesystem::path ExecutablePath() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

std::filesystem::path ExecutableDirectory() {
    return ExecutablePath().parent_path();
}

} // namespace kolve
