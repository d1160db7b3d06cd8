// The WebView2 environment's options object.
#include "platform/webview2/EnvironmentOptions.h"

#include <cwchar>

namespace kolve::webview2 {
namespace {

// A copy the caller frees with CoTaskMemFree.
HRESULT Give(const std::wstring& text, LPWSTR* value) {
    // Gives the caller its own copy in COM task memory, terminator included, so the text outlives
    // this object; a null out-pointer gets E_POINTER, and a failed allocation gets E_OUTOFMEMORY
    // with *value left null.
    if (!value)
        return E_POINTER;
    *value = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!*value)
        return E_OUTOFMEMORY;
    std::wmemcpy(*value, text.c_str(), text.size() + 1);
    return S_OK;
}

// A null string from the caller is stored as empty, so the getters never have a null to hand out.
HRESULT Take(LPCWSTR value, std::wstring& into) {
    into = value ? value : L"";
    return S_OK;
}

// Copies code unit by code unit: wchar_t is 16 bits on Windows, so the UTF-16 text, surrogate
// pairs included, arrives unchanged.
std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

} // namespace

// A PAC URL wins over a server, and the bypass list is passed only with a server; for server
// "proxy:8080" with bypass entries "a" and "b" the result is "--proxy-server=proxy:8080
// --proxy-bypass-list=a;b".
std::u16string ProxyBrowserArguments(const NetworkSettings& network) {
    if (!network.ProxyPacUrl.empty())
        return u"--proxy-pac-url=" + network.ProxyPacUrl;
    if (network.ProxyServer.empty())
        return {};
    std::u16string arguments = u"--proxy-server=" + network.ProxyServer;
    if (!network.ProxyBypassList.empty()) {
        arguments += u" --proxy-bypass-list=";
        for (size_t i = 0; i < network.ProxyBypassList.size(); ++i)
            arguments += (i ? u";" : u"") + network.ProxyBypassList[i];
    }
    return arguments;
}

// The new object starts with one reference; the ComRef adds a second and the Release drops the
// first, so the returned reference is the only owner.
ComRef<ICoreWebView2EnvironmentOptions> EnvironmentOptions::Make(std::u16string arguments) {
    auto* options = new EnvironmentOptions(std::move(arguments));
    ComRef<ICoreWebView2EnvironmentOptions> reference(options);
    options->Release(); // the reference above is the only one
    return reference;
}

EnvironmentOptions::EnvironmentOptions(std::u16string arguments) : arguments_(Wide(arguments)) {}

HRESULT EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) {
    return Give(arguments_, value);
}
HRESULT EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
    return Take(value, arguments_);
}
HRESULT EnvironmentOptions::get_Language(LPWSTR* value) {
    return Give(language_, value);
}
HRESULT EnvironmentOptions::put_Language(LPCWSTR value) {
    return Take(value, language_);
}
HRESULT EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
    return Give(targetVersion_, value);
}
HRESULT EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
    return Take(value, targetVersion_);
}
HRESULT EnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
    if (!allow)
        return E_POINTER;
    *allow = singleSignOn_;
    return S_OK;
}
HRESULT EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
    singleSignOn_ = allow;
    return S_OK;
}

} // namespace kolve::webview2
