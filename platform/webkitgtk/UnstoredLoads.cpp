// Loading an address that must not be stored by the browser.
#include "platform/webkitgtk/UnstoredLoads.h"

#include <memory>

#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {

WebKitURIRequest* UnstoredLoads::NewRequest(const std::string& uri) {
    WebKitURIRequest* request = webkit_uri_request_new(uri.c_str());
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
        soup_message_headers_replace(headers, "Cache-Control", "no-store");
    return request;
}

void UnstoredLoads::Load(WebKitWebView* view, const std::string& uri) {
    constexpr char kKey[] = "kolve-unstored-loads";
    auto* loads = static_cast<UnstoredLoads*>(g_object_get_data(G_OBJECT(view), kKey));
    if (!loads) {
        loads = KeepWithView(view, kKey, std::make_unique<UnstoredLoads>());
        g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), loads);
    }
    WebKitURIRequest* request = NewRequest(uri);
    loads->uri_ = webkit_uri_request_get_uri(request);
    loads->ownLoad_ = true;
    webkit_web_view_load_request(view, request);
    g_object_unref(request);
}

gboolean UnstoredLoads::OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer self) {
    auto* loads = static_cast<UnstoredLoads*>(self);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* uri = webkit_uri_request_get_uri(request);
    const gchar* method = webkit_uri_request_get_http_method(request);
    // A form sent to the same address is another request, and the cache keeps no POST answer.
    if (!uri || loads->uri_ != uri || (method && g_strcmp0(method, "GET") != 0)) {
        loads->ownLoad_ = false;
        return FALSE;
    }
    if (loads->ownLoad_) {
        loads->ownLoad_ = false;
        return FALSE; // ours, with the header
    }
    // Another way to the same address: that one is dropped and ours started instead.
    webkit_policy_decision_ignore(decision);
    Load(view, loads->uri_);
    return TRUE;
}

} // namespace kolve
