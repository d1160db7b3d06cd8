// The Windows policy places: a registry root's Software\Policies\Kolve\B2B, one key a section,
// one value a name. A separate header because it hands out a Windows type: the program reaches
// it through SystemPolicyPlaces, and the tests give it a root of their own.
#pragma once

#include "platform/windows/Windows.h"

#include <string>

#include "platform/policy/ManagedSettings.h"

namespace kolve {

// The key under the root that holds the program's policy.
inline constexpr char16_t kPolicyKey[] = u"Software\\Policies\\Kolve\\B2B";

// The values under `root`\kPolicyKey\<section>, named in messages after `rootName`
// ("HKEY_LOCAL_MACHINE"). A value is text (REG_SZ; REG_EXPAND_SZ, its variables expanded) or a
// number (REG_DWORD, as decimal digits); one of another type, or a key that is there and cannot
// be read, is refused with SettingsError. The root stays open while the place is used.
SettingsPlace RegistryPolicyPlace(HKEY root, const std::string& rootName, SettingSource source);

} // namespace kolve
