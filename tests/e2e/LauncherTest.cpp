// The launcher end to end, driven like a user: the real kolve-b2b under a private Xvfb
// display with openbox, typing into the sign-in dialog with xdotool, against the demo portal.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/e2e/harness/SignInSteps.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

class LauncherEndToEnd : public ::testing::Test {
protected:
    LauncherEndToEnd() {
        // The launcher needs its libraries and banner beside it, as when installed.
        for (const char* file :
             {"librijndael.so", "libkolve-browser.so", "banner.png", "banner@2x.png"})
            std::filesystem::copy_file(std::filesystem::path(KOLVE_BIN_DIR) / file, app / file);
        std::filesystem::copy(std::filesystem::path(KOLVE_BIN_DIR) / "web-extension",
                              app / "web-extension");
    }

    std::unique_ptr<ChildProcess> Start(const std::string& logName) {
        return std::make_unique<ProgramUnderTest>(launcher, std::vector<std::string>{},
                                                  display.Env(), dir / logName);
    }

    std::string WaitFor(const std::string& titleRegex, ChildProcess& process) {
        return ExpectWindow(display, titleRegex, process);
    }

    SignInSteps Dialog(const std::string& dialog) const {
        return SignInSteps(display, dialog, kGtkPace);
    }

    // Ticks "Beni Hatırla", fills the three fields and presses Enter in the password edit.
    void SignIn(const std::string& dialog, const std::string& customer) {
        Dialog(dialog).SignIn(customer, "ali", "s3cret");
    }

