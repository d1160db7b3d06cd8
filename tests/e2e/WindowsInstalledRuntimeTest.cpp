// The Windows launcher from the portable zip on a machine with the WebView2 runtime installed.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/e2e/WindowsPortalWindowFixture.h"
#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/support/Process.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFakeRuntime = KOLVE_WINDOWS_FAKE_RUNTIME_DIR;
const fs::path kZip = fs::path(KOLVE_WINDOWS_PACKAGE_DIR) /
                      ("kolve-b2b-" + std::string(KOLVE_VERSION) + "-windows-x64.zip");

// The portable zip as a user unpacks it, which carries no WebView2Loader.dll, on a machine with
// the runtime installed: the build's fake client library in the runtime's default per-machine
// folder, its version recorded in the 32-bit registry view as the runtime's installer records it.
class WindowsInstalledRuntime : public WindowsPortalWindow {
protected:
    // The zip's folder in place of the build's programs, and the runtime installed.
    void LayOutProgramFolder() override {
        if (!fs::exists(kZip))
            GTEST_SKIP() << "no " << kZip << ": run scripts/package-windows";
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
        // As the runtime's installer records it.
        const std::string folder = "C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application";
        for (const auto& [key, name, value] :
             {std::tuple{kClientStateKey, "EBWebView", folder + "\\" + kRuntimeVersion},
              std::tuple{kClientStateKey, "pv", std::string(kRuntimeVersion)},
              std::tuple{kClientKey, "pv", std::string(kRuntimeVersion)},
              std::tuple{kClientKey, "location", folder},
              std::tuple{kClientKey, "name", std::string("Microsoft Edge WebView2 Runtime")}})
            Registry({"add", key, "/v", name, "/t", "REG_SZ", "/d", value, "/f", "/reg:32"});
    }

    // Runs Wine's reg with these arguments; the test fails when it does.
    void Registry(const std::vector<std::string>& args) {
        std::vector<std::string> command{"reg"};
        command.insert(command.end(), args.begin(), args.end());
        const ProcessResult result = RunProcess("/usr/bin/wine", command, "", Prefix().Env());
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }

    // Every line of the report is there, though no runtime could be used: the runtime line
    // fails, and so do the steps after the loader's, as not tried.
    static void ExpectEveryLineWithoutARuntime(const Diagnosis& diagnosis) {
        EXPECT_EQ(diagnosis.exitCode, 1) << diagnosis.report;
        for (const char* line :
             {"Sürüm: tamam .*", "portal\\.ini \\[portal\\] Host: tamam", "CustomCache: tamam .*",
              "Tarayıcı çalışma zamanı: HATA: .*", "Tarayıcı yükleyicisi hazır: HATA: .*",
              "Tarayıcı oluşturuldu: HATA: denenmedi, önceki adım geçmedi",
              "Sayfa başlığı görüldü: HATA: denenmedi, önceki adım geçmedi",
              "Sonuç: HATA, [0-9]+ denetim başarısız"})
            EXPECT_TRUE(HasLine(diagnosis.report, line)) << line << "\n" << diagnosis.report;
    }

    static constexpr char kRuntimeVersion[] = "120.0.2210.91";
    static constexpr char kClientKey[] =
        "HKLM\\SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
    static constexpr char kClientStateKey[] =
        "HKLM\\SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-"
        "00C3A9A7E4C5}";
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
    DemoPortalServer portal(dir / "portal");
    AimAt(portal);
    const Diagnosis diagnosis = Diagnose();
    EXPECT_EQ(diagnosis.exitCode, 0) << diagnosis.report;
    ExpectEveryCheckPassed(diagnosis.report);
    EXPECT_TRUE(HasLine(diagnosis.report,
                        "Tarayıcı çalışma zamanı: tamam \\(WebView2 120\\.0\\.2210\\.91: .*"
                        "\\\\120\\.0\\.2210\\.91 \\(HKLM \\(32 bit\\) ClientState, kararlı kanal; "
                        "programın kendi yükleyicisi\\)\\)"))
        << diagnosis.report;
}

TEST_F(WindowsInstalledRuntime, WithoutARuntimeTheZipNamesWhatToInstall) {
    Registry({"delete", kClientStateKey, "/f", "/reg:32"});
    Registry({"delete", kClientKey, "/f", "/reg:32"});
    const Diagnosis diagnosis = Diagnose();
    ExpectEveryLineWithoutARuntime(diagnosis);
    EXPECT_TRUE(HasLine(diagnosis.report,
                        "Tarayıcı yükleyicisi hazır: HATA: Bu bilgisayarda Microsoft Edge WebView2 "
                        "çalışma zamanı bulunamadı\\. Microsoft Edge WebView2 Runtime'ı "
                        "\\(Evergreen\\) Microsoft'un sitesinden "
                        "\\(https://developer\\.microsoft\\.com/microsoft-edge/webview2/\\) "
                        "indirip kurun\\."))
        << diagnosis.report;
}

TEST_F(WindowsInstalledRuntime, WithTheRecordedVersionFolderGoneTheZipNamesTheRecordedRuntime) {
    fs::remove_all(fakeFolder.parent_path().parent_path());
    const Diagnosis diagnosis = Diagnose();
    ExpectEveryLineWithoutARuntime(diagnosis);
    EXPECT_TRUE(HasLine(diagnosis.report,
                        "Tarayıcı yükleyicisi hazır: HATA: Microsoft Edge WebView2 çalışma zamanı "
                        "120\\.0\\.2210\\.91 \\(HKLM \\(32 bit\\) ClientState, kararlı kanal\\) "
                        "kayıtlı, ama sürüm klasöründe tarayıcı kitaplığı yok.*"))
        << diagnosis.report;
}

} // namespace
} // namespace kolve::test
