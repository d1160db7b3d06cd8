// The two identifiers of the machine that go into every sign-in link: a fingerprint of the
// processor (CPUID and the processor count) and the hardware address of the first LANA.
// The platform queries sit behind MachinePlatform, so that everything built from them can be
// checked with invented register values and a scripted NetBIOS.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/cpuid/CpuId.h"
#include "platform/netbios/Netbios.h"

namespace kolve {

// The queries the machine identity makes of the processor and the operating system.
class MachinePlatform {
public:
    virtual ~MachinePlatform() = default;
    virtual bool CpuIdFlagToggles() = 0;                    // the EFLAGS ID-bit test
    virtual CpuIdRegisters ExecuteCpuId(uint32_t leaf) = 0; // one CPUID execution
    virtual int32_t NumberOfProcessors() = 0;               // GetSystemInfo's count
    virtual uint8_t Netbios(NCB& ncb) = 0;                  // one NetBIOS command
};

// The real processor and network interfaces of this machine.
MachinePlatform& SystemMachinePlatform();

// Raised when CPUID cannot be executed or a leaf is beyond the processor's range.
class ECpuIdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "HHHH-HHHH-HHHH-HHHH". Raises ECpuIdError from the first CPUID query that fails.
std::u16string GetMachineFingerprint(MachinePlatform& platform = SystemMachinePlatform());

// "XX-XX-XX-XX-XX-XX" of the first LANA, or "00-00-00-00-00-00" on any failure.
std::u16string GetAdapterAddress(MachinePlatform& platform = SystemMachinePlatform());

inline constexpr char16_t kFallbackAdapterAddress[] = u"00-00-00-00-00-00";

// The inner operations, exposed for tests and tools.
bool IsCpuIdAvailable(MachinePlatform& platform);
CpuIdRegisters QueryCpuId(MachinePlatform& platform, uint32_t leaf);
std::u16string RegisterToChars(uint32_t value);
std::u16string GetCpuVendor(MachinePlatform& platform);
std::u16string GetCpuBrand(MachinePlatform& platform);
int32_t GetProcessorCount(MachinePlatform& platform);
std::u16string GetCpuRegisterHex(MachinePlatform& platform);
uint32_t Crc32(const uint8_t* bytes, size_t length);
std::u16string HexDigits(uint32_t value, int digits);
std::u16string GetLanaAdapterAddress(MachinePlatform& platform, uint8_t lana);

} // namespace kolve
