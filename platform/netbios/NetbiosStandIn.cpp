// The Linux NetBIOS stand-in's logic: which interfaces stand behind LANAs, and the commands
// the system uses carried out over them.
#include "platform/netbios/NetbiosStandIn.h"

#include <algorithm>
#include <cstring>

namespace kolve {
namespace {

// Fills the caller's LANA_ENUM-shaped buffer with a count byte, then the LANA numbers 0, 1, ... in
// order, so LANA i is the i-th interface of the list.
uint8_t Enumerate(const std::vector<HardwareInterface>& interfaces, NCB& ncb) {
    if (ncb.ncb_buffer == nullptr || ncb.ncb_length < 1)
        return NRC_BUFLEN;
    // The first byte holds the count, so ncb_length - 1 bytes remain for numbers, capped at the
    // 255 of LANA_ENUM; a length of 3 with five interfaces reports 2.
    const size_t room = std::min<size_t>(ncb.ncb_length - 1, MAX_LANA + 1);
    const size_t count = std::min(interfaces.size(), room);
    ncb.ncb_buffer[0] = static_cast<uint8_t>(count);
    for (size_t i = 0; i < count; ++i)
        ncb.ncb_buffer[1 + i] = static_cast<uint8_t>(i);
    return NRC_GOODRET;
}

// Only the address, revision, adapter type and datagram size are set, and every other field of the
// 60 bytes is zero; the buffer must hold all 60.
uint8_t AdapterStatus(const HardwareInterface& adapter, NCB& ncb) {
    if (ncb.ncb_buffer == nullptr || ncb.ncb_length < sizeof(ADAPTER_STATUS))
        return NRC_BUFLEN;
    ADAPTER_STATUS status{};
    std::memcpy(status.adapter_address, adapter.address.data(), 6);
    status.rev_major = 3;
    status.adapter_type = 0xFE; // Ethernet
    status.max_dgram_size = 1464;
    std::memcpy(ncb.ncb_buffer, &status, sizeof status);
    return NRC_GOODRET;
}

bool BindsNetbios(const InterfaceRecord& record) {
    return record.up && !record.loopback && record.hasIpv4 && record.hardwareAddress.size() == 6;
}

} // namespace

// Only up, non-loopback interfaces with an IPv4 address and a six-byte hardware address are kept,
// so the six-byte copy below fits; sorting by interface index keeps each LANA number on the same
// interface while the set of interfaces does not change.
std::vector<HardwareInterface> SelectNetbiosInterfaces(std::vector<InterfaceRecord> records) {
    std::erase_if(records, [](const InterfaceRecord& record) { return !BindsNetbios(record); });
    std::sort(records.begin(), records.end(),
              [](const InterfaceRecord& a, const InterfaceRecord& b) { return a.index < b.index; });
    std::vector<HardwareInterface> result;
    for (const InterfaceRecord& record : records) {
        HardwareInterface hw{record.index, record.name, {}};
        std::copy(record.hardwareAddress.begin(), record.hardwareAddress.end(), hw.address.begin());
        result.push_back(hw);
    }
    return result;
}

// An unknown command keeps NRC_ILLCMD, and every result goes into both ncb_retcode and
// ncb_cmd_cplt.
uint8_t NetbiosOn(const std::vector<HardwareInterface>& interfaces, NCB& ncb) {
    uint8_t code = NRC_ILLCMD;
    switch (ncb.ncb_command) {
    case NCBENUM:
        code = Enumerate(interfaces, ncb);
        break;
    case NCBRESET:
        // Reset only checks that the LANA number names a listed interface.
        code = ncb.ncb_lana_num < interfaces.size() ? NRC_GOODRET : NRC_BRIDGE;
        break;
    case NCBASTAT:
        code = ncb.ncb_lana_num < interfaces.size()
                   ? AdapterStatus(interfaces[ncb.ncb_lana_num], ncb)
                   : NRC_BRIDGE;
        break;
    }
    ncb.ncb_retcode = code;
    ncb.ncb_cmd_cplt = code;
    return code;
}

} // namespace kolve
