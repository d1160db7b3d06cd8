// The Windows launcher end to end, driven like a user: kolve-b2b.exe from the Windows build,
// under Wine on a private Xvfb display with openbox, typed into with xdotool. The portal
// window's browser needs the WebView2 runtime, which cannot be had here. Without one the window
// reports that, and the tests check the sign-in up to the hand-over and the remembered sign-in
// file; with the build's fake WebView2Loader.dll beside the program, or its fake runtime client
// library installed where the registry says (test doubles that log every call and report
// through the message loop), the portal window's own behaviour runs end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

#include "link/WOEncryption.h"
#include "platform/codepage/AnsiCodePage.h"
#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/e2e/harness/SignInSteps.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/e2e/harness/WinePrefix.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificate.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

const std::string kPortalTitle = "^Kolve Q7RN";
const std::string kApplicationTitle = "^Kolve B2B v3$";
const fs::path kWindowsBin = KOLVE_WINDOWS_BIN_DIR;
const fs::path kFakeWebView2 = KOLVE_WINDOWS_FAKE_WEBVIEW2_DIR;
const fs::path kFakeRuntime = KOLVE_WINDOWS_FAKE_RUNTIME_DIR;
const fs::path kZip = fs::path(KOLVE_WINDOWS_PACKAGE_DIR) /
                      ("kolve-b2b-" + std::string(KOLVE_VERSION) + "-windows-x64.zip");

const std::string kSettings = "[portal]\r\nHost=portal.example.com\r\n"
                              "PayloadKey=Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa\r\n"
                              "PayloadIV=Ue4Io7Pa1Sd9Fg2H\r\nSignaturePrefix=Ab3#d\r\n"
                              "SignatureSuffix=zQ\r\n[remember]\r\nPasswordKey=Kolve-wine-1\r\n";

// One prefix for the whole program: making it takes several seconds.
WinePrefix& Prefix() {
    static TempDir folder;
    static WinePrefix prefix(folder.Path());
    return prefix;
}

class WindowsLauncherEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kWindowsBin / "kolve-b2b.exe"))
            GTEST_SKIP() << "no Windows build in " << kWindowsBin << ": build the windows preset";
        fs::create_directories(app);
        for (const char* file : {"kolve-b2b.exe", "Rijndael.dll", "banner.bmp", "banner@2x.bmp"})
            fs::copy_file(kWindowsBin / file, app / file);
        WriteFile(app / "portal.ini", kSettings);
        UseTurkishKeyboard();
    }

    // xdotool types a character through a key of the display's layout when it has one; Wine
    // reads the layout when a program starts and misses keys remapped later. A Turkish layout
    // has every Turkish letter on a key of its own, as the portal's users' keyboards do.
    void UseTurkishKeyboard() { display->Run("setxkbmap", {"tr"}); }
    void TearDown() override {
        Prefix().EndPrograms();
        if (largeDpi)
            Prefix().SetDpi(96);
    }

    // Starts the launcher; with `locale`, in that locale of GeneratedLocales() instead of the
    // Turkish one, so that Wine reports that locale's ANSI code page.
    std::unique_ptr<ChildProcess> Start(const std::string& logName,
                                        const std::string& locale = "") {
        std::map<std::string, std::string> env = Prefix().EnvOn(*display);
        if (!locale.empty()) {
            env["LC_ALL"] = locale;
            env["LOCPATH"] = GeneratedLocales().string();
        }
        return std::make_unique<ChildProcess>("wine", std::vector<std::string>{launcher().string()},
                                              env, dir / logName);
    }

    // Locales this machine may not have, made once into a folder of the program's own:
    // ja_JP (ANSI code page 932) and hi_IN (a Unicode-only locale, for which Wine reports 65001,
    // as Windows does with "Use Unicode UTF-8 for worldwide language support").
    static const fs::path& GeneratedLocales() {
        static TempDir folder;
        static const bool made = [] {
            for (const char* name : {"ja_JP", "hi_IN"}) {
                const auto result =
                    RunProcess("/usr/bin/localedef",
                               {"-i", name, "-f", "UTF-8", (folder / name).string() + ".UTF-8"});
                EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err;
            }
            return true;
        }();
        (void)made;
        return folder.Path();
    }
    fs::path launcher() const { return app / "kolve-b2b.exe"; }

    std::string WaitFor(const std::string& titleRegex, ChildProcess& process) {
        return ExpectWindow(*display, titleRegex, process);
    }
    SignInSteps Dialog(const std::string& dialog) const {
        return SignInSteps(*display, dialog, kWinePace);
    }

    // Waits for the box and closes it with Enter; returns the texts of the boxes so far.
    std::vector<std::string> AnswerBox(const std::string& titleRegex, ChildProcess& process) {
        kolve::test::AnswerBox(*display, titleRegex, process);
        return TracedMessageBoxTexts(process.Errors());
    }
    void CloseAndExpectExitZero(const std::string& window, ChildProcess& process) {
        kolve::test::CloseAndExpectExitZero(*display, window, process);
    }

    std::string RememberedFile() const { return ReadFile(app / "vqr.ini"); }

    TempDir dir;
    std::unique_ptr<TestDisplay> display = std::make_unique<TestDisplay>(dir / "display");
    fs::path app = dir / "app";
    bool largeDpi = false; // the prefix is set back to 100 % when the test ends
};

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(part) != std::string::npos;
    });
}

