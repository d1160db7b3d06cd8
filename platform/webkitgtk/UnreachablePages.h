// UnreachablePages: a page whose server cannot be reached (refused, unknown name, no network,
// no answer, a broken connection) does not get WebKit's English error page: the window shows
// our Turkish page naming the host and the reason, with "Tekrar dene", which loads the same
// address again; each is noted in the support log. A load the user or a newer navigation stopped,
// one WebKit hands elsewhere (a download, another program) and a certificate error
// (CertificateErrors) are left as they are.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/supportlog/SupportLog.h"

namespace kolve {

class UnreachablePages {
public:
    // Connect after CancelledLoads, which gets the first word on a cancelled load.
    static void Connect(WebKitWebView* view, const SupportLog& log);

private:
    static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event,
                                 const gchar* failingUri, GError* error, gpointer log);
};

} // namespace kolve
