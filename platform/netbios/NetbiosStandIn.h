// Linux only: the NetBIOS stand-in's parts. Its LANA list is the interfaces NetBIOS over
// TCP/IP binds to on Windows (up, not loopback, with an IPv4 address and a 6-byte hardware
// address, in interface-index order), so that the Linux and Windows builds on one machine
// report the same adapter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/netbios/Netbios.h"

namespace kolve {

// What the system reports of one network interface, gathered under its name.
struct InterfaceRecord {
    std::string name; // e.g. "eth0"
    int index = 0;    // the kernel's interface index
    bool up = false;  // administratively up
    bool loopback = false;
    bool hasIpv4 = false;                 // at least one IPv4 address
    std::vector<uint8_t> hardwareAddress; // as long as the link type's addresses
};

// One network interface that can stand behind a LANA.
struct HardwareInterface {
    int index = 0;    // the kernel's interface index
    std::string name; // e.g. "eth0"
    std::array<uint8_t, 6> address{};
};

// The interfaces NetBIOS binds to, in interface-index order (LANA n is the n-th).
std::vector<HardwareInterface> SelectNetbiosInterfaces(std::vector<InterfaceRecord> records);

// The interfaces NetBIOS binds to on this machine.
std::vector<HardwareInterface> ListHardwareInterfaces();

// Carries out one NetBIOS command against a given interface list (LANA n is the n-th entry).
// Synchronous; returns the command's return code, which is also stored in ncb_retcode.
uint8_t NetbiosOn(const std::vector<HardwareInterface>& interfaces, NCB& ncb);

} // namespace kolve
