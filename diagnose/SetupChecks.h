// The checks of --diagnose that need no window: the program's version and folder, the user
// data folder and why it was chosen, portal.ini key by key, the ANSI code page, the machine
// identity, the browser profile folder and the remembered sign-in file, the last two where the
// launcher keeps them, each value of the browser's lockdown with where it came from, and where
// the support log is. No value of portal.ini or vqr.ini is ever put into a line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "diagnose/DiagnosisReport.h"
#include "link/MachineIdentity.h"
#include "platform/policy/ManagedSettings.h"
#include "platform/userdata/UserDataFolder.h"

namespace kolve {

// Checks the installation in `folder` (the executable's folder) of the program `version`, whose
// user's data goes to `userData` (ChooseUserDataFolder). Applies portal.ini's code page as the
// start does, when the file is valid, so that the code page and the machine identity are
// reported as the launcher would use them.
std::vector<DiagnosisLine> CheckSetup(const std::filesystem::path& folder,
                                      const UserDataFolder& userData, const std::u16string& version,
                                      MachinePlatform& machine = SystemMachinePlatform());

// One line for each value of the browser's lockdown (kLockdownValues): the value in force and
// where it came from, the policy's or portal.ini's value named as it is there; a malformed value
// fails its line with the start's message.
std::vector<DiagnosisLine> CheckLockdown(const ManagedSettings& settings);

} // namespace kolve
