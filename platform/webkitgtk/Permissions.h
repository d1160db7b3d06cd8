// Permissions: a page's requests for notifications, the location, the camera or the
// microphone are put to the user as a question over the page's window; the answer is kept for
// the session (per site and kind), so that the same site is not asked again. Other kinds of
// request keep WebKit's default, which refuses them.
#pragma once

#include <memory>
#include <webkit2/webkit2.h>

#include "platform/browser/PermissionMemory.h"

namespace kolve {

class Permissions {
public:
    // Handles the permission requests of `view` with the answers in `memory`, which every
    // view of the session shares.
    static void Connect(WebKitWebView* view, std::shared_ptr<PermissionMemory> memory);

private:
    static gboolean OnPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request,
                                        gpointer memory);
};

} // namespace kolve
