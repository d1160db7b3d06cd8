// Dialog controls on Win32: panels that paint a gradient or a captioned body, static labels and
// a check box drawn transparently over them, edits with a grey frame and centred text, an
// owner-drawn glass button, and a PNG decoded and scaled through WIC.
#include "platform/win32/Win32Controls.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <uxtheme.h>
#include <wincodec.h>

#include "platform/text/Utf.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Form.h"

namespace kolve {
namespace {

const wchar_t kElementProperty[] = L"Kolve.Element";
const wchar_t kPanelClass[] = L"KolvePanel";
const wchar_t kImageClass[] = L"KolveImage";
constexpr Rgb kEditFrame = 0xA0A0A0;
constexpr Rgb kDisabledButtonText = 0x6D6D6D;

COLORREF ToColorRef(Rgb color) {
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
    return std::u16string(text.begin(), text.end());
}

void FillSolid(HDC dc, const RECT& rect, Rgb color) {
    SetDCBrushColor(dc, ToColorRef(color));
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void FrameSolid(HDC dc, const RECT& rect, Rgb color) {
    SetDCBrushColor(dc, ToColorRef(color));
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// A vertical gradient from `top` to `bottom` over `rect`.
void FillVertical(HDC dc, const RECT& rect, Rgb top, Rgb bottom) {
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
    GRADIENT_RECT span{0, 1};
    GradientFill(dc, vertices, 2, &span, 1, GRADIENT_FILL_RECT_V);
}

void RegisterClassOnce(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, name, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

} // namespace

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
        return static_cast<Element*>(GetPropW(window, kElementProperty));
    }

    virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) {
        return CallWindowProcW(original_, window, message, wParam, lParam);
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
                                              LPARAM lParam) {
        Element* element = Of(window);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(element->original_));
            RemovePropW(window, kElementProperty);
            element->window = nullptr;
            return CallWindowProcW(element->original_, window, message, wParam, lParam);
        }
        return element->Message(message, wParam, lParam);
    }

    WNDPROC original_ = nullptr;
};

