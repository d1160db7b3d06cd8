// PageBehaviours: what a browser window does for its pages beyond showing them, the everyday
// behaviour users know from their browser: pop-up windows, page dialogs and HTTP sign-in,
// browser keys with find and print, recovery from a stopped page process, links for other
// programs, permission questions, certificate error pages, our page for a server that cannot
// be reached, a second try of a load that WebKit cancelled by itself, downloading what
// cannot be shown, and what the lockdown takes away (PageLockdown). Attached to the portal window's
// page and to every pop-up opened from it; the permission answers are shared by all of them for the
// session.
#pragma once

#include <memory>
#include <webkit2/webkit2.h>

#include "platform/browser/BrowserLockdown.h"
#include "platform/browser/PermissionMemory.h"
#include "platform/webkitgtk/PopupWindows.h"

namespace kolve {

class WebKitLoader;

class PageBehaviours {
public:
    // The loader's pinned certificate, lockdown and support log are read as each view is
    // attached.
    explicit PageBehaviours(const WebKitLoader& loader);
    PageBehaviours(const PageBehaviours&) = delete;
    PageBehaviours& operator=(const PageBehaviours&) = delete;

    void Attach(WebKitWebView* view);
    // For a view that outlives this object: it opens no more pop-ups through it.
    void Detach(WebKitWebView* view);

private:
    const WebKitLoader& loader_;
    std::shared_ptr<PermissionMemory> permissions_;
    PopupWindows popups_; // last: its pop-ups close before the rest goes
};

} // namespace kolve
