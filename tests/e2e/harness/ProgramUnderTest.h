// ProgramUnderTest: one of our programs run by an end-to-end test (the launcher, the portal
// window), held to GLib's rules. It runs with G_DEBUG=fatal-warnings, so a GLib warning or
// critical ends it on the spot (SIGTRAP, with a core for the backtrace) and the test sees an
// exit code other than 0. WebKit's own processes inherit that setting but report to the
// program only as a page that stopped, so their standard error, which is the program's, is
// read too: when the object goes, any GLib warning or critical line in it fails the test.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/harness/ChildProcess.h"

namespace kolve::test {

class ProgramUnderTest : public ChildProcess {
public:
    // As ChildProcess, with `env` (the display's, and the test's own) plus G_DEBUG.
    ProgramUnderTest(const std::filesystem::path& program, const std::vector<std::string>& args,
                     std::map<std::string, std::string> env, const std::filesystem::path& logBase);
    // Ends it when still running; then fails the test on the GLib messages it printed.
    ~ProgramUnderTest() override;
};

// The lines of `errors` that are GLib warnings or criticals (of any log domain), or empty.
std::string GlibComplaints(const std::string& errors);

} // namespace kolve::test
