// Reading the pinned certificate and recognising it.
#include "platform/browser/PinnedCertificate.h"

#include <algorithm>
#include <cctype>

#include "platform/text/Base64.h"

namespace kolve {
namespace {

constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";

// Casting to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::optional<std::string> PemCertificateDer(std::string_view pem) {
    const size_t begin = pem.find(kBegin);
    if (begin == std::string_view::npos)
        return std::nullopt;
    const size_t bodyStart = begin + kBegin.size();
    // END is sought only after BEGIN, and only the first block is read; any later blocks in the
    // text are ignored.
    const size_t end = pem.find(kEnd, bodyStart);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string base64;
    for (const char c : pem.substr(bodyStart, end - bodyStart))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            base64 += c;
    auto der = Base64DecodeCanonical(base64);
    // A body that decodes to no bytes counts as no certificate, the same as a missing block.
    if (!der || der->empty())
        return std::nullopt;
    return der;
}

std::string UriHost(std::string_view uri) {
    const size_t scheme = uri.find("://");
    if (scheme == std::string_view::npos)
        return {};
    std::string_view authority = uri.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    // A bracketed IPv6 host keeps its colons: "[::1]:443" gives "::1". An unclosed bracket gives
    // no host.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string() : Lower(authority.substr(1, close - 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

bool IsPinnedCertificate(std::string_view requestUri, std::string_view presentedPem,
                         std::string_view pinnedHost, std::string_view pinnedDer) {
    // The cheap checks come first: with no pin, or with another host, the presented PEM is not
    // even decoded.
    if (pinnedHost.empty() || pinnedDer.empty() || UriHost(requestUri) != Lower(pinnedHost))
        return false;
    const auto presented = PemCertificateDer(presentedPem);
    return presented && *presented == pinnedDer;
}

} // namespace kolve
