// The banner picture: 32-bit BMPs with alpha rendered at the sizes the dialog draws them,
// drawn with their alpha over the panel. No image decoder is loaded for it: at the usual
// scales the file's pixels are drawn as they are.
#include "platform/win32/BgraPicture.h"
#include "platform/win32/Win32ControlParts.h"
#include "platform/win32/Win32Form.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace kolve {

using namespace win32controls;

namespace {

// `<picture>.bmp` on a screen at the usual 96 DPI or below, `<picture>@2x.bmp` above it,
// scaled proportionally to fit the window when its size differs, and drawn centred with its
// alpha over the panel behind it.
class Win32Image final : public Element {
public:
    explicit Win32Image(std::filesystem::path picture) : picture_(std::move(picture)) {}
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

    void Rescaled(UINT dpi) override {
        Drop();
        Load(dpi);
        InvalidateRect(window, nullptr, FALSE);
    }

    // Reads the picture for `dpi` and fits it into the window's current size. A missing or
    // broken file leaves the image empty: the dialog works without its banner.
    void Load(UINT dpi) {
        std::filesystem::path file = picture_;
        file += dpi > USER_DEFAULT_SCREEN_DPI ? L"@2x.bmp" : L".bmp";
        std::ifstream stream(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(stream), {}};
        const std::optional<BgraPicture> read = ReadBgraBmp(bytes);
        if (!read)
            return;
        RECT client;
        GetClientRect(window, &client);
        const double scale = std::min(static_cast<double>(client.right) / read->Width,
                                      static_cast<double>(client.bottom) / read->Height);
        const BgraPicture fitted =
            Resampled(*read, std::max(1, static_cast<int>(read->Width * scale + 0.5)),
                      std::max(1, static_cast<int>(read->Height * scale + 0.5)));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = fitted.Width;
        info.bmiHeader.biHeight = -fitted.Height; // top-down, as the rows are kept
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap_)
            return;
        std::copy(fitted.Pixels.begin(), fitted.Pixels.end(), static_cast<std::uint32_t*>(bits));
        size_ = {fitted.Width, fitted.Height};
    }

private:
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
        if (bitmap_) {
            const HDC source = CreateCompatibleDC(target);
            const HGDIOBJ previous = SelectObject(source, bitmap_);
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            GdiAlphaBlend(dc, (client.right - size_.cx) / 2, (client.bottom - size_.cy) / 2,
                          size_.cx, size_.cy, source, 0, 0, size_.cx, size_.cy, blend);
            SelectObject(source, previous);
            DeleteDC(source);
        }
        BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        SelectObject(dc, previousCanvas);
        DeleteObject(canvas);
        DeleteDC(dc);
    }

    void Drop() {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }

    std::filesystem::path picture_;
    HBITMAP bitmap_ = nullptr;
    SIZE size_{};
};

} // namespace

LRESULT CALLBACK win32controls::ImageProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    return Win32Image::Procedure(window, message, wParam, lParam);
}

void Win32ControlFactory::AddImage(Panel* parent, Rect rect, const std::filesystem::path& picture) {
    auto image = std::make_unique<Win32Image>(picture);
    images_.push_back(Create(*image, parent, rect, kImageClass, L"", WS_VISIBLE | WS_CLIPSIBLINGS));
    image->Load(form_.Dpi());
    elements_.push_back(std::move(image));
}

} // namespace kolve