TEST_F(WindowsLauncherEndToEnd, SignsInWithTurkishLettersRemembersAndSignsInAgain) {
    const auto first = Start("first");
    const std::string dialog = WaitFor(kDialogTitle, *first);
    ASSERT_FALSE(dialog.empty());
    KeepScreenshot(*display, dialog, "windows-sign-in-dialog.png");

    Dialog(dialog).SignIn("  C1001 ", "şahin", "Şifre 123");

    // The dialog hands over; the portal window, as it is shown, says what its browser lacks
    // and where to get it.
    const auto texts = AnswerBox(kApplicationTitle, *first);
    EXPECT_TRUE(Contains(texts, "Bu bilgisayarda Microsoft Edge WebView2 çalışma zamanı "
                                "bulunamadı. Microsoft Edge WebView2 Runtime'ı (Evergreen) "
                                "Microsoft'un sitesinden "
                                "(https://developer.microsoft.com/microsoft-edge/webview2/) "
                                "indirip kurun."))
        << ::testing::PrintToString(texts);
    const std::string portalWindow = WaitFor(kPortalTitle, *first);
    ASSERT_FALSE(portalWindow.empty());
    EXPECT_TRUE(
        WaitUntil([&] { return !display->FindWindow(kDialogTitle); }, std::chrono::seconds(15)))
        << "the dialog hides after the hand-over";

    // The codes as typed, in code page 1254; the password encrypted; the five keys in order.
    const std::string stored = RememberedFile();
    EXPECT_EQ(stored.rfind("[vqr]\r\nRememberMe=1\r\nCompany=  C1001 \r\nUser=\xFE"
                           "ahin\r\nPassword=v1:",
                           0),
              0u)
        << stored;
    EXPECT_NE(stored.find("\r\nBrw=\r\n"), std::string::npos) << stored;
    for (const std::string_view secret : {"Şifre", "\xDE"
                                                   "ifre"})
        EXPECT_EQ(stored.find(secret), std::string::npos);

    ASSERT_TRUE(kolve::test::CloseAndExpectExitZero(*display, portalWindow, *first));

    // Second start: the dialog opens filled; Tab twice reaches the password edit, which holds
    // the placeholder for the remembered password, and Enter signs in with it.
    const auto second = Start("second");
    const std::string filled = WaitFor(kDialogTitle, *second);
    ASSERT_FALSE(filled.empty());
    Dialog(filled).SubmitAsFilled();
    AnswerBox(kApplicationTitle, *second);
    const std::string again = WaitFor(kPortalTitle, *second);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(RememberedFile(), stored) << "a remembered password leaves the file as it was";
    CloseAndExpectExitZero(again, *second);
}

TEST_F(WindowsLauncherEndToEnd, TypingStraightAfterTheDialogOpensGoesIntoTheCustomerCode) {
    const auto run = Start("typing");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    // No click: the keyboard alone, from the moment the dialog is on screen.
    const SignInSteps steps = Dialog(dialog);
    steps.Key("alt+b"); // "Beni Hatırla"
    steps.TypeFields("ACME-7", "ali", "pw");
    AnswerBox(kApplicationTitle, *run);
    EXPECT_EQ(RememberedFile().rfind("[vqr]\r\nRememberMe=1\r\nCompany=ACME-7\r\nUser=ali\r\n", 0),
              0u)
        << RememberedFile();
}

