// UnstoredLoads: an address that is itself a credential (the sign-in link: whoever has it can
// sign in) must not reach the disk. WebKit keeps in its disk cache every answer the server
// lets it keep, with the address that fetched it, whatever the address holds; so such an
// address is loaded with the request header "Cache-Control: no-store", which keeps WebKit from
// storing the answer (and a redirection) at all. Every later main-page navigation of the view to
// the same address (a reload, "Tekrar dene", the crash recovery's reload, back and forward) is
// started again in the same way; going back or forward to it therefore loads it afresh, and
// the pages after it leave the history. WebKitGTK keeps no history, session or page address
// on disk of its own, and its favicon database, which would, is left off.
#pragma once

#include <string>
#include <webkit2/webkit2.h>

namespace kolve {

class UnstoredLoads {
public:
    // Loads `uri` in `view` as above, and keeps doing so for the view's navigations to it.
    static void Load(WebKitWebView* view, const std::string& uri);

private:
    static WebKitURIRequest* NewRequest(const std::string& uri);
    static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);

    std::string uri_;      // as WebKit spells it
    bool ownLoad_ = false; // the next navigation to it is the one started here
};

} // namespace kolve
