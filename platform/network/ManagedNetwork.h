// The proxy in force: [network] from the administrator's policy over portal.ini. The first
// place (the machine's policy, the user's, portal.ini: platform/policy) that holds any of
// [network]'s keys decides them all, so that an administrator's proxy replaces portal.ini's as
// a whole instead of mixing with it (a bypass list of one place never applies to the server of
// another). Its values must have portal.ini's forms (NetworkSection.h).
#pragma once

#include <vector>

#include "platform/policy/ManagedSettings.h"
#include "platform/settings/NetworkSettings.h"

namespace kolve {

// The [network] of the first of `places` that holds one, with Place naming where it came from;
// the system's proxy when none does. Throws SettingsError for a bad value or combination there,
// naming the place and the key ("/etc/kolve-b2b/policy.ini: [network] ProxyServer biçimi
// yanlış: ..."), never the value.
NetworkSettings ManagedNetworkSettings(const std::vector<SettingsPlace>& places);

} // namespace kolve
