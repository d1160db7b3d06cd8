// Which links the browser shows and which go to another program.
#include <gtest/gtest.h>

#include "platform/browser/LinkSchemes.h"

namespace kolve::test {
namespace {

TEST(LinkSchemes, ClassifiesByScheme) {
    const std::pair<std::string, LinkTarget> cases[] = {
        {"https://portal.example.com/x", LinkTarget::Browser},
        {"HTTP://portal.example.com/", LinkTarget::Browser},
        {"about:blank", LinkTarget::Browser},
        {"data:text/plain,hi", LinkTarget::Browser},
        {"blob:https://portal.example.com/1234", LinkTarget::Browser},
        {"file:///tmp/x.html", LinkTarget::Browser},
        {"mailto:destek@example.com?subject=Kolve", LinkTarget::External},
        {"tel:+905551112233", LinkTarget::External},
        {"MailTo:destek@example.com", LinkTarget::External},
        {"ms-teams://l/chat", LinkTarget::External},
        {"web+kolve:order/42", LinkTarget::External},
        {"javascript:alert(1)", LinkTarget::Invalid},
        {"JavaScript:alert(1)", LinkTarget::Invalid},
        {"vbscript:msgbox", LinkTarget::Invalid},
        {"no scheme here", LinkTarget::Invalid},
        {":empty", LinkTarget::Invalid},
        {"1tel:123", LinkTarget::Invalid},
        {"te l:123", LinkTarget::Invalid},
        {"", LinkTarget::Invalid},
    };
    for (const auto& [uri, target] : cases)
        EXPECT_EQ(ClassifyLink(uri), target) << uri;
}

TEST(LinkSchemes, NamesTheSchemeInLowerCase) {
    EXPECT_EQ(LinkScheme("MailTo:x@example.com"), "mailto");
    EXPECT_EQ(LinkScheme("tel:+90"), "tel");
    EXPECT_EQ(LinkScheme("no scheme"), "");
}

} // namespace
} // namespace kolve::test
