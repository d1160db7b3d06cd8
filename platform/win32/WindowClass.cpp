// Registering the program's own window classes, once per process.
#include "platform/win32/WindowClass.h"

namespace kolve {
namespace {

// Loads the icon at the system's size for the given metrics, rather than at the resource's first
// size.
HICON LoadIconSized(HINSTANCE instance, int resource, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

} // namespace

void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         HBRUSH background, int iconResource) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A class already registered for this instance is left unchanged, so repeated calls are
    // harmless.
    if (GetClassInfoExW(instance, name, &windowClass))
        return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    // The large and small icons come from the same resource, each loaded at its own metric size.
    // Without a resource both stay null.
    if (iconResource) {
        windowClass.hIcon = LoadIconSized(instance, iconResource, SM_CXICON, SM_CYICON);
        windowClass.hIconSm = LoadIconSized(instance, iconResource, SM_CXSMICON, SM_CYSMICON);
    }
    RegisterClassExW(&windowClass);
}

} // namespace kolve
