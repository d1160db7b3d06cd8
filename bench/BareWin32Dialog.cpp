// bare-win32-dialog: the floor for the Windows dialog's start-up: a plain Win32 window with
// the sign-in dialog's title, size and visible content, made the plainest way: the system's
// standard controls in the look of today's Windows (common controls 6, which its manifest asks
// for, as every current Windows program does): the caption and version labels, three labels,
// three edits, a button and a check box, in the dialog's fonts, and the banner as a bitmap
// control showing the BMP given on the command line (the picture at the size it is drawn).
// Nothing drawn by hand.
// It exits when closed.
//   bare-win32-dialog [BANNER.bmp]
#include "platform/windows/Windows.h"

#include <shellapi.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Add(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, int x, int y, int w,
         int h, HFONT font) {
    HWND control = CreateWindowExW(0, type, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                   nullptr, nullptr, nullptr);
    if (font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

HFONT Font(const wchar_t* face, int height, bool bold = true) {
    return CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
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
    HWND window = CreateWindowExW(0, L"BareDialog", L"Kolve Otomotiv - Q7RN", style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count > 1) {
        HWND banner = Add(window, L"STATIC", L"", SS_BITMAP, 0, 0, 325, 82, nullptr);
        const HANDLE picture = LoadImageW(nullptr, arguments[1], IMAGE_BITMAP, 0, 0,
                                          LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        SendMessageW(banner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    }
    const HFONT caption = Font(L"Tahoma", 16, false), version = Font(L"Tahoma", 12),
                label = Font(L"Tahoma", 11), edit = Font(L"Arial", 13),
                button = Font(L"Tahoma", 13), check = Font(L"Arial", 13);
    Add(window, L"STATIC", L"  Kolve Q7RN Giriş", 0, 2, 88, 321, 24, caption);
    Add(window, L"STATIC", L"v 3.0.0.1", SS_RIGHT, 166, 91, 125, 18, version);
    Add(window, L"STATIC", L"Müşteri Kodu :", 0, 23, 130, 90, 17, label);
    Add(window, L"STATIC", L"Kullanıcı Adı :", 0, 23, 156, 90, 18, label);
    Add(window, L"STATIC", L"Şifre :", 0, 23, 185, 90, 16, label);
    Add(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP, 119, 126, 172, 24, edit);
    Add(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP, 119, 153, 172, 24, edit);
    Add(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_PASSWORD, 119, 180, 172, 24, edit);
    Add(window, L"BUTTON", L"Giriş", BS_PUSHBUTTON | WS_TABSTOP, 215, 214, 76, 27, button);
    Add(window, L"BUTTON", L"Beni Hatırla", BS_AUTOCHECKBOX, 23, 223, 94, 18, check);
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
