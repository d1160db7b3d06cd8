// kolve-b2b --diagnose: for support staff talking a user through a problem, and for the first
// run on a new PC. Checks the installation beside the executable, then the road to the portal,
// then the browser live in a small window, and tells the user the report where --version's
// answer goes.
#pragma once

#include <string>

namespace kolve {

// Runs every check and gives the report; returns the exit code (0 only when all passed).
int Diagnose(const std::u16string& applicationTitle);

} // namespace kolve
