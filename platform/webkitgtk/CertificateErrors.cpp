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

constexpr char kOtherPort[] =
    "Portal için güvenilen sertifika yalnızca portalın kendi bağlantı noktasında geçerlidir.";

std::vector<std::string> ReasonsOf(GTlsCertificateFlags errors) {
    std::vector<std::string> reasons;
    for (const auto& [flag, text] : kReasons) {
        if (errors & flag)
            reasons.emplace_back(text);
    }
    return reasons;
}

// What each view keeps for its handlers.
struct CertificateChecks {
    CertificatePin pin;
    SupportLog log;
};

std::string IssuerOf(GTlsCertificate* certificate) {
    gchar* issuer = certificate ? g_tls_certificate_get_issuer_name(certificate) : nullptr;
    std::string name = issuer ? issuer : "bilinmiyor";
    g_free(issuer);
    return name;
}

// Shows the error page in place of the page at `uri`, and notes why in the support log.
void Refuse(WebKitWebView* view, const SupportLog& log, const gchar* uri,
            GTlsCertificate* certificate, GTlsCertificateFlags errors) {
    const std::vector<std::string> reasons = ReasonsOf(errors);
    std::string detail = AddressForLog(uri) + "; veren: " + IssuerOf(certificate);
    for (const std::string& reason : reasons)
        detail += "; " + reason;
    log.Note("Sertifika reddedildi", detail);
    const std::string page = CertificateErrorPage(HostOf(uri), reasons);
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

void CertificateErrors::Connect(WebKitWebView* view, const CertificatePin& pin,
                                const SupportLog& log) {
    CertificateChecks* checks = KeepWithView(view, "kolve-certificate-checks",
                                             std::make_unique<CertificateChecks>(pin, log));
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(OnTlsErrors), checks);
    if (pin.PinsAnything()) {
        g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), checks);
        g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), checks);
    }
}

gboolean CertificateErrors::OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer checks) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const auto* kept = static_cast<const CertificateChecks*>(checks);
    if (!uri || !GoesToOtherSecurePort(uri, kept->pin.Host(), kept->pin.Port()))
        return FALSE;
    const std::string refused = uri;
    webkit_policy_decision_ignore(decision);
    kept->log.Note("Gezinme reddedildi", AddressForLog(refused) + "; " + kOtherPort);
    // Shown as a page of its own, not in the refused address's place, which would be asked
    // about again.
    const std::string page = CertificateErrorPage(HostOf(refused), {kOtherPort});
    webkit_web_view_load_html(view, page.c_str(), "about:blank");
    return TRUE;
}

gboolean CertificateErrors::OnTlsErrors(WebKitWebView* view, const gchar* failingUri,
                                        GTlsCertificate* certificate, GTlsCertificateFlags errors,
                                        gpointer checks) {
    Refuse(view, static_cast<const CertificateChecks*>(checks)->log, failingUri, certificate,
           errors);
    return TRUE;
}

void CertificateErrors::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer checks) {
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
    const auto* kept = static_cast<const CertificateChecks*>(checks);
    if (kept->pin.Accepts(uri, DerOf(certificate), now))
        return;
    // The page is stopped and the error page takes its place (its first content may have
    // reached the view already: WebKit reports the certificate only once the page commits).
    const std::string failingUri = uri;
    g_object_ref(certificate);
    webkit_web_view_stop_loading(view);
    Refuse(view, kept->log, failingUri.c_str(), certificate, errors);
    g_object_unref(certificate);
}

} // namespace kolve
