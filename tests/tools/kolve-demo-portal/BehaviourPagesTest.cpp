// The demo portal's behaviour pages: what comes from a request is escaped, titles carry what
// the end-to-end tests read back, and the demo download has its fixed bytes.
#include <gtest/gtest.h>

#include "tools/kolve-demo-portal/BehaviourPages.h"

namespace kolve::test {
namespace {

// This is a plain substring search; no HTML is parsed.
bool Has(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
}

// Each text taken from a request must come back with <, > and " replaced by entities, in the title
// as well as in the body.
TEST(BehaviourPages, TextsFromRequestsAreEscaped) {
    const std::string popup = PopupPage("<script>x()</script>");
    EXPECT_FALSE(Has(popup, "<script>x()"));
    EXPECT_TRUE(
        Has(popup, "<title>Kolve Portal - pop-up &lt;script&gt;x()&lt;/script&gt;</title>"));
    const std::string uploaded = UploadedPage("a\"b<c>.txt", 7);
    EXPECT_FALSE(Has(uploaded, "<c>"));
    EXPECT_TRUE(Has(uploaded, "<title>Kolve Portal - uploaded a&quot;b&lt;c&gt;.txt 7</title>"));
    // The raw "> must not appear, so a base address cannot close an attribute and add markup.
    const std::string index = BehaviourIndexPage("https://localhost:1/\"><b>");
    EXPECT_FALSE(Has(index, "\"><b>"));
}

TEST(BehaviourPages, TitlesCarryWhatIsReadBack) {
    EXPECT_TRUE(Has(PopupsPage("0a1b2c3d"), "<title>Kolve Portal - pop-ups 0a1b2c3d</title>"));
    // An empty pop-up name shows as "none".
    EXPECT_TRUE(Has(PopupPage(""), "<title>Kolve Portal - pop-up none</title>"));
    EXPECT_TRUE(Has(StopPage(3), "<title>Kolve Portal - stop 3</title>"));
    // The load count lands in a script variable, and the script builds the title from the key
    // label.
    EXPECT_TRUE(Has(KeysPage(5, "2"), "var load = 5;"));
    EXPECT_TRUE(Has(KeysPage(5, "2"), "'Kolve Portal - keys 2 load '"));
    EXPECT_TRUE(Has(AuthenticatedPage("demo"), "<title>Kolve Portal - authenticated demo</title>"));
}

TEST(BehaviourPages, TheDemoDownloadHoldsEveryByteValueFourTimes) {
    const std::string bytes = DownloadBytes();
    ASSERT_EQ(bytes.size(), 1024u);
    // The byte at index i must equal i % 256, so 0 to 255 repeats four times. ASSERT stops at the
    // first wrong index and prints it.
    for (size_t at = 0; at < bytes.size(); ++at)
        ASSERT_EQ(static_cast<unsigned char>(bytes[at]), at % 256) << at;
}

TEST(BehaviourPages, EveryBehaviourIsLinkedFromTheIndex) {
    // The base address passed in must itself be linked, alongside every demo path.
    const std::string index = BehaviourIndexPage("https://localhost:1/");
    for (const char* path : {"/demo/popups", "/demo/downloads", "/demo/dialogs", "/demo/auth",
                             "/demo/print", "/demo/upload", "/demo/keys", "/demo/links",
                             "/demo/permissions", "/demo/stop", "https://localhost:1/"})
        EXPECT_TRUE(Has(index, std::string("href=\"") + path + "\"")) << path;
}

} // namespace
} // namespace kolve::test
