// A strict stand-in for the WebView2 runtime's client library, EmbeddedBrowserWebView.dll, built
// against Microsoft's own WebView2.h (from the SDK folder the differential test names; never
// part of the tree), so that a wrong identifier or signature in the program's declarations shows
// instead of being copied. Each call of its entry point is one line in the file that
// KOLVE_STANDIN_LOG names: the path the library was loaded from and the raw arguments, whether
// the calling thread is in a single-threaded apartment and whether the handler answers its
// interface. KOLVE_STANDIN_REFUSE=return refuses the first call with its result, =report
// through the handler. Options, when given, are read through Microsoft's declaration of
// ICoreWebView2EnvironmentOptions and their browser arguments and target version logged after
// the call's line. Every other call completes with success and no environment: neither
// loader can go further without a runtime, and each reports what it was given.
#include "platform/windows/Windows.h"

#include <cstdio>
#include <string>

#include "WebView2.h"

namespace {

HMODULE self = nullptr;
int calls = 0;

std::wstring Variable(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length < 1024 ? value : L"";
}

void Log(const std::wstring& line) {
    const std::wstring log = Variable(L"KOLVE_STANDIN_LOG");
    if (FILE* file = _wfopen(log.c_str(), L"ab")) {
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(bytes, '\0');
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
        std::fprintf(file, "%s\n", utf8.c_str());
        std::fclose(file);
    }
}

std::wstring Taken(HRESULT result, LPWSTR value) {
    const std::wstring text = SUCCEEDED(result) && value ? value : L"(failed)";
    CoTaskMemFree(value);
    return text;
}

// "options arguments=... target=..." as Microsoft's interface reads them, or what failed.
std::wstring OptionsLine(ICoreWebView2EnvironmentOptions* given) {
    ICoreWebView2EnvironmentOptions* options = nullptr;
    if (FAILED(given->QueryInterface(IID_ICoreWebView2EnvironmentOptions,
                                     reinterpret_cast<void**>(&options))) ||
        !options)
        return L"options answer no ICoreWebView2EnvironmentOptions";
    // Each value is read before it is used: the order in which arguments are evaluated is the
    // compiler's.
    LPWSTR arguments = nullptr;
    const HRESULT argumentsRead = options->get_AdditionalBrowserArguments(&arguments);
    LPWSTR target = nullptr;
    const HRESULT targetRead = options->get_TargetCompatibleBrowserVersion(&target);
    std::wstring line = L"options arguments=" + Taken(argumentsRead, arguments);
    line += L" target=" + Taken(targetRead, target);
    options->Release();
    return line;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        self = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(
        bool checkRunningInstance, int runtimeKind, PCWSTR userDataFolder,
        ICoreWebView2EnvironmentOptions* options,
        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    ++calls;
    wchar_t path[4096] = {};
    GetModuleFileNameW(self, path, 4096);
    APTTYPE apartment = APTTYPE_MTA;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    const bool singleThreaded = SUCCEEDED(CoGetApartmentType(&apartment, &qualifier)) &&
                                (apartment == APTTYPE_STA || apartment == APTTYPE_MAINSTA);
    void* answered = nullptr;
    const bool handlerAnswers =
        handler &&
        SUCCEEDED(handler->QueryInterface(
            IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, &answered)) &&
        answered;
    if (answered)
        handler->Release();
    Log(std::wstring(L"call library=") + path + L" checkRunningInstance=" +
        (checkRunningInstance ? L"1" : L"0") + L" runtimeKind=" + std::to_wstring(runtimeKind) +
        L" userDataFolder=" + (userDataFolder ? userDataFolder : L"(null)") + L" options=" +
        (options ? L"given" : L"(null)") + L" apartment=" + (singleThreaded ? L"sta" : L"OTHER") +
        L" handler=" + (handlerAnswers ? L"answers" : L"SILENT"));
    if (options)
        Log(OptionsLine(options));
    if (!singleThreaded || !handlerAnswers)
        return RPC_E_WRONG_THREAD;
    const std::wstring refuse = Variable(L"KOLVE_STANDIN_REFUSE");
    if (calls == 1 && refuse == L"return")
        return E_ACCESSDENIED;
    handler->Invoke(calls == 1 && refuse == L"report" ? E_ACCESSDENIED : S_OK, nullptr);
    return S_OK;
}
