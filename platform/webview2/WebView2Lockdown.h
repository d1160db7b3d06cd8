// WebView2Lockdown: the lockdown (BrowserLockdown) applied to one web view. The runtime's
// settings turn the developer tools and the context menu off; its accelerator-key event keeps
// F12 and Ctrl+Shift+I/J/C, Ctrl+S and Ctrl+P (Ctrl+Shift+P too) from the browser where their
// feature is off; the context-menu event takes the menu's save and print items away; a script
// run in every document makes the page's window.print() do nothing; the download-starting
// event refuses downloads or saves them in the lockdown's folder. What the runtime does by
// default is left alone: nothing is connected for a value left at its default.
#pragma once

#include <functional>
#include <string>

#include "platform/browser/BrowserLockdown.h"
#include "platform/supportlog/SupportLog.h"
#include "platform/webview2/ComHandler.h"
#include "platform/webview2/WebView2Interfaces.h"

namespace kolve {

// Whether the key with virtual-key code `key`, pressed with the given modifiers, opens a
// feature that `lockdown` turns off, and is to be kept from the browser.
bool LockdownRefusesKey(const BrowserLockdown& lockdown, UINT key, bool control, bool shift,
                        bool alt);

// The context menu's items that `lockdown` takes away, by their names ("print", "saveAs").
bool LockdownRemovesMenuItem(const BrowserLockdown& lockdown, const std::u16string& name);

class WebView2Lockdown {
public:
    // `refusedDownload` is told the file name of each download refused, from the message loop's
    // callback of the runtime: it must not show anything modal before the callback returns.
    // Calls the runtime refuses are noted in `log`.
    WebView2Lockdown(const BrowserLockdown& lockdown, SupportLog log,
                     std::function<void(const std::u16string& name)> refusedDownload);
    ~WebView2Lockdown() { Disconnect(); }
    WebView2Lockdown(const WebView2Lockdown&) = delete;
    WebView2Lockdown& operator=(const WebView2Lockdown&) = delete;

    // Applies the lockdown to a new web view and its controller; the error when the runtime
    // refuses a setting or an event the lockdown needs (the browser is then not to be used).
    HRESULT Apply(webview2::ICoreWebView2Controller* controller, webview2::ICoreWebView2* view);
    // Lets go of the events, before the controller closes.
    void Disconnect();

private:
    HRESULT ApplySettings(webview2::ICoreWebView2* view);
    HRESULT KeyPressed(webview2::ICoreWebView2AcceleratorKeyPressedEventArgs* args);
    HRESULT DownloadStarting(webview2::ICoreWebView2DownloadStartingEventArgs* args);
    HRESULT ContextMenuRequested(webview2::ICoreWebView2ContextMenuRequestedEventArgs* args);

    BrowserLockdown lockdown_;
    SupportLog log_;
    std::function<void(const std::u16string&)> refusedDownload_;
    webview2::ComRef<webview2::ICoreWebView2Controller> controller_;
    webview2::ComRef<webview2::ICoreWebView2_14> events_;
    webview2::EventRegistrationToken keyToken_{}, downloadToken_{}, menuToken_{};
};

} // namespace kolve
