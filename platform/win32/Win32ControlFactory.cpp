// Win32ControlFactory: the container that fills the form's client area, the native child windows
// it creates for the controls at their DPI-scaled rectangles, their fonts, and the rescaling of
// both when the form's DPI changes.
#include "platform/win32/Win32ControlParts.h"

#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/WindowClass.h"

namespace kolve {

using namespace win32controls;

LRESULT CALLBACK Win32ControlFactory::Element::SubclassProcedure(HWND window, UINT message,
                                                                 WPARAM wParam, LPARAM lParam) {
    Element* element = Of(window);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(element->original_));
        RemovePropW(window, kElementProperty);
        element->window = nullptr;
        return CallWindowProcW(element->original_, window, message, wParam, lParam);
    }
    return element->Message(message, wParam, lParam);
}

Win32ControlFactory::Win32ControlFactory(Win32Application& application, Win32Form& form)
    : application_(application), form_(form) {
    RegisterWindowClass(application.Instance(), kPanelClass, &PanelWindow::Procedure);
    RegisterWindowClass(application.Instance(), kImageClass, &ImageProcedure);
    client_ = std::make_unique<PanelWindow>([](HDC dc, int width, int height) {
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    });
    RECT area;
    GetClientRect(form.Handle(), &area);
    client_->window = CreateWindowExW(
        WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
        area.right, area.bottom, form.Handle(), nullptr, application.Instance(), client_.get());

    // The container follows the form's client area; after a DPI change the controls and
    // fonts are scaled anew. Handlers set before the factory keep running.
    previousOnResized_ = std::move(form.OnResized);
    previousOnDpiChanged_ = std::move(form.OnDpiChanged);
    form.OnResized = [this](int width, int height) {
        SetWindowPos(client_->window, nullptr, 0, 0, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        if (previousOnResized_)
            previousOnResized_(width, height);
    };
    form.OnDpiChanged = [this] {
        Rescale();
        if (previousOnDpiChanged_)
            previousOnDpiChanged_();
    };
}

Win32ControlFactory::~Win32ControlFactory() {
    form_.OnResized = std::move(previousOnResized_);
    form_.OnDpiChanged = std::move(previousOnDpiChanged_);
    // Children before their parents, the container last.
    while (!elements_.empty())
        elements_.pop_back();
    client_.reset();
}

HWND Win32ControlFactory::Client() const {
    return client_->window;
}

HWND Win32ControlFactory::WindowOf(const Control& control) {
    return dynamic_cast<const Element&>(control).window;
}

HWND Win32ControlFactory::WindowOf(const Panel& panel) {
    return dynamic_cast<const Element&>(panel).window;
}

HWND Win32ControlFactory::ParentWindow(Panel* parent) const {
    return parent ? static_cast<PanelWindow*>(parent)->window : client_->window;
}

HWND Win32ControlFactory::Create(Element& element, Panel* parent, Rect rect,
                                 const wchar_t* windowClass, const wchar_t* text, DWORD style,
                                 DWORD exStyle) {
    element.rect = rect;
    element.window =
        CreateWindowExW(exStyle, windowClass, text, WS_CHILD | style, form_.Scale(rect.Left),
                        form_.Scale(rect.Top), form_.Scale(rect.Width), form_.Scale(rect.Height),
                        ParentWindow(parent), nullptr, application_.Instance(), &element);
    if (!GetPropW(element.window, kElementProperty))
        SetPropW(element.window, kElementProperty, &element);
    if (element.font)
        SendMessageW(element.window, WM_SETFONT, reinterpret_cast<WPARAM>(element.font->Handle()),
                     TRUE);
    // A new child window goes to the bottom of its siblings; pictures stay underneath, so that
    // what is placed on the same panel lies over their margins.
    for (const HWND image : images_)
        if (GetParent(image) == GetParent(element.window))
            SetWindowPos(image, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return element.window;
}

Win32ControlFactory::Font& Win32ControlFactory::MakeFont(const FontSpec& spec) {
    fonts_.push_back(std::make_unique<Font>(spec));
    fonts_.back()->Make(form_.Dpi());
    return *fonts_.back();
}

void Win32ControlFactory::Rescale() {
    const UINT dpi = form_.Dpi();
    std::vector<HFONT> previous;
    for (auto& font : fonts_)
        previous.push_back(font->Make(dpi));
    for (auto& element : elements_) {
        const Rect r = element->rect;
        SetWindowPos(element->window, nullptr, form_.Scale(r.Left), form_.Scale(r.Top),
                     form_.Scale(r.Width), form_.Scale(r.Height), SWP_NOZORDER | SWP_NOACTIVATE);
        if (element->font)
            SendMessageW(element->window, WM_SETFONT,
                         reinterpret_cast<WPARAM>(element->font->Handle()), TRUE);
        element->Rescaled(dpi);
    }
    for (const HFONT font : previous)
        DeleteObject(font);
}

} // namespace kolve
