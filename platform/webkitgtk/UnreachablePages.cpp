// Our page for a server that cannot be reached.
#include "platform/webkitgtk/UnreachablePages.h"

#include <memory>
#include <string>

#include "platform/browser/BrowserPages.h"
#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

// Failures that are no unreachable server: stops, hand-overs, downloads.
bool LeftToOthers(const GError* error) {
    // These failures make the handler return FALSE, leaving them to other handlers or WebKit's own
    // handling.
    return error->domain == WEBKIT_POLICY_ERROR || error->domain == WEBKIT_PLUGIN_ERROR ||
           error->domain == WEBKIT_DOWNLOAD_ERROR ||
           g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
}

// For example, a connection the server refused gets its own sentence. Other I/O codes and any
// other error domain get the general sentence.
std::string ReasonOf(const GError* error) {
    if (error->domain == G_RESOLVER_ERROR)
        return "sunucunun adı bulunamadı.";
    if (error->domain == G_TLS_ERROR)
        return "güvenli bağlantı kurulamadı.";
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CONNECTION_REFUSED:
            return "sunucu bağlantıyı kabul etmedi; çalışmıyor olabilir.";
        case G_IO_ERROR_TIMED_OUT:
            return "sunucu zamanında yanıt vermedi.";
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return "ağa bağlı değilsiniz ya da ağa ulaşılamıyor.";
        case G_IO_ERROR_HOST_UNREACHABLE:
            return "sunucuya giden yol bulunamadı.";
        case G_IO_ERROR_CONNECTION_CLOSED:
            return "bağlantı beklenmedik biçimde kesildi.";
        case G_IO_ERROR_CANCELLED:
            return "bağlantı yarıda kaldı.";
        default:
            break;
        }
    }
    return "bağlantı kurulamadı.";
}

} // namespace

// A copy of the log lives with the view and is the handler's data.
void UnreachablePages::Connect(WebKitWebView* view, const SupportLog& log) {
    g_signal_connect(
        view, "load-failed", G_CALLBACK(OnLoadFailed),
        KeepWithView(view, "kolve-unreachable-log", std::make_unique<SupportLog>(log)));
}

gboolean UnreachablePages::OnLoadFailed(WebKitWebView* view, WebKitLoadEvent,
                                        const gchar* failingUri, GError* error, gpointer log) {
    // FALSE leaves the load to the next handler or to WebKit's default page.
    if (!failingUri || !error || LeftToOthers(error))
        return FALSE;
    const std::string reason = ReasonOf(error);
    // The note holds the address as AddressForLog gives it, the reason and GError's own message.
    static_cast<const SupportLog*>(log)->Note("Sayfa yüklenemedi", AddressForLog(failingUri) +
                                                                       "; " + reason + " (" +
                                                                       error->message + ")");
    const std::string page =
        UnreachablePage(HostOf(failingUri), failingUri, reason, error->message);
    // The failing address is kept as the page's address, so a reload loads it again. TRUE
    // suppresses WebKit's own error page.
    webkit_web_view_load_alternate_html(view, page.c_str(), failingUri, nullptr);
    return TRUE;
}

} // namespace kolve
