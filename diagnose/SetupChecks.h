// The checks of --diagnose that need no window: the program's version and folder, the user
// data folder and why it was chosen, portal.ini key by key, the ANSI code page, the machine
// identity, the browser profile folder and the remembered sign-in file, the last two where the
// launcher keeps them, and where the support log is. No value of portal.ini or vqr.ini is ever
// put into a line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "diagnose/DiagnosisReport.h"
#include "link/MachineIdentity.h"
#include "platform/userdata/UserDataFolder.h"

namespace kolve {

// Checks the installation in `folder` (the executable's folder) of the program `version`, whose
// user's data goes to `userData` (ChooseUserDataFolder). Applies portal.ini's code page as the
// start does, when the file is valid, so that the code page and the machine identity are
// reported as the launcher would use them.
std::vector<DiagnosisLine> CheckSetup(const std::filesystem::path& folder,
                                      const UserDataFolder& userData, const std::u16string& version,
                                      MachinePlatform& machine = SystemMachinePlatform());

} // namespace kolve
