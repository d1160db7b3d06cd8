// The launcher end to end, driven like a user: the real kolve-b2b under a private Xvfb
// display with openbox, typing into the sign-in dialog with xdotool, against the demo portal.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

constexpr int kWindowTimeoutMs = 60000;
constexpr auto kExitTimeout = std::chrono::seconds(30);
const std::string kDialogTitle = "^Kolve Otomotiv - Q7RN$";

// Points inside the dialog's client area (pnlLogin lies at 2, 88).
constexpr int kRememberBoxX = 2 + 21 + 8, kRememberBoxY = 88 + 135 + 9;
constexpr int kCustomerEditX = 2 + 117 + 40, kCustomerEditY = 88 + 38 + 12;

class LauncherEndToEnd : public ::testing::Test {
protected:
    LauncherEndToEnd() {
        // The launcher needs its libraries and banner beside it, as when installed.
        for (const char* file : {"librijndael.so", "libkolve-browser.so", "banner.png"})
            std::filesystem::copy_file(std::filesystem::path(KOLVE_BIN_DIR) / file, app / file);
    }

    std::unique_ptr<ChildProcess> Start(const std::string& logName) {
        return std::make_unique<ProgramUnderTest>(launcher, std::vector<std::string>{},
                                                  display.Env(), dir / logName);
    }

    std::string WaitFor(const std::string& titleRegex, ChildProcess& process) {
        const auto id = display.WaitForWindow(titleRegex, kWindowTimeoutMs);
        EXPECT_TRUE(id.has_value()) << "no window " << titleRegex << "\n"
                                    << process.Errors() << " exit code "
                                    << process.WaitExit(std::chrono::milliseconds(1)).value_or(-1);
        return id.value_or("");
    }

    void Activate(const std::string& id) {
        display.Run("xdotool", {"windowactivate", "--sync", id});
    }
    void Type(const std::string& text) { display.Run("xdotool", {"type", "--delay", "25", text}); }
    void Key(const std::string& keys) { display.Run("xdotool", {"key", "--delay", "50", keys}); }
    void Click(const std::string& id, int x, int y) {
        display.Run("xdotool", {"mousemove", "--window", id, std::to_string(x), std::to_string(y),
                                "click", "1"});
    }

    // Every visible window whose title matches.
    std::vector<std::string> Windows(const std::string& titleRegex) {
        std::vector<std::string> ids;
        std::istringstream lines(
            display.Run("xdotool", {"search", "--onlyvisible", "--name", titleRegex}));
        for (std::string id; std::getline(lines, id);)
            if (!id.empty())
                ids.push_back(id);
        return ids;
    }

    // Ticks "Beni Hatırla", fills the three fields and presses Enter in the password edit.
    void SignIn(const std::string& dialog, const std::string& customer) {
        Activate(dialog);
        Click(dialog, kRememberBoxX, kRememberBoxY);
        Click(dialog, kCustomerEditX, kCustomerEditY);
        Type(customer);
        Key("Return");
        Type("ali");
        Key("Return");
        Type("s3cret");
        Key("Return");
    }

