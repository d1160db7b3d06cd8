// Where the running program lies: the folder that holds portal.ini, vqr.ini and CustomCache.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace kolve {

// The system did not tell the program where it lies; the message says so in Turkish.
class ExecutablePathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The full path of the running executable. Throws ExecutablePathError when the system does
// not tell it.
std::filesystem::path ExecutablePath();

// The folder of the running executable.
std::filesystem::path ExecutableDirectory();

} // namespace kolve
