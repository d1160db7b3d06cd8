// The --diagnose line that names the support log, so that support staff know which file to ask
// the user for.
#pragma once

#include <filesystem>

#include "diagnose/DiagnosisReport.h"

namespace kolve {

// The support log in `userDataFolder`: its path and size, or that the launcher has not
// written it yet; a failure when something other than a plain file lies in its place, where
// nothing is ever written.
DiagnosisLine SupportLogCheck(const std::filesystem::path& userDataFolder);

} // namespace kolve
