// The faults every system's write helper can have: ending the process between the steps of a
// commit. _Exit does to the files what a kill does: the system closes the descriptors and
// handles and drops their locks, and no code of the process runs on the way.
#include "tests/platform/ini/TestFaults.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/ini/FileReplacement.h"

namespace kolve::test {
namespace {

CommitStep killAfter{};

void KillAtStep(CommitStep step) {
    if (step == killAfter)
        std::_Exit(kKilledExitCode);
}

} // namespace

void ApplyTestFaults() {
    if (const char* step = std::getenv("KOLVE_TEST_KILL_AFTER")) {
        const std::string_view name(step);
        if (name == "created")
            killAfter = CommitStep::TemporaryCreated;
        else if (name == "written")
            killAfter = CommitStep::TemporaryWritten;
        else if (name == "flushed")
            killAfter = CommitStep::TemporaryFlushed;
        else if (name == "replaced")
            killAfter = CommitStep::Replaced;
        else {
            std::fprintf(stderr, "test faults: no commit step %s\n", step);
            std::_Exit(3);
        }
        FileReplacement::ObserveSteps(KillAtStep);
    }
#ifndef _WIN32
    ApplyLinuxTestFaults();
#endif
}

} // namespace kolve::test
