// Rendering the demo portal's pages.
#include "tools/kolve-demo-portal/DemoPages.h"

#include "platform/text/Utf.h"

namespace kolve {
namespace {

// Unlike the behaviour pages' Page, it adds no script or keys. The title is escaped here; the body
// goes in as given.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>" +
           EscapeHtml(title) +
           "</title><style>body{font-family:sans-serif;margin:2em;background:#eef3f8}"
           "h1{color:#1d4e89}dt{font-weight:bold}</style></head>\n<body>" +
           body + "</body></html>\n";
}

// `name` goes in raw, so callers pass fixed labels only. The value is turned from UTF-16 into
// UTF-8 before it is escaped.
std::string Row(const std::string& name, const std::u16string& value) {
    return "<dt>" + name + "</dt><dd>" + EscapeHtml(Utf16ToUtf8(value)) + "</dd>";
}

} // namespace

// The raw customer code goes into the title, which Page escapes.
std::string SignedInPage(const SignInFields& fields) {
    const std::string customer = Utf16ToUtf8(fields.Customer);
    return Page("Kolve Portal - " + customer,
                "<h1>Giriş yapıldı</h1><dl>" + Row("Müşteri kodu", fields.Customer) +
                    Row("Kullanıcı kodu", fields.User) +
                    Row("Makine parmak izi", fields.Fingerprint) +
                    Row("Ağ bağdaştırıcısı", fields.Adapter) +
                    "</dl><p><a href=\"/demo\">Tarayıcı davranışları</a></p>");
}

std::string RefusedPage(SignInVerdict verdict) {
    return Page("Kolve Portal - 403",
                "<h1>Giriş reddedildi</h1><p>" + EscapeHtml(SignInCheck::Reason(verdict)) + "</p>");
}

// The heading follows the cookie alone and the paragraph follows the customer alone, so a cookie
// whose session is unknown shows "present" with no customer.
std::string HomePage(bool hasSessionCookie, const std::optional<std::string>& customer) {
    std::string body =
        hasSessionCookie ? "<h1>Oturum çerezi var</h1>" : "<h1>Oturum çerezi yok</h1>";
    if (customer)
        body += "<p>" + EscapeHtml(*customer) + " müşteri koduyla giriş yapıldı.</p>";
    return Page(hasSessionCookie ? "Kolve Portal - session: present"
                                 : "Kolve Portal - session: none",
                body);
}

// Any status other than 431 gets the body heading; the route passes only 413 or 431.
std::string TooLargePage(int status) {
    return Page("Kolve Portal - " + std::to_string(status),
                status == 431 ? "<h1>İstek başlıkları çok büyük</h1>"
                              : "<h1>İstek gövdesi çok büyük</h1>");
}

} // namespace kolve
