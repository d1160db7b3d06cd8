// On Linux the answer goes to standard output, a failed start's reason to standard error.
#include "platform/process/CommandLineAnswer.h"

#include <iostream>

namespace kolve {

// Linux shows no box: the caption is not needed.
void GiveCommandLineAnswer(const std::string& utf8Text, const std::u16string&) {
    std::cout << utf8Text << std::flush;
}

void ReportStartFailure(const std::string& utf8Text, const std::u16string&) {
    std::cerr << utf8Text << std::flush;
}

} // namespace kolve
