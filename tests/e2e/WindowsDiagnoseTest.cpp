// kolve-b2b.exe --diagnose under Wine with the fake WebView2 loader beside it, its report read
// from the redirected output; the road to the portal against the demo portal.
#include <gtest/gtest.h>

#include "tests/e2e/WindowsPortalWindowFixture.h"
#include "tests/e2e/harness/DiagnosisReport.h"

namespace kolve::test {
namespace {

namespace fs = std::filesystem;

// Adds nothing to the Windows portal window fixture; it only gives these tests their own suite
// name.
class WindowsDiagnose : public WindowsPortalWindow {};

TEST_F(WindowsDiagnose, PassesEveryLineWithTheFakeRuntimeAndPrintsNoSetting) {
    // A local demo portal lets the network lines of the report run against the loopback address
    // instead of the real host.
    DemoPortalServer portal(dir / "portal");
    // An empty fake configuration leaves the fake runtime's default behaviour, in which every step
    // succeeds.
    Configure("");
    AimAt(portal);
    const Diagnosis diagnosis = Diagnose();
    EXPECT_EQ(diagnosis.exitCode, 0) << diagnosis.report << FakeLog();
    ExpectEveryCheckPassed(diagnosis.report);
    // The code page line must report the code page of the locale the fixture runs Wine in by
    // default.
    EXPECT_TRUE(HasLine(diagnosis.report, "ANSI kod sayfası: tamam \\(1254\\)"))
        << diagnosis.report;
    // The diagnosis's live check opens this data page, and the fake logs the navigation it was
    // asked for.
    EXPECT_TRUE(LogHas("Navigate data:text/html,<title>kolve-b2b-tanilama</title>")) << FakeLog();
    EXPECT_FALSE(LogHas("WRONG THREAD")) << FakeLog();
    // The settings' values, such as the portal host and the AES key and IV, must never appear in
    // the report.
    for (const char* value : {"portal.example.com", "Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa",
                              "Ue4Io7Pa1Sd9Fg2H", "Ab3#d", "Kolve-wine-1"})
        EXPECT_EQ(diagnosis.report.find(value), std::string::npos) << value;
    // The demo portal's host, which AimAt put in the settings, must stay out of the report as
    // well.
    EXPECT_EQ(diagnosis.report.find(portal.Host()), std::string::npos) << diagnosis.report;
    // The road to the portal through the system's pieces under Wine: WinHTTP and its chain
    // engine, which does not know the demo portal's own certificate.
    for (const char* line :
         {"Portal adresi \\(DNS\\): tamam \\(127\\.0\\.0\\.1; [0-9]+ ms\\)",
          "Vekil sunucu: tamam \\(yok, doğrudan bağlantı \\(sistemin ayarı\\); [0-9]+ ms\\)",
          "Portala TLS bağlantısı: tamam \\(doğrudan; [0-9]+ ms\\)",
          "Portal sertifikası: tamam \\(konu: .*127\\.0\\.0\\.1.*; veren: .*; geçerlilik: .*\\)",
          "Sabitlenmiş sertifika: tamam \\(sunucununki portal\\.ini'deki TrustedCertificate\\)",
          "Sertifikayı veren: tamam \\(sistemin güvendiği bir makam değil; sertifika sabitlendiği "
          "için kabul edilir\\)"})
        EXPECT_TRUE(HasLine(diagnosis.report, line)) << line << "\n" << diagnosis.report;
}

TEST_F(WindowsDiagnose, AMissingOrFailingRuntimeFailsTheLoaderLineNamingTheCause) {
    // Each case pairs a fake runtime setting with the pattern the loader line must match.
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
        // When the loader fails, the steps after it are reported as not tried rather than skipped
        // silently.
        for (const char* step : {"Tarayıcı oluşturuldu", "Sayfa başlığı görüldü"})
            EXPECT_TRUE(HasLine(diagnosis.report,
                                std::string(step) + ": HATA: denenmedi, önceki adım geçmedi"))
                << fake << diagnosis.report;
        EXPECT_TRUE(HasLine(diagnosis.report, "Sonuç: HATA, [0-9]+ denetim başarısız"))
            << diagnosis.report;
        // The fake never had a controller requested, which shows the failure stopped the run
        // before any browser was created.
        EXPECT_FALSE(LogHas("CreateCoreWebView2Controller")) << FakeLog();
    }
}

} // namespace
} // namespace kolve::test
