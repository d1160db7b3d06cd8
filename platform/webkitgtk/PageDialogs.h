// PageDialogs: the page's own dialogs as separate dialog windows, modal to the window that
// shows the page: alert, confirm, prompt, the leave-page question, and the user name and
// password that HTTP authentication asks for. The page waits until the dialog is answered.
#pragma once

#include <webkit2/webkit2.h>

namespace kolve {

class PageDialogs {
public:
    // Handles "script-dialog" and "authenticate" of `view`.
    static void Connect(WebKitWebView* view);

private:
    static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer);
    static gboolean OnAuthenticate(WebKitWebView* view, WebKitAuthenticationRequest* request,
                                   gpointer);
};

} // namespace kolve
