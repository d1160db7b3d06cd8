// Attaching the browser behaviours to a page.
#include "platform/webkit/PageBehaviours.h"

#include "platform/webkit/BrowserKeys.h"
#include "platform/webkit/CancelledLoads.h"
#include "platform/webkit/CertificateErrors.h"
#include "platform/webkit/CrashRecovery.h"
#include "platform/webkit/Downloads.h"
#include "platform/webkit/ExternalLinks.h"
#include "platform/webkit/PageDialogs.h"
#include "platform/webkit/Permissions.h"

namespace kolve {

// One PermissionMemory is shared by every view this object attaches, pop-ups included; popups_
// calls Attach on each new pop-up view, so a pop-up gets the same behaviours as the page that
// opened it.
PageBehaviours::PageBehaviours()
    : permissions_(std::make_shared<PermissionMemory>()),
      popups_([this](WebKitWebView* view) { Attach(view); }) {}

void PageBehaviours::Attach(WebKitWebView* view) {
    PageDialogs::Connect(view);
    BrowserKeys::Connect(view);
    CrashRecovery::Connect(view);
    ExternalLinks::Connect(view);
    Downloads::ConnectView(view);
    Permissions::Connect(view, permissions_);
    CertificateErrors::Connect(view);
    CancelledLoads::Connect(view);
    popups_.Connect(view);
}

// Only the pop-up tracking is undone here; the other behaviours connected by Attach stay on the
// view.
void PageBehaviours::Detach(WebKitWebView* view) {
    popups_.Disconnect(view);
}

} // namespace kolve
