// The Windows launcher's sign-in dialog end to end, driven like a user under Wine: signing in
// with Turkish letters, the remembered sign-in, the keyboard, the warnings, the settings check,
// a failing cryptography, twice the dpi, and the answers to --version and --help. No WebView2
// runtime is there, so the portal window reports that as it is shown; these tests follow the
// sign-in up to the hand-over.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "tests/e2e/WindowsLauncherFixture.h"
#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/support/EnglishWords.h"
#include "tests/support/Process.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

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
    // No click: the keyboard alone, from the moment the dialog is on screen and has the focus
    // (on a busy machine the window manager may give it the focus a while after mapping it;
    // keys pressed before then go nowhere, for a user too).
    ASSERT_TRUE(display->WaitForFocus(dialog, kWindowTimeoutMs));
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

TEST_F(WindowsLauncherEndToEnd, ASignInWithoutTheSystemsCryptographyIsToldInTurkish) {
    // Wine gives this run no bcrypt.dll: the sign-in link's first hash cannot be made.
    std::map<std::string, std::string> env = EnvIn("");
    env["WINEDLLOVERRIDES"] += ";bcrypt=d";
    ChildProcess run("wine", {launcher().string()}, env, dir / "no-bcrypt");
    const std::string dialog = WaitFor(kDialogTitle, run);
    ASSERT_FALSE(dialog.empty()) << run.Errors();
    const SignInSteps steps = Dialog(dialog);
    steps.Activate();
    steps.ClickCustomerCode();
    steps.TypeFields("C1001", "ali", "Sifre-1"); // "Beni Hatırla" stays clear: nothing to encrypt

    // The error box of the application's default handling names the library, in Turkish.
    const auto texts = AnswerBox(kApplicationTitle, run);
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_NE(texts[0].find("bcrypt.dll"), std::string::npos) << texts[0];
    EXPECT_EQ(EnglishWordsIn(texts[0]), std::vector<std::string>{}) << texts[0];
    // No link was made: the dialog stays and the portal window never shows.
    EXPECT_TRUE(display->FindWindow(kDialogTitle).has_value());
    EXPECT_FALSE(display->FindWindow(kPortalTitle).has_value());
    CloseAndExpectExitZero(dialog, run);
}

TEST_F(WindowsLauncherEndToEnd, ClosingTheDialogEndsTheRunAndWritesNothing) {
    const auto run = Start("close");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    CloseAndExpectExitZero(dialog, *run);
    EXPECT_FALSE(fs::exists(app / "vqr.ini"));
}

// The support log a user sends begins with the start and where the settings came from, and
// the missing runtime follows once the loader has looked for it.
TEST_F(WindowsLauncherEndToEnd, TheSupportLogBeginsWithTheStartAndTheSettings) {
    const auto run = Start("support-log");
    const std::string dialog = WaitFor(kDialogTitle, *run);
    ASSERT_FALSE(dialog.empty());
    const fs::path log = app / "kolve-b2b.log";
    EXPECT_TRUE(WaitUntil(
        [&] { return ReadFile(log).find("] Tarayıcı başlatılamadı: ") != std::string::npos; },
        kExitTimeout))
        << ReadFile(log);
    CloseAndExpectExitZero(dialog, *run);
    const std::string written = ReadFile(log);
    const auto start =
        written.find(std::string("] Başladı: kolve-b2b ") + KOLVE_VERSION + "; program klasörü ");
    EXPECT_NE(start, std::string::npos) << written;
    EXPECT_LT(start, written.find("] Ayarlar okundu: ")) << written;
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

} // namespace
} // namespace kolve::test
