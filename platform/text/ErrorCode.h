// Error codes as Windows users and support staff quote them: "0x80004005".
#pragma once

#include <cstdint>
#include <string>

namespace kolve {

// The low 32 bits of `code` as eight upper-case hexadecimal digits after "0x".
std::string ErrorCode(int64_t code);

} // namespace kolve
