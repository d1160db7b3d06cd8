// A scripted processor and NetBIOS for machine-identity and link tests: CPUID answers come
// from a table of leaves, NetBIOS commands are recorded and answered from a script.
#pragma once

#include <cstring>
#include <map>
#include <vector>

#include "link/MachineIdentity.h"

namespace kolve::test {

class FakeMachinePlatform : public MachinePlatform {
public:
    bool cpuIdAvailable = true;
    std::map<uint32_t, CpuIdRegisters> leaves; // a missing leaf answers all zeros
    int32_t processors = 4;

    // NetBIOS script: the LANAs NCBENUM lists, and the return codes and address per LANA.
    std::vector<uint8_t> lanas;
    uint8_t resetCode = NRC_GOODRET;
    uint8_t statusCode = NRC_GOODRET;
    uint8_t address[6] = {};

    std::vector<uint32_t> cpuIdCalls;
    std::vector<NCB> netbiosCalls; // copies of each NCB as it was sent

    bool CpuIdFlagToggles() override { return cpuIdAvailable; }

    CpuIdRegisters ExecuteCpuId(uint32_t leaf) override {
        cpuIdCalls.push_back(leaf);
        const auto it = leaves.find(leaf);
        return it == leaves.end() ? CpuIdRegisters{} : it->second;
    }

    int32_t NumberOfProcessors() override { return processors; }

    uint8_t Netbios(NCB& ncb) override {
        netbiosCalls.push_back(ncb);
        switch (ncb.ncb_command) {
        case NCBENUM:
            ncb.ncb_buffer[0] = static_cast<uint8_t>(lanas.size());
            for (size_t i = 0; i < lanas.size(); ++i)
                ncb.ncb_buffer[1 + i] = lanas[i];
            return NRC_GOODRET;
        case NCBRESET:
            return resetCode;
        case NCBASTAT:
            if (statusCode == NRC_GOODRET)
                std::memcpy(ncb.ncb_buffer, address, 6);
            return statusCode;
        }
        return NRC_ILLCMD;
    }

    // The invented processor of the worked example: vendor "ExampleCPU00", 4 processors,
    // brand "  Example CPU 9 2.40GHz" padded with zero bytes, leaf 1 = 0x00012345,
    // 0x01020304, 0x0000ABCD, 0x80000001. Its fingerprint is 6B8C-AD5F-D041-7972.
    static FakeMachinePlatform WorkedExample() {
        FakeMachinePlatform p;
        p.leaves[0] = Regs(1, "Exam", "pleC", "PU00");
        p.leaves[0x80000000] = {0x80000004, 0, 0, 0};
        p.SetBrand(std::string("  Example CPU 9 2.40GHz") + std::string(25, '\0'));
        p.leaves[1] = {0x00012345, 0x01020304, 0x0000ABCD, 0x80000001};
        p.lanas = {0};
        const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
        std::memcpy(p.address, mac, 6);
        return p;
    }

    // Spreads 48 brand bytes over leaves 0x80000002..4 in EAX, EBX, ECX, EDX order.
    void SetBrand(const std::string& brand48) {
        for (uint32_t i = 0; i < 3; ++i) {
            const std::string part = brand48.substr(16 * i, 16);
            leaves[0x80000002 + i] = {Word(part.substr(0, 4)), Word(part.substr(4, 4)),
                                      Word(part.substr(8, 4)), Word(part.substr(12, 4))};
        }
    }

    // Four characters as the register value whose bytes, lowest first, they are.
    static uint32_t Word(const std::string& four) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(four[static_cast<size_t>(i)]);
        return v;
    }

    // CPUID registers with EBX, EDX, ECX given as the vendor-text pieces they spell.
    static CpuIdRegisters Regs(uint32_t eax, const std::string& ebx, const std::string& edx,
                               const std::string& ecx) {
        return {eax, Word(ebx), Word(ecx), Word(edx)};
    }
};

} // namespace kolve::test
