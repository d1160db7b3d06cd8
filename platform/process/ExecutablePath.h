// Where the running program lies: the folder that holds portal.ini, vqr.ini and CustomCache.
#pragma once

#include <filesystem>

namespace kolve {

// The full path of the running executable, from /proc/self/exe. Throws
// std::filesystem::filesystem_error when the link cannot be read.
std::filesystem::path ExecutablePath();

// The folder of the running executable.
std::filesystem::path ExecutableDirectory();

} // namespace kolve
