// The error page for certificates that cannot be verified, and the check of each page that
// the pinned certificate let through.
#include "platform/webkitgtk/CertificateErrors.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/browser/BrowserPages.h"
#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

const std::vector<std::pair<GTlsCertificateFlags, const char*>> kReasons = {
    {G_TLS_CERTIFICATE_UNKNOWN_CA, "Sertifikayı veren kuruluş güvenilir değil."},
    {G_TLS_CERTIFICATE_BAD_IDENTITY, "Sertifika bu siteye ait değil."},
    {G_TLS_CERTIFICATE_NOT_ACTIVATED, "Sertifika henüz geçerli değil."},
    {G_TLS_CERTIFICATE_EXPIRED, "Sertifikanın süresi dolmuş."},
    {G_TLS_CERTIFICATE_REVOKED, "Sertifika iptal edilmiş."},
    {G_TLS_CERTIFICATE_INSECURE, "Sertifika güvensiz bir algoritma kullanıyor."},
    {G_TLS_CERTIFICATE_GENERIC_ERROR, "Sertifika doğrulanamadı."},
};

std::vector<std::string> ReasonsOf(GTlsCertificateFlags errors) {
    std::vector<std::string> reasons;
    for (const auto& [flag, text] : kReasons) {
        if (errors & flag)
            reasons.emplace_back(text);
    }
    return reasons;
}

void ShowErrorPage(WebKitWebView* view, const gchar* uri, GTlsCertificateFlags errors) {
    const std::string page = CertificateErrorPage(HostOf(uri), ReasonsOf(errors));
    webkit_web_view_load_alternate_html(view, page.c_str(), uri, nullptr);
}

std::string DerOf(GTlsCertificate* certificate) {
    GByteArray* der = nullptr;
    g_object_get(certificate, "certificate", &der, nullptr);
    if (!der)
        return {};
    std::string bytes(reinterpret_cast<const char*>(der->data), der->len);
    g_byte_array_unref(der);
    return bytes;
}

} // namespace

void CertificateErrors::Connect(WebKitWebView* view, const CertificatePin& pin) {
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(OnTlsErrors), nullptr);
    if (pin.PinsAnything())
        g_signal_connect(
            view, "load-changed", G_CALLBACK(OnLoadChanged),
            KeepWithView(view, "kolve-certificate-pin", std::make_unique<CertificatePin>(pin)));
}

gboolean CertificateErrors::OnTlsErrors(WebKitWebView* view, const gchar* failingUri,
                                        GTlsCertificate*, GTlsCertificateFlags errors, gpointer) {
    ShowErrorPage(view, failingUri, errors);
    return TRUE;
}

void CertificateErrors::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer pin) {
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    GTlsCertificate* certificate = nullptr;
    GTlsCertificateFlags errors{};
    const gchar* uri = webkit_web_view_get_uri(view);
    // No TLS, or a certificate WebKit verified itself: nothing of the pin's.
    if (!uri || !webkit_web_view_get_tls_info(view, &certificate, &errors) || !certificate ||
        errors == 0)
        return;
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    if (static_cast<const CertificatePin*>(pin)->Accepts(uri, DerOf(certificate), now))
        return;
    // The page is stopped and the error page takes its place (its first content may have
    // reached the view already: WebKit reports the certificate only once the page commits).
    const std::string failingUri = uri;
    webkit_web_view_stop_loading(view);
    ShowErrorPage(view, failingUri.c_str(), errors);
}

} // namespace kolve
