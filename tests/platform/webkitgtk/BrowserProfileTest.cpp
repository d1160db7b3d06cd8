// The browser profile folder after real runs of the portal window against the demo portal,
// whose answers all allow caching here: who may read it, and that the sign-in link, a
// credential, never lands in it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sys/stat.h>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/PortalWindowFixture.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Percent-decoding, for the link's values as they may be kept unescaped.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The files under `folder` that hold `text`.
std::vector<std::string> FilesHolding(const fs::path& folder, const std::string& text) {
    std::vector<std::string> found;
    std::error_code ec; // WebKit may be adding and removing files meanwhile
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (!entry.is_regular_file(ec))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.find(text) != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

class BrowserProfile : public ::testing::Test {
protected:
    BrowserProfile() { umask(022); } // the usual one: files 0644 and folders 0755 by default

    // Opens the portal window on `address`, waits for `title` in its caption, runs
    // `whileOpen` with the window's id, and closes it.
    void Visit(const std::string& address, const std::string& title,
               const std::function<void(const std::string& id)>& whileOpen = {}) {
        ProgramUnderTest window(program, {address}, display.Env(), dir / "window");
        const auto id = display.WaitForWindow("^" + RegexQuote(title) + "$", kWindowTimeoutMs);
        ASSERT_TRUE(id.has_value()) << "no window " << title << "\n" << window.Errors();
        if (whileOpen)
            whileOpen(*id);
        CloseAndExpectExitZero(display, *id, window);
    }

    void SignInAndClose() {
        Visit(MakeLink(app, "ACME-42", "U1", "secret"), "Kolve Q7RN - Kolve Portal - ACME-42");
    }

    TempDir dir;
    TestDisplay display{dir / "display"};
    DemoPortalServer portal{dir / "portal", 0, {{"KOLVE_DEMO_CACHE_CONTROL", kCaching}}};
    fs::path app = dir / "app";
    fs::path profile = app / "CustomCache";
    fs::path program = InstallPortalWindow(app, portal.PortalIni());
    static constexpr char kCaching[] = "private, max-age=3600";
};

TEST_F(BrowserProfile, TheFolderAndTheCookieDatabaseAreTheOwnersOnlyFreshOrLeftWideBefore) {
    struct Case {
        const char* name;
        std::function<void()> before; // the profile as the run finds it
    };
    const Case cases[] = {
        {"fresh", [] {}},
        {"left readable by an earlier version",
         [&] {
             fs::create_directory(profile);
             chmod(profile.c_str(), 0755);
             WriteFile(profile / "cookies.sqlite", "");
             chmod((profile / "cookies.sqlite").c_str(), 0644);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(profile);
        c.before();
        SignInAndClose();
        const std::pair<fs::path, mode_t> expected[] = {
            {profile, 0700},
            {profile / "cookies.sqlite", 0600},
        };
        for (const auto& [path, mode] : expected)
            EXPECT_EQ(ModeOf(path), mode) << c.name << ": " << path;
        EXPECT_GT(fs::file_size(profile / "cookies.sqlite"), 0u) << c.name << ": cookies kept";
    }
}

TEST_F(BrowserProfile, TheSignInLinkIsNeverWrittenThoughThePortalAllowsCachingIt) {
    const std::string link = MakeLink(app, "ACME-42", "U1", "secret");
    std::smatch values;
    ASSERT_TRUE(std::regex_search(link, values, std::regex(R"([?&]q=([^&]+)&xhash=([^&]+))")))
        << link;
    // From the signed-in page its one link (Tab, Enter) leads to another page of the portal,
    // which lands in the disk cache with its address: the cache keeps what it may. Then the
    // window is closed and the folder searched.
    const std::string next = "https://" + portal.Host() + "/demo";
    Visit(link, "Kolve Q7RN - Kolve Portal - ACME-42", [&](const std::string& id) {
        display.SendKey(id, "Tab");
        display.SendKey(id, "Return");
        EXPECT_TRUE(WaitUntil([&] { return !FilesHolding(profile, next).empty(); },
                              std::chrono::seconds(60)))
            << next << " was never cached";
    });
    for (const std::string& value :
         {values[1].str(), Unescaped(values[1].str()), values[2].str()}) {
        const auto holders = FilesHolding(profile, value);
        EXPECT_TRUE(holders.empty()) << value << " in " << holders.front();
    }
}

} // namespace
} // namespace kolve::test
