// Which of the machine's interfaces the Linux NetBIOS stand-in puts behind LANAs: those
// NetBIOS over TCP/IP binds to on Windows (up, not loopback, with an IPv4 address and a 6-byte
// hardware address), in interface-index order.
#include <gtest/gtest.h>

#include "platform/netbios/NetbiosStandIn.h"

namespace kolve {
namespace {

const std::vector<uint8_t> kEthernet = {0x02, 0xFC, 0x00, 0x00, 0x00, 0x01};

// One interface, "eth0" with index 4, and whether NetBIOS binds to it.
struct OneInterfaceCase {
    const char* name;
    bool up;
    bool loopback;
    bool hasIpv4;
    size_t addressLength; // the first bytes of kEthernet, then 0x11
    bool listed;
};

std::ostream& operator<<(std::ostream& out, const OneInterfaceCase& c) {
    return out << c.name;
}

const OneInterfaceCase kOneInterfaceCases[] = {
    {"UpWithIpv4AndEthernetAddress", true, false, true, 6, true},
    {"Down", false, false, true, 6, false},
    {"Loopback", true, true, true, 6, false},
    {"NoIpv4Address", true, false, false, 6, false},
    {"EightByteAddress", true, false, true, 8, false},
    {"FiveByteAddress", true, false, true, 5, false},
    {"NoHardwareAddress", true, false, true, 0, false},
};

class NetbiosOneInterfaceTest : public ::testing::TestWithParam<OneInterfaceCase> {};

TEST_P(NetbiosOneInterfaceTest, ListedOnlyWhenNetbiosBindsToIt) {
    const OneInterfaceCase& c = GetParam();
    std::vector<uint8_t> address = kEthernet;
    address.resize(c.addressLength, 0x11);
    const auto selected =
        SelectNetbiosInterfaces({{"eth0", 4, c.up, c.loopback, c.hasIpv4, address}});
    ASSERT_EQ(selected.size(), c.listed ? 1u : 0u);
    if (c.listed) {
        EXPECT_EQ(selected[0].name, "eth0");
        EXPECT_EQ(selected[0].index, 4);
        EXPECT_EQ(std::vector<uint8_t>(selected[0].address.begin(), selected[0].address.end()),
                  kEthernet);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NetbiosOneInterfaceTest, ::testing::ValuesIn(kOneInterfaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> Names(const std::vector<HardwareInterface>& interfaces) {
    std::vector<std::string> names;
    for (const auto& interface : interfaces)
        names.push_back(interface.name);
    return names;
}

TEST(NetbiosInterfaceSelection, DownInterfaceWithALowerIndexDoesNotComeFirst) {
    // This kind of machine: lo, two intermediate functional block devices that are down and
    // have no IPv4 address, then the one real network card.
    const std::vector<InterfaceRecord> machine = {
        {"lo", 1, true, true, true, {0, 0, 0, 0, 0, 0}},
        {"ifb0", 2, false, false, false, {0x02, 0x93, 0x68, 0xEE, 0x4F, 0x72}},
        {"ifb1", 3, false, false, false, {0xB2, 0xAF, 0xA6, 0xEB, 0xDB, 0x9A}},
        {"eth0", 4, true, false, true, kEthernet},
    };
    const auto selected = SelectNetbiosInterfaces(machine);
    ASSERT_EQ(Names(selected), std::vector<std::string>{"eth0"});
    EXPECT_EQ(selected[0].address[5], 0x01);
}

TEST(NetbiosInterfaceSelection, InterfacesComeInIndexOrderWithTheirOwnAddresses) {
    const std::vector<InterfaceRecord> records = {
        {"wlan0", 9, true, false, true, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
        {"eth1", 3, true, false, true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"docker0", 5, false, false, true, {0x02, 0x42, 0, 0, 0, 1}},
        {"eth0", 2, true, false, true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5D}},
    };
    const auto selected = SelectNetbiosInterfaces(records);
    ASSERT_EQ(Names(selected), (std::vector<std::string>{"eth0", "eth1", "wlan0"}));
    EXPECT_EQ(selected[0].address[5], 0x5D);
    EXPECT_EQ(selected[1].address[5], 0x5E);
    EXPECT_EQ(selected[2].address[0], 0xAA);
    EXPECT_EQ(selected[0].index, 2);
    EXPECT_EQ(selected[2].index, 9);
}

} // namespace
} // namespace kolve