    // Saves a picture for the README and for people reading a failed run.
    void KeepScreenshot(const std::string& id, const std::string& name) {
        const auto folder = std::filesystem::path(KOLVE_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        // A window just mapped may not have drawn itself yet.
        EXPECT_TRUE(WaitUntil([&] { return display.Screenshot(id, folder / name) > 16; },
                              std::chrono::seconds(30)))
            << name;
    }

    std::string RememberedFile() const { return ReadFile(app / "vqr.ini"); }

    TempDir dir;
    TestDisplay display{dir / "display"};
    DemoPortalServer portal{dir / "portal"};
    std::filesystem::path app = dir / "app";
    std::filesystem::path launcher =
        InstallProgram(std::filesystem::path(KOLVE_BIN_DIR) / "kolve-b2b", app, portal.PortalIni());
};

TEST_F(LauncherEndToEnd, SignsInRemembersAndSignsInAgainWithTheRememberedPassword) {
    const auto first = Start("first");
    const std::string dialog = WaitFor(kDialogTitle, *first);
    ASSERT_FALSE(dialog.empty());
    EXPECT_FALSE(std::filesystem::exists(app / "vqr.ini"));
    KeepScreenshot(dialog, "sign-in-dialog.png");

    Activate(dialog);
    Click(dialog, kRememberBoxX, kRememberBoxY); // "Beni Hatırla"
    Click(dialog, kCustomerEditX, kCustomerEditY);
    Type("  ACME-7 ");
    Key("Return");
    Type("ali");
    Key("Return");
    Type("s3cret");
    Key("Return");

    const std::string portalWindow = WaitFor("^Kolve Q7RN - Kolve Portal - ACME-7$", *first);
    ASSERT_FALSE(portalWindow.empty());
    EXPECT_NE(portal.Log().find("GET /Login/ClientNew 200"), std::string::npos) << portal.Log();
    EXPECT_TRUE(
        WaitUntil([&] { return !display.FindWindow(kDialogTitle); }, std::chrono::seconds(10)))
        << "the dialog hides after the hand-over";
    EXPECT_TRUE(
        WaitUntil([&] { return display.IsMaximized(portalWindow); }, std::chrono::seconds(30)));
    EXPECT_EQ(display.Run("xprop", {"-id", portalWindow, "_NET_WM_STATE"}).find("SKIP_TASKBAR"),
              std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return display.Screenshot(portalWindow, dir / "p.png") > 16; },
                          std::chrono::seconds(30)));
    KeepScreenshot(portalWindow, "portal-window.png");

    // The codes as typed, the password encrypted, the five keys in order.
    const std::string stored = RememberedFile();
    EXPECT_EQ(
        stored.rfind("[vqr]\r\nRememberMe=1\r\nCompany=  ACME-7 \r\nUser=ali\r\nPassword=", 0), 0u)
        << stored;
    EXPECT_NE(stored.find("\r\nBrw=\r\n"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(app / "vqr.ini").permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    ASSERT_EQ(display.CloseWindow(portalWindow, *first, kExitTimeout), std::optional<int>(0))
        << first->Errors();

    // Second start: the dialog opens filled; Tab twice reaches the password edit, which
    // holds the placeholder for the remembered password, and Enter signs in with it.
    const auto second = Start("second");
    const std::string filled = WaitFor(kDialogTitle, *second);
    ASSERT_FALSE(filled.empty());
    Activate(filled);
    Click(filled, kCustomerEditX, kCustomerEditY);
    Key("Tab");
    Key("Tab");
    Key("Return");
    const std::string again = WaitFor("^Kolve Q7RN - Kolve Portal - ACME-7$", *second);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(RememberedFile(), stored) << "a remembered password leaves the file as it was";
    EXPECT_EQ(display.CloseWindow(again, *second, kExitTimeout), std::optional<int>(0))
        << second->Errors();
}

TEST_F(LauncherEndToEnd, AnEmptyFieldShowsItsWarningAndTheDialogStays) {
    const auto launcherRun = Start("empty");
    const std::string dialog = WaitFor(kDialogTitle, *launcherRun);
    ASSERT_FALSE(dialog.empty());
    Activate(dialog);
    Click(dialog, kCustomerEditX, kCustomerEditY);
    Type("ACME-7");
    Key("Return");
    Key("Return"); // the user code is empty: Enter in the password edit submits
    Key("Return");
    const std::string box = WaitFor("^Uyarı$", *launcherRun);
    ASSERT_FALSE(box.empty());
    display.SendKey(box, "Return");
    EXPECT_TRUE(
        WaitUntil([&] { return !display.FindWindow("^Uyarı$"); }, std::chrono::seconds(10)));
    EXPECT_TRUE(display.FindWindow(kDialogTitle).has_value());
    EXPECT_FALSE(std::filesystem::exists(app / "vqr.ini"));
    EXPECT_EQ(portal.Log().find("GET /Login"), std::string::npos);

    // Closing the dialog before signing in ends the run.
    EXPECT_EQ(display.CloseWindow(dialog, *launcherRun, kExitTimeout), std::optional<int>(0))
        << launcherRun->Errors();
    EXPECT_FALSE(std::filesystem::exists(app / "vqr.ini"));
}

TEST_F(LauncherEndToEnd, ADamagedSettingsFileIsReportedBeforeTheDialog) {
    std::string ini = portal.PortalIni();
    const size_t key = ini.find("PayloadKey=");
    ASSERT_NE(key, std::string::npos);
    ini.insert(key + std::string("PayloadKey=").size(), "!"); // 33 characters, one not allowed
    WriteFile(app / "portal.ini", ini);

    const auto launcherRun = Start("damaged");
    const std::string box = WaitFor("^Kolve B2B v3$", *launcherRun);
    ASSERT_FALSE(box.empty());
    EXPECT_FALSE(display.FindWindow(kDialogTitle).has_value());
    display.SendKey(box, "Return");
    const auto code = launcherRun->WaitExit(kExitTimeout);
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
}

TEST_F(LauncherEndToEnd, EachMalformedSettingIsReportedBeforeTheDialog) {
    const std::pair<std::string, std::string> bad[] = {
        {"Host=", "Host=bad host name"},
        {"PayloadIV=", "PayloadIV=short"},
        {"SignaturePrefix=", "SignaturePrefix=toolong"},
        {"SignatureSuffix=", "SignatureSuffix=s"},
        {"PasswordKey=", "PasswordKey=k"},
        {"TrustedCertificate=", "TrustedCertificate=none.pem"},
    };
    for (const auto& [key, replacement] : bad) {
        std::string ini = portal.PortalIni();
        const size_t at = ini.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        ini.replace(at, ini.find_first_of("\r\n", at) - at, replacement);
        WriteFile(app / "portal.ini", ini);
        const auto run = Start("malformed");
        const std::string box = WaitFor("^Kolve B2B v3$", *run);
        ASSERT_FALSE(box.empty()) << replacement;
        EXPECT_TRUE(Windows(kDialogTitle).empty()) << replacement;
        display.SendKey(box, "Return");
        const auto code = run->WaitExit(kExitTimeout);
        ASSERT_TRUE(code.has_value()) << replacement;
        EXPECT_NE(*code, 0) << replacement;
    }
}

TEST_F(LauncherEndToEnd, TwoLaunchersAtOnceBothSignInAndLeaveOneWholeFile) {
    const auto first = Start("one");
    const auto second = Start("two");
    // xdotool's search now and then answers nothing while a window is being made, so the
    // two dialogs are taken from the answer that found both.
    std::vector<std::string> dialogs;
    ASSERT_TRUE(WaitUntil(
        [&] {
            dialogs = Windows(kDialogTitle);
            return dialogs.size() == 2;
        },
        std::chrono::milliseconds(kWindowTimeoutMs)));
    // The second sign-in is typed once the first portal window has settled (maximised), so
    // that its taking the focus does not split the typing.
    SignIn(dialogs[0], "FIRST-1");
    const std::string firstPortal = WaitFor("^Kolve Q7RN - Kolve Portal - FIRST-1$", *first);
    ASSERT_FALSE(firstPortal.empty());
    EXPECT_TRUE(
        WaitUntil([&] { return display.IsMaximized(firstPortal); }, std::chrono::seconds(30)));
    SignIn(dialogs[1], "SECOND-2");
    EXPECT_FALSE(WaitFor("^Kolve Q7RN - Kolve Portal - SECOND-2$", *second).empty());

    // One of the two sign-ins, whole: its codes and nothing of the other's.
    const std::string stored = RememberedFile();
    const bool one = stored.find("Company=FIRST-1\r\n") != std::string::npos;
    const bool two = stored.find("Company=SECOND-2\r\n") != std::string::npos;
    EXPECT_NE(one, two) << stored;
    EXPECT_EQ(stored.rfind("[vqr]\r\nRememberMe=1\r\nCompany=", 0), 0u) << stored;
    EXPECT_EQ(stored.size() - stored.find("\r\nBrw=\r\n"), std::string("\r\nBrw=\r\n").size())
        << stored;
    for (const std::string& id : Windows("^Kolve Q7RN - Kolve Portal"))
        display.SendKey(id, "alt+F4");
    EXPECT_EQ(first->WaitExit(kExitTimeout), std::optional<int>(0)) << first->Errors();
    EXPECT_EQ(second->WaitExit(kExitTimeout), std::optional<int>(0)) << second->Errors();
}

TEST_F(LauncherEndToEnd, AStoppedPortalShowsTheBrowsersErrorAndNothingHangs) {
    const auto run = Start("stopped");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    portal.Stop();
    SignIn(dialog, "ACME-7");
    // The portal window opens and the browser reports the failed load; the window still
    // answers and closes as usual.
    const std::string window = WaitFor("^Kolve Q7RN", *run);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(WaitUntil([&] { return display.IsMaximized(window); }, std::chrono::seconds(30)));
    EXPECT_TRUE(WaitUntil([&] { return display.Screenshot(window, dir / "error.png") > 8; },
                          std::chrono::seconds(30)));
    EXPECT_EQ(display.CloseWindow(window, *run, kExitTimeout), std::optional<int>(0))
        << run->Errors();
}

TEST_F(LauncherEndToEnd, WithoutTheBrowserModuleTheDialogWorksAndThePortalWindowSaysWhy) {
    std::filesystem::remove(app / "libkolve-browser.so");
    const auto run = Start("no-browser");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    SignIn(dialog, "ACME-7");
    // The loader's failure is shown when the portal window is shown, in the plain box.
    const std::string box = WaitFor("^Kolve B2B v3$", *run);
    ASSERT_FALSE(box.empty());
    display.SendKey(box, "Return");
    const std::string window = WaitFor("^Kolve Q7RN - Yükleniyor...$", *run);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(portal.Log().find("GET /Login"), std::string::npos) << "no browser, no request";
    EXPECT_TRUE(std::filesystem::exists(app / "vqr.ini")) << "the sign-in itself went through";
    EXPECT_EQ(display.CloseWindow(window, *run, kExitTimeout), std::optional<int>(0))
        << run->Errors();
}

} // namespace
} // namespace kolve::test
