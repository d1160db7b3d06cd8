// Reading a kolve-b2b --diagnose report in the end-to-end tests of both builds: its lines, and
// the checks every passing report meets.
#pragma once

#include <string>
#include <vector>

namespace kolve::test {

// The lines of the report between its heading and its outcome: one a check.
std::vector<std::string> CheckLines(const std::string& report);

// Whether a line of the report, the outcome included, matches `regex` as a whole.
bool HasLine(const std::string& report, const std::string& regex);

// Every check passed, each of the three timed steps of the live check with its time, and the
// outcome says so; the lines of the road to the portal are counted when there are any.
void ExpectEveryCheckPassed(const std::string& report);

} // namespace kolve::test
