// loader-host: asks for a WebView2 environment once, through Microsoft's WebView2Loader.dll or
// through this program's own loader, and writes what came back to a file, for the differential
// test. The test copies it under the launcher's file name, so that a policy for the launcher
// names it too.
//   loader-host microsoft LOADER.dll PROFILE OUTCOME   Microsoft's loader, by its full path
//   loader-host ours PROFILE OUTCOME                   this program's WebView2Loader
// With KOLVE_HOST_PROXY_SERVER set, both are given that proxy server, with "intranet.example"
// to bypass it: this program's loader through its start, Microsoft's through the options
// object this program makes for it.
#include <chrono>
#include <fstream>
#include <string>

#include "platform/windows/Windows.h"

#include "platform/text/Utf.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/EnvironmentOptions.h"
#include "platform/webview2/WebView2Loader.h"
#include "platform/win32/Win32Application.h"

namespace {

using namespace kolve;
using namespace kolve::webview2;

// Runs the thread's messages until `done` holds, for at most a minute.
template <class Done> void RunUntil(Win32Application& application, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < end) {
        application.ProcessMessages();
        Sleep(5);
    }
}

std::string Hex(HRESULT result) {
    char text[16];
    snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// The proxy the host was asked to pass on; the system's when none.
NetworkSettings Network() {
    wchar_t server[256] = {};
    NetworkSettings network;
    if (GetEnvironmentVariableW(L"KOLVE_HOST_PROXY_SERVER", server, 256) > 0) {
        network.ProxyServer = std::u16string(server, server + wcslen(server));
        network.ProxyBypassList = {u"intranet.example"};
    }
    return network;
}

std::string Microsoft(Win32Application& application, const wchar_t* library,
                      const wchar_t* profile) {
    const HMODULE loader = LoadLibraryW(library);
    const auto create = loader ? reinterpret_cast<CreateCoreWebView2EnvironmentWithOptionsFunction>(
                                     reinterpret_cast<void*>(GetProcAddress(
                                         loader, "CreateCoreWebView2EnvironmentWithOptions")))
                               : nullptr;
    if (!create)
        return "no loader";
    bool completed = false;
    HRESULT outcome = S_OK;
    auto handler =
        ComHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                   IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
                   ICoreWebView2Environment*>::Make([&](HRESULT result, ICoreWebView2Environment*) {
            completed = true;
            outcome = result;
            return S_OK;
        });
    const std::u16string arguments = ProxyBrowserArguments(Network());
    const auto options = arguments.empty() ? ComRef<ICoreWebView2EnvironmentOptions>()
                                           : EnvironmentOptions::Make(arguments);
    const HRESULT returned = create(nullptr, profile, options.Get(), handler.Get());
    if (FAILED(returned))
        return "returned " + Hex(returned);
    RunUntil(application, [&] { return completed; });
    return completed ? "completed " + Hex(outcome) : "never completed";
}

std::string Ours(Win32Application& application, const wchar_t* profile) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    WebView2Loader loader(application, std::filesystem::path(program).parent_path());
    BrowserStart start;
    start.ProfileFolder = profile;
    start.Network = Network();
    loader.Start(start);
    RunUntil(application, [&] { return loader.Initialized() || loader.InitializationError(); });
    return loader.InitializationError() ? "error " + Utf16ToUtf8(loader.ErrorMessage())
                                        : "initialized";
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (!((mode == L"microsoft" && argc == 5) || (mode == L"ours" && argc == 4)))
        return 2;
    Win32Application application(u"Kolve B2B v3");
    const std::string outcome = mode == L"microsoft" ? Microsoft(application, argv[2], argv[3])
                                                     : Ours(application, argv[2]);
    std::ofstream(argv[argc - 1], std::ios::binary) << outcome << "\n";
    return 0;
}
