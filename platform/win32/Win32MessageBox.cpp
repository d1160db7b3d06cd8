// Modal message boxes through MessageBoxW.
#include "platform/win32/Win32MessageBox.h"

#include "platform/text/Utf.h"

namespace kolve {

UINT MessageBoxStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return MB_OK | MB_ICONINFORMATION;
    case MessageIcon::Warning:
        return MB_OK | MB_ICONWARNING;
    case MessageIcon::Error:
        return MB_OK | MB_ICONERROR;
    case MessageIcon::None:
        break;
    }
    return MB_OK;
}

void ShowWin32MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                         MessageIcon icon) {
    // Without an owner the box still blocks every window of the thread, as a modal box must.
    const UINT modality = owner ? MB_APPLMODAL : MB_TASKMODAL;
    MessageBoxW(owner, Wide(text), Wide(caption), MessageBoxStyle(icon) | modality);
}

} // namespace kolve
