// The processor count on Linux: the online logical processors.
#include <unistd.h>

#include "platform/cpuid/CpuId.h"

namespace kolve {

int32_t OnlineProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int32_t>(count) : 1;
}

} // namespace kolve
