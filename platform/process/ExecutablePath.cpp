// What follows from the executable's path on every system.
#include "platform/process/ExecutablePath.h"

namespace kolve {

std::filesystem::path ExecutableDirectory() {
    return ExecutablePath().parent_path();
}

} // namespace kolve
