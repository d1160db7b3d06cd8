// Attaching the browser behaviours to a page.
#include "platform/webkitgtk/PageBehaviours.h"

#include "platform/webkitgtk/BrowserKeys.h"
#include "platform/webkitgtk/CancelledLoads.h"
#include "platform/webkitgtk/CertificateErrors.h"
#include "platform/webkitgtk/CrashRecovery.h"
#include "platform/webkitgtk/Downloads.h"
#include "platform/webkitgtk/ExternalLinks.h"
#include "platform/webkitgtk/PageDialogs.h"
#include "platform/webkitgtk/PageLockdown.h"
#include "platform/webkitgtk/Permissions.h"
#include "platform/webkitgtk/UnreachablePages.h"
#include "platform/webkitgtk/WebKitLoader.h"

namespace kolve {

// Each pop-up the PopupWindows member opens is passed back to Attach, so pop-ups of pop-ups get
// the same behaviours. Every view shares the one permission memory.
PageBehaviours::PageBehaviours(const WebKitLoader& loader)
    : loader_(loader), permissions_(std::make_shared<PermissionMemory>()),
      popups_([this](WebKitWebView* view) { Attach(view); }) {}

void PageBehaviours::Attach(WebKitWebView* view) {
    PageDialogs::Connect(view);
    // The lockdown and the support log are read from the loader on each call, not stored here.
    const BrowserLockdown& lockdown = loader_.StartedWith().Lockdown;
    BrowserKeys::Connect(view, lockdown);
    PageLockdown::Connect(view, lockdown);
    const SupportLog log = loader_.Log();
    CrashRecovery::Connect(view, log);
    ExternalLinks::Connect(view);
    Downloads::ConnectView(view);
    Permissions::Connect(view, permissions_);
    CertificateErrors::Connect(view, loader_.Pin(), log);
    CancelledLoads::Connect(view);
    UnreachablePages::Connect(view, log);
    // Pop-up handling is connected last, after the view's other handlers.
    popups_.Connect(view);
}

void PageBehaviours::Detach(WebKitWebView* view) {
    // Only the pop-up connection is removed. The other behaviours stay connected, and none of them
    // holds this object.
    popups_.Disconnect(view);
}

} // namespace kolve
