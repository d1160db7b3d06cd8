// The Windows launcher with the fake WebView2 loader beside it.
#include "tests/e2e/WindowsPortalWindowFixture.h"

#include <algorithm>

#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/support/Process.h"

namespace kolve::test {

namespace fs = std::filesystem;

namespace {

// The build's folder of the fake loader; LayOutProgramFolder checks that it holds
// WebView2Loader.dll before copying it, so a build without the fake fails here with the folder
// named.
const fs::path kFakeWebView2 = KOLVE_WINDOWS_FAKE_WEBVIEW2_DIR;

} // namespace

// The base layout comes first because the loader is copied into the app folder it makes;
// fs::copy_file without options reports an error when the destination exists, so each call needs
// an app folder without the DLL.
void WindowsPortalWindow::LayOutProgramFolder() {
    WindowsLauncherEndToEnd::LayOutProgramFolder();
    ASSERT_TRUE(fs::exists(kFakeWebView2 / "WebView2Loader.dll")) << kFakeWebView2;
    fs::copy_file(kFakeWebView2 / "WebView2Loader.dll", app / "WebView2Loader.dll");
}

// The fake's lines go under a [fake] heading; portalLines are inserted just before the [remember]
// line of kSettings, so kSettings must contain one.
void WindowsPortalWindow::Configure(const std::string& fake, const std::string& portalLines) {
    WriteFile(fakeFolder / "fake-webview2.ini", "[fake]\r\n" + fake);
    std::string settings = kSettings;
    settings.insert(settings.find("[remember]"), portalLines);
    WriteFile(app / "portal.ini", settings);
}

// Reads the portal.ini that Configure or the layout wrote and swaps its first
// Host=portal.example.com line for the portal's host plus a TrustedCertificate line; a certificate
// at /tmp/a/cert.pem becomes Z:\tmp\a\cert.pem.
void WindowsPortalWindow::AimAt(const DemoPortalServer& portal) {
    std::string certificate = "Z:" + portal.CertificateFile().string();
    std::replace(certificate.begin(), certificate.end(), '/', '\\');
    std::string settings = ReadFile(app / "portal.ini");
    const std::string host = "Host=portal.example.com\r\n";
    ASSERT_NE(settings.find(host), std::string::npos) << settings;
    settings.replace(settings.find(host), host.size(),
                     "Host=" + portal.Host() + "\r\nTrustedCertificate=" + certificate + "\r\n");
    WriteFile(app / "portal.ini", settings);
}

// The fake writes this log into fakeFolder, beside its settings.
std::string WindowsPortalWindow::FakeLog() const {
    return ReadFile(fakeFolder / "fake-webview2.log");
}

bool WindowsPortalWindow::LogHas(const std::string& part) const {
    return FakeLog().find(part) != std::string::npos;
}

bool WindowsPortalWindow::EventuallyLogged(const std::string& part) {
    return WaitUntil([&] { return LogHas(part); }, std::chrono::seconds(60));
}

// The run is returned even when no dialog appeared, so the caller can still close or end it.
std::unique_ptr<ChildProcess> WindowsPortalWindow::StartAndSignIn(const std::string& logName) {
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

void WindowsPortalWindow::CloseAndExpectExitZero(const std::string& window, ChildProcess& run) {
    WindowsLauncherEndToEnd::CloseAndExpectExitZero(window, run);
    EXPECT_FALSE(LogHas("WRONG THREAD")) << FakeLog();
}

// Runs wine directly rather than through Start, so only EnvIn(locale) sets the environment.
WindowsPortalWindow::Diagnosis WindowsPortalWindow::Diagnose(const std::string& locale) {
    const ProcessResult result =
        RunProcess("/usr/bin/wine", {launcher().string(), "--diagnose"}, "", EnvIn(locale));
    return {result.exitCode, TextOutput(result.out)};
}

} // namespace kolve::test
