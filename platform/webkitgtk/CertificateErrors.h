// CertificateErrors: a page whose server certificate cannot be verified is not shown, and
// there is no way past it: the window shows an error page naming the host and the reasons.
// The portal host's one trusted certificate never gets here (the loader allows it).
#pragma once

#include <webkit2/webkit2.h>

namespace kolve {

class CertificateErrors {
public:
    static void Connect(WebKitWebView* view);

private:
    static gboolean OnTlsErrors(WebKitWebView* view, const gchar* failingUri,
                                GTlsCertificate* certificate, GTlsCertificateFlags errors,
                                gpointer);
};

} // namespace kolve
