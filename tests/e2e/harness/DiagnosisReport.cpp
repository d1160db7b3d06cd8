// The lines of a --diagnose report.
#include "tests/e2e/harness/DiagnosisReport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace kolve::test {
namespace {

constexpr char kHeading[] = "Kolve B2B tanılama";
constexpr char kOutcome[] = "Sonuç: ";
// Version, folder, user data folder, portal.ini key by key, code page, machine identity,
// portal.ini's three [network] keys, profile folder, vqr.ini, the six values of the browser's
// lockdown, the support log, the runtime and the live check's three steps.
constexpr size_t kChecks = 30;
// The lines of the road to the portal, which a build that checks it adds.
constexpr const char* kRoadLabels[] = {"Portal adresi (DNS)",    "Vekil sunucu",
                                       "Portala TLS bağlantısı", "Portal sertifikası",
                                       "Sabitlenmiş sertifika",  "Sertifikayı veren"};

std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

std::vector<std::string> CheckLines(const std::string& report) {
    std::vector<std::string> checks;
    for (const std::string& line : Lines(report))
        if (line != kHeading && line.rfind(kOutcome, 0) != 0)
            checks.push_back(line);
    return checks;
}

bool HasLine(const std::string& report, const std::string& regex) {
    for (const std::string& line : Lines(report))
        if (std::regex_match(line, std::regex(regex)))
            return true;
    return false;
}

void ExpectEveryCheckPassed(const std::string& report) {
    const std::vector<std::string> checks = CheckLines(report);
    size_t roadLines = 0;
    for (const std::string& line : checks)
        for (const char* label : kRoadLabels)
            roadLines += line.rfind(std::string(label) + ": ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(checks.size(), kChecks + roadLines) << report;
    for (const std::string& line : checks)
        EXPECT_TRUE(std::regex_match(line, std::regex("[^:]+: tamam( \\(.*\\))?"))) << line;
    for (const char* step :
         {"Tarayıcı yükleyicisi hazır", "Tarayıcı oluşturuldu", "Sayfa başlığı görüldü"})
        EXPECT_TRUE(HasLine(report, std::string(step) + ": tamam \\([0-9]+ ms\\)")) << step << "\n"
                                                                                    << report;
    EXPECT_TRUE(HasLine(report, "Sonuç: tamam, bütün denetimler geçti")) << report;
}

} // namespace kolve::test
