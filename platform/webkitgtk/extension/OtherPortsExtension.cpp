// libkolve-web-extension.so: the part of the browser that runs in WebKit's web processes. The
// loader lets the certificate portal.ini pins through WebKit's checks for the portal host name,
// and WebKit does so on every port of that host. So each request a page is about to send (the
// page itself, its images, scripts, frames and fetches) over https or wss to the portal host on
// another port than the portal's is refused here, before it leaves the web process: a server on
// such a port that presents the pinned certificate gets no request, and no cookie of the host.
// The loader loads this extension only while the pin is let through, and hands it the portal's
// host and port.
#include <memory>
#include <string>
#include <webkit2/webkit-web-extension.h>

#include "platform/certificate/PinnedCertificate.h"

namespace {

struct Portal {
    std::string host;
    int port;
};

gboolean OnSendRequest(WebKitWebPage*, WebKitURIRequest* request, WebKitURIResponse*,
                       gpointer portal) {
    const auto* kept = static_cast<const Portal*>(portal);
    const gchar* uri = webkit_uri_request_get_uri(request);
    // TRUE: the request is not sent.
    return uri && kolve::GoesToOtherSecurePort(uri, kept->host, kept->port);
}

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer portal) {
    g_signal_connect(page, "send-request", G_CALLBACK(OnSendRequest), portal);
}

} // namespace

extern "C" G_MODULE_EXPORT void
webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                               const GVariant* data) {
    const gchar* host = nullptr;
    gint32 port = 0;
    if (!data || !g_variant_is_of_type(const_cast<GVariant*>(data), G_VARIANT_TYPE("(si)")))
        return;
    g_variant_get(const_cast<GVariant*>(data), "(&si)", &host, &port);
    // Kept for as long as the web process lives, as the pages are.
    auto* portal = new Portal{host, port};
    g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), portal);
}
