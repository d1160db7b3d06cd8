// Rendering the start, recovery, unreachable portal and certificate error pages.
#include "platform/browser/BrowserPages.h"

namespace kolve {
namespace {

// Every page gets the same document and inline style, but only the title is escaped here: `body`
// must already be markup whose outside text the caller passed through EscapeHtml.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) +
           "</title><style>body{font-family:sans-serif;margin:3em;background:#f4f4f4;color:#222}"
           "h1{font-size:1.4em}button{font-size:1em;padding:.4em 1.2em}</style></head>\n<body>" +
           body + "</body></html>\n";
}

// This is the sentence under the recovery page's heading. The last return covers a value outside
// the three enumerators, which matches no case.
std::string StopText(PageStop stop) {
    switch (stop) {
    case PageStop::Crashed:
        return "Sayfayı çalıştıran işlem beklenmedik biçimde sona erdi.";
    case PageStop::OutOfMemory:
        return "Sayfayı çalıştıran işlem izin verilenden fazla bellek kullandı ve durduruldu.";
    case PageStop::Unresponsive:
        return "Sayfa yanıt vermediği için durduruldu.";
    }
    return "Sayfa durdu.";
}

// A focused button that loads `uri` again. The address travels in an attribute, escaped, and
// never inside the script's text.
std::string LoadAgainButton(const std::string& uri, const std::string& label) {
    // The data-uri attribute reaches the script as plain text through dataset, so an address
    // holding quotes or "</script>" can neither end the attribute nor run as code.
    return "<p><button id=\"again\" data-uri=\"" + EscapeHtml(uri) +
           "\" onclick=\"location.assign(this.dataset.uri)\">" + EscapeHtml(label) +
           "</button></p><script>document.getElementById('again').focus()</script>";
}

} // namespace

std::string PreconnectPage(const std::string& origin) {
    return "<link rel=\"preconnect\" href=\"" + EscapeHtml(origin) + "/\">";
}

std::string RecoveryPage(PageStop stop, const std::string& uri, bool reloadsItself) {
    std::string body = "<h1>Portal durdu</h1><p>" + EscapeHtml(StopText(stop)) + "</p>";
    // The button is added either way, so a page that does not reload itself can still be loaded
    // again by hand.
    if (reloadsItself)
        body += "<p>Sayfa birkaç saniye içinde kendiliğinden yeniden yüklenecek.</p>";
    body += LoadAgainButton(uri, "Yeniden yükle");
    // The caption tells the two apart too: the window's title bar shows the page title.
    return Page(reloadsItself ? "Portal durdu - yeniden yükleniyor" : "Portal durdu", body);
}

std::string UnreachablePage(const std::string& host, const std::string& uri,
                            const std::string& reason, const std::string& detail) {
    std::string body = "<h1>Portala bağlanılamadı</h1><p>" + EscapeHtml(host) +
                       " sunucusuna ulaşılamadı: " + EscapeHtml(reason) + "</p>";
    // The system's detail is optional and, when given, is shown smaller beneath the Turkish
    // reason.
    if (!detail.empty())
        body += "<p><small>Ayrıntı: " + EscapeHtml(detail) + "</small></p>";
    body += "<p>İnternet bağlantınızı denetleyip yeniden deneyin.</p>" +
            LoadAgainButton(uri, "Tekrar dene");
    return Page("Portala bağlanılamadı", body);
}

std::string CertificateErrorPage(const std::string& host, const std::vector<std::string>& reasons) {
    std::string body = "<h1>Güvenli bağlantı kurulamadı</h1><p>" + EscapeHtml(host) +
                       " sitesinin güvenlik sertifikası doğrulanamadığı için sayfa açılmadı.</p>";
    // An empty list adds no <ul> at all, so the page then holds only the heading and the host
    // sentence.
    if (!reasons.empty()) {
        body += "<ul>";
        for (const std::string& reason : reasons)
            body += "<li>" + EscapeHtml(reason) + "</li>";
        body += "</ul>";
    }
    return Page("Güvenli bağlantı kurulamadı", body);
}

} // namespace kolve
