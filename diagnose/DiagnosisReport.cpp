// Formatting the --diagnose report and deciding its exit code.
#include "diagnose/DiagnosisReport.h"

#include <algorithm>

namespace kolve {
namespace {

// One line of output whatever the detail holds: an error text may have several lines.
std::string OneLine(std::string text) {
    // Each run of CR and LF characters becomes a single "; ", and the search resumes at the
    // inserted separator. For example, "a\r\n\r\nb\n" becomes "a; b; " after the loop and "a; b"
    // after the trim below.
    for (size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos;) {
        const size_t end = text.find_first_not_of("\r\n", at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, "; ");
    }
    // Strips trailing separators, including any "; " the detail already ended with, so a line
    // never ends in one.
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "; ") == 0)
        text.resize(text.size() - 2);
    return text;
}

} // namespace

DiagnosisLine Passed(std::string label, std::string detail) {
    return {std::move(label), true, std::move(detail)};
}

DiagnosisLine Failed(std::string label, std::string problem) {
    return {std::move(label), false, std::move(problem)};
}

std::string FormatReport(const std::vector<DiagnosisLine>& lines) {
    std::string text = "Kolve B2B tanılama\n";
    size_t failures = 0;
    for (const DiagnosisLine& line : lines) {
        const std::string detail = OneLine(line.detail);
        text += line.label + ": ";
        if (line.passed) {
            text += detail.empty() ? "tamam" : "tamam (" + detail + ")";
        } else {
            ++failures;
            text += "HATA: " + detail;
        }
        text += "\n";
    }
    // An empty list is reported as a failure, matching DiagnosisExitCode.
    if (lines.empty())
        text += "Sonuç: HATA, hiçbir denetim yapılamadı\n";
    else if (failures == 0)
        text += "Sonuç: tamam, bütün denetimler geçti\n";
    else
        text += "Sonuç: HATA, " + std::to_string(failures) + " denetim başarısız\n";
    return text;
}

int DiagnosisExitCode(const std::vector<DiagnosisLine>& lines) {
    const bool allPassed = std::all_of(lines.begin(), lines.end(),
                                       [](const DiagnosisLine& line) { return line.passed; });
    // std::all_of is true on an empty range, so the emptiness test is what makes no lines give 1.
    return !lines.empty() && allPassed ? 0 : 1;
}

} // namespace kolve
