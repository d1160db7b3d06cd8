// What the file replacement does alike on every system: reporting the steps of a commit to a
// test's observer.
#include "platform/ini/FileReplacement.h"

#include <atomic>

namespace kolve {
namespace {

std::atomic<void (*)(CommitStep)> stepObserver{nullptr};

} // namespace

void FileReplacement::ObserveSteps(void (*observer)(CommitStep)) {
    stepObserver = observer;
}

void FileReplacement::Reached(CommitStep step) {
    if (const auto observer = stepObserver.load())
        observer(step);
}

} // namespace kolve
