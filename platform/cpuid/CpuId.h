// The processor's CPUID instruction (with the EFLAGS ID-flag test) and the operating system's
// processor count (GetSystemInfo on Windows, online processors on Linux).
#pragma once

#include <cstdint>

namespace kolve {

// The result of one CPUID execution, in this order.
struct CpuIdRegisters {
    uint32_t EAX = 0;
    uint32_t EBX = 0;
    uint32_t ECX = 0;
    uint32_t EDX = 0;
};

// Whether the ID flag (bit 21) of EFLAGS can be toggled, which is how a program learns that
// CPUID may be executed. Always true on x86-64; false on processors without CPUID.
bool CpuIdFlagToggles();

// Executes CPUID for `leaf` (sub-leaf 0). Only call when CpuIdFlagToggles() is true.
CpuIdRegisters ExecuteCpuId(uint32_t leaf);

// The number of logical processors: GetSystemInfo's dwNumberOfProcessors on Windows, the
// online ones on Linux.
int32_t OnlineProcessorCount();

} // namespace kolve
