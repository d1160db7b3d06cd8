// The error of every private-profile write: a name or value the INI format cannot hold, or a
// file operation that failed. When it is raised the file on disk is as it was before.
#pragma once

#include <stdexcept>

namespace kolve {

class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kolve
