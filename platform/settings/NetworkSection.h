// portal.ini's [network] section: the forms of its values, for the start and the key-by-key
// check alike.
#pragma once

#include <vector>

#include "platform/ini/IniDocument.h"
#include "platform/settings/NetworkSettings.h"
#include "platform/settings/PortalSettingsCheck.h"

namespace kolve {

// The three keys of [network] in `doc` (ProxyServer, ProxyBypassList, ProxyPacUrl), each with
// what is wrong with it: its own form, or a combination that means nothing (a PAC file beside a
// proxy server, a bypass list without one). A key that is not given is fine, with a note.
std::vector<SettingCheck> CheckNetworkSection(const IniDocument& doc);

// The values of [network] in `doc`; meaningful when CheckNetworkSection found no problem.
NetworkSettings ReadNetworkSection(const IniDocument& doc);

} // namespace kolve
