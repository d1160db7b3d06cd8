// bare-win32-dialog: the floor for the Windows dialog's start-up: a plain Win32 window with
// the sign-in dialog's title, size and controls (three labels, three edits, a button and a
// check box) as the system's standard controls, nothing drawn by hand, no picture. It exits
// when closed.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Add(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, int x, int y, int w,
         int h) {
    CreateWindowExW(0, type, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                    nullptr, nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"BareDialog";
    RegisterClassW(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, 994, 591};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExW(0, L"BareDialog", L"Kolve Otomotiv - Q7RN", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    Add(window, L"STATIC", L"Müşteri Kodu :", 0, 23, 130, 90, 17);
    Add(window, L"STATIC", L"Kullanıcı Adı :", 0, 23, 156, 90, 18);
    Add(window, L"STATIC", L"Şifre :", 0, 23, 185, 90, 16);
    Add(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP, 119, 126, 172, 24);
    Add(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP, 119, 153, 172, 24);
    Add(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_PASSWORD, 119, 180, 172, 24);
    Add(window, L"BUTTON", L"Giriş", BS_PUSHBUTTON | WS_TABSTOP, 215, 214, 76, 27);
    Add(window, L"BUTTON", L"Beni Hatırla", BS_AUTOCHECKBOX, 23, 223, 94, 18);
    ShowWindow(window, show);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
