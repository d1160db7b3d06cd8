// On Linux the answer goes to standard output, a failed start's reason to standard error.
#include "platform/process/CommandLineAnswer.h"

#include <iostream>

namespace kolve {

void GiveCommandLineAnswer(const std::string& utf8Text) {
    std::cout << utf8Text << std::flush;
}

void ReportStartFailure(const std::string& utf8Text) {
    std::cerr << utf8Text << std::flush;
}

} // namespace kolve
