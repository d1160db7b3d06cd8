// The banner picture: a PNG decoded and scaled through WIC, drawn with its alpha over the panel.
#include "platform/win32/Win32ControlParts.h"

#include <algorithm>
#include <initializer_list>
#include <wincodec.h>

namespace kolve {

using namespace win32controls;

namespace {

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

} // namespace

LRESULT CALLBACK win32controls::ImageProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    return Win32Image::Procedure(window, message, wParam, lParam);
}

void Win32ControlFactory::AddImage(Panel* parent, Rect rect, const std::filesystem::path& png) {
    auto image = std::make_unique<Win32Image>(png);
    images_.push_back(Create(*image, parent, rect, kImageClass, L"", WS_VISIBLE | WS_CLIPSIBLINGS));
    image->Decode();
    elements_.push_back(std::move(image));
}

} // namespace kolve
