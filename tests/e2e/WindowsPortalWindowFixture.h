// WindowsPortalWindow: the Windows launcher's fixture with the build's fake WebView2Loader.dll
// beside the program (a test double that logs every call and reports through the message loop,
// see tests/platform/webview2/fake), so that the portal window's own behaviour runs end to end; and
// the launcher's --diagnose report with it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/WindowsLauncherFixture.h"
#include "tests/e2e/harness/DemoPortalServer.h"

namespace kolve::test {

class WindowsPortalWindow : public WindowsLauncherEndToEnd {
protected:
    // The launcher's folder with the fake loader beside the program.
    void LayOutProgramFolder() override;

    // The fake runtime's settings (see tests/platform/webview2/fake) and portal.ini's extra lines.
    void Configure(const std::string& fake, const std::string& portalLines = "");
    std::string FakeLog() const;
    bool LogHas(const std::string& part) const;
    bool EventuallyLogged(const std::string& part);

    // Starts the launcher and signs in from its dialog.
    std::unique_ptr<ChildProcess> StartAndSignIn(const std::string& logName);
    // Closes the window as a user does, expects exit code 0 and no call of the fake's from
    // another thread than the user interface's.
    void CloseAndExpectExitZero(const std::string& window, ChildProcess& run);

    // portal.ini's Host made `portal`'s, with its certificate pinned (by its path on Wine's
    // Z: drive), so that --diagnose finds a portal at the end of the road.
    void AimAt(const DemoPortalServer& portal);

    // kolve-b2b.exe --diagnose on the display, in the environment of EnvIn(locale), its report
    // read from the redirected output.
    struct Diagnosis {
        int exitCode;
        std::string report;
    };
    Diagnosis Diagnose(const std::string& locale = "");

    std::filesystem::path fakeFolder =
        app; // where the fake library lies, with its settings and log
};

} // namespace kolve::test
