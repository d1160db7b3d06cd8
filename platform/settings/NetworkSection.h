// portal.ini's [network] section: the forms of its values, for the start and the key-by-key
// check alike.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/ini/IniDocument.h"
#include "platform/settings/NetworkSettings.h"
#include "platform/settings/PortalSettingsCheck.h"

namespace kolve {

// The keys of [network], in the order of the checks.
inline constexpr std::u16string_view kNetworkKeys[] = {u"ProxyServer", u"ProxyBypassList",
                                                       u"ProxyPacUrl"};

// [network]'s values as one place holds them: a key's value, empty when it is not given.
using NetworkValues = std::function<std::u16string(std::u16string_view key)>;

// The three keys (kNetworkKeys), each with what is wrong with it: its own form, or a
// combination that means nothing (a PAC file beside a proxy server, a bypass list without
// one). A key that is not given is fine, with a note. Named "[network] ProxyServer".
std::vector<SettingCheck> CheckNetworkValues(const NetworkValues& values);
// The values; meaningful when CheckNetworkValues found no problem.
NetworkSettings ReadNetworkValues(const NetworkValues& values);

// The same for portal.ini's [network] section in `doc`.
std::vector<SettingCheck> CheckNetworkSection(const IniDocument& doc);
NetworkSettings ReadNetworkSection(const IniDocument& doc);

} // namespace kolve
