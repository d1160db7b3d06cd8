// The processor count on Windows: GetSystemInfo's dwNumberOfProcessors.

#include "platform/windows/Windows.h"

#include "platform/cpuid/CpuId.h"

namespace kolve {

int32_t OnlineProcessorCount() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<int32_t>(info.dwNumberOfProcessors);
}

} // namespace kolve
