// On Linux the answer goes to standard output.
#include "platform/process/CommandLineAnswer.h"

#include <iostream>

namespace kolve {

void GiveCommandLineAnswer(const std::string& utf8Text) {
    std::cout << utf8Text << std::flush;
}

} // namespace kolve
