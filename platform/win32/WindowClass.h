// RegisterWindowClass: the window classes of the program's own windows, registered once per
// process with the arrow cursor.
#pragma once

#include "platform/windows/Windows.h"

namespace kolve {

// Registers `name` with `procedure` unless it is registered already. `background` paints the
// window's background when it does not paint it itself; `iconResource`, when not 0, is the
// icon resource windows of the class show in their caption and the taskbar (both sizes from
// the one resource; without it they get the system's icon).
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         HBRUSH background = nullptr, int iconResource = 0);

} // namespace kolve
