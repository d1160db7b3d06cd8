// The certificate portal.ini pins for the portal: reading it out of its PEM text, and deciding
// whether a server that presented a certificate nobody vouches for may be trusted through the
// pin. It may only as pinned: the very same certificate (compared by its bytes, whatever the
// line lengths, line ends or text around the PEM block), within its validity period, issued
// for the portal host, on a request to the portal's own host and port.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/certificate/CertificateFields.h"
#include "platform/ini/FileBytes.h"

namespace kolve {

// Far above any real certificate file, which holds a few kilobytes (a whole chain a few more).
inline constexpr uint64_t kCertificateFileLimit = 1 << 20;

// The bytes of the file that portal.ini's TrustedCertificate names, read alike by the settings
// and both browser backends: a symbolic link there is followed (where the file lies is the
// administrator's choice), and at most kCertificateFileLimit bytes are taken. Nothing when
// there is no file; FileReadError when it cannot be read, is no file or is larger.
std::optional<std::string> ReadCertificateFile(const std::filesystem::path& file);

// The DER bytes of the first "CERTIFICATE" block of `pem`: the Base64 between its BEGIN and
// END lines with blanks and line ends dropped. Nothing when there is no such block or its
// body is not Base64.
std::optional<std::string> PemCertificateDer(std::string_view pem);

// The host of an absolute address ("https://user@Host:8443/path" gives "host"), in lower case,
// without port, user or brackets; empty when the address has no host.
std::string UriHost(std::string_view uri);

// The port an absolute address goes to: the one written in it, else its scheme's (443 for
// https and wss, 80 for http and ws); nothing when it names none of these or its port is no
// number from 1 to 65535.
std::optional<int> UriPort(std::string_view uri);

// Whether `requestUri` goes over https or wss to `host` on another port than `port` (a port
// that cannot be read counts as another). A browser that lets the pinned certificate through
// for the host name on every port refuses such a request before it is sent.
bool GoesToOtherSecurePort(std::string_view requestUri, std::string_view host, int port);

class CertificatePin {
public:
    // Pins nothing.
    CertificatePin() = default;
    // The certificate whose DER bytes are `der`, pinned for `portalHost`, portal.ini's Host
    // ("host[:port]", port 443 when none is written). Pins nothing when either is empty, the
    // host is not of that form, or the bytes are not a certificate.
    CertificatePin(std::string_view portalHost, std::string der);

    bool PinsAnything() const { return fields_.has_value(); }
    // The portal host in lower case, without port; empty when nothing is pinned.
    const std::string& Host() const { return host_; }
    // The portal's port; 0 when nothing is pinned.
    int Port() const { return port_; }

    // Whether the pinned certificate may stand in for a verified one at `now`: it is within
    // its validity period and issued for the portal host.
    bool UsableAt(std::chrono::sys_seconds now) const;
    // Whether a server that presented the certificate `presentedDer` for `requestUri` is
    // trusted through the pin at `now`: the request goes to the portal host and port over
    // https (or wss), the bytes are the pinned certificate's, and it is usable at `now`.
    bool Accepts(std::string_view requestUri, std::string_view presentedDer,
                 std::chrono::sys_seconds now) const;

private:
    std::string host_;
    int port_ = 0;
    std::string der_;
    std::optional<CertificateFields> fields_;
};

} // namespace kolve
