// Trimming of blanks and control characters at both ends of a UTF-16 text.
#include "platform/text/Trim.h"

namespace kolve {

std::u16string Trim(std::u16string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && text[first] <= u' ')
        ++first;
    while (last > first && text[last - 1] <= u' ')
        --last;
    return std::u16string(text.substr(first, last - first));
}

} // namespace kolve
