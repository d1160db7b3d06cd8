// NetBIOS on Windows: the system's own Netbios of netapi32, called with our command record
// copied into the system's.
#include "platform/netbios/Netbios.h"

#include <cstring>

// After our header: nb30.h defines the command and return codes as macros, which would
// rewrite the constants of the same names there. It needs windows.h before it.
#include <windows.h>

#include <nb30.h>

namespace kolve {

// The buffers (LANA list, adapter status) go to the system as they are.
static_assert(sizeof(::LANA_ENUM) == sizeof(LANA_ENUM));
static_assert(sizeof(::ADAPTER_STATUS) == sizeof(ADAPTER_STATUS));

uint8_t Netbios(NCB& ncb) {
    ::NCB system{};
    system.ncb_command = ncb.ncb_command;
    system.ncb_lana_num = ncb.ncb_lana_num;
    std::memcpy(system.ncb_callname, ncb.ncb_callname, sizeof system.ncb_callname);
    system.ncb_buffer = ncb.ncb_buffer;
    system.ncb_length = ncb.ncb_length;
    // A synchronous command's return value is its return code. Windows also stores it in the
    // record; Wine does not when it refuses the LANA, so it is taken from the return value.
    const UCHAR code = ::Netbios(&system);
    ncb.ncb_retcode = code;
    ncb.ncb_cmd_cplt = code;
    return code;
}

} // namespace kolve
