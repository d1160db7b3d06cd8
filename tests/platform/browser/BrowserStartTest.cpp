// The page-load rule a browser start sets: the blank page that connects to the portal, the
// sign-in links kept off the disk, everything else as usual.
#include <gtest/gtest.h>

#include "platform/browser/BrowserPages.h"
#include "platform/browser/BrowserStart.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

using Kind = PageLoad::Kind;

TEST(PlanPageLoad, PreconnectsTheBlankPageAndKeepsOnlySignInLinksOffTheDisk) {
    BrowserStart start;
    start.PortalOrigin = u"https://portal.example.com:8443";
    start.SignInPage = u"https://portal.example.com:8443/Login/ClientNew";
    const std::u16string link = start.SignInPage + u"?q=abc%2B&xhash=0123";
    struct Case {
        std::u16string address;
        Kind how;
    };
    const Case cases[] = {
        {link, Kind::Unstored},
        {start.SignInPage + u"?", Kind::Unstored},
        // The page without a query carries no credential.
        {start.SignInPage, Kind::Plain},
        // Pages that only begin like it, and queries elsewhere, are not sign-in links.
        {start.SignInPage + u"Old?q=abc", Kind::Plain},
        {start.SignInPage + u"/x?q=abc", Kind::Plain},
        {u"https://portal.example.com:8443/demo?page=2", Kind::Plain},
        {u"https://portal.example.com/Login/ClientNew?q=abc", Kind::Plain},
        {u"https://other.example/Login/ClientNew?q=abc", Kind::Plain},
        {u"https://portal.example.com:8443/", Kind::Plain},
        {u"about:blank#x", Kind::Plain},
    };
    for (const Case& c : cases) {
        const PageLoad load = PlanPageLoad(start, c.address);
        EXPECT_EQ(load, (PageLoad{c.how, c.address, {}})) << Utf16ToUtf8(c.address);
    }
    EXPECT_EQ(PlanPageLoad(start, u"about:blank"),
              (PageLoad{Kind::Preconnect, u"about:blank",
                        PreconnectPage("https://portal.example.com:8443")}));
}

TEST(PlanPageLoad, AStartWithoutPortalLoadsEverythingAsUsual) {
    // As the diagnosis starts its browser: a profile folder and nothing else.
    BrowserStart start;
    start.ProfileFolder = "/opt/kolve/CustomCache";
    for (const std::u16string address :
         {u"about:blank", u"https://portal.example.com/Login/ClientNew?q=abc&xhash=0"})
        EXPECT_EQ(PlanPageLoad(start, address), (PageLoad{Kind::Plain, address, {}}))
            << Utf16ToUtf8(address);
}

} // namespace
} // namespace kolve
