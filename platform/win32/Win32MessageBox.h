// A modal MessageBoxW with one OK button: the system side of Application::ShowMessage.
#pragma once

#include <string>

#include "platform/windows/Windows.h"

#include "platform/ui/Application.h"

namespace kolve {

// The MessageBoxW style flags of a box with one OK button and the given icon.
UINT MessageBoxStyle(MessageIcon icon);

// Shows the box, modal to `owner` (the whole thread when null), and returns when the user has
// closed it.
void ShowWin32MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                         MessageIcon icon);

} // namespace kolve
