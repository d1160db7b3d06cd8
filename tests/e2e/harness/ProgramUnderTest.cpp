// Running our programs with GLib's warnings and criticals fatal, and checking what they print.
#include "tests/e2e/harness/ProgramUnderTest.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace kolve::test {
namespace {

// Any G_DEBUG the test passed is replaced, not combined, so a program under test always runs with
// only fatal-warnings.
std::map<std::string, std::string> WithFatalWarnings(std::map<std::string, std::string> env) {
    env["G_DEBUG"] = "fatal-warnings"; // criticals included
    return env;
}

} // namespace

ProgramUnderTest::ProgramUnderTest(const std::filesystem::path& program,
                                   const std::vector<std::string>& args,
                                   std::map<std::string, std::string> env,
                                   const std::filesystem::path& logBase)
    : ChildProcess(program.string(), args, WithFatalWarnings(std::move(env)), logBase) {}

ProgramUnderTest::~ProgramUnderTest() {
    // The program is stopped before Errors() is read, so the scan covers everything it printed,
    // including lines from WebKit processes that share its standard error.
    Stop();
    const std::string complaints = GlibComplaints(Errors());
    EXPECT_EQ(complaints, "") << "GLib warnings or criticals in " << LogBase() << ".err";
}

std::string GlibComplaints(const std::string& errors) {
    // "(kolve-b2b:123): GLib-GObject-WARNING **: …", "** (kolve-b2b:123): WARNING **: …",
    // "(WebKitWebProcess:45): Gtk-CRITICAL **: …".
    static const std::regex kComplaint(R"((^|[-\s])(WARNING|CRITICAL) \*\*)");
    std::istringstream lines(errors);
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, kComplaint))
            found += line + "\n";
    }
    return found;
}

} // namespace kolve::test
