// Classifying links by scheme.
#include "platform/browser/LinkSchemes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/text/AsciiCase.h"

namespace kolve {
namespace {

// These are compared after LinkScheme lowers the scheme, so "HTTPS:" matches too.
constexpr std::array<std::string_view, 6> kBrowserSchemes = {"http", "https", "about",
                                                             "data", "blob",  "file"};
// Script addresses run inside a page; no other program may be handed one.
constexpr std::array<std::string_view, 2> kScriptSchemes = {"javascript", "vbscript"};

bool IsSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

} // namespace

// The scheme runs up to the first colon. It must start with a letter and hold only letters,
// digits, "+", "-" and ".". "MailTo:a@b" gives "mailto", while ":x" or "//h:80/" give empty.
std::string LinkScheme(const std::string& uri) {
    const size_t colon = uri.find(':');
    if (colon == std::string::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(uri[0])) ||
        !std::all_of(uri.begin(), uri.begin() + colon, IsSchemeCharacter))
        return {};
    return AsciiLower(uri.substr(0, colon));
}

LinkTarget ClassifyLink(const std::string& uri) {
    const std::string scheme = LinkScheme(uri);
    // Because the scheme is lowered, "JavaScript:" is Invalid, just like an address with no
    // scheme.
    if (scheme.empty() ||
        std::find(kScriptSchemes.begin(), kScriptSchemes.end(), scheme) != kScriptSchemes.end())
        return LinkTarget::Invalid;
    if (std::find(kBrowserSchemes.begin(), kBrowserSchemes.end(), scheme) != kBrowserSchemes.end())
        return LinkTarget::Browser;
    // Any other well-formed scheme, such as "tel" or "mailto", goes to the desktop.
    return LinkTarget::External;
}

} // namespace kolve
