// CancelledLoads: WebKit now and then ends a page's load as "Operation was cancelled" (GIO's
// own cancellation error) although neither the user nor a newer navigation cancelled it; seen
// on a busy machine when WebKit rejects a server certificate, which then surfaces that way
// instead of as a certificate error, and WebKit shows its own untitled error page. Such a
// load of the main page, when it was a plain GET, is started once more: the second attempt
// reports what really went wrong (the certificate error page) or shows the page. A stop by the
// user or a newer navigation is WebKit's own cancellation error and is left alone.
#pragma once

#include <string>
#include <webkit2/webkit2.h>

namespace kolve {

class CancelledLoads {
public:
    static void Connect(WebKitWebView* view);

private:
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event,
                                 const gchar* failingUri, GError* error, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);

    std::string lastMethod_; // of the last main-page navigation WebKit asked about
    std::string retriedUri_; // the address started once more, until a load commits
};

} // namespace kolve
