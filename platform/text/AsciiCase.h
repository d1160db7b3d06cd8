// ASCII case folding for the protocol texts the program compares: URI schemes, host names,
// certificate names. Other bytes stay as they are, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace kolve {

// `text` with A-Z made a-z.
inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace kolve
