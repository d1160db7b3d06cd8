// On Linux the executable has no version resource: the build compiles the project version in.
#include "platform/version/FileVersion.h"

#ifndef KOLVE_FILE_VERSION
#error "KOLVE_FILE_VERSION must be defined by the build"
#endif

namespace kolve {

std::u16string ExecutableFileVersion() {
    const std::string version = KOLVE_FILE_VERSION;
    return std::u16string(version.begin(), version.end());
}

} // namespace kolve
