// NetBIOS on Windows: the system's own Netbios of netapi32, called with our command record
// copied into the system's. netapi32 (and what it brings: the IP helper, DNS and sockets
// libraries) is loaded from the system folder at the first command, at sign-in, rather than
// with the program: the dialog does not wait for it.
#include "platform/windows/Windows.h"

#include "platform/netbios/Netbios.h"

#include <cstring>

// After our header: nb30.h defines the command and return codes as macros, which would
// rewrite the constants of the same names there.
#include <nb30.h>

namespace kolve {

// The buffers (LANA list, adapter status) go to the system as they are.
static_assert(sizeof(::LANA_ENUM) == sizeof(LANA_ENUM));
static_assert(sizeof(::ADAPTER_STATUS) == sizeof(ADAPTER_STATUS));

namespace {

using NetbiosFunction = UCHAR(APIENTRY*)(PNCB);

NetbiosFunction SystemNetbios() {
    static const NetbiosFunction function = [] {
        const HMODULE library =
            LoadLibraryExW(L"netapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return library ? reinterpret_cast<NetbiosFunction>(
                             reinterpret_cast<void*>(GetProcAddress(library, "Netbios")))
                       : nullptr;
    }();
    return function;
}

} // namespace

uint8_t Netbios(NCB& ncb) {
    const NetbiosFunction netbios = SystemNetbios();
    if (!netbios) {
        // No NetBIOS on this system: as a system without that command would answer.
        ncb.ncb_retcode = ncb.ncb_cmd_cplt = NRC_ILLCMD;
        return NRC_ILLCMD;
    }
    ::NCB system{};
    system.ncb_command = ncb.ncb_command;
    system.ncb_lana_num = ncb.ncb_lana_num;
    std::memcpy(system.ncb_callname, ncb.ncb_callname, sizeof system.ncb_callname);
    system.ncb_buffer = ncb.ncb_buffer;
    system.ncb_length = ncb.ncb_length;
    // A synchronous command's return value is its return code. Windows also stores it in the
    // record; Wine does not when it refuses the LANA, so it is taken from the return value.
    const UCHAR code = netbios(&system);
    ncb.ncb_retcode = code;
    ncb.ncb_cmd_cplt = code;
    return code;
}

} // namespace kolve
