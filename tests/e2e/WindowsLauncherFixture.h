// WindowsLauncherEndToEnd: the fixture of the Windows launcher's end-to-end tests: kolve-b2b.exe
// from the Windows build in a folder of the test's own beside a portal.ini, run under Wine (one
// prefix for the whole test program) on a private Xvfb display with openbox and a Turkish
// keyboard layout, and driven like a user with xdotool. The portal window's browser needs the
// WebView2 runtime, which cannot be had here: without one the window reports that; the fixtures
// built on this one lay the build's WebView2 test doubles where the program finds them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness/ChildProcess.h"
#include "tests/e2e/harness/SignInSteps.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/e2e/harness/WinePrefix.h"
#include "tests/support/TempDir.h"

namespace kolve::test {

inline const std::string kPortalTitle = "^Kolve Q7RN";
inline const std::string kApplicationTitle = "^Kolve B2B v3$";
inline const std::filesystem::path kWindowsBin = KOLVE_WINDOWS_BIN_DIR;
inline const std::string kSettings =
    "[portal]\r\nHost=portal.example.com\r\n"
    "PayloadKey=Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa\r\n"
    "PayloadIV=Ue4Io7Pa1Sd9Fg2H\r\nSignaturePrefix=Ab3#d\r\n"
    "SignatureSuffix=zQ\r\n[remember]\r\nPasswordKey=Kolve-wine-1\r\n";

// One prefix for the whole program: making it takes several seconds.
WinePrefix& Prefix();

// Whether one of the message box texts holds `part`.
bool Contains(const std::vector<std::string>& texts, const std::string& part);

class WindowsLauncherEndToEnd : public ::testing::Test {
protected:
    // Skips without a Windows build; otherwise lays out the program's folder and sets the
    // display's keyboard layout.
    void SetUp() override;
    void TearDown() override;

    // Fills the program's folder `app`: the launcher, its library and banners from the Windows
    // build, and kSettings as its portal.ini.
    virtual void LayOutProgramFolder();
    // xdotool types a character through a key of the display's layout when it has one; Wine
    // reads the layout when a program starts and misses keys remapped later. A Turkish layout
    // has every Turkish letter on a key of its own, as the portal's users' keyboards do.
    void UseTurkishKeyboard();

    // The environment of a start on the display: the prefix's (Turkish); with `locale`, that
    // locale of GeneratedLocales() instead, so that Wine reports that locale's ANSI code page.
    std::map<std::string, std::string> EnvIn(const std::string& locale) const;
    // Starts the launcher in the environment of EnvIn(locale).
    std::unique_ptr<ChildProcess> Start(const std::string& logName, const std::string& locale = "");
    // Locales this machine may not have, made once into a folder of the program's own:
    // ja_JP (ANSI code page 932) and hi_IN (a Unicode-only locale, for which Wine reports 65001,
    // as Windows does with "Use Unicode UTF-8 for worldwide language support").
    static const std::filesystem::path& GeneratedLocales();
    std::filesystem::path launcher() const { return app / "kolve-b2b.exe"; }

    std::string WaitFor(const std::string& titleRegex, ChildProcess& process);
    SignInSteps Dialog(const std::string& dialog) const;
    // Waits for the box and closes it with Enter; returns the texts of the boxes so far.
    std::vector<std::string> AnswerBox(const std::string& titleRegex, ChildProcess& process);
    void CloseAndExpectExitZero(const std::string& window, ChildProcess& process);

    std::string RememberedFile() const;

    TempDir dir;
    std::unique_ptr<TestDisplay> display = std::make_unique<TestDisplay>(dir / "display");
    std::filesystem::path app = dir / "app";
    bool largeDpi = false; // the prefix is set back to 100 % when the test ends
};

} // namespace kolve::test
