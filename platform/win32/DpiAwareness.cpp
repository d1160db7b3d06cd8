// The DPI calls, from user32 when it has them.
#include "platform/win32/DpiAwareness.h"

namespace kolve {
namespace {

// Looks the export up in the user32 already loaded and gives null where this Windows lacks it, so
// every caller tests the pointer first.
template <class Function> Function User32(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

} // namespace

UINT SystemDpi() {
    // Static, so the lookup runs once, on the first call.
    static const auto forSystem = User32<UINT(WINAPI*)()>("GetDpiForSystem");
    if (forSystem)
        return forSystem();
    // The older way: the screen's horizontal DPI, and 96 when no DC is obtained or it reports
    // none.
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

UINT WindowDpi(HWND window) {
    static const auto forWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    // A null window, or a 0 from GetDpiForWindow, falls back to the system's DPI.
    const UINT dpi = forWindow && window ? forWindow(window) : 0;
    return dpi ? dpi : SystemDpi();
}

BOOL AdjustFrameForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto forDpi =
        User32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (forDpi)
        return forDpi(rect, style, FALSE, exStyle, dpi);
    // Without AdjustWindowRectExForDpi `dpi` goes unused. FALSE means a window without a menu in
    // both calls.
    return AdjustWindowRectEx(rect, style, FALSE, exStyle);
}

} // namespace kolve
