// An owner-drawn push button with a glass look, which glows while the mouse is over it.
#include "platform/win32/Win32ControlParts.h"

#include "platform/win32/Win32Application.h"

namespace kolve {

using namespace win32controls;

namespace {

// Text colour that replaces the button's own colour whenever the item state carries ODS_DISABLED.
constexpr Rgb kDisabledButtonText = 0x6D6D6D;

// An owner-drawn button with a glass look: a silver face with a white shine on its upper half,
// a black inner and a white outer border, and a blue glow while the mouse is over it.
class Win32GlassButton final : public Win32Control<Button> {
public:
    Win32GlassButton(Win32Application& application, const ButtonStyle& style, Rgb textColor)
        : application_(application), style_(style), textColor_(textColor) {}

    // The panel forwards each WM_COMMAND notification code here. Only BN_CLICKED leads to a click:
    // a mouse click or Space arrives this way, while Enter is handled in Message.
    void Command(WORD code) override {
        if (code == BN_CLICKED)
            Click();
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_MOUSEMOVE:
            // Tracking is armed only on entry. TrackMouseEvent with TME_LEAVE asks for a single
            // WM_MOUSELEAVE, so it must be armed again after each leave. Arming it on every move
            // would only repeat the request and the repaint.
            if (!hovered_) {
                hovered_ = true;
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
                TrackMouseEvent(&track);
                InvalidateRect(window, nullptr, FALSE);
            }
            break;
        case WM_MOUSELEAVE:
            // Clearing hovered_ lets the next WM_MOUSEMOVE re-arm leave tracking and repaint with
            // the glow.
            hovered_ = false;
            InvalidateRect(window, nullptr, FALSE);
            break;
        case WM_GETDLGCODE:
            // Enter on the focused button clicks it, as Space does.
            return WantEnter(wParam, lParam);
        case WM_KEYDOWN:
            // Enter clicks straight away and returns 0, so the default button handling never sees
            // this key.
            if (wParam == VK_RETURN) {
                Click();
                return 0;
            }
            break;
        case WM_CHAR:
            // The character that the Enter key produces is swallowed, because its click already
            // ran at WM_KEYDOWN.
            if (wParam == L'\r' || wParam == L'\n')
                return 0;
            break;
        case WM_ERASEBKGND:
            return 1; // the owner drawing covers all of it
        default:
            break;
        }
        return Element::Message(message, wParam, lParam);
    }

    // Draws three rings inward from rcItem: the outer border at the edge, the inner border one
    // pixel in, and the face two pixels in. For an 80x24 button the face is {2,2,78,22}, so the
    // halves split at 2 + 20/2 = 12.
    void DrawItem(const DRAWITEMSTRUCT& item) override {
        const HDC dc = item.hDC;
        RECT face = item.rcItem;
        FrameSolid(dc, face, style_.OuterBorder);
        InflateRect(&face, -1, -1);
        FrameSolid(dc, face, style_.InnerBorder);
        InflateRect(&face, -1, -1);
        const bool pressed = item.itemState & ODS_SELECTED;
        // The shine fades into the same body colour that fills the lower half, so the two halves
        // meet without a seam. Pressing glows even when the mouse has left.
        const Rgb body = hovered_ || pressed ? style_.Glow : style_.Back;
        RECT upper = face, lower = face;
        upper.bottom = lower.top = face.top + (face.bottom - face.top) / 2;
        FillVertical(dc, upper, style_.Shine, body);
        FillSolid(dc, lower, body);

        // The caption is centred on the whole item rather than the face. It shifts one pixel down
        // and right while pressed.
        RECT text = item.rcItem;
        if (pressed)
            OffsetRect(&text, 1, 1);
        const std::u16string caption = WindowText(window);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc,
                     ToColorRef(item.itemState & ODS_DISABLED ? kDisabledButtonText : textColor_));
        const HGDIOBJ previous = SelectObject(dc, font->Handle());
        DrawTextW(dc, Wide(caption), -1, &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, previous);
        // The focus rectangle sits one pixel inside the face. It is left out when ODS_NOFOCUSRECT
        // says keyboard cues are hidden.
        if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
            InflateRect(&face, -1, -1);
            DrawFocusRect(dc, &face);
        }
    }

private:
    void Click() {
        // A disabled button ignores Enter and click notifications alike. An empty OnClick runs
        // nothing; the handler goes through application_.Invoke, as timer ticks do.
        if (!IsWindowEnabled(window))
            return;
        application_.Invoke([this] {
            if (OnClick)
                OnClick();
        });
    }

    Win32Application& application_;
    ButtonStyle style_;
    Rgb textColor_;
    // True from the first WM_MOUSEMOVE until WM_MOUSELEAVE. It selects the glow colour.
    bool hovered_ = false;
};

} // namespace

Button& Win32ControlFactory::AddButton(Panel* parent, Rect rect, const std::u16string& text,
                                       const FontSpec& font, const ButtonStyle& style) {
    // The font's colour becomes the button's enabled text colour.
    auto button = std::make_unique<Win32GlassButton>(application_, style, font.Color);
    button->font = &MakeFont(font);
    Create(*button, parent, rect, L"BUTTON", Wide(text), WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW);
    // Subclass comes after Create, once the window exists, so that Message receives the button's
    // own messages. BS_OWNERDRAW routes painting through the parent's WM_DRAWITEM to DrawItem.
    button->Subclass();
    Button& result = *button;
    // The factory keeps ownership. The returned reference stays valid when elements_ grows,
    // because only the unique_ptr moves and the button itself does not.
    elements_.push_back(std::move(button));
    return result;
}

} // namespace kolve
