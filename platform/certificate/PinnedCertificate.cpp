// Reading the pinned certificate and recognising it.
#include "platform/certificate/PinnedCertificate.h"

#include <algorithm>
#include <cctype>

#include "platform/text/AsciiCase.h"
#include "platform/text/Base64.h"

namespace kolve {
namespace {

constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";

// The authority of an absolute address ("user@host:port"); nothing without "://".
std::optional<std::string_view> Authority(std::string_view uri) {
    const size_t scheme = uri.find("://");
    if (scheme == std::string_view::npos)
        return std::nullopt;
    std::string_view authority = uri.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    return authority;
}

// A port written as digits, 1 to 65535.
std::optional<int> PortNumber(std::string_view digits) {
    // At most five digits keeps the value within int before the range check; "0" and "65536" both
    // give nothing.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    int port = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535 ? std::optional(port) : std::nullopt;
}

std::optional<int> DefaultPort(std::string_view scheme) {
    const std::string lower = AsciiLower(scheme);
    if (lower == "https" || lower == "wss")
        return 443;
    if (lower == "http" || lower == "ws")
        return 80;
    return std::nullopt;
}

bool IsSecure(std::string_view uri) {
    // Without "://", find gives npos and the whole text is lowered and compared as the scheme.
    const std::string scheme = AsciiLower(uri.substr(0, uri.find("://")));
    return scheme == "https" || scheme == "wss";
}

} // namespace

std::optional<std::string> ReadCertificateFile(const std::filesystem::path& file) {
    return ReadFileBytes(file, kCertificateFileLimit, LinkInPlace::Follow);
}

std::optional<std::string> PemCertificateDer(std::string_view pem) {
    // Only the first BEGIN/END block is read; text after it is ignored. Whitespace is stripped
    // before decoding, and a decode that fails or yields no bytes gives nothing.
    const size_t begin = pem.find(kBegin);
    if (begin == std::string_view::npos)
        return std::nullopt;
    const size_t bodyStart = begin + kBegin.size();
    const size_t end = pem.find(kEnd, bodyStart);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string base64;
    for (const char c : pem.substr(bodyStart, end - bodyStart))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            base64 += c;
    auto der = Base64DecodeCanonical(base64);
    if (!der || der->empty())
        return std::nullopt;
    return der;
}

std::string UriHost(std::string_view uri) {
    const auto authority = Authority(uri);
    if (!authority)
        return {};
    // A bracketed IPv6 host comes back without its brackets; an unclosed "[" gives the empty host.
    if (!authority->empty() && authority->front() == '[') {
        const size_t close = authority->find(']');
        return close == std::string_view::npos ? std::string()
                                               : AsciiLower(authority->substr(1, close - 1));
    }
    return AsciiLower(authority->substr(0, authority->find(':')));
}

std::optional<int> UriPort(std::string_view uri) {
    const auto authority = Authority(uri);
    if (!authority)
        return std::nullopt;
    // Searching for the colon from the closing bracket skips the IPv6 colons: "[::1]:8443" has "]"
    // at 4, the colon at 5, and port 8443.
    size_t hostEnd = 0; // an IPv6 host is bracketed and has colons of its own
    if (!authority->empty() && authority->front() == '[') {
        hostEnd = authority->find(']');
        if (hostEnd == std::string_view::npos)
            return std::nullopt;
    }
    const size_t colon = authority->find(':', hostEnd);
    // An empty port ("host:") is the scheme's, as browsers read it.
    if (colon == std::string_view::npos || colon + 1 == authority->size())
        return DefaultPort(uri.substr(0, uri.find("://")));
    return PortNumber(authority->substr(colon + 1));
}

CertificatePin::CertificatePin(std::string_view portalHost, std::string der) {
    const auto port = UriPort("https://" + std::string(portalHost));
    std::string host = UriHost("https://" + std::string(portalHost));
    auto fields = ReadCertificateFields(der);
    // Host is host[:port] alone: no user, path or brackets.
    if (!port || host.empty() || !fields ||
        portalHost.find_first_of("@/?#[]") != std::string_view::npos)
        return;
    host_ = std::move(host);
    port_ = *port;
    der_ = std::move(der);
    fields_ = std::move(fields);
}

// Both bounds are inclusive. The names are checked against the pin's own host, so a certificate
// that does not name it is never usable.
bool CertificatePin::UsableAt(std::chrono::sys_seconds now) const {
    return fields_ && fields_->notBefore <= now && now <= fields_->notAfter &&
           CertificateNamesHost(*fields_, host_);
}

bool GoesToOtherSecurePort(std::string_view requestUri, std::string_view host, int port) {
    return IsSecure(requestUri) && UriHost(requestUri) == host && UriPort(requestUri) != port;
}

// Scheme, host and port must all match the pin, and the presented bytes must equal the pinned ones
// exactly, before validity and names are checked at `now`.
bool CertificatePin::Accepts(std::string_view requestUri, std::string_view presentedDer,
                             std::chrono::sys_seconds now) const {
    return fields_ && IsSecure(requestUri) && UriHost(requestUri) == host_ &&
           UriPort(requestUri) == port_ && presentedDer == der_ && UsableAt(now);
}

} // namespace kolve