TEST_F(WindowsLauncherEndToEnd, AnEmptyFieldIsNamedAndTheFocusGoesBackToIt) {
    const auto run = Start("empty");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    const SignInSteps steps = Dialog(dialog);
    steps.SignIn("ACME-7", "", ""); // Enter in the empty password edit submits
    const auto texts = AnswerBox("^Uyarı$", *run);
    EXPECT_EQ(texts, std::vector<std::string>{"Kullanıcı Kodu Girilmemiş!"});
    EXPECT_FALSE(fs::exists(app / "vqr.ini"));

    // The focus is back in the user code edit: what is typed now lands there.
    steps.Type("ali");
    steps.Key("Return");
    steps.Type("pw");
    steps.Key("Return");
    AnswerBox(kApplicationTitle, *run);
    const std::string portalWindow = WaitFor(kPortalTitle, *run);
    ASSERT_FALSE(portalWindow.empty());
    EXPECT_NE(RememberedFile().find("\r\nUser=ali\r\n"), std::string::npos) << RememberedFile();
    CloseAndExpectExitZero(portalWindow, *run);
}

TEST_F(WindowsLauncherEndToEnd, ClosingTheDialogEndsTheRunAndWritesNothing) {
    const auto run = Start("close");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    CloseAndExpectExitZero(dialog, *run);
    EXPECT_FALSE(fs::exists(app / "vqr.ini"));
}

TEST_F(WindowsLauncherEndToEnd, ADamagedSettingsFileIsReportedBeforeTheDialog) {
    std::string ini = kSettings;
    ini.insert(ini.find("PayloadKey=") + 11, "!"); // 33 characters, one not allowed
    WriteFile(app / "portal.ini", ini);

    const auto run = Start("damaged");
    const auto texts = AnswerBox(kApplicationTitle, *run);
    EXPECT_TRUE(Contains(texts, "portal.ini")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Contains(texts, "[portal] PayloadKey biçimi yanlış: 32 ASCII harf ya da rakam "
                                "olmalı"))
        << ::testing::PrintToString(texts);
    EXPECT_FALSE(display->FindWindow(kDialogTitle).has_value());
    const auto code = run->WaitExit(kExitTimeout);
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
}

TEST_F(WindowsLauncherEndToEnd, AtTwiceTheDpiTheDialogIsTwiceAsLarge) {
    display = std::make_unique<TestDisplay>(dir / "large", "2560x1600");
    UseTurkishKeyboard();
    largeDpi = true;
    Prefix().SetDpi(192);
    const auto run = Start("large");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    KeepScreenshot(*display, dialog, "windows-sign-in-dialog-200.png");
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(display->WindowSize(dialog).c_str(), "%dx%d", &width, &height), 2)
        << display->WindowSize(dialog);
    EXPECT_GE(width, 2 * 994) << "the client area at 200 %";
    EXPECT_GE(height, 2 * 591);
}

TEST_F(WindowsLauncherEndToEnd, VersionAndHelpGoToARedirectedOutputAndExitZero) {
    // Wine hands the pipes of this test to the GUI program as its standard handles, as
    // Windows does with a redirected output.
    const ProcessResult version =
        RunProcess("/usr/bin/wine", {launcher().string(), "--version"}, "", Prefix().Env());
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_TRUE(
        std::regex_match(TextOutput(version.out), std::regex("kolve-b2b [0-9]+(\\.[0-9]+){3}\n")))
        << version.out;
    const ProcessResult help =
        RunProcess("/usr/bin/wine", {launcher().string(), "--help"}, "", Prefix().Env());
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(
        TextOutput(help.out).rfind("Kullanım: kolve-b2b [--version | --help | --diagnose]\n", 0),
        0u)
        << help.out;
}

