// Case folding on Windows with the system's own case table, through LCMapStringEx in the
// invariant locale, so that the user's language (Turkish dotted and dotless i) plays no part.
#include "platform/windows/Windows.h"

#include "platform/ini/CaseFold.h"

namespace kolve {

char16_t FoldNonAsciiCase(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    const wchar_t in = static_cast<wchar_t>(unit);
    wchar_t out = in;
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, &in, 1, &out, 1, nullptr, nullptr,
                      0) != 1)
        return unit;
    return static_cast<char16_t>(out);
}

} // namespace kolve
