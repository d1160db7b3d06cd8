// The checks of --diagnose that need no window: the program's version and folder, portal.ini
// key by key, the ANSI code page, the machine identity, the browser profile folder and the
// remembered sign-in file. No value of portal.ini or vqr.ini is ever put into a line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "diagnose/DiagnosisReport.h"
#include "link/MachineIdentity.h"

namespace kolve {

// Checks the installation in `folder` (the executable's folder) of the program `version`.
// Applies portal.ini's code page as the start does, when the file is valid, so that the code
// page and the machine identity are reported as the launcher would use them.
std::vector<DiagnosisLine> CheckSetup(const std::filesystem::path& folder,
                                      const std::u16string& version,
                                      MachinePlatform& machine = SystemMachinePlatform());

} // namespace kolve