TEST_F(WindowsLauncherEndToEnd, AnAnswerWithNowhereToGoIsShownInABoxCaptionedWithTheTitle) {
    // Its output goes nowhere that can take text (a device, not a console), as when it is
    // started from the desktop: the answer comes in a box.
    ChildProcess run("/bin/sh",
                     {"-c", "exec wine \"$0\" --version >/dev/null", launcher().string()},
                     Prefix().EnvOn(*display), dir / "nowhere");
    const auto texts = AnswerBox(kApplicationTitle, run);
    ASSERT_EQ(texts.size(), 1u) << run.Errors();
    EXPECT_TRUE(std::regex_match(texts[0], std::regex("kolve-b2b [0-9]+(\\.[0-9]+){3}\n?")))
        << texts[0];
    EXPECT_EQ(run.WaitExit(kExitTimeout), std::optional<int>(0));
}

// The portal window with the fake WebView2Loader.dll beside the program.
class WindowsPortalWindow : public WindowsLauncherEndToEnd {
protected:
    void SetUp() override {
        WindowsLauncherEndToEnd::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(fs::exists(kFakeWebView2 / "WebView2Loader.dll")) << kFakeWebView2;
        fs::copy_file(kFakeWebView2 / "WebView2Loader.dll", app / "WebView2Loader.dll");
    }

    // The fake runtime's settings (see tests/webview2/fake) and portal.ini's extra lines.
    void Configure(const std::string& fake, const std::string& portalLines = "") {
        WriteFile(fakeFolder / "fake-webview2.ini", "[fake]\r\n" + fake);
        std::string settings = kSettings;
        settings.insert(settings.find("[remember]"), portalLines);
        WriteFile(app / "portal.ini", settings);
    }
    std::string FakeLog() const { return ReadFile(fakeFolder / "fake-webview2.log"); }
    bool LogHas(const std::string& part) const { return FakeLog().find(part) != std::string::npos; }
    bool EventuallyLogged(const std::string& part) {
        return WaitUntil([&] { return LogHas(part); }, std::chrono::seconds(60));
    }

    // Starts the launcher and signs in from its dialog.
    std::unique_ptr<ChildProcess> StartAndSignIn(const std::string& logName) {
        auto run = Start(logName);
        const std::string dialog = WaitFor(kDialogTitle, *run);
        EXPECT_FALSE(dialog.empty());
        if (dialog.empty())
            return run;
        const SignInSteps steps = Dialog(dialog);
        steps.Activate();
        // The first click may only activate the dialog under Wine; the second places the
        // caret in the customer code edit.
        steps.ClickCustomerCode();
        steps.ClickCustomerCode();
        steps.TypeFields("C1001", "ali", "Sifre-1");
        return run;
    }
    void CloseAndExpectExitZero(const std::string& window, ChildProcess& run) {
        WindowsLauncherEndToEnd::CloseAndExpectExitZero(window, run);
        EXPECT_FALSE(LogHas("WRONG THREAD")) << FakeLog();
    }

    fs::path fakeFolder = app; // where the fake library lies, with its settings and log
};

