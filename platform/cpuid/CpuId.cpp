// CPUID through the compiler's <cpuid.h> on x86 (the same on Linux and Windows); elsewhere
// there is no CPUID.
#include "platform/cpuid/CpuId.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kolve {

#if defined(__x86_64__)
bool CpuIdFlagToggles() {
    return true;
} // every x86-64 processor has CPUID
#elif defined(__i386__)
bool CpuIdFlagToggles() {
    return __get_cpuid_max(0, nullptr) != 0;
}
#else
bool CpuIdFlagToggles() {
    return false;
}
#endif

CpuIdRegisters ExecuteCpuId(uint32_t leaf) {
    CpuIdRegisters r;
#if defined(__x86_64__) || defined(__i386__)
    __cpuid(leaf, r.EAX, r.EBX, r.ECX, r.EDX);
#else
    (void)leaf;
#endif
    return r;
}

} // namespace kolve
