// HTML escaping.
#include "platform/text/Html.h"

namespace kolve {

// Copies byte by byte, so multi-byte UTF-8 passes through untouched: each of its bytes is 0x80 or
// above, and the five replaced characters are all ASCII.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    // A first guess only: each replaced character grows the text, as "a<b" (3 bytes) becomes
    // "a&lt;b" (6).
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace kolve
