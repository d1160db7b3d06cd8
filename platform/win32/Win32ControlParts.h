// What the Win32 dialog controls share inside the library: the factory's font, element and
// panel classes, the base of every control, and the drawing helpers they paint with.
#pragma once

#include "platform/win32/Win32Controls.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/text/Utf.h"

namespace kolve {
namespace win32controls {

// The window property through which a native window finds its element.
inline const wchar_t kElementProperty[] = L"Kolve.Element";
inline const wchar_t kPanelClass[] = L"KolvePanel";
inline const wchar_t kImageClass[] = L"KolveImage";

inline COLORREF ToColorRef(Rgb color) {
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

inline std::u16string WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
    return std::u16string(text.begin(), text.end());
}

inline void FillSolid(HDC dc, const RECT& rect, Rgb color) {
    SetDCBrushColor(dc, ToColorRef(color));
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

inline void FrameSolid(HDC dc, const RECT& rect, Rgb color) {
    SetDCBrushColor(dc, ToColorRef(color));
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// A vertical gradient from `top` to `bottom` over `rect`.
void FillVertical(HDC dc, const RECT& rect, Rgb top, Rgb bottom);

// The window procedure of the image class, which the factory registers.
LRESULT CALLBACK ImageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win32controls

// A font of the dialog, made anew at each DPI from its 96-DPI character height.
class Win32ControlFactory::Font {
public:
    explicit Font(FontSpec spec) : spec_(std::move(spec)) {}
    ~Font() { DeleteObject(handle_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontSpec& Spec() const { return spec_; }
    HFONT Handle() const { return handle_; }
    // Makes the font for `dpi`; the caller deletes the previous handle, returned, once no
    // window uses it any more.
    HFONT Make(UINT dpi) {
        const HFONT previous = handle_;
        const std::u16string face = Utf8ToUtf16(spec_.Face);
        // A negative height asks for the character height, without the internal leading.
        handle_ = CreateFontW(-MulDiv(spec_.HeightPx, static_cast<int>(dpi), 96), 0, 0, 0,
                              spec_.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(face));
        return previous;
    }

private:
    FontSpec spec_;
    HFONT handle_ = nullptr;
};

// One native window the factory made: its 96-DPI rectangle and font, and its part in the
// messages that its parent panel forwards (commands, owner drawing, text colours). Standard
// controls are subclassed through Message.
class Win32ControlFactory::Element {
public:
    virtual ~Element() { Destroy(); }

    // Destroys the window; a class whose procedure reaches its own members calls it in its
    // destructor, before they are gone.
    void Destroy() {
        if (window && IsWindow(window))
            DestroyWindow(window);
        window = nullptr;
    }

    // Routes the window's messages to Message from now on, the class's own procedure after.
    void Subclass() {
        original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcedure)));
    }
    static Element* Of(HWND window) {
        return static_cast<Element*>(GetPropW(window, win32controls::kElementProperty));
    }

    virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) {
        return CallWindowProcW(original_, window, message, wParam, lParam);
    }
    // The answer to WM_GETDLGCODE of a control that takes Enter itself even under the dialog
    // manager: the class's own answer, and all keys when the key asked about is Enter.
    LRESULT WantEnter(WPARAM wParam, LPARAM lParam) {
        LRESULT code = Element::Message(WM_GETDLGCODE, wParam, lParam);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    // The DPI changed: the window has its new rectangle and font already.
    virtual void Rescaled(UINT) {}
    // A notification code of WM_COMMAND from this window.
    virtual void Command(WORD) {}
    virtual void DrawItem(const DRAWITEMSTRUCT&) {}
    // The colour of its text on a transparent background, for WM_CTLCOLORSTATIC.
    virtual std::optional<Rgb> TextColor() const { return std::nullopt; }

    HWND window = nullptr;
    Rect rect;
    Font* font = nullptr;

private:
    static LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);

    WNDPROC original_ = nullptr;
};

// A container that paints its own background, kept in a bitmap of its size: the controls on it
// that show their parent through take their background from that bitmap.
class Win32ControlFactory::PanelWindow final : public Panel, public Element {
public:
    using Painter = std::function<void(HDC dc, int width, int height)>;
    explicit PanelWindow(Painter paint) : paint_(std::move(paint)) {}
    ~PanelWindow() override;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Paints the background of this panel's part at `origin` (panel coordinates) into `dc`.
    void PaintBackground(HDC dc, POINT origin, SIZE size);

    void Rescaled(UINT) override;

private:
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PaintWhole(HDC dc);
    // The child's text colour, a transparent text background, and this panel's background as
    // the brush, aligned so that the child's part of it shows through.
    HBRUSH Transparent(HDC dc, const Element& child);
    HBITMAP Background(HDC compatible);
    void Drop();

    Painter paint_;
    HBITMAP background_ = nullptr;
    HBRUSH brush_ = nullptr;
};

namespace win32controls {

using Element = Win32ControlFactory::Element;
using PanelWindow = Win32ControlFactory::PanelWindow;

// What every control answers the same way from its window.
template <class Interface> class Win32Control : public Interface, public Element {
public:
    void SetFocus() override { ::SetFocus(window); }
    bool Focused() const override { return GetFocus() == window; }
    bool Enabled() const override { return IsWindowEnabled(window); }
    void SetEnabled(bool enabled) override { EnableWindow(window, enabled); }
};

} // namespace win32controls
} // namespace kolve
