// The Windows launcher under Wine, laid out and started for one end-to-end test.
#include "tests/e2e/WindowsLauncherFixture.h"

#include <algorithm>

#include "tests/e2e/harness/ProgramWindows.h"
#include "tests/support/Process.h"

namespace kolve::test {

namespace fs = std::filesystem;

// Both statics are made on the first call and shared by every test in the program; the folder is
// made before the prefix, so the prefix is destroyed first.
WinePrefix& Prefix() {
    static TempDir folder;
    static WinePrefix prefix(folder.Path());
    return prefix;
}

// Matches a part anywhere in a text, not whole texts; an empty list gives false.
bool Contains(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(part) != std::string::npos;
    });
}

void WindowsLauncherEndToEnd::SetUp() {
    // Only the launcher is checked here; a missing library or banner makes copy_file throw in
    // LayOutProgramFolder instead.
    if (!fs::exists(kWindowsBin / "kolve-b2b.exe"))
        GTEST_SKIP() << "no Windows build in " << kWindowsBin << ": build the windows preset";
    LayOutProgramFolder();
    // The layout is set in SetUp, before any Start, because Wine reads it only when a program
    // starts.
    UseTurkishKeyboard();
}

void WindowsLauncherEndToEnd::TearDown() {
    Prefix().EndPrograms();
    // The prefix outlives the test, so a dpi a test changed is put back to 96 here.
    if (largeDpi)
        Prefix().SetDpi(96);
}

void WindowsLauncherEndToEnd::LayOutProgramFolder() {
    fs::create_directories(app);
    for (const char* file : {"kolve-b2b.exe", "Rijndael.dll", "banner.bmp", "banner@2x.bmp"})
        fs::copy_file(kWindowsBin / file, app / file);
    WriteFile(app / "portal.ini", kSettings);
}

void WindowsLauncherEndToEnd::UseTurkishKeyboard() {
    display->Run("setxkbmap", {"tr"});
}

std::map<std::string, std::string> WindowsLauncherEndToEnd::EnvIn(const std::string& locale) const {
    std::map<std::string, std::string> env = Prefix().EnvOn(*display);
    // An empty locale leaves the prefix's environment as it is.
    if (!locale.empty()) {
        env["LC_ALL"] = locale;
        // LOCPATH makes glibc look up LC_ALL in the generated folder rather than the system's.
        env["LOCPATH"] = GeneratedLocales().string();
    }
    return env;
}

std::unique_ptr<ChildProcess> WindowsLauncherEndToEnd::Start(const std::string& logName,
                                                             const std::string& locale) {
    return std::make_unique<ChildProcess>("wine", std::vector<std::string>{launcher().string()},
                                          EnvIn(locale), dir / logName);
}

const fs::path& WindowsLauncherEndToEnd::GeneratedLocales() {
    static TempDir folder;
    // The static initializer runs localedef once per program; a failure is reported only in the
    // first test that calls this and is never retried.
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

std::string WindowsLauncherEndToEnd::WaitFor(const std::string& titleRegex, ChildProcess& process) {
    return ExpectWindow(*display, titleRegex, process);
}

SignInSteps WindowsLauncherEndToEnd::Dialog(const std::string& dialog) const {
    return SignInSteps(*display, dialog, kWinePace);
}

std::vector<std::string> WindowsLauncherEndToEnd::AnswerBox(const std::string& titleRegex,
                                                            ChildProcess& process) {
    kolve::test::AnswerBox(*display, titleRegex, process);
    // The texts are traced from the process's error output, so they hold every box of the run so
    // far, not only this one.
    return TracedMessageBoxTexts(process.Errors());
}

void WindowsLauncherEndToEnd::CloseAndExpectExitZero(const std::string& window,
                                                     ChildProcess& process) {
    kolve::test::CloseAndExpectExitZero(*display, window, process);
}

std::string WindowsLauncherEndToEnd::RememberedFile() const {
    return ReadFile(app / "vqr.ini");
}

} // namespace kolve::test
