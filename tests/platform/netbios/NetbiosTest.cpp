// The Linux NetBIOS stand-in: LANA list, reset and adapter status over interfaces.
#include <gtest/gtest.h>
#include <net/if.h>

#include "platform/netbios/NetbiosStandIn.h"

namespace kolve {
namespace {

std::vector<HardwareInterface> TwoInterfaces() {
    return {{2, "eth0", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
            {3, "wlan0", {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}}};
}

TEST(Netbios, EnumListsOneLanaPerInterface) {
    LANA_ENUM lanas{};
    NCB ncb{};
    ncb.ncb_command = NCBENUM;
    ncb.ncb_buffer = reinterpret_cast<uint8_t*>(&lanas);
    ncb.ncb_length = sizeof lanas;
    // NetbiosOn takes the interface list as an argument, so these results do not depend on the
    // adapters of the machine running the test.
    EXPECT_EQ(NetbiosOn(TwoInterfaces(), ncb), NRC_GOODRET);
    EXPECT_EQ(lanas.length, 2);
    EXPECT_EQ(lanas.lana[0], 0);
    EXPECT_EQ(lanas.lana[1], 1);

    LANA_ENUM none{};
    ncb.ncb_buffer = reinterpret_cast<uint8_t*>(&none);
    // An empty interface list is not an error: enumeration still succeeds and reports zero LANAs.
    EXPECT_EQ(NetbiosOn({}, ncb), NRC_GOODRET);
    EXPECT_EQ(none.length, 0);
}

TEST(Netbios, StatusGivesTheLanasAddressAndUnknownLanasFail) {
    // 60 bytes is enough for one adapter status record, and the address comparison below reads the
    // adapter's address from its first 6 bytes.
    uint8_t buffer[60] = {};
    NCB ncb{};
    ncb.ncb_command = NCBASTAT;
    ncb.ncb_lana_num = 1;
    ncb.ncb_buffer = buffer;
    ncb.ncb_length = sizeof buffer;
    EXPECT_EQ(NetbiosOn(TwoInterfaces(), ncb), NRC_GOODRET);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 6),
              (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));

    // With two interfaces only LANAs 0 and 1 exist, so LANA 2 is refused with NRC_BRIDGE by both
    // the status and reset commands.
    ncb.ncb_lana_num = 2;
    EXPECT_EQ(NetbiosOn(TwoInterfaces(), ncb), NRC_BRIDGE);
    NCB reset{};
    reset.ncb_command = NCBRESET;
    reset.ncb_lana_num = 2;
    EXPECT_EQ(NetbiosOn(TwoInterfaces(), reset), NRC_BRIDGE);
    reset.ncb_lana_num = 0;
    EXPECT_EQ(NetbiosOn(TwoInterfaces(), reset), NRC_GOODRET);

    // Going back to a valid LANA means only the buffer length can fail the call: 59 bytes is one
    // short of the 60 that succeeded above.
    ncb.ncb_lana_num = 0;
    ncb.ncb_length = 59; // no room for one adapter status record
    EXPECT_EQ(NetbiosOn(TwoInterfaces(), ncb), NRC_BUFLEN);
}

TEST(Netbios, MachineInterfacesAreSortedAndNeverLoopback) {
    // This reads the real machine, so the loop checks only what holds on any machine: no loopback
    // entry, each name resolving to its own index, and strictly rising indexes, which also rules
    // out duplicates.
    const auto interfaces = ListHardwareInterfaces();
    for (size_t i = 0; i < interfaces.size(); ++i) {
        EXPECT_NE(interfaces[i].name, "lo");
        // The link entry and the address entries were joined under the right name.
        EXPECT_EQ(if_nametoindex(interfaces[i].name.c_str()),
                  static_cast<unsigned>(interfaces[i].index));
        if (i > 0) {
            EXPECT_LT(interfaces[i - 1].index, interfaces[i].index);
        }
    }
}

} // namespace
} // namespace kolve
