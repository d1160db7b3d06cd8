// kolve-b2b --diagnose end to end on Linux: the real launcher with the real WebKitGTK under a
// private Xvfb display, in an installation folder of the test's own. A good folder passes
// every line with exit code 0; each broken part fails its own line and the exit code; no
// value of portal.ini or vqr.ini is ever printed.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/e2e/harness/DemoPortalServer.h"
#include "tests/e2e/harness/DiagnosisReport.h"
#include "tests/e2e/harness/ProgramUnderTest.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/support/EnglishWords.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// How long Run waits for the launcher to exit. The exit code is kept as an optional, so a run that
// yields none fails the tests' exit-code assertions.
constexpr auto kExitTimeout = std::chrono::seconds(120);

// portal.ini but for its [portal] Host and TrustedCertificate, which name the test's portal.
const std::string kSettings = "PayloadKey=Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa\r\n"
                              "PayloadIV=Ue4Io7Pa1Sd9Fg2H\r\nSignaturePrefix=Ab3#d\r\n"
                              "SignatureSuffix=zQ\r\n[remember]\r\nPasswordKey=Kolve-diag-1\r\n";
// Every value of the two files but the portal's host: none may appear in the report.
const std::string kValues[] = {"Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa",
                               "Ue4Io7Pa1Sd9Fg2H",
                               "Ab3#d",
                               "zQ",
                               "Kolve-diag-1",
                               "C-remembered-9",
                               "AAEC-remembered-password"};

// The outcome of one run: the exit code, which is empty if none was obtained, and the text the
// launcher printed.
struct Diagnosis {
    std::optional<int> exitCode;
    std::string report;
};

// Members are built in declaration order before the constructor body runs. So the app folder is
// filled only after the temp folder, portal and display exist, and each test starts from fresh
// ones.
class DiagnoseEndToEnd : public ::testing::Test {
protected:
    // Copies the three built files from KOLVE_BIN_DIR and writes a good portal.ini. It also writes
    // a vqr.ini whose remembered company and password are in kValues, so every report is checked
    // for leaking them too.
    DiagnoseEndToEnd() {
        fs::create_directories(app);
        for (const char* file : {"kolve-b2b", "librijndael.so", "libkolve-browser.so"})
            fs::copy_file(fs::path(KOLVE_BIN_DIR) / file, app / file);
        WriteFile(app / "portal.ini", Settings());
        WriteFile(app / "vqr.ini", "[vqr]\r\nRememberMe=1\r\nCompany=C-remembered-9\r\n"
                                   "User=ali\r\nPassword=AAEC-remembered-password\r\nBrw=\r\n");
    }

    // Runs --diagnose with `env` and logs to dir/logName. The launcher's error output must be
    // empty, and logName labels that failure.
    Diagnosis Run(const std::map<std::string, std::string>& env, const std::string& logName) {
        ProgramUnderTest run(app / "kolve-b2b", {"--diagnose"}, env, dir / logName);
        Diagnosis diagnosis;
        diagnosis.exitCode = run.WaitExit(kExitTimeout);
        diagnosis.report = run.Output();
        EXPECT_EQ(run.Errors(), "") << logName;
        return diagnosis;
    }
    // The default environment is the private display's.
    Diagnosis Run(const std::string& logName) { return Run(display.Env(), logName); }

    // portal.ini for the test's portal, so that the road to it is checked too.
    std::string Settings() const {
        // Host and TrustedCertificate come first, so they fall under [portal] together with
        // kSettings' keys up to its [remember] section.
        return "[portal]\r\nHost=" + portal.Host() +
               "\r\nTrustedCertificate=" + portal.CertificateFile().string() + "\r\n" + kSettings;
    }

    // The portal's host and certificate path differ from run to run, so they are checked here
    // rather than listed in kValues.
    void ExpectNoValue(const std::string& report) const {
        EXPECT_EQ(report.find(portal.Host()), std::string::npos) << report;
        EXPECT_EQ(report.find(portal.CertificateFile().string()), std::string::npos) << report;
        for (const std::string& value : kValues)
            EXPECT_EQ(report.find(value), std::string::npos) << value << "\n" << report;
    }

    // Declared first because portal, display and app take paths under it. It is also destroyed
    // last.
    TempDir dir;
    DemoPortalServer portal{dir / "portal"};
    TestDisplay display{dir / "display"};
    fs::path app = dir / "app";
};

TEST_F(DiagnoseEndToEnd, AGoodFolderPassesEveryLineAndExitsZero) {
    const Diagnosis diagnosis = Run("good");
    // ASSERT stops the test here, since the line checks below mean little without exit code 0.
    ASSERT_EQ(diagnosis.exitCode, std::optional<int>(0)) << diagnosis.report;
    ExpectEveryCheckPassed(diagnosis.report);
    EXPECT_TRUE(HasLine(diagnosis.report,
                        "Tarayıcı çalışma zamanı: tamam \\(WebKitGTK [0-9]+\\.[0-9]+\\.[0-9]+, "
                        ".*/libkolve-browser\\.so\\)"))
        << diagnosis.report;
    EXPECT_TRUE(HasLine(diagnosis.report, "vqr.ini: tamam \\(var ve okunabiliyor\\)"));
    // The log path is regex-quoted because it holds dots, and in this test folder may hold other
    // regex characters.
    EXPECT_TRUE(HasLine(diagnosis.report, "Destek günlüğü: tamam \\(" +
                                              RegexQuote((app / "kolve-b2b.log").string()) +
                                              " \\(henüz yazılmadı\\)\\)"))
        << diagnosis.report;
    ExpectNoValue(diagnosis.report);
}

