// The report of kolve-b2b --diagnose: one line per check, "tamam" or what is wrong, and the
// exit code that follows from them. The texts are Turkish like the program's other user texts.
#pragma once

#include <string>
#include <vector>

namespace kolve {

struct DiagnosisLine {
    std::string label; // what was checked, e.g. "portal.ini [portal] Host"
    bool passed = false;
    std::string detail; // passed: what was found (may be empty); failed: what is wrong
};

DiagnosisLine Passed(std::string label, std::string detail = {});
DiagnosisLine Failed(std::string label, std::string problem);

// "label: tamam", "label: tamam (detail)" or "label: HATA: problem", one line each (a
// multi-line detail is joined with "; "), after a heading and before the outcome line.
std::string FormatReport(const std::vector<DiagnosisLine>& lines);

// 0 when every line passed, 1 otherwise (also for no lines at all: nothing was shown to work).
int DiagnosisExitCode(const std::vector<DiagnosisLine>& lines);

} // namespace kolve