    // Starts the launcher, waits for its dialog and signs in from it as `customer`; returns the
    // dialog's id, "" when it did not come.
    std::string StartAndSignIn(std::unique_ptr<ChildProcess>& run, const std::string& logName,
                               const std::string& customer = "ACME-7") {
        run = Start(logName);
        const std::string dialog = WaitFor(kDialogTitle, *run);
        if (!dialog.empty())
            SignIn(dialog, customer);
        return dialog;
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
    KeepScreenshot(display, dialog, "sign-in-dialog.png");

    SignIn(dialog, "  ACME-7 ");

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
    EXPECT_TRUE(display.ScreenshotWhenDrawn(portalWindow, dir / "p.png"));
    KeepScreenshot(display, portalWindow, "portal-window.png");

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

    ASSERT_TRUE(CloseAndExpectExitZero(display, portalWindow, *first));

    // Second start: the dialog opens filled; Tab twice reaches the password edit, which
    // holds the placeholder for the remembered password, and Enter signs in with it.
    const auto second = Start("second");
    const std::string filled = WaitFor(kDialogTitle, *second);
    ASSERT_FALSE(filled.empty());
    Dialog(filled).SubmitAsFilled();
    const std::string again = WaitFor("^Kolve Q7RN - Kolve Portal - ACME-7$", *second);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(RememberedFile(), stored) << "a remembered password leaves the file as it was";
    CloseAndExpectExitZero(display, again, *second);
}

// A link planted in place of vqr.ini would carry the encrypted password out of the folder,
// and the pieces of killed saves would keep old passwords: the sign-in replaces the one and
// removes the other.
TEST_F(LauncherEndToEnd, APlantedLinkAndTheLeftoversOfKilledSavesAreReplacedAndRemoved) {
    const auto outside = dir / "outside.ini";
    WriteFile(outside, "[vqr]\r\nOther=kept\r\n");
    std::filesystem::permissions(outside, std::filesystem::perms(0644));
    std::filesystem::create_symlink(outside, app / "vqr.ini");
    WriteFile(app / ".vqr.ini.Ab12Cd", "[vqr]\r\nRememberMe=1\r\nPassword=old\r\n");

    std::unique_ptr<ChildProcess> run;
    ASSERT_FALSE(StartAndSignIn(run, "planted").empty());
    const std::string portalWindow = WaitFor("^Kolve Q7RN - Kolve Portal - ACME-7$", *run);
    ASSERT_FALSE(portalWindow.empty());

    EXPECT_FALSE(std::filesystem::is_symlink(app / "vqr.ini"));
    EXPECT_EQ(RememberedFile().rfind("[vqr]\r\nRememberMe=1\r\nCompany=ACME-7\r\n", 0), 0u)
        << RememberedFile();
    EXPECT_EQ(std::filesystem::status(app / "vqr.ini").permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    EXPECT_EQ(ReadFile(outside), "[vqr]\r\nOther=kept\r\n");
    EXPECT_FALSE(std::filesystem::exists(app / ".vqr.ini.Ab12Cd"));
    CloseAndExpectExitZero(display, portalWindow, *run);
}

// A ticked sign-in that cannot be stored is told in a warning, and the sign-in goes on.
TEST_F(LauncherEndToEnd, ARememberedSignInThatCannotBeStoredIsToldAndTheSignInGoesOn) {
    std::filesystem::create_directory(app / "vqr.ini"); // what no one can replace
    std::unique_ptr<ChildProcess> run;
    ASSERT_FALSE(StartAndSignIn(run, "unwritable").empty());
    const std::string box = WaitFor("^Uyarı$", *run);
    ASSERT_FALSE(box.empty());
    EXPECT_FALSE(display.FindWindow("^Kolve Q7RN - Kolve Portal").has_value())
        << "the warning comes before the portal";
    display.SendKey(box, "Return");
    const std::string portalWindow = WaitFor("^Kolve Q7RN - Kolve Portal - ACME-7$", *run);
    ASSERT_FALSE(portalWindow.empty());
    EXPECT_TRUE(std::filesystem::is_directory(app / "vqr.ini"));
    CloseAndExpectExitZero(display, portalWindow, *run);
}

TEST_F(LauncherEndToEnd, AnEmptyFieldShowsItsWarningAndTheDialogStays) {
    const auto launcherRun = Start("empty");
    const std::string dialog = WaitFor(kDialogTitle, *launcherRun);
    ASSERT_FALSE(dialog.empty());
    const SignInSteps steps = Dialog(dialog);
    steps.Activate();
    steps.ClickCustomerCode();
    steps.TypeFields("ACME-7", "", ""); // the user code is empty: Enter in the password submits
    ASSERT_TRUE(AnswerBox(display, "^Uyarı$", *launcherRun));
    EXPECT_TRUE(display.FindWindow(kDialogTitle).has_value());
    EXPECT_FALSE(std::filesystem::exists(app / "vqr.ini"));
    EXPECT_EQ(portal.Log().find("GET /Login"), std::string::npos);

    // Closing the dialog before signing in ends the run.
    CloseAndExpectExitZero(display, dialog, *launcherRun);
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
        {"TrustedCertificate=", "TrustedCertificate=notes.pem"}, // a file, but no certificate
        {"Host=", "Host=."},
    };
    WriteFile(app / "notes.pem", "the portal's certificate goes here\n");
    for (const auto& [key, replacement] : bad) {
        std::string ini = portal.PortalIni();
        const size_t at = ini.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        ini.replace(at, ini.find_first_of("\r\n", at) - at, replacement);
        WriteFile(app / "portal.ini", ini);
        const auto run = Start("malformed");
        const std::string box = WaitFor("^Kolve B2B v3$", *run);
        ASSERT_FALSE(box.empty()) << replacement;
        EXPECT_TRUE(display.FindWindows(kDialogTitle).empty()) << replacement;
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
            dialogs = display.FindWindows(kDialogTitle);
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
    for (const std::string& id : display.FindWindows("^Kolve Q7RN - Kolve Portal"))
        display.SendKey(id, "alt+F4");
    EXPECT_EQ(first->WaitExit(kExitTimeout), std::optional<int>(0)) << first->Errors();
    EXPECT_EQ(second->WaitExit(kExitTimeout), std::optional<int>(0)) << second->Errors();
}

// The support log a user sends: the start, the settings and the runtime, then the failed load
// of the sign-in link, by its host alone.
TEST_F(LauncherEndToEnd, AStoppedPortalShowsTheBrowsersErrorNothingHangsAndTheSupportLogSaysWhy) {
    const auto run = Start("stopped");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    const std::string log = ReadFile(app / "kolve-b2b.log");
    EXPECT_NE(log.find("] Başladı: kolve-b2b "), std::string::npos) << log;
    EXPECT_NE(log.find("] Ayarlar okundu: " + (app / "portal.ini").string()), std::string::npos)
        << log;
    portal.Stop();
    SignIn(dialog, "ACME-7");
    // The portal window opens and the browser reports the failed load; the window still
    // answers and closes as usual.
    const std::string window = WaitFor("^Kolve Q7RN", *run);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(WaitUntil([&] { return display.IsMaximized(window); }, std::chrono::seconds(30)));
    EXPECT_TRUE(display.ScreenshotWhenDrawn(window, dir / "error.png", 8));
    const std::string failed = "] Sayfa yüklenemedi: https://" + portal.Host() + ";";
    EXPECT_TRUE(
        WaitUntil([&] { return ReadFile(app / "kolve-b2b.log").find(failed) != std::string::npos; },
                  std::chrono::seconds(30)))
        << ReadFile(app / "kolve-b2b.log");
    CloseAndExpectExitZero(display, window, *run);
    const std::string written = ReadFile(app / "kolve-b2b.log");
    EXPECT_NE(written.find("] Tarayıcı hazır: WebKitGTK "), std::string::npos) << written;
    for (const char* secret : {"s3cret", "ClientNew", "q=", "xhash"})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret << " in:\n" << written;
}

TEST_F(LauncherEndToEnd, WithoutTheBrowserModuleTheDialogWorksAndThePortalWindowSaysWhy) {
    std::filesystem::remove(app / "libkolve-browser.so");
    std::unique_ptr<ChildProcess> run;
    ASSERT_FALSE(StartAndSignIn(run, "no-browser").empty());
    // The loader's failure is shown when the portal window is shown, in the plain box.
    const std::string box = WaitFor("^Kolve B2B v3$", *run);
    ASSERT_FALSE(box.empty());
    display.SendKey(box, "Return");
    const std::string window = WaitFor("^Kolve Q7RN - Yükleniyor...$", *run);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(portal.Log().find("GET /Login"), std::string::npos) << "no browser, no request";
    EXPECT_TRUE(std::filesystem::exists(app / "vqr.ini")) << "the sign-in itself went through";
    CloseAndExpectExitZero(display, window, *run);
}

// How many sign-in links the demo portal has accepted so far.
size_t SignInsAccepted(const DemoPortalServer& portal) {
    const std::string log = portal.Log();
    const std::string line = "GET /Login/ClientNew 200";
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    return count;
}

// The launcher's dialog submitted as it opens, the remembered sign-in (if any) untouched.
class LauncherSubmitAsShown : public LauncherEndToEnd {
protected:
    // Starts the launcher and waits for its dialog; unticks "Beni Hatırla" when `untick`;
    // then Tab twice from the customer code reaches the password edit, where Enter submits.
    std::string StartAndSubmit(std::unique_ptr<ChildProcess>& run, const std::string& logName,
                               bool untick) {
        run = Start(logName);
        const std::string dialog = WaitFor(kDialogTitle, *run);
        if (!dialog.empty())
            Dialog(dialog).SubmitAsFilled(untick);
        return dialog;
    }
};

TEST_F(LauncherSubmitAsShown, UntickingBeniHatirlaSignsInOnceMoreAndForgetsTheSignIn) {
    std::unique_ptr<ChildProcess> first;
    ASSERT_FALSE(StartAndSignIn(first, "remember").empty());
    const std::string portalWindow = WaitFor("^Kolve Q7RN - Kolve Portal - ACME-7$", *first);
    ASSERT_FALSE(portalWindow.empty());
    ASSERT_NE(RememberedFile().find("RememberMe=1\r\n"), std::string::npos) << RememberedFile();
    ASSERT_TRUE(CloseAndExpectExitZero(display, portalWindow, *first));

    // The dialog opens filled and ticked; the user unticks the box and signs in with the
    // remembered password, untouched.
    std::unique_ptr<ChildProcess> second;
    ASSERT_FALSE(StartAndSubmit(second, "untick", true).empty());
    const std::string again = WaitFor("^Kolve Q7RN - Kolve Portal - ACME-7$", *second);
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(WaitUntil([&] { return SignInsAccepted(portal) == 2; }, std::chrono::seconds(30)))
        << portal.Log();
    EXPECT_EQ(RememberedFile(),
              "[vqr]\r\nRememberMe=0\r\nCompany=\r\nUser=\r\nPassword=\r\nBrw=\r\n");
    CloseAndExpectExitZero(display, again, *second);

    // Nothing is remembered any more: the next dialog opens empty, so the same keys meet the
    // empty customer code's warning instead of signing in.
    std::unique_ptr<ChildProcess> third;
    const std::string empty = StartAndSubmit(third, "forgotten", false);
    ASSERT_FALSE(empty.empty());
    EXPECT_TRUE(AnswerBox(display, "^Uyarı$", *third));
    EXPECT_EQ(SignInsAccepted(portal), 2u);
    CloseAndExpectExitZero(display, empty, *third);
}

// The _MOTIF_WM_HINTS of a window as xprop shows them: flags, functions, decorations.
std::vector<unsigned long> MotifHints(const TestDisplay& display, const std::string& id) {
    const std::string line = display.Run("xprop", {"-id", id, "_MOTIF_WM_HINTS"});
    std::vector<unsigned long> values;
    const size_t equals = line.find(" = ");
    if (equals == std::string::npos)
        return values;
    std::istringstream fields(line.substr(equals + 3));
    for (std::string field; std::getline(fields, field, ',');)
        values.push_back(std::stoul(field, nullptr, 16));
    return values;
}

TEST_F(LauncherSubmitAsShown, TheDialogAndItsMessageBoxOfferOnlyMovingAndClosing) {
    std::unique_ptr<ChildProcess> run;
    const std::string dialog = StartAndSubmit(run, "frames", false);
    ASSERT_FALSE(dialog.empty()); // all three fields empty: the warning box
    const std::string box = WaitFor("^Uyarı$", *run);
    ASSERT_FALSE(box.empty());

    // The Motif hints' functions: move (4) and close (32) only; decorations: border (2),
    // title (8) and window menu (16), no minimise or maximise button, no resize handles.
    const unsigned long kFunctions = 1 << 0, kDecorations = 1 << 1;
    for (const std::string& id : {dialog, box}) {
        EXPECT_NE(display.Run("xprop", {"-id", id, "_NET_WM_WINDOW_TYPE"})
                      .find("_NET_WM_WINDOW_TYPE_DIALOG"),
                  std::string::npos)
            << id;
        const auto hints = MotifHints(display, id);
        ASSERT_GE(hints.size(), 3u) << id;
        EXPECT_EQ(hints[0] & (kFunctions | kDecorations), kFunctions | kDecorations) << id;
        EXPECT_EQ(hints[1], 4u | 32u) << id;
        EXPECT_EQ(hints[2], 2u | 8u | 16u) << id;
        // What openbox makes of them: closing, no resizing or maximising.
        const std::string actions = display.Run("xprop", {"-id", id, "_NET_WM_ALLOWED_ACTIONS"});
        EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
        for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                   "_NET_WM_ACTION_MAXIMIZE_VERT"})
            EXPECT_EQ(actions.find(action), std::string::npos) << id << " " << actions;
    }
    KeepScreenshot(display, box, "warning-box.png");
    EXPECT_TRUE(AnswerBox(display, "^Uyarı$", *run));
    CloseAndExpectExitZero(display, dialog, *run);
}

