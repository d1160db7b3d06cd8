// Formatting an error code.
#include "platform/text/ErrorCode.h"

#include <cstdio>

namespace kolve {

std::string ErrorCode(int64_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08llX",
                  static_cast<unsigned long long>(code) & 0xFFFFFFFFull);
    return text;
}

} // namespace kolve