TEST_F(DiagnoseEndToEnd, EachBrokenPartFailsTheLineNamingItAndTheExitCode) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        // Regular expressions of the failing lines: each matches one, and no other line fails.
        std::vector<std::string> failingLines;
    };
    // Each case's breakIt receives the app folder and spoils exactly one part of it.
    const Case cases[] = {
        {"a malformed PayloadKey",
         [this](const fs::path& folder) {
             std::string ini = Settings();
             // Puts "!" straight after "PayloadKey=" (11 characters). The 32-character key becomes
             // 33 characters with a character that is neither letter nor digit.
             ini.insert(ini.find("PayloadKey=") + 11, "!");
             WriteFile(folder / "portal.ini", ini);
         },
         {"portal\\.ini \\[portal\\] PayloadKey: HATA: biçimi yanlış: 32 ASCII harf ya da "
          "rakam olmalı"}},
        {"a CustomCache that cannot be made",
         [](const fs::path& folder) { WriteFile(folder / "CustomCache", ""); },
         {"CustomCache: HATA: Tarayıcının profil klasörü oluşturulamadı: .*CustomCache.*",
          "Tarayıcı yükleyicisi hazır: HATA: Tarayıcının profil klasörü oluşturulamadı: "
          ".*CustomCache.*",
          "Tarayıcı oluşturuldu: HATA: denenmedi, önceki adım geçmedi",
          "Sayfa başlığı görüldü: HATA: denenmedi, önceki adım geçmedi"}},
    };
    // Before each case, CustomCache is removed and portal.ini rewritten, so the previous case's
    // break does not carry over.
    for (const Case& c : cases) {
        fs::remove_all(app / "CustomCache");
        WriteFile(app / "portal.ini", Settings());
        c.breakIt(app);
        const Diagnosis diagnosis = Run(c.what);
        ASSERT_TRUE(diagnosis.exitCode.has_value()) << c.what;
        EXPECT_EQ(*diagnosis.exitCode, 1) << c.what << "\n" << diagnosis.report;
        // Counts every check line that failed. An extra failing line beyond the listed ones makes
        // the count differ, even if every listed pattern matches.
        size_t failing = 0;
        for (const std::string& line : CheckLines(diagnosis.report))
            failing += line.find(": HATA: ") != std::string::npos ? 1 : 0;
        EXPECT_EQ(failing, c.failingLines.size()) << c.what << "\n" << diagnosis.report;
        for (const std::string& line : c.failingLines)
            EXPECT_TRUE(HasLine(diagnosis.report, line)) << line << "\n" << diagnosis.report;
        ExpectNoValue(diagnosis.report);
    }
}

TEST_F(DiagnoseEndToEnd, WithoutADisplayTheLiveCheckFailsWithItsReasonAndTheRestIsReported) {
    std::map<std::string, std::string> env = display.Env();
    // Only DISPLAY is emptied; the rest of the display's environment stays, so the non-live checks
    // still run normally.
    env["DISPLAY"] = "";
    const Diagnosis diagnosis = Run(env, "no-display");
    EXPECT_EQ(diagnosis.exitCode, std::optional<int>(1)) << diagnosis.report;
    EXPECT_TRUE(HasLine(diagnosis.report, "Tarayıcı denetimi: HATA: pencere açılamadı: .+"))
        << diagnosis.report;
    // The reason is the user-interface's, in Turkish as the rest of the report.
    const std::string reasonOpening = "pencere açılamadı: ";
    // The reason is the rest of that line after the opening text. If no newline follows, find
    // returns npos and substr takes everything to the end.
    const size_t reason = diagnosis.report.find(reasonOpening);
    ASSERT_NE(reason, std::string::npos) << diagnosis.report;
    const size_t start = reason + reasonOpening.size();
    EXPECT_EQ(
        EnglishWordsIn(diagnosis.report.substr(start, diagnosis.report.find('\n', start) - start)),
        std::vector<std::string>{})
        << diagnosis.report;
    // Shows that the checks after the failed live check still ran and were reported.
    EXPECT_TRUE(HasLine(diagnosis.report, "portal\\.ini \\[portal\\] Host: tamam"))
        << diagnosis.report;
    // The newlines around the summary make it match a whole line, not part of a longer one.
    EXPECT_NE(diagnosis.report.find("\nSonuç: HATA, 1 denetim başarısız\n"), std::string::npos)
        << diagnosis.report;
}

} // namespace
} // namespace kolve::test
