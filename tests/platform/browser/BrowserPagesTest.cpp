// The recovery, unreachable portal and certificate error pages: titles, texts and escaping.
#include <gtest/gtest.h>

#include "platform/browser/BrowserPages.h"

namespace kolve::test {
namespace {

// Plain substring search over the page's bytes.
bool Has(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}

// The reload flag changes both the title and whether the page mentions reloading by itself; the
// address is carried in a data-uri attribute either way.
TEST(BrowserPages, TheRecoveryPageSaysWhetherItReloadsItselfInItsTitle) {
    const std::string reloading = RecoveryPage(PageStop::Crashed, "https://p.example/a", true);
    const std::string staying = RecoveryPage(PageStop::Crashed, "https://p.example/a", false);
    EXPECT_TRUE(Has(reloading, "<title>Portal durdu - yeniden yükleniyor</title>"));
    EXPECT_TRUE(Has(reloading, "kendiliğinden"));
    EXPECT_TRUE(Has(staying, "<title>Portal durdu</title>"));
    EXPECT_FALSE(Has(staying, "kendiliğinden"));
    EXPECT_TRUE(Has(staying, "data-uri=\"https://p.example/a\""));
}

// Each kind of stop gives a page that differs from the other two.
TEST(BrowserPages, EachKindOfStopHasItsOwnText) {
    const std::string crashed = RecoveryPage(PageStop::Crashed, "u", false);
    const std::string memory = RecoveryPage(PageStop::OutOfMemory, "u", false);
    const std::string hung = RecoveryPage(PageStop::Unresponsive, "u", false);
    EXPECT_NE(crashed, memory);
    EXPECT_NE(crashed, hung);
    EXPECT_NE(memory, hung);
    EXPECT_TRUE(Has(hung, "yanıt vermediği"));
}

// Every page builder escapes what it is given, including a quote that could close the data-uri
// attribute early.
TEST(BrowserPages, AddressesAndHostsAreEscaped) {
    const std::string recovery =
        RecoveryPage(PageStop::Crashed, "https://p.example/?a=\"><script>x()</script>", false);
    EXPECT_FALSE(Has(recovery, "<script>x()"));
    EXPECT_TRUE(Has(recovery, "&quot;&gt;&lt;script&gt;x()"));
    // The host and each reason in the list are escaped; each reason becomes its own <li>, and an
    // apostrophe becomes &#39;.
    const std::string error = CertificateErrorPage("<b>evil</b>", {"it's <bad>"});
    EXPECT_FALSE(Has(error, "<b>evil"));
    EXPECT_TRUE(Has(error, "&lt;b&gt;evil&lt;/b&gt;"));
    EXPECT_TRUE(Has(error, "<li>it&#39;s &lt;bad&gt;</li>"));
    const std::string unreachable =
        UnreachablePage("<h>", "https://p.example/?q=\"><i>", "<r>", "Can't <connect>");
    EXPECT_FALSE(Has(unreachable, "<h>"));
    EXPECT_FALSE(Has(unreachable, "\"><i>"));
    EXPECT_FALSE(Has(unreachable, "<r>"));
    // Only the markup characters change; the rest of the address stays as it was given.
    EXPECT_TRUE(Has(unreachable, "data-uri=\"https://p.example/?q=&quot;&gt;&lt;i&gt;\""));
    EXPECT_TRUE(Has(unreachable, "Can&#39;t &lt;connect&gt;"));
}

TEST(BrowserPages, TheUnreachablePageNamesTheHostAndReasonAndOffersToTryAgain) {
    const std::string page = UnreachablePage("portal.example", "https://portal.example/L?q=1",
                                             "sunucu yanıt vermedi.", "Connection refused");
    EXPECT_TRUE(Has(page, "<title>Portala bağlanılamadı</title>"));
    EXPECT_TRUE(Has(page, "portal.example sunucusuna ulaşılamadı: sunucu yanıt vermedi."));
    EXPECT_TRUE(Has(page, "Ayrıntı: Connection refused"));
    EXPECT_TRUE(Has(page, "data-uri=\"https://portal.example/L?q=1\""));
    EXPECT_TRUE(Has(page, ">Tekrar dene</button>"));
    // An empty detail leaves out the whole detail line, label included.
    EXPECT_FALSE(Has(UnreachablePage("h", "u", "r", ""), "Ayrıntı"));
}

TEST(BrowserPages, TheCertificateErrorPageNamesTheHostAndOffersNoWayOn) {
    const std::string page = CertificateErrorPage("localhost", {"Sertifika bu siteye ait değil."});
    EXPECT_TRUE(Has(page, "<title>Güvenli bağlantı kurulamadı</title>"));
    EXPECT_TRUE(Has(page, "localhost"));
    EXPECT_TRUE(Has(page, "Sertifika bu siteye ait değil."));
    // With no button and no link, the page offers no way on past a certificate error.
    EXPECT_FALSE(Has(page, "<button"));
    EXPECT_FALSE(Has(page, "<a "));
}

TEST(BrowserPages, TheStartPageOnlyAsksForAConnectionToTheOrigin) {
    // The start page is a single preconnect link; the origin gets a trailing slash.
    EXPECT_EQ(PreconnectPage("https://portal.example.com:8443"),
              "<link rel=\"preconnect\" href=\"https://portal.example.com:8443/\">");
    // The origin is escaped like any other value, so a quote cannot end the href attribute.
    EXPECT_EQ(PreconnectPage("https://a\"><script>"),
              "<link rel=\"preconnect\" href=\"https://a&quot;&gt;&lt;script&gt;/\">");
}

TEST(BrowserPages, EscapeHtmlEscapesTheFiveCharacters) {
    // Exactly these five characters are replaced; non-ASCII UTF-8 bytes pass through unchanged.
    EXPECT_EQ(EscapeHtml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    EXPECT_EQ(EscapeHtml("çğış"), "çğış");
}

} // namespace
} // namespace kolve::test
