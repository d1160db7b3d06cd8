// A single-line edit with a grey frame and its text centred vertically, named for accessibility
// by a hidden label before it.
#include "platform/win32/Win32ControlParts.h"

#include <algorithm>

#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Form.h"

namespace kolve {

using namespace win32controls;

namespace {

constexpr Rgb kEditFrame = 0xA0A0A0;

// A hidden label just before an edit in the z-order: Windows' accessibility takes an edit's
// name from the label that precedes it.
class AccessibleName final : public Element {};

// A single-line edit with a grey one-pixel frame and its line of text centred vertically: the
// non-client area holds the frame and takes up the height that the line does not need.
class Win32Edit final : public Win32Control<Edit> {
public:
    Win32Edit(Win32Application& application, Rgb color, int marginPx)
        : application_(application), color_(color), marginPx_(marginPx) {}

    std::u16string Text() const override { return WindowText(window); }
    void SetText(const std::u16string& text) override { SetWindowTextW(window, Wide(text)); }
    std::optional<Rgb> TextColor() const override { return color_; }

    void Rescaled(UINT dpi) override {
        const int margin = MulDiv(marginPx_, static_cast<int>(dpi), 96);
        SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELPARAM(margin, margin));
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_GETDLGCODE:
            // Enter goes to the edit even under the dialog manager, for OnKeyDown.
            return WantEnter(wParam, lParam);
        case WM_KEYDOWN:
            application_.Invoke([&] {
                if (OnKeyDown)
                    OnKeyDown(wParam == VK_RETURN ? Key::Enter : Key::Other);
            });
            break; // never consumed
        case WM_CHAR:
            if (wParam == L'\r' || wParam == L'\n')
                return 0; // a single-line edit would beep at it
            break;
        case WM_NCCALCSIZE:
            if (wParam) {
                // The frame is drawn here rather than with WS_BORDER, which the edit would
                // draw inside its client area itself, around the centred line.
                const LRESULT result = Element::Message(message, wParam, lParam);
                RECT& client = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
                InflateRect(&client, -1, -1);
                const int spare = std::max<int>(0, (client.bottom - client.top) - LineHeight());
                client.top += spare / 2;
                client.bottom -= spare - spare / 2;
                return result;
            }
            break;
        case WM_NCPAINT:
            PaintFrame();
            return 0;
        default:
            break;
        }
        return Element::Message(message, wParam, lParam);
    }

private:
    int LineHeight() const {
        const HDC dc = GetDC(window);
        const HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(window, dc);
        return metrics.tmHeight;
    }

    // The frame, and the background above and below the centred line.
    void PaintFrame() {
        RECT outer, inner;
        GetWindowRect(window, &outer);
        GetClientRect(window, &inner);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&inner), 2);
        OffsetRect(&inner, -outer.left, -outer.top);
        OffsetRect(&outer, -outer.left, -outer.top);
        const HDC dc = GetWindowDC(window);
        ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
        FillRect(dc, &outer,
                 reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLOREDIT,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(window))));
        FrameSolid(dc, outer, kEditFrame);
        ReleaseDC(window, dc);
    }

    Win32Application& application_;
    Rgb color_;
    int marginPx_;
};

} // namespace

Edit& Win32ControlFactory::AddEdit(Panel* parent, Rect rect, const FontSpec& font, bool password,
                                   const std::u16string& accessibleName) {
    auto name = std::make_unique<AccessibleName>();
    Create(*name, parent, rect, L"STATIC", Wide(accessibleName), SS_NOPREFIX);
    elements_.push_back(std::move(name));

    auto edit = std::make_unique<Win32Edit>(application_, font.Color, 3);
    edit->font = &MakeFont(font);
    Create(*edit, parent, rect, L"EDIT", L"",
           WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (password ? ES_PASSWORD : 0));
    if (password)
        SendMessageW(edit->window, EM_SETPASSWORDCHAR, L'*', 0);
    edit->Subclass();
    edit->Rescaled(form_.Dpi());
    Edit& result = *edit;
    elements_.push_back(std::move(edit));
    return result;
}

} // namespace kolve
