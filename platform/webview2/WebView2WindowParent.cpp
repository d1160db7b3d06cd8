// The child window that hosts the WebView2 controller.
#include "platform/webview2/WebView2WindowParent.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/webview2/FailureLog.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/WindowClass.h"

namespace kolve {
namespace {

constexpr wchar_t kParentWindowClass[] = L"KolveB2BWebView2Parent";

} // namespace

WebView2WindowParent::WebView2WindowParent(Win32Form& form, SupportLog log)
    : form_(form), log_(std::move(log)) {
    // Until the browser covers it, and for good when there is none, it shows the form's colour.
    RegisterWindowClass(GetModuleHandleW(nullptr), kParentWindowClass,
                        &WebView2WindowParent::WindowProc,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The child is made with the form's native window, which the form makes when it is first
    // shown.
    form_.OnHandleCreated = [this] { CreateOnForm(); };
    form_.OnResized = [this](int, int) { FillForm(); };
    if (form_.HandleAllocated())
        CreateOnForm();
}

void WebView2WindowParent::CreateOnForm() {
    // First in the tab order of the form, which has no other control.
    window_ = CreateWindowExW(0, kParentWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                              0, 0, form_.Handle(), nullptr, GetModuleHandleW(nullptr), this);
    if (!window_)
        throw std::runtime_error("tarayıcının penceresi oluşturulamadı (hata " +
                                 std::to_string(GetLastError()) + ")");
    FillForm();
}

HWND WebView2WindowParent::Handle() {
    form_.Handle();
    return window_;
}

WebView2WindowParent::~WebView2WindowParent() {
    form_.OnHandleCreated = nullptr;
    form_.OnResized = nullptr;
    controller_.Reset();
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void WebView2WindowParent::Attach(webview2::ICoreWebView2Controller* controller) {
    controller_ = webview2::ComRef<webview2::ICoreWebView2Controller>(controller);
}

void WebView2WindowParent::FillForm() {
    if (!window_)
        return;
    RECT client;
    GetClientRect(form_.Handle(), &client);
    // The child's WM_SIZE passes the new size on to the controller.
    MoveWindow(window_, 0, 0, client.right, client.bottom, TRUE);
}

void WebView2WindowParent::UpdateSize() {
    if (!controller_)
        return;
    RECT bounds;
    GetClientRect(window_, &bounds);
    if (const HRESULT result = controller_->put_Bounds(bounds); FAILED(result))
        LogFailedCall(log_, "put_Bounds", result);
}

void WebView2WindowParent::SetFocus() {
    ::SetFocus(window_);
    MoveFocusIntoBrowser();
}

void WebView2WindowParent::MoveFocusIntoBrowser() {
    if (!controller_)
        return;
    if (const HRESULT result = controller_->MoveFocus(webview2::MoveFocusProgrammatic);
        FAILED(result))
        LogFailedCall(log_, "MoveFocus", result);
}

LRESULT CALLBACK WebView2WindowParent::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* parent =
        reinterpret_cast<WebView2WindowParent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (parent) {
        switch (message) {
        case WM_SIZE:
            parent->UpdateSize();
            return 0;
        case WM_SETFOCUS:
            // Focus that reaches this window (Tab, the form becoming active) goes on into the
            // page.
            parent->MoveFocusIntoBrowser();
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kolve
