// Starting once more a page load that WebKit ended as cancelled when nobody cancelled it.
#include "platform/webkitgtk/CancelledLoads.h"

#include <memory>

#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {

void CancelledLoads::Connect(WebKitWebView* view) {
    CancelledLoads* loads =
        KeepWithView(view, "kolve-cancelled-loads", std::make_unique<CancelledLoads>());
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), loads);
    g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), loads);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), loads);
}

gboolean CancelledLoads::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const gchar* method =
            webkit_uri_request_get_http_method(webkit_navigation_action_get_request(action));
        static_cast<CancelledLoads*>(self)->lastMethod_ = method ? method : "GET";
    }
    return FALSE; // only noted; the decision is left to the others and to WebKit
}

gboolean CancelledLoads::OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event,
                                      const gchar* failingUri, GError* error, gpointer self) {
    auto* loads = static_cast<CancelledLoads*>(self);
    if (event != WEBKIT_LOAD_STARTED || !failingUri ||
        !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) || loads->lastMethod_ != "GET" ||
        loads->retriedUri_ == failingUri)
        return FALSE; // WebKit's own error page, or nothing for a real cancellation
    loads->retriedUri_ = failingUri;
    // From the main loop: WebKit is still finishing the failed load when it reports it.
    struct Retry {
        WebKitWebView* view;
        std::string uri;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            const auto* retry = static_cast<Retry*>(data);
            // Unless another load has begun meanwhile.
            if (!webkit_web_view_is_loading(retry->view))
                webkit_web_view_load_uri(retry->view, retry->uri.c_str());
            return G_SOURCE_REMOVE;
        },
        new Retry{WEBKIT_WEB_VIEW(g_object_ref(view)), failingUri},
        [](gpointer data) {
            const auto* retry = static_cast<Retry*>(data);
            g_object_unref(retry->view);
            delete retry;
        });
    return TRUE;
}

void CancelledLoads::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_COMMITTED)
        static_cast<CancelledLoads*>(self)->retriedUri_.clear();
}

} // namespace kolve
