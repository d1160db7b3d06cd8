// Listing the machine's hardware interfaces with getifaddrs (AF_PACKET entries).
#include <algorithm>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include "platform/netbios/Netbios.h"

namespace kolve {

std::vector<HardwareInterface> ListHardwareInterfaces() {
    std::vector<HardwareInterface> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result; // no list: the caller sees no LANA, as after a failed enumeration
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6)
            continue;
        HardwareInterface hw;
        hw.index = link->sll_ifindex;
        hw.name = entry->ifa_name;
        std::memcpy(hw.address.data(), link->sll_addr, 6);
        result.push_back(hw);
    }
    freeifaddrs(list);
    std::sort(
        result.begin(), result.end(),
        [](const HardwareInterface& a, const HardwareInterface& b) { return a.index < b.index; });
    return result;
}

} // namespace kolve
