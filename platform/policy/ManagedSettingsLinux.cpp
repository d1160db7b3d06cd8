// The machine's policy on Linux: one file that only the administrator can write. Linux has no
// per-user policy of its own; a user's own file would be no policy at all.
#include "platform/policy/ManagedSettings.h"

namespace kolve {

std::vector<SettingsPlace> SystemPolicyPlaces() {
    return {IniFilePlace("/etc/kolve-b2b/policy.ini", SettingSource::MachinePolicy)};
}

} // namespace kolve
