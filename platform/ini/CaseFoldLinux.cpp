// Case folding on Linux with the Unicode tables of the C library's built-in C.UTF-8 locale.
#include "platform/ini/CaseFold.h"

#include <cwctype>
#include <locale.h>

namespace kolve {

char16_t FoldNonAsciiCase(char16_t unit) {
    // Windows folds names with its own case table; the Unicode tables of the built-in
    // C.UTF-8 locale cover the same letters, whatever locale the process runs in.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if ((unit >= 0xD800 && unit <= 0xDFFF) || !unicode)
        return unit;
    return static_cast<char16_t>(towlower_l(static_cast<wint_t>(unit), unicode));
}

} // namespace kolve
