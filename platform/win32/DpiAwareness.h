// The DPI calls of Windows 10 1607 and later, looked up when first used, with the older way
// where they are missing (Windows 7, 8.1 and the first Windows 10), so that the program loads
// on every Windows its manifest names. There a window has the system's DPI.
#pragma once

#include "platform/windows/Windows.h"

namespace kolve {

// The system's DPI (96 = 100 %).
UINT SystemDpi();
// The DPI of the monitor `window` is on; the system's DPI where Windows does not tell it.
UINT WindowDpi(HWND window);
// The window rectangle around the client rectangle `rect`, for a window of these styles at
// `dpi`; at the system's DPI where Windows cannot size a frame for another.
BOOL AdjustFrameForDpi(RECT* rect, DWORD style, DWORD exStyle, UINT dpi);

} // namespace kolve