TEST(LauncherCommandLine, VersionAndHelpAnswerWithoutADisplayAndExitZero) {
    const std::string launcher = std::string(KOLVE_BIN_DIR) + "/kolve-b2b";
    const std::map<std::string, std::string> noDisplay = {{"DISPLAY", ""}};
    const ProcessResult version = RunProcess(launcher, {"--version"}, "", noDisplay);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_TRUE(std::regex_match(version.out, std::regex("kolve-b2b [0-9]+(\\.[0-9]+){3}\n")))
        << version.out;
    EXPECT_EQ(version.err, "");

    // The first question asked is answered; other arguments around it are ignored.
    const ProcessResult help = RunProcess(launcher, {"-x", "--help", "--version"}, "", noDisplay);
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Kullanım: kolve-b2b [--version | --help | --diagnose]\n", 0), 0u)
        << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
}

TEST_F(LauncherEndToEnd, OtherArgumentsAreIgnoredAndTheDialogOpens) {
    ChildProcess run(launcher.string(), {"--verbose", "portal.ini"}, display.Env(),
                     dir / "arguments");
    const std::string dialog = WaitFor(kDialogTitle, run);
    ASSERT_FALSE(dialog.empty());
    CloseAndExpectExitZero(display, dialog, run);
}

TEST(LauncherMenuEntry, NamesAndDescribesTheProgramInTurkish) {
    const std::string entry =
        ReadFile(std::filesystem::path(KOLVE_SOURCE_DIR) / "app/resources/kolve-b2b.desktop");
    for (const char* line : {"\nName[tr]=Kolve B2B v3\n", "\nGenericName[tr]=B2B Portalı\n",
                             "\nComment[tr]=Kolve B2B portalında oturum açın\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << entry;
}

} // namespace
} // namespace kolve::test
