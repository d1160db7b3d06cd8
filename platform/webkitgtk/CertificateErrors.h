// CertificateErrors: a page whose server certificate cannot be verified is not shown, and
// there is no way past it: the window shows an error page naming the host and the reasons.
// The one exception is the certificate portal.ini pins, which the loader lets through WebKit's
// checks for the portal host name. WebKit does so on every port of that host, so each page
// that arrives is checked again when it is committed: a certificate that only the pin let
// through (WebKit found faults in it) must still be accepted by the pin, on the portal's own
// port and within its validity; else the load is stopped and the same error page shown. Each
// refused certificate is noted in the support log with its issuer and the reasons. A navigation
// to another port of the portal host over https is refused before its request is sent (WebKit
// would let the pinned certificate through there too), with the same error page; the requests
// of a page's parts to such a port are refused by the web-process extension
// (extension/OtherPortsExtension.cpp).
#pragma once

#include <webkit2/webkit2.h>

#include "platform/certificate/PinnedCertificate.h"
#include "platform/supportlog/SupportLog.h"

namespace kolve {

class CertificateErrors {
public:
    // `pin` and `log` are copied into the view.
    static void Connect(WebKitWebView* view, const CertificatePin& pin, const SupportLog& log);

private:
    static gboolean OnTlsErrors(WebKitWebView* view, const gchar* failingUri,
                                GTlsCertificate* certificate, GTlsCertificateFlags errors,
                                gpointer checks);
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer checks);
    static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer checks);
};

} // namespace kolve
