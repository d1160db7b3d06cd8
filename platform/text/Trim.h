// The one trimming rule of the system: every leading and trailing UTF-16 code unit up to
// U+0020 (the blank and all control characters) goes; characters inside the text stay.
#pragma once

#include <string>
#include <string_view>

namespace kolve {

std::u16string Trim(std::u16string_view text);

} // namespace kolve
