// The rule every browser of the process loads its pages by.
#include "platform/browser/BrowserStart.h"

#include "platform/browser/BrowserPages.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// The sign-in page with a query: a sign-in link. The page without one carries no credential,
// and another page whose address merely begins the same way is not it.
bool IsSignInLink(const std::u16string& page, const std::u16string& address) {
    return !page.empty() && address.size() > page.size() &&
           address.compare(0, page.size(), page) == 0 && address[page.size()] == u'?';
}

} // namespace

PageLoad PlanPageLoad(const BrowserStart& start, const std::u16string& address) {
    if (address == u"about:blank" && !start.PortalOrigin.empty())
        return {PageLoad::Kind::Preconnect, address,
                PreconnectPage(Utf16ToUtf8(start.PortalOrigin))};
    if (IsSignInLink(start.SignInPage, address))
        return {PageLoad::Kind::Unstored, address, {}};
    return {PageLoad::Kind::Plain, address, {}};
}

} // namespace kolve
