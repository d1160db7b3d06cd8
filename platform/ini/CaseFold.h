// The case folding of section and key names, with which the private-profile routines match
// names ignoring case: one UTF-16 unit to its lower-case form by the system's case table.
#pragma once

namespace kolve {

// The lower-case form of a unit outside ASCII by the system's table; a surrogate, and a unit
// the table does not map, stays as it is.
char16_t FoldNonAsciiCase(char16_t unit);

// The lower-case form of one unit. ASCII, which nearly every name is made of, needs no table.
inline char16_t FoldCase(char16_t unit) {
    if (unit < 0x80)
        return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + 32) : unit;
    return FoldNonAsciiCase(unit);
}

} // namespace kolve
