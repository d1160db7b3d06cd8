// WebView2WindowParent: the child window that fills a form's client area and hosts the
// WebView2 controller. It keeps the controller's bounds equal to its client area and hands
// the keyboard focus on to the browser whenever it receives it.
#pragma once

#include "platform/windows/Windows.h"

#include "platform/browser/WebViewWindowParent.h"
#include "platform/supportlog/SupportLog.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/WebView2Interfaces.h"

namespace kolve {

class Win32Form;

class WebView2WindowParent : public WebViewWindowParent {
public:
    // Failed calls into the controller are noted in `log`.
    WebView2WindowParent(Win32Form& form, SupportLog log);
    ~WebView2WindowParent() override;
    WebView2WindowParent(const WebView2WindowParent&) = delete;
    WebView2WindowParent& operator=(const WebView2WindowParent&) = delete;

    void UpdateSize() override;
    void SetFocus() override;

    // The window the controller is created on; made now, with the form's, if it does not
    // exist yet.
    HWND Handle();
    // The browser's controller, once it exists; null when it is gone.
    void Attach(webview2::ICoreWebView2Controller* controller);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateOnForm();
    void FillForm();
    void MoveFocusIntoBrowser();

    Win32Form& form_;
    const SupportLog log_;
    HWND window_ = nullptr;
    webview2::ComRef<webview2::ICoreWebView2Controller> controller_;
};

} // namespace kolve
