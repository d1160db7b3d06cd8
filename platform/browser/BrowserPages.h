// The pages the browser shows of its own: the blank start page that connects to the portal
// ahead of time, and in place of a page it could not show, the recovery page after the page
// process stopped, the page for a server that could not be reached and the error page for a
// certificate that could not be verified.
// Every text that comes from outside (an address, a host, a reason) is HTML-escaped.
#pragma once

#include <string>

#include "platform/text/Html.h"
#include <vector>

namespace kolve {

enum class PageStop {
    Crashed,     // the page process ended unexpectedly
    OutOfMemory, // the page process used more memory than allowed
    Unresponsive // the page process hung and was ended
};

// Titled "Portal durdu"; says what happened and offers a button that loads `uri` (the page
// that stopped) again. `reloadsItself` adds the line that it will be reloaded in a few seconds,
// and " - yeniden yükleniyor" to the title.
std::string RecoveryPage(PageStop stop, const std::string& uri, bool reloadsItself);

// Titled "Portala bağlanılamadı"; names the host and why it could not be reached (`reason`,
// a Turkish sentence, and `detail`, the system's own words, left out when empty), and offers
// "Tekrar dene", which loads `uri` again.
std::string UnreachablePage(const std::string& host, const std::string& uri,
                            const std::string& reason, const std::string& detail);

// The blank start page with a hint that has the browser connect to `origin`
// ("https://host[:port]") now, so that the portal's first page finds the connection open and
// its TLS handshake done. The portal sees no request.
std::string PreconnectPage(const std::string& origin);

// Titled "Güvenli bağlantı kurulamadı"; names the host and the reasons. Offers no way on.
std::string CertificateErrorPage(const std::string& host, const std::vector<std::string>& reasons);

} // namespace kolve
