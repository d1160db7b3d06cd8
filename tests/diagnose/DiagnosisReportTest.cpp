// The --diagnose report: one line per check in the agreed words, and exit code 0 only when
// every check passed.
#include <gtest/gtest.h>

#include "diagnose/DiagnosisReport.h"

namespace kolve {
namespace {

TEST(DiagnosisReport, EveryLineSaysTamamOrWhatIsWrongUnderAHeadingAndAboveTheOutcome) {
    const std::vector<DiagnosisLine> lines = {
        Passed("Sürüm", "3.0.0.1"),
        Passed("portal.ini [portal] Host"),
        Failed("CustomCache", "Tarayıcının profil klasörüne yazılamıyor: /x (Permission denied)"),
    };
    EXPECT_EQ(
        FormatReport(lines),
        "Kolve B2B tanılama\n"
        "Sürüm: tamam (3.0.0.1)\n"
        "portal.ini [portal] Host: tamam\n"
        "CustomCache: HATA: Tarayıcının profil klasörüne yazılamıyor: /x (Permission denied)\n"
        "Sonuç: HATA, 1 denetim başarısız\n");
    EXPECT_EQ(DiagnosisExitCode(lines), 1);
}

TEST(DiagnosisReport, AllPassedEndsWithTamamAndExitCodeZero) {
    const std::vector<DiagnosisLine> lines = {Passed("Sürüm", "3.0.0.1"),
                                              Passed("Sayfa başlığı görüldü", "12 ms")};
    const std::string report = FormatReport(lines);
    EXPECT_EQ(report.substr(report.rfind("Sonuç")), "Sonuç: tamam, bütün denetimler geçti\n");
    EXPECT_EQ(DiagnosisExitCode(lines), 0);
}

TEST(DiagnosisReport, ASeveralLineErrorStaysOnItsOwnLine) {
    const std::vector<DiagnosisLine> lines = {
        Failed("Tarayıcı yükleyicisi hazır", "First reason.\r\nSecond reason.\n")};
    EXPECT_EQ(FormatReport(lines), "Kolve B2B tanılama\n"
                                   "Tarayıcı yükleyicisi hazır: HATA: First reason.; "
                                   "Second reason.\n"
                                   "Sonuç: HATA, 1 denetim başarısız\n");
}

TEST(DiagnosisReport, NoChecksAtAllIsNoSuccess) {
    EXPECT_EQ(DiagnosisExitCode({}), 1);
    EXPECT_EQ(FormatReport({}), "Kolve B2B tanılama\nSonuç: HATA, hiçbir denetim yapılamadı\n");
}

} // namespace
} // namespace kolve
