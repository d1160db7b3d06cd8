// The Windows libraries the road to the portal uses, WinHTTP and the certificate functions of
// crypt32, loaded when --diagnose first asks for them rather than when the launcher starts:
// they bring Windows' cryptography (bcrypt.dll) with them, whose absence the sign-in dialog
// must be able to report in its own words.
#pragma once

#include "platform/windows/Windows.h"

#include <wincrypt.h>
#include <winhttp.h>

#include <string>

namespace kolve {

struct RoadLibraries {
    decltype(&::WinHttpOpen) WinHttpOpen;
    decltype(&::WinHttpCloseHandle) WinHttpCloseHandle;
    decltype(&::WinHttpConnect) WinHttpConnect;
    decltype(&::WinHttpOpenRequest) WinHttpOpenRequest;
    decltype(&::WinHttpSendRequest) WinHttpSendRequest;
    decltype(&::WinHttpReceiveResponse) WinHttpReceiveResponse;
    decltype(&::WinHttpQueryHeaders) WinHttpQueryHeaders;
    decltype(&::WinHttpQueryOption) WinHttpQueryOption;
    decltype(&::WinHttpSetOption) WinHttpSetOption;
    decltype(&::WinHttpSetTimeouts) WinHttpSetTimeouts;
    decltype(&::WinHttpGetIEProxyConfigForCurrentUser) WinHttpGetIEProxyConfigForCurrentUser;
    decltype(&::WinHttpGetProxyForUrl) WinHttpGetProxyForUrl;
    decltype(&::CertGetCertificateChain) CertGetCertificateChain;
    decltype(&::CertFreeCertificateChain) CertFreeCertificateChain;
    decltype(&::CertFreeCertificateContext) CertFreeCertificateContext;
    decltype(&::CertNameToStrW) CertNameToStrW;
    // Why they could not be loaded, in Turkish; empty when every function is there.
    std::string problem;
};

// Loaded once, from the system folder only, on the first call; safe from any thread.
const RoadLibraries& Road();

} // namespace kolve
