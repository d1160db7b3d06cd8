// The error page for certificates that cannot be verified.
#include "platform/webkitgtk/CertificateErrors.h"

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

} // namespace

void CertificateErrors::Connect(WebKitWebView* view) {
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(OnTlsErrors), nullptr);
}

gboolean CertificateErrors::OnTlsErrors(WebKitWebView* view, const gchar* failingUri,
                                        GTlsCertificate*, GTlsCertificateFlags errors, gpointer) {
    const std::string page = CertificateErrorPage(HostOf(failingUri), ReasonsOf(errors));
    webkit_web_view_load_alternate_html(view, page.c_str(), failingUri, nullptr);
    return TRUE;
}

} // namespace kolve
