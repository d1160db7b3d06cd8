// The options the WebView2 environment is created with: the program's own
// ICoreWebView2EnvironmentOptions object. It carries a proxy that the settings force to the
// runtime's browser process as its documented switches (--proxy-server, --proxy-bypass-list,
// --proxy-pac-url); everything else is the runtime's default (the system's language, no single
// sign-on with the Windows account).
#pragma once

#include <string>

#include "platform/settings/NetworkSettings.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/WebView2Interfaces.h"

namespace kolve::webview2 {

// The browser process's switches for `network`; empty when the system's proxy applies. The
// values' forms hold no blank or quote (NetworkSection.h), so none needs quoting.
std::u16string ProxyBrowserArguments(const NetworkSettings& network);

// The oldest runtime whose interfaces the program declares: ICoreWebView2_14 came with
// runtime 101.0.1210.39 (SDK 1.0.1245.22).
inline constexpr wchar_t kTargetCompatibleBrowserVersion[] = L"101.0.1210.39";

class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
public:
    // A new object with one reference, holding `arguments`.
    static ComRef<ICoreWebView2EnvironmentOptions> Make(std::u16string arguments);

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;

private:
    explicit EnvironmentOptions(std::u16string arguments);
    bool Implements(REFIID iid) const override {
        return iid == IID_ICoreWebView2EnvironmentOptions;
    }

    std::wstring arguments_;
    std::wstring language_;
    std::wstring targetVersion_ = kTargetCompatibleBrowserVersion;
    BOOL singleSignOn_ = FALSE;
};

} // namespace kolve::webview2
