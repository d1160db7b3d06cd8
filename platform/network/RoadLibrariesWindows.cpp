// Loading WinHTTP and crypt32 for the road to the portal.
#include "platform/network/RoadLibrariesWindows.h"

namespace kolve {
namespace {

// `function` from `library`; a missing one is noted in `problem`.
template <typename Function>
void Take(HMODULE library, const char* name, Function& function, std::string& problem) {
    // GetProcAddress gives a generic FARPROC. Going through void* lets it be cast to the field's
    // exact pointer type. A missing export leaves the field null.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    // Only the first missing function is kept. If both WinHttpConnect and CertNameToStrW were
    // missing, the message would name WinHttpConnect.
    if (!function && problem.empty())
        problem = std::string("Windows kitaplığında gereken bir işlev yok: ") + name;
}

RoadLibraries Load() {
    RoadLibraries road{};
    // Both libraries are looked up in the system folder only, never beside the program or on PATH.
    const HMODULE winhttp = LoadLibraryExW(L"winhttp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const HMODULE crypt32 = LoadLibraryExW(L"crypt32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!winhttp || !crypt32) {
        // If both libraries fail to load, the message names winhttp.dll, since the choice only
        // tests `winhttp`.
        road.problem = std::string("Windows'un ") + (winhttp ? "crypt32.dll" : "winhttp.dll") +
                       " kitaplığı yüklenemedi";
        // Every function pointer stays null here because `road` was value-initialised, so callers
        // must check `problem` before calling any of them.
        return road;
    }
    std::string& problem = road.problem;
    Take(winhttp, "WinHttpOpen", road.WinHttpOpen, problem);
    Take(winhttp, "WinHttpCloseHandle", road.WinHttpCloseHandle, problem);
    Take(winhttp, "WinHttpConnect", road.WinHttpConnect, problem);
    Take(winhttp, "WinHttpOpenRequest", road.WinHttpOpenRequest, problem);
    Take(winhttp, "WinHttpSendRequest", road.WinHttpSendRequest, problem);
    Take(winhttp, "WinHttpReceiveResponse", road.WinHttpReceiveResponse, problem);
    Take(winhttp, "WinHttpQueryHeaders", road.WinHttpQueryHeaders, problem);
    Take(winhttp, "WinHttpQueryOption", road.WinHttpQueryOption, problem);
    Take(winhttp, "WinHttpSetOption", road.WinHttpSetOption, problem);
    Take(winhttp, "WinHttpSetTimeouts", road.WinHttpSetTimeouts, problem);
    Take(winhttp, "WinHttpGetIEProxyConfigForCurrentUser",
         road.WinHttpGetIEProxyConfigForCurrentUser, problem);
    Take(winhttp, "WinHttpGetProxyForUrl", road.WinHttpGetProxyForUrl, problem);
    Take(crypt32, "CertGetCertificateChain", road.CertGetCertificateChain, problem);
    Take(crypt32, "CertFreeCertificateChain", road.CertFreeCertificateChain, problem);
    Take(crypt32, "CertFreeCertificateContext", road.CertFreeCertificateContext, problem);
    Take(crypt32, "CertNameToStrW", road.CertNameToStrW, problem);
    return road;
}

} // namespace

const RoadLibraries& Road() {
    // A function-local static is built once, and C++ makes that thread-safe. A failed load is
    // cached too, so later calls return the same problem without trying again.
    static const RoadLibraries road = Load();
    return road;
}

} // namespace kolve
