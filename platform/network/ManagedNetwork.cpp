// The proxy in force, from the first place that holds [network].
#include "platform/network/ManagedNetwork.h"

#include <map>

#include "platform/settings/NetworkSection.h"

namespace kolve {

NetworkSettings ManagedNetworkSettings(const std::vector<SettingsPlace>& places) {
    for (const SettingsPlace& place : places) {
        std::map<std::u16string, FoundValue, std::less<>> found;
        for (std::u16string_view key : kNetworkKeys)
            if (auto value = place.find(u"network", key); value && !value->text.empty())
                found.emplace(std::u16string(key), std::move(*value));
        if (found.empty())
            continue;
        const NetworkValues values = [&found](std::u16string_view key) {
            const auto value = found.find(key);
            return value == found.end() ? std::u16string() : value->second.text;
        };
        // A problem is always a given key's: its own form, or it beside (or without) another.
        for (const SettingCheck& check : CheckNetworkValues(values))
            for (const auto& [key, value] : found)
                if (check.problem &&
                    check.name == "[network] " + std::string(key.begin(), key.end()))
                    throw SettingsError(value.name + " " + *check.problem);
        NetworkSettings network = ReadNetworkValues(values);
        network.Place = SourceName(place.source);
        return network;
    }
    return {};
}

} // namespace kolve