TEST_F(WindowsPortalWindow, SignsInOpensTheLinkMaximisedAfterTheBlankPageAndFollowsTheTitle) {
    Configure("Title=Portal C1001\r\n");
    const auto run = StartAndSignIn("portal");
    const std::string window = WaitFor("^Kolve Q7RN - Portal C1001$", *run);
    ASSERT_FALSE(window.empty()) << FakeLog();

    const std::string log = FakeLog();
    // The environment in CustomCache beside the program; the browser created from FormShow,
    // before the window was on screen; the blank page with the portal's pre-connect at once;
    // the link 1500 ms after the show, with the window maximised by then. (Whether it is
    // maximised is asked of Win32, by the fake: under Wine, openbox offers no maximising for
    // a window whose frame cannot be dragged, so the X window keeps its size.)
    EXPECT_NE(log.find("userDataFolder="), std::string::npos) << log;
    EXPECT_NE(log.find("\\app\\CustomCache options=(none)"), std::string::npos) << log;
    EXPECT_NE(log.find("CreateCoreWebView2Controller shown=0"), std::string::npos) << log;
    EXPECT_NE(log.find("put_IsVisible 1"), std::string::npos) << log;
    EXPECT_NE(log.find("MoveFocus 0"), std::string::npos) << log;
    const size_t blank =
        log.find("NavigateToString <link rel=\"preconnect\" href=\"https://portal.example.com/\">");
    const size_t link = log.find("Navigate https://portal.example.com/Login/ClientNew?q=");
    ASSERT_NE(blank, std::string::npos) << log;
    ASSERT_NE(link, std::string::npos) << log;
    EXPECT_LT(blank, link);
    EXPECT_NE(log.find("maximised=1", link), std::string::npos) << log;
    EXPECT_EQ(log.find("maximised=0"), std::string::npos) << log;

    // Moving the window is passed on to the browser.
    display->Run("xdotool", {"windowmove", window, "40", "60"});
    EXPECT_TRUE(EventuallyLogged("NotifyParentWindowPositionChanged")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
}

TEST_F(WindowsPortalWindow, ARuntimeStillStartingAtShowGetsItsBrowserAtATimer1Tick) {
    Configure("Environment=wait\r\nTitle=Portal C1001\r\n");
    const auto run = StartAndSignIn("polling");
    const std::string loading = WaitFor("^Kolve Q7RN - Y", *run);
    ASSERT_FALSE(loading.empty());
    EXPECT_EQ(display->WindowTitle(loading), "Kolve Q7RN - Yükleniyor...");
    EXPECT_FALSE(LogHas("CreateCoreWebView2Controller"));
    WriteFile(app / "environment-ready", "");
    const std::string window = WaitFor("^Kolve Q7RN - Portal C1001$", *run);
    ASSERT_FALSE(window.empty()) << FakeLog();
    EXPECT_TRUE(LogHas("CreateCoreWebView2Controller shown=1")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
}

TEST_F(WindowsPortalWindow, ALoaderFailureBeforeTheShowIsReportedAndTheWindowStaysEmpty) {
    Configure("Environment=fail\r\n");
    const auto run = StartAndSignIn("failed");
    const auto texts = AnswerBox(kApplicationTitle, *run);
    EXPECT_TRUE(Contains(texts, "tarayıcı ortamı oluşturulamadı (hata 0x80004005)"))
        << ::testing::PrintToString(texts);
    const std::string window = WaitFor("^Kolve Q7RN - Y", *run);
    ASSERT_FALSE(window.empty());
    EXPECT_FALSE(LogHas("CreateCoreWebView2Controller")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
}

TEST_F(WindowsPortalWindow, ALoaderFailureWhilePollingIsReportedOnce) {
    Configure("Environment=wait\r\n");
    const auto run = StartAndSignIn("failing");
    const std::string window = WaitFor("^Kolve Q7RN - Y", *run);
    ASSERT_FALSE(window.empty());
    WriteFile(app / "environment-failed", "");
    const auto texts = AnswerBox(kApplicationTitle, *run);
    EXPECT_TRUE(Contains(texts, "tarayıcı ortamı oluşturulamadı"))
        << ::testing::PrintToString(texts);
    EXPECT_FALSE(LogHas("CreateCoreWebView2Controller")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
    // The report ended the polling: no second box came while the window was open.
    EXPECT_EQ(TracedMessageBoxTexts(run->Errors()).size(), texts.size());
}

// The plain text of the sign-in link's payload, as bytes: the "q" parameter percent-decoded,
// then decrypted under the settings' key with code page 819 (Latin-1), which maps each byte to
// the character of the same number and back.
std::string PayloadBytes(const std::string& link) {
    const size_t q = link.find("?q=");
    const size_t end = link.find("&xhash=");
    if (q == std::string::npos || end == std::string::npos)
        return "(no link)";
    std::string base64;
    for (size_t i = q + 3; i < end; ++i) {
        if (link[i] == '%' && i + 2 < end) {
            base64 += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            base64 += link[i];
        }
    }
    SetActiveCodePage(819);
    const auto cipher = TWoEncryption::create();
    cipher->AESKey = u"Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa";
    cipher->AESIVKey = u"Ue4Io7Pa1Sd9Fg2H";
    cipher->AESData = base64;
    const std::u16string text = cipher->AESDecrypt();
    SetActiveCodePage(AnsiCodePage::kDefaultNumber);
    return std::string(text.begin(), text.end());
}

// The sign-in links the fake runtime was told to open, in order.
std::vector<std::string> NavigatedLinks(const std::string& log) {
    std::vector<std::string> links;
    const std::string prefix = "Navigate https://portal.example.com/Login/ClientNew?q=";
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
        links.push_back(log.substr(at + 9, log.find_first_of("\r\n", at) - at - 9));
    return links;
}

// A PC whose ANSI code page takes several bytes a character, or is UTF-8: the program starts,
// fills the dialog from a remembered sign-in in that code page, stores the codes again in it
// and sends them in it. (The codes are in the file, not typed: Wine in these locales does not
// take the Turkish keyboard's letters.)
struct CodePageCase {
    const char* locale;
    const char* name;
    std::string userBytes; // a user code in the code page: "東京" in 932, "şahin" in UTF-8
};

void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsCodePage : public WindowsPortalWindow,
                        public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(WindowsCodePage, FillsStoresAndSignsInWithTheCodesInThatCodePage) {
    Configure("Title=Portal C1001\r\n");
    // Remembered codes without a password: the dialog opens ticked, the password edit empty.
    const std::string remembered =
        "[vqr]\r\nRememberMe=1\r\nCompany=C1001\r\nUser=" + GetParam().userBytes +
        "\r\nPassword=\r\nBrw=\r\n";
    WriteFile(app / "vqr.ini", remembered);
    const auto run = Start("codepage", GetParam().locale);
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty()) << run->Errors();
    const SignInSteps steps = Dialog(dialog);
    steps.Activate();
    steps.ClickCustomerCode();
    steps.TabToPassword();
    steps.Type("Sifre-1");
    steps.Key("Return");
    const std::string window = WaitFor("^Kolve Q7RN - Portal C1001$", *run);
    ASSERT_FALSE(window.empty()) << FakeLog() << run->Errors();

    // The typed password rewrote the file: the codes as they were read, in the same bytes.
    EXPECT_EQ(RememberedFile().rfind("[vqr]\r\nRememberMe=1\r\nCompany=C1001\r\nUser=" +
                                         GetParam().userBytes + "\r\nPassword=v1:",
                                     0),
              0u)
        << RememberedFile();
    const auto links = NavigatedLinks(FakeLog());
    ASSERT_EQ(links.size(), 1u) << FakeLog();
    EXPECT_EQ(
        PayloadBytes(links[0]).rfind("LoginWithClient_C1001_" + GetParam().userBytes + "_", 0), 0u)
        << PayloadBytes(links[0]);
    CloseAndExpectExitZero(window, *run);
}

INSTANTIATE_TEST_SUITE_P(Locales, WindowsCodePage,
                         ::testing::Values(CodePageCase{"ja_JP.UTF-8", "DoubleByte932",
                                                        "\x93\x8C\x8B\x9E"},
                                           CodePageCase{"hi_IN.UTF-8", "Utf8",
                                                        "\xC5\x9F"
                                                        "ahin"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsPortalWindow, ACrashedPageShowsTheRecoveryPage) {
    Configure("Title=Portal C1001\r\nFailAfterNavigate=1\r\n");
    const auto run = StartAndSignIn("crash");
    const std::string window = WaitFor("^Kolve Q7RN - Portal durdu - yeniden", *run);
    ASSERT_FALSE(window.empty()) << FakeLog();
    EXPECT_TRUE(LogHas("NavigateToString <!DOCTYPE html>")) << FakeLog();
    CloseAndExpectExitZero(window, *run);
}

TEST_F(WindowsPortalWindow, OnlyThePinnedCertificateOpensThePortal) {
    const TestCertificate pinned = CurrentCertificateFor("portal.example.com");
    TestCertificate another = pinned;
    another.serial = 2;
    TestCertificate expired = pinned;
    expired.notAfter = expired.notBefore;
    expired.notBefore -= std::chrono::days(365);
    const struct {
        const char* name;
        TestCertificate pinned;
        TestCertificate presented;
        const char* caption;
    } cases[] = {
        {"pinned", pinned, pinned, "^Kolve Q7RN - Portal C1001$"},
        {"another", pinned, another, "^Kolve Q7RN - Güvenli bağlantı kurulamadı"},
        {"expired", expired, expired, "^Kolve Q7RN - Güvenli bağlantı kurulamadı"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(app / "fake-webview2.log");
        WriteFile(app / "pinned.pem", TestCertificatePem(c.pinned));
        WriteFile(app / "presented.pem", TestCertificatePem(c.presented));
        Configure("Title=Portal C1001\r\nCertificate=presented.pem\r\n",
                  "TrustedCertificate=pinned.pem\r\n");
        const auto run = StartAndSignIn(c.name);
        const std::string window = WaitFor(c.caption, *run);
        ASSERT_FALSE(window.empty()) << FakeLog();
        EXPECT_EQ(LogHas("certificate accepted"), std::string(c.name) == "pinned") << FakeLog();
        CloseAndExpectExitZero(window, *run);
        Prefix().EndPrograms();
    }
}

// kolve-b2b.exe --diagnose with the fake WebView2Loader.dll beside it, its report read from
// the redirected output.
class WindowsDiagnose : public WindowsPortalWindow {
protected:
    struct Diagnosis {
        int exitCode;
        std::string report;
    };

    Diagnosis Diagnose() {
        const ProcessResult result = RunProcess(
            "/usr/bin/wine", {launcher().string(), "--diagnose"}, "", Prefix().EnvOn(*display));
        return {result.exitCode, TextOutput(result.out)};
    }
};

TEST_F(WindowsDiagnose, PassesEveryLineWithTheFakeRuntimeAndPrintsNoSetting) {
    Configure("");
    const Diagnosis diagnosis = Diagnose();
    EXPECT_EQ(diagnosis.exitCode, 0) << diagnosis.report << FakeLog();
    ExpectEveryCheckPassed(diagnosis.report);
    EXPECT_TRUE(HasLine(diagnosis.report, "ANSI kod sayfası: tamam \\(1254\\)"))
        << diagnosis.report;
    EXPECT_TRUE(LogHas("Navigate data:text/html,<title>kolve-b2b-tanilama</title>")) << FakeLog();
    EXPECT_FALSE(LogHas("WRONG THREAD")) << FakeLog();
    for (const char* value : {"portal.example.com", "Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa",
                              "Ue4Io7Pa1Sd9Fg2H", "Ab3#d", "Kolve-wine-1"})
        EXPECT_EQ(diagnosis.report.find(value), std::string::npos) << value;
}

TEST_F(WindowsDiagnose, AMissingOrFailingRuntimeFailsTheLoaderLineNamingTheCause) {
    const std::pair<std::string, std::string> cases[] = {
        {"Runtime=missing\r\n",
         "Tarayıcı yükleyicisi hazır: HATA: .*WebView2 çalışma zamanı bulunamadı.*"},
        {"Environment=fail\r\n", "Tarayıcı yükleyicisi hazır: HATA: .*tarayıcı ortamı "
                                 "oluşturulamadı \\(hata 0x80004005\\).*"},
    };
    for (const auto& [fake, loaderLine] : cases) {
        Configure(fake);
        const Diagnosis diagnosis = Diagnose();
        EXPECT_EQ(diagnosis.exitCode, 1) << fake << diagnosis.report;
        EXPECT_TRUE(HasLine(diagnosis.report, loaderLine)) << fake << diagnosis.report;
        for (const char* step : {"Tarayıcı oluşturuldu", "Sayfa başlığı görüldü"})
            EXPECT_TRUE(HasLine(diagnosis.report,
                                std::string(step) + ": HATA: denenmedi, önceki adım geçmedi"))
                << fake << diagnosis.report;
        EXPECT_TRUE(HasLine(diagnosis.report, "Sonuç: HATA, [0-9]+ denetim başarısız"))
            << diagnosis.report;
        EXPECT_FALSE(LogHas("CreateCoreWebView2Controller")) << FakeLog();
    }
}

// The portable zip as a user unpacks it, which carries no WebView2Loader.dll, on a machine with
// the runtime installed: the build's fake client library in the runtime's default per-machine
// folder, its version recorded in the 32-bit registry view as the runtime's installer records it.
class WindowsInstalledRuntime : public WindowsDiagnose {
protected:
    void SetUp() override {
        WindowsLauncherEndToEnd::SetUp();
        if (IsSkipped())
            return;
        if (!fs::exists(kZip))
            GTEST_SKIP() << "no " << kZip << ": run scripts/package-windows";
        fs::remove_all(app);
        const fs::path unpacked = dir / "unpacked";
        const ProcessResult unzip =
            RunProcess("/usr/bin/unzip", {"-q", kZip.string(), "-d", unpacked.string()});
        ASSERT_EQ(unzip.exitCode, 0) << unzip.err;
        fs::rename(unpacked / "Kolve B2B", app);
        WriteFile(app / "portal.ini", kSettings);

        const fs::path version = fs::path(Prefix().Env().at("WINEPREFIX")) / "drive_c" /
                                 "Program Files (x86)" / "Microsoft" / "EdgeWebView" /
                                 "Application" / kRuntimeVersion;
        fakeFolder = version / "EBWebView" / "x64";
        fs::create_directories(fakeFolder);
        fs::copy_file(kFakeRuntime / "EmbeddedBrowserWebView.dll",
                      fakeFolder / "EmbeddedBrowserWebView.dll",
                      fs::copy_options::overwrite_existing);
        fs::remove(fakeFolder / "fake-webview2.log");
        Registry({"add", kClientKey, "/v", "pv", "/t", "REG_SZ", "/d", kRuntimeVersion, "/f",
                  "/reg:32"});
    }

    // Runs Wine's reg with these arguments; the test fails when it does.
    void Registry(const std::vector<std::string>& args) {
        std::vector<std::string> command{"reg"};
        command.insert(command.end(), args.begin(), args.end());
        const ProcessResult result = RunProcess("/usr/bin/wine", command, "", Prefix().Env());
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }

    static constexpr char kRuntimeVersion[] = "120.0.2210.91";
    static constexpr char kClientKey[] =
        "HKLM\\SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
};

TEST_F(WindowsInstalledRuntime, TheZipSignsInThroughTheInstalledRuntimeWithoutALoaderLibrary) {
    EXPECT_FALSE(fs::exists(app / "WebView2Loader.dll")) << "the zip carries none";
    Configure("Title=Portal C1001\r\n");
    const auto run = StartAndSignIn("installed-runtime");
    const std::string window = WaitFor("^Kolve Q7RN - Portal C1001$", *run);
    ASSERT_FALSE(window.empty()) << FakeLog() << run->Errors();
    const std::string log = FakeLog();
    EXPECT_NE(log.find("CreateWebViewEnvironmentWithOptionsInternal checkRunningInstance=1 "
                       "runtimeKind=0 userDataFolder="),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\\CustomCache options=(none)"), std::string::npos) << log;
    EXPECT_NE(log.find("Navigate https://portal.example.com/Login/ClientNew?q="), std::string::npos)
        << log;
    CloseAndExpectExitZero(window, *run);

    // The acceptance check passes and names the runtime and how it was found.
    const Diagnosis diagnosis = Diagnose();
    EXPECT_EQ(diagnosis.exitCode, 0) << diagnosis.report;
    ExpectEveryCheckPassed(diagnosis.report);
    EXPECT_TRUE(HasLine(diagnosis.report,
                        "Tarayıcı çalışma zamanı: tamam \\(WebView2 120\\.0\\.2210\\.91: .*"
                        "\\\\120\\.0\\.2210\\.91 \\(HKLM \\(32 bit\\); programın kendi "
                        "yükleyicisi\\)\\)"))
        << diagnosis.report;
}

TEST_F(WindowsInstalledRuntime, WithoutARuntimeTheZipNamesWhatToInstall) {
    Registry({"delete", kClientKey, "/f", "/reg:32"});
    const Diagnosis diagnosis = Diagnose();
    EXPECT_EQ(diagnosis.exitCode, 1) << diagnosis.report;
    EXPECT_TRUE(HasLine(diagnosis.report,
                        "Tarayıcı yükleyicisi hazır: HATA: Bu bilgisayarda Microsoft Edge WebView2 "
                        "çalışma zamanı bulunamadı\\. Microsoft Edge WebView2 Runtime'ı "
                        "\\(Evergreen\\) Microsoft'un sitesinden "
                        "\\(https://developer\\.microsoft\\.com/microsoft-edge/webview2/\\) "
                        "indirip kurun\\."))
        << diagnosis.report;
}

} // namespace
} // namespace kolve::test
