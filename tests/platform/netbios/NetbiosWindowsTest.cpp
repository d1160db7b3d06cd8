// The system's own Netbios through our records, used as the machine identity uses it: the
// LANA list, then reset and adapter status of the first LANA, whose address must be one of
// the machine's network adapters.
#include <gtest/gtest.h>

#include "platform/windows/Windows.h"

#include "platform/netbios/Netbios.h"

#include <iphlpapi.h>
#include <set>
#include <vector>

namespace kolve {
namespace {

using Address = std::vector<uint8_t>;

// The 6-byte addresses of the machine's adapters, as the IP helper lists them.
std::set<Address> AdapterAddresses() {
    ULONG size = 16 * 1024;
    std::vector<BYTE> buffer(size);
    auto* list = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    if (GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, list, &size) == ERROR_BUFFER_OVERFLOW) {
        buffer.resize(size);
        list = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    }
    EXPECT_EQ(GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, list, &size),
              static_cast<ULONG>(ERROR_SUCCESS));
    std::set<Address> addresses;
    for (const auto* adapter = list; adapter != nullptr; adapter = adapter->Next)
        if (adapter->PhysicalAddressLength == 6)
            addresses.emplace(adapter->PhysicalAddress, adapter->PhysicalAddress + 6);
    return addresses;
}

// The LANA list, from an enumeration that must succeed.
LANA_ENUM EnumerateLanas() {
    LANA_ENUM lanas{};
    NCB enumerate{};
    enumerate.ncb_command = NCBENUM;
    enumerate.ncb_buffer = reinterpret_cast<uint8_t*>(&lanas);
    enumerate.ncb_length = sizeof lanas;
    EXPECT_EQ(Netbios(enumerate), NRC_GOODRET);
    EXPECT_EQ(enumerate.ncb_retcode, NRC_GOODRET);
    return lanas;
}

TEST(NetbiosWindows, FirstLanaGivesTheAddressOfOneOfTheMachinesAdapters) {
    const LANA_ENUM lanas = EnumerateLanas();
    ASSERT_GT(lanas.length, 0) << "NetBIOS is bound to no adapter of this machine";

    NCB reset{};
    reset.ncb_command = NCBRESET;
    reset.ncb_lana_num = lanas.lana[0];
    EXPECT_EQ(Netbios(reset), NRC_GOODRET);

    ADAPTER_STATUS status{};
    NCB query{};
    query.ncb_command = NCBASTAT;
    query.ncb_lana_num = lanas.lana[0];
    query.ncb_callname[0] = '*';
    query.ncb_buffer = reinterpret_cast<uint8_t*>(&status);
    query.ncb_length = sizeof status;
    ASSERT_EQ(Netbios(query), NRC_GOODRET);
    EXPECT_EQ(query.ncb_retcode, NRC_GOODRET);
    const Address address(status.adapter_address, status.adapter_address + 6);
    EXPECT_NE(address, Address(6, 0));
    EXPECT_TRUE(AdapterAddresses().contains(address));
}

TEST(NetbiosWindows, RefusalsComeBackAsReturnCodes) {
    NCB reset{};
    reset.ncb_command = NCBRESET;
    reset.ncb_lana_num = MAX_LANA; // no machine has that many adapters
    EXPECT_EQ(Netbios(reset), NRC_BRIDGE);
    EXPECT_EQ(reset.ncb_retcode, NRC_BRIDGE);

    const LANA_ENUM lanas = EnumerateLanas();
    ASSERT_GT(lanas.length, 0) << "NetBIOS is bound to no adapter of this machine";
    uint8_t small[10] = {};
    NCB query{};
    query.ncb_command = NCBASTAT;
    query.ncb_lana_num = lanas.lana[0];
    query.ncb_callname[0] = '*';
    query.ncb_buffer = small;
    query.ncb_length = sizeof small; // no room for an adapter status record
    EXPECT_EQ(Netbios(query), NRC_BUFLEN);
    EXPECT_EQ(query.ncb_retcode, NRC_BUFLEN);
}

} // namespace
} // namespace kolve