// A container that paints its own background, kept in a bitmap of its size: the controls on it
// that show their parent through take their background from that bitmap.
class Win32ControlFactory::PanelWindow final : public Panel, public Element {
public:
    using Painter = std::function<void(HDC dc, int width, int height)>;
    explicit PanelWindow(Painter paint) : paint_(std::move(paint)) {}
    ~PanelWindow() override {
        Destroy();
        Drop();
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetPropW(window, kElementProperty, create->lpCreateParams);
        }
        auto* panel = static_cast<PanelWindow*>(Of(window));
        if (!panel)
            return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            RemovePropW(window, kElementProperty);
            panel->window = nullptr;
            return DefWindowProcW(window, message, wParam, lParam);
        }
        return panel->Handle(window, message, wParam, lParam);
    }

    // Paints the background of this panel's part at `origin` (panel coordinates) into `dc`.
    void PaintBackground(HDC dc, POINT origin, SIZE size) {
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(source, Background(dc));
        BitBlt(dc, 0, 0, size.cx, size.cy, source, origin.x, origin.y, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    }

    void Rescaled(UINT) override {
        Drop();
        InvalidateRect(window, nullptr, TRUE);
    }

private:
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_ERASEBKGND:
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
            Drop();
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (Element* child = Of(reinterpret_cast<HWND>(lParam)); child && child->TextColor())
                return reinterpret_cast<LRESULT>(
                    Transparent(reinterpret_cast<HDC>(wParam), *child));
            break;
        case WM_CTLCOLOREDIT:
            if (Element* child = Of(reinterpret_cast<HWND>(lParam)); child && child->TextColor()) {
                SetTextColor(reinterpret_cast<HDC>(wParam), ToColorRef(*child->TextColor()));
                SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
                return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            }
            break;
        case WM_COMMAND:
            if (Element* child = Of(reinterpret_cast<HWND>(lParam))) {
                child->Command(HIWORD(wParam));
                return 0;
            }
            break;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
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

    void PaintWhole(HDC dc) {
        RECT client;
        GetClientRect(window, &client);
        PaintBackground(dc, {0, 0}, {client.right, client.bottom});
    }

    // The child's text colour, a transparent text background, and this panel's background as
    // the brush, aligned so that the child's part of it shows through.
    HBRUSH Transparent(HDC dc, const Element& child) {
        SetTextColor(dc, ToColorRef(*child.TextColor()));
        SetBkMode(dc, TRANSPARENT);
        RECT place;
        GetWindowRect(child.window, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        SetBrushOrgEx(dc, -place.left, -place.top, nullptr);
        if (!brush_)
            brush_ = CreatePatternBrush(Background(dc));
        return brush_;
    }

    HBITMAP Background(HDC compatible) {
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

    void Drop() {
        if (brush_)
            DeleteObject(brush_);
        if (background_)
            DeleteObject(background_);
        brush_ = nullptr;
        background_ = nullptr;
    }

    Painter paint_;
    HBITMAP background_ = nullptr;
    HBRUSH brush_ = nullptr;
};

namespace {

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

// A static label drawn by its owner, the panel: its text in its font and colour, aligned left
// or right and centred vertically, over the panel's background.
class Win32Label final : public Win32Control<Label> {
public:
    Win32Label(Rgb color, TextAlign align) : color_(color), align_(align) {}
    std::u16string Text() const override { return WindowText(window); }
    void SetText(const std::u16string& text) override {
        SetWindowTextW(window, Wide(text));
        InvalidateRect(window, nullptr, FALSE);
    }

    void DrawItem(const DRAWITEMSTRUCT& item) override {
        const HWND parent = GetParent(window);
        if (auto* panel = dynamic_cast<PanelWindow*>(Of(parent))) {
            POINT origin{0, 0};
            MapWindowPoints(window, parent, &origin, 1);
            panel->PaintBackground(
                item.hDC, origin,
                {item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top});
        }
        RECT text = item.rcItem;
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC,
                     IsWindowEnabled(window) ? ToColorRef(color_) : GetSysColor(COLOR_GRAYTEXT));
        const HGDIOBJ previous = SelectObject(item.hDC, font->Handle());
        DrawTextW(item.hDC, Wide(Text()), -1, &text,
                  (align_ == TextAlign::Right ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE |
                      DT_NOPREFIX);
        SelectObject(item.hDC, previous);
    }

private:
    Rgb color_;
    TextAlign align_;
};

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
        case WM_GETDLGCODE: {
            // Enter goes to the edit even under the dialog manager, for OnKeyDown.
            LRESULT code = Element::Message(message, wParam, lParam);
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_KEYDOWN:
            application_.Invoke([&] {
                if (OnKeyDown)
                    OnKeyDown(static_cast<int>(wParam));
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

// An owner-drawn button with a glass look: a silver face with a white shine on its upper half,
// a black inner and a white outer border, and a blue glow while the mouse is over it.
class Win32GlassButton final : public Win32Control<Button> {
public:
    Win32GlassButton(Win32Application& application, const ButtonStyle& style, Rgb textColor)
        : application_(application), style_(style), textColor_(textColor) {}

    void Command(WORD code) override {
        if (code == BN_CLICKED)
            Click();
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_MOUSEMOVE:
            if (!hovered_) {
                hovered_ = true;
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
                TrackMouseEvent(&track);
                InvalidateRect(window, nullptr, FALSE);
            }
            break;
        case WM_MOUSELEAVE:
            hovered_ = false;
            InvalidateRect(window, nullptr, FALSE);
            break;
        case WM_GETDLGCODE: {
            // Enter on the focused button clicks it, as Space does.
            LRESULT code = Element::Message(message, wParam, lParam);
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                Click();
                return 0;
            }
            break;
        case WM_CHAR:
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

    void DrawItem(const DRAWITEMSTRUCT& item) override {
        const HDC dc = item.hDC;
        RECT face = item.rcItem;
        FrameSolid(dc, face, style_.OuterBorder);
        InflateRect(&face, -1, -1);
        FrameSolid(dc, face, style_.InnerBorder);
        InflateRect(&face, -1, -1);
        const bool pressed = item.itemState & ODS_SELECTED;
        const Rgb body = hovered_ || pressed ? style_.Glow : style_.Back;
        RECT upper = face, lower = face;
        upper.bottom = lower.top = face.top + (face.bottom - face.top) / 2;
        FillVertical(dc, upper, style_.Shine, body);
        FillSolid(dc, lower, body);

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
        if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
            InflateRect(&face, -1, -1);
            DrawFocusRect(dc, &face);
        }
    }

private:
    void Click() {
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
    bool hovered_ = false;
};

// A check box with its text in its own colour over the panel behind it. Outside the tab order
// its first letter is its mnemonic: Alt and that letter toggle it and leave the focus where it
// is, in the edit the user is typing in, so that Enter there still does what it does.
class Win32CheckBox final : public Win32Control<CheckBox> {
public:
    Win32CheckBox(Rgb color, bool mnemonic) : color_(color), mnemonic_(mnemonic) {}

    bool Checked() const override { return SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetChecked(bool checked) override {
        SendMessageW(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    std::optional<Rgb> TextColor() const override { return color_; }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The dialog manager clicks a control for its mnemonic with BM_CLICK, which would press
        // it with the mouse messages and so take the focus.
        if (message == BM_CLICK && mnemonic_) {
            SetChecked(!Checked());
            return 0;
        }
        return Element::Message(message, wParam, lParam);
    }

private:
    Rgb color_;
    bool mnemonic_;
};

// A PNG decoded with WIC into premultiplied BGRA, scaled proportionally to fit the window and
// drawn centred with its alpha over the panel behind it.
class Win32Image final : public Element {
public:
    explicit Win32Image(std::filesystem::path png) : png_(std::move(png)) {}
    ~Win32Image() override {
        Destroy();
        Drop();
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetPropW(window, kElementProperty, create->lpCreateParams);
        }
        auto* image = static_cast<Win32Image*>(Of(window));
        if (!image)
            return DefWindowProcW(window, message, wParam, lParam);
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            image->Paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            image->Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_NCDESTROY:
            RemovePropW(window, kElementProperty);
            image->window = nullptr;
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Rescaled(UINT) override {
        Drop();
        Decode();
        InvalidateRect(window, nullptr, FALSE);
    }

    // Decodes and scales the picture for the window's current size. A missing or broken file
    // leaves the image empty: the dialog works without its banner.
    void Decode() {
        RECT client;
        GetClientRect(window, &client);
        IWICImagingFactory* factory = nullptr;
        IWICBitmapDecoder* decoder = nullptr;
        IWICBitmapFrameDecode* frame = nullptr;
        IWICFormatConverter* converter = nullptr;
        IWICBitmapScaler* scaler = nullptr;
        UINT width = 0, height = 0;
        bool decoded =
            SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_PPV_ARGS(&factory))) &&
            SUCCEEDED(factory->CreateDecoderFromFilename(
                png_.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &decoder)) &&
            SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
            width > 0 && height > 0 && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
            SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA,
                                            WICBitmapDitherTypeNone, nullptr, 0,
                                            WICBitmapPaletteTypeCustom)) &&
            SUCCEEDED(factory->CreateBitmapScaler(&scaler));
        if (decoded) {
            const double scale = std::min(static_cast<double>(client.right) / width,
                                          static_cast<double>(client.bottom) / height);
            size_ = {std::max(1, static_cast<int>(width * scale + 0.5)),
                     std::max(1, static_cast<int>(height * scale + 0.5))};
            decoded = SUCCEEDED(scaler->Initialize(converter, UINT(size_.cx), UINT(size_.cy),
                                                   WICBitmapInterpolationModeFant)) &&
                      CopyInto(*scaler);
        }
        for (IUnknown* object :
             std::initializer_list<IUnknown*>{scaler, converter, frame, decoder, factory})
            if (object)
                object->Release();
        if (!decoded)
            Drop();
    }

private:
    bool CopyInto(IWICBitmapSource& source) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size_.cx;
        info.bmiHeader.biHeight = -size_.cy; // top-down, as WIC's rows come
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        picture_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const UINT stride = UINT(size_.cx) * 4;
        return picture_ && SUCCEEDED(source.CopyPixels(nullptr, stride, stride * UINT(size_.cy),
                                                       static_cast<BYTE*>(bits)));
    }

    void Paint(HDC target) {
        RECT client;
        GetClientRect(window, &client);
        const HDC dc = CreateCompatibleDC(target);
        const HBITMAP canvas = CreateCompatibleBitmap(target, client.right, client.bottom);
        const HGDIOBJ previousCanvas = SelectObject(dc, canvas);
        const HWND parent = GetParent(window);
        if (auto* panel = dynamic_cast<PanelWindow*>(Of(parent))) {
            POINT origin{0, 0};
            MapWindowPoints(window, parent, &origin, 1);
            panel->PaintBackground(dc, origin, {client.right, client.bottom});
        }
        if (picture_) {
            const HDC source = CreateCompatibleDC(target);
            const HGDIOBJ previous = SelectObject(source, picture_);
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            AlphaBlend(dc, (client.right - size_.cx) / 2, (client.bottom - size_.cy) / 2, size_.cx,
                       size_.cy, source, 0, 0, size_.cx, size_.cy, blend);
            SelectObject(source, previous);
            DeleteDC(source);
        }
        BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        SelectObject(dc, previousCanvas);
        DeleteObject(canvas);
        DeleteDC(dc);
    }

    void Drop() {
        if (picture_)
            DeleteObject(picture_);
        picture_ = nullptr;
    }

    std::filesystem::path png_;
    HBITMAP picture_ = nullptr;
    SIZE size_{};
};

// Doubles every "&", which Windows would read as a mnemonic mark, and marks the first letter.
std::u16string MnemonicOnFirstLetter(const std::u16string& text) {
    std::u16string marked = u"&";
    for (const char16_t c : text)
        marked += c == u'&' ? std::u16string(u"&&") : std::u16string(1, c);
    return marked;
}

} // namespace

Win32ControlFactory::Win32ControlFactory(Win32Application& application, Win32Form& form)
    : application_(application), form_(form) {
    RegisterClassOnce(application.Instance(), kPanelClass, &PanelWindow::Procedure);
    RegisterClassOnce(application.Instance(), kImageClass, &Win32Image::Procedure);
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

Panel& Win32ControlFactory::AddGradientPanel(Panel* parent, Rect rect,
                                             const GradientPanelStyle& style) {
    auto panel = std::make_unique<PanelWindow>([style](HDC dc, int width, int height) {
        const RECT upper{0, 0, width, height / 2}, lower{0, height / 2, width, height};
        FillVertical(dc, upper, style.Top, style.Middle);
        FillVertical(dc, lower, style.Middle, style.Bottom);
        RECT edge{0, 0, width, height};
        for (int i = 0; i < style.BorderWidth; ++i, InflateRect(&edge, -1, -1))
            FrameSolid(dc, edge, style.Border);
    });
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
    auto panel = std::make_unique<PanelWindow>([style, caption, &font, &form](HDC dc, int width,
                                                                              int height) {
        const int band = form.Scale(style.CaptionHeight);
        const int line = std::max(1, form.Scale(1));
        FillSolid(dc, {0, 0, width, height}, style.Body);
        FillSolid(dc, {0, 0, width, band}, style.CaptionBand);
        FillSolid(dc, {0, band - line, width, band}, style.CaptionLine);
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

void Win32ControlFactory::AddImage(Panel* parent, Rect rect, const std::filesystem::path& png) {
    auto image = std::make_unique<Win32Image>(png);
    images_.push_back(Create(*image, parent, rect, kImageClass, L"", WS_VISIBLE | WS_CLIPSIBLINGS));
    image->Decode();
    elements_.push_back(std::move(image));
}

Label& Win32ControlFactory::AddLabel(Panel* parent, Rect rect, const std::u16string& text,
                                     const FontSpec& font, TextAlign align) {
    auto label = std::make_unique<Win32Label>(font.Color, align);
    label->font = &MakeFont(font);
    Create(*label, parent, rect, L"STATIC", Wide(text), WS_VISIBLE | SS_OWNERDRAW);
    Label& result = *label;
    elements_.push_back(std::move(label));
    return result;
}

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

Button& Win32ControlFactory::AddButton(Panel* parent, Rect rect, const std::u16string& text,
                                       const FontSpec& font, const ButtonStyle& style) {
    auto button = std::make_unique<Win32GlassButton>(application_, style, font.Color);
    button->font = &MakeFont(font);
    Create(*button, parent, rect, L"BUTTON", Wide(text), WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW);
    button->Subclass();
    Button& result = *button;
    elements_.push_back(std::move(button));
    return result;
}

CheckBox& Win32ControlFactory::AddCheckBox(Panel* parent, Rect rect, const std::u16string& text,
                                           const FontSpec& font, bool tabStop) {
    auto box = std::make_unique<Win32CheckBox>(font.Color, !tabStop);
    box->font = &MakeFont(font);
    Create(*box, parent, rect, L"BUTTON", Wide(tabStop ? text : MnemonicOnFirstLetter(text)),
           WS_VISIBLE | BS_AUTOCHECKBOX | BS_VCENTER | (tabStop ? WS_TABSTOP : 0));
    // A themed check box draws its text in the theme's colour; the classic one asks its
    // parent, which answers with the box's colour over the panel's background.
    SetWindowTheme(box->window, L"", L"");
    box->Subclass();
    CheckBox& result = *box;
    elements_.push_back(std::move(box));
    return result;
}

} // namespace kolve
