// The NetBIOS stand-in on this machine: its interfaces as getifaddrs lists them (AF_PACKET
// entries for the link, AF_INET entries for IPv4 addresses), joined by interface name.
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <map>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/netbios/NetbiosStandIn.h"

namespace kolve {
namespace {

// An address labelled as an alias ("eth0:1") belongs to the interface before the colon,
// which interface names cannot hold.
std::string InterfaceName(const char* label) {
    const std::string name = label;
    return name.substr(0, name.find(':'));
}

std::vector<InterfaceRecord> ListInterfaceRecords() {
    std::map<std::string, InterfaceRecord> byName;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {}; // no list: the caller sees no LANA, as after a failed enumeration
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr)
            continue;
        InterfaceRecord& record = byName[InterfaceName(entry->ifa_name)];
        if (entry->ifa_addr->sa_family == AF_INET) {
            record.hasIpv4 = true;
        } else if (entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            record.name = entry->ifa_name;
            record.index = link->sll_ifindex;
            record.up = (entry->ifa_flags & IFF_UP) != 0;
            record.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
            record.hardwareAddress.assign(link->sll_addr, link->sll_addr + link->sll_halen);
        }
    }
    freeifaddrs(list);
    std::vector<InterfaceRecord> records;
    for (auto& [name, record] : byName)
        records.push_back(std::move(record));
    return records;
}

} // namespace

std::vector<HardwareInterface> ListHardwareInterfaces() {
    return SelectNetbiosInterfaces(ListInterfaceRecords());
}

uint8_t Netbios(NCB& ncb) {
    return NetbiosOn(ListHardwareInterfaces(), ncb);
}

} // namespace kolve
