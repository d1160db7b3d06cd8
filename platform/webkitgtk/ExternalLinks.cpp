// Handing links of other schemes to the desktop.
#include "platform/webkitgtk/ExternalLinks.h"

#include <string>

#include "platform/browser/LinkSchemes.h"
#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

// The desktop opens the address with the program registered for its scheme; no shell and no
// command line is involved.
void OpenWithDesktop(GtkWidget* view, const std::string& uri) {
    GError* error = nullptr;
    if (gtk_show_uri_on_window(WindowOf(view), uri.c_str(), GDK_CURRENT_TIME, &error))
        return;
    TellAboutPage(view, "Bağlantı açılamadı",
                  "Bu bağlantıyı açacak bir uygulama bulunamadı:\n" + uri + "\n\n" +
                      error->message);
    g_error_free(error);
}

void AskToOpen(WebKitWebView* view, const std::string& uri) {
    const Question question{"Başka bir uygulamada açılsın mı?",
                            "Bu bağlantı tarayıcıda açılamıyor. Bilgisayarınızdaki \"" +
                                LinkScheme(uri) + ":\" uygulamasıyla açılsın mı?\n\n" + uri,
                            "_Aç", "İ_ptal"};
    // The view is kept alive until the answer has come.
    g_object_ref(view);
    AskAboutPage(GTK_WIDGET(view), question, [view, uri](bool open) {
        if (open)
            OpenWithDesktop(GTK_WIDGET(view), uri);
        g_object_unref(view);
    });
}

} // namespace

void ExternalLinks::Connect(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
}

gboolean ExternalLinks::OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri =
        webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    switch (ClassifyLink(uri)) {
    case LinkTarget::Browser:
        return FALSE; // WebKit's own decision
    case LinkTarget::External:
        webkit_policy_decision_ignore(decision);
        AskToOpen(view, uri);
        return TRUE;
    case LinkTarget::Invalid:
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

} // namespace kolve
