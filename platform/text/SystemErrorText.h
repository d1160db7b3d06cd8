// Why a file operation failed, in Turkish, for the texts users see. The C library's own
// descriptions (strerror, std::error_code::message) are English on Windows, and on Linux
// unless its translations are installed.
#pragma once

#include <string>
#include <system_error>

namespace kolve {

// The C library error number `error` (errno) described in Turkish; a number without a
// description of its own as "sistem hatası N".
std::string ErrnoText(int error);

// `error` in Turkish: a C library error number as ErrnoText describes it; any other code (a
// Windows system error, for example) as "sistem hatası N".
std::string SystemErrorText(const std::error_code& error);

} // namespace kolve
