// The panels of the dialog: the container whose background the transparent controls on it show
// through, painted as a three-stop vertical gradient with a border, or as a body under a captioned
// band.
#include "platform/win32/Win32ControlParts.h"

#include <algorithm>

#include "platform/win32/Win32Form.h"

namespace kolve {

using namespace win32controls;

// Rgb holds red in bits 16-23, green in bits 8-15 and blue in bits 0-7. TRIVERTEX wants 16-bit
// channels, so each 8-bit value moves to the high byte: a channel of 0xFF becomes 0xFF00.
void win32controls::FillVertical(HDC dc, const RECT& rect, Rgb top, Rgb bottom) {
    const auto vertex = [](LONG x, LONG y, Rgb c) {
        return TRIVERTEX{x,
                         y,
                         static_cast<COLOR16>(((c >> 16) & 0xFF) << 8),
                         static_cast<COLOR16>(((c >> 8) & 0xFF) << 8),
                         static_cast<COLOR16>((c & 0xFF) << 8),
                         0};
    };
    TRIVERTEX vertices[2] = {vertex(rect.left, rect.top, top),
                             vertex(rect.right, rect.bottom, bottom)};
    // Indices 0 and 1 name the upper-left and lower-right vertices. GRADIENT_FILL_RECT_V runs the
    // top colour down to the bottom colour.
    GRADIENT_RECT span{0, 1};
    GdiGradientFill(dc, vertices, 2, &span, 1, GRADIENT_FILL_RECT_V);
}

Win32ControlFactory::PanelWindow::~PanelWindow() {
    Destroy();
    // Drop frees the cached bitmap and brush after the window is gone.
    Drop();
}

LRESULT CALLBACK Win32ControlFactory::PanelWindow::Procedure(HWND window, UINT message,
                                                             WPARAM wParam, LPARAM lParam) {
    // Create's lpCreateParams is stored as the element property, so Of(window) can find the panel.
    // Any message that arrives before the property exists gets default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetPropW(window, kElementProperty, create->lpCreateParams);
    }
    auto* panel = static_cast<PanelWindow*>(Of(window));
    if (!panel)
        return DefWindowProcW(window, message, wParam, lParam);
    // Removing the property and clearing window keeps the object from reaching the destroyed
    // handle afterwards.
    if (message == WM_NCDESTROY) {
        RemovePropW(window, kElementProperty);
        panel->window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return panel->Handle(window, message, wParam, lParam);
}

// Copies the panel's cached background, starting at origin in panel client coordinates, to (0,0)
// of dc. For a child at (20,30) sized 100x16, panel pixels 20..120 by 30..46 are copied.
void Win32ControlFactory::PanelWindow::PaintBackground(HDC dc, POINT origin, SIZE size) {
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(source, Background(dc));
    BitBlt(dc, 0, 0, size.cx, size.cy, source, origin.x, origin.y, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
}

void Win32ControlFactory::PanelWindow::Rescaled(UINT) {
    // Dropping the cache makes the next paint rebuild the background, and with it the caption
    // band's scaled height.
    Drop();
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT Win32ControlFactory::PanelWindow::Handle(HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // PaintWhole covers the whole client, so erasing first would only flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        PaintWhole(dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintWhole(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_SIZE:
        // The cached bitmap and brush have the old client size, so both must be rebuilt.
        Drop();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Only children that report a text colour get the background brush. The rest keep the
        // system's default colours.
        if (Element* child = Of(reinterpret_cast<HWND>(lParam)); child && child->TextColor())
            return reinterpret_cast<LRESULT>(Transparent(reinterpret_cast<HDC>(wParam), *child));
        break;
    case WM_CTLCOLOREDIT:
        // Edit children keep a white background with the child's text colour.
        if (Element* child = Of(reinterpret_cast<HWND>(lParam)); child && child->TextColor()) {
            SetTextColor(reinterpret_cast<HDC>(wParam), ToColorRef(*child->TextColor()));
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        }
        break;
    case WM_COMMAND:
        // lParam is the control's window, and HIWORD(wParam) is its notification code.
        if (Element* child = Of(reinterpret_cast<HWND>(lParam))) {
            child->Command(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // TRUE tells the control that its owner drew it.
        if (Element* child = Of(item.hwndItem)) {
            child->DrawItem(item);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32ControlFactory::PanelWindow::PaintWhole(HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    PaintBackground(dc, {0, 0}, {client.right, client.bottom});
}

// The brush origin is minus the child's position in the panel. A child at (20,30) gets origin
// (-20,-30), so its pixel (0,0) shows background pixel (20,30), and the panel shows through
// seamlessly.
HBRUSH Win32ControlFactory::PanelWindow::Transparent(HDC dc, const Element& child) {
    SetTextColor(dc, ToColorRef(*child.TextColor()));
    SetBkMode(dc, TRANSPARENT);
    RECT place;
    GetWindowRect(child.window, &place);
    // GetWindowRect gives screen coordinates; both corners are mapped into the panel's client
    // area.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    SetBrushOrgEx(dc, -place.left, -place.top, nullptr);
    // The pattern brush is made once from the background and reused until Drop.
    if (!brush_)
        brush_ = CreatePatternBrush(Background(dc));
    return brush_;
}

// The background is built lazily at the client size and cached. It is at least 1x1, so a panel
// with no size yet still gets a valid bitmap, and paint_ draws it.
HBITMAP Win32ControlFactory::PanelWindow::Background(HDC compatible) {
    if (background_)
        return background_;
    RECT client;
    GetClientRect(window, &client);
    const int width = std::max<int>(1, client.right), height = std::max<int>(1, client.bottom);
    background_ = CreateCompatibleBitmap(compatible, width, height);
    const HDC dc = CreateCompatibleDC(compatible);
    const HGDIOBJ previous = SelectObject(dc, background_);
    paint_(dc, width, height);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return background_;
}

void Win32ControlFactory::PanelWindow::Drop() {
    // The brush is made from the bitmap, so both are freed and rebuilt together.
    if (brush_)
        DeleteObject(brush_);
    if (background_)
        DeleteObject(background_);
    brush_ = nullptr;
    background_ = nullptr;
}

Panel& Win32ControlFactory::AddGradientPanel(Panel* parent, Rect rect,
                                             const GradientPanelStyle& style) {
    auto panel = std::make_unique<PanelWindow>([style](HDC dc, int width, int height) {
        // The halves split at height/2. For a height of 101 the upper half is 0..50 and the lower
        // half 50..101, both through Middle.
        const RECT upper{0, 0, width, height / 2}, lower{0, height / 2, width, height};
        FillVertical(dc, upper, style.Top, style.Middle);
        FillVertical(dc, lower, style.Middle, style.Bottom);
        RECT edge{0, 0, width, height};
        // BorderWidth nested one-pixel frames, each one pixel further in. A width of 0 draws none.
        for (int i = 0; i < style.BorderWidth; ++i, InflateRect(&edge, -1, -1))
            FrameSolid(dc, edge, style.Border);
    });
    // WS_EX_CONTROLPARENT lets Tab move into the panel's children. WS_CLIPCHILDREN keeps the
    // panel's painting off them.
    Create(*panel, parent, rect, kPanelClass, L"", WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
           WS_EX_CONTROLPARENT);
    Panel& result = *panel;
    elements_.push_back(std::move(panel));
    return result;
}

Panel& Win32ControlFactory::AddCaptionPanel(Panel* parent, Rect rect, const std::u16string& caption,
                                            const CaptionPanelStyle& style) {
    Font& font = MakeFont(style.CaptionFont);
    Win32Form& form = form_;
    // The lambda keeps references to font and form, so both must live as long as the panel can
    // rebuild its background.
    auto panel = std::make_unique<PanelWindow>([style, caption, &font, &form](HDC dc, int width,
                                                                              int height) {
        // Scaling happens at paint time, so a background rebuilt after Rescaled uses the new DPI.
        // The divider line stays at least one pixel thick.
        const int band = form.Scale(style.CaptionHeight);
        const int line = std::max(1, form.Scale(1));
        FillSolid(dc, {0, 0, width, height}, style.Body);
        FillSolid(dc, {0, 0, width, band}, style.CaptionBand);
        FillSolid(dc, {0, band - line, width, band}, style.CaptionLine);
        // The caption text is centred in the band above the divider line.
        RECT text{0, 0, width, band - line};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ToColorRef(style.CaptionFont.Color));
        const HGDIOBJ previous = SelectObject(dc, font.Handle());
        DrawTextW(dc, Wide(caption), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, previous);
    });
    Create(*panel, parent, rect, kPanelClass, Wide(caption),
           WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
    Panel& result = *panel;
    elements_.push_back(std::move(panel));
    return result;
}

} // namespace kolve
