// window-texts: what another program's window shows, for the Linux build's end-to-end tests of
// Windows programs under Wine, which cannot read a window's controls from outside (Wine's traces
// cut long texts short). Prints the title of the first visible top-level window whose title
// starts with TITLE, then the text of each of its visible descendants that has one, one line
// each in UTF-8; inside a text a backslash is written as \\, a carriage return as \r and a line
// feed as \n. Exit code 1 when there is no such window, 2 on a wrong command line.
//   window-texts.exe TITLE
#include <string>

#include "platform/windows/Windows.h"

namespace {

struct Search {
    std::wstring titleStart;
    HWND found = nullptr;
};

// The text of a window of any process: WM_GETTEXT is carried across processes for the
// standard controls. A window that does not answer within two seconds has none.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length) ||
        length == 0)
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return {};
    text.resize(copied);
    return text;
}

BOOL CALLBACK FindTopLevel(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    if (IsWindowVisible(window) && TextOf(window).starts_with(search->titleStart)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

void PrintLine(const std::wstring& text) {
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L'\\')
            escaped += L"\\\\";
        else if (c == L'\r')
            escaped += L"\\r";
        else if (c == L'\n')
            escaped += L"\\n";
        else
            escaped += c;
    }
    escaped += L'\n';
    const int bytes = WideCharToMultiByte(
        CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), utf8.data(),
                        bytes, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &written, nullptr);
}

// A text that starts with U+FFFF is a resource number (a picture's), not a text.
BOOL CALLBACK PrintDescendant(HWND window, LPARAM) {
    if (IsWindowVisible(window))
        if (const std::wstring text = TextOf(window); !text.empty() && text[0] != 0xFFFF)
            PrintLine(text);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    Search search{argv[1]};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return 1;
    PrintLine(TextOf(search.found));
    EnumChildWindows(search.found, PrintDescendant, 0);
    return 0;
}
