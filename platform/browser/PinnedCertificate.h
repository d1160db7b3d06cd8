// The certificate portal.ini pins for the portal host: reading it out of its PEM text, and
// deciding whether a certificate a server presented is that certificate on that host. The
// comparison is by the certificate's bytes, whatever the line lengths, line ends or text
// around the PEM block.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolve {

// The DER bytes of the first "CERTIFICATE" block of `pem`: the Base64 between its BEGIN and
// END lines with blanks and line ends dropped. Nothing when there is no such block or its
// body is not Base64.
std::optional<std::string> PemCertificateDer(std::string_view pem);

// The host of an absolute address ("https://user@Host:8443/path" gives "host"), in lower case,
// without port, user or brackets; empty when the address has no host.
std::string UriHost(std::string_view uri);

// True when the request went to `pinnedHost` (compared ignoring case) and `presentedPem` holds
// the very certificate whose DER bytes are `pinnedDer`. An empty pinned host or certificate
// pins nothing.
bool IsPinnedCertificate(std::string_view requestUri, std::string_view presentedPem,
                         std::string_view pinnedHost, std::string_view pinnedDer);

} // namespace kolve
