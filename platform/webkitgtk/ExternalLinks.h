// ExternalLinks: links the browser cannot show itself (mailto:, tel:, any other scheme) go to
// the desktop's handler for that scheme, but only after the user has agreed; the page itself
// stays where it is. Addresses without a well-formed scheme and script addresses are dropped.
#pragma once

#include <webkit2/webkit2.h>

namespace kolve {

class ExternalLinks {
public:
    // Handles the navigation decisions of `view`.
    static void Connect(WebKitWebView* view);

private:
    static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer);
};

} // namespace kolve
