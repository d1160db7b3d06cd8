// Where the running program lies: the folder that holds portal.ini, vqr.ini and CustomCache.
#pragma once

#include <filesystem>

namespace kolve {

// The full path of the running executable. Throws std::filesystem::filesystem_error when the
// system does not tell it.
std::filesystem::path ExecutablePath();

// The folder of the running executable.
std::filesystem::path ExecutableDirectory();

} // namespace kolve
