// On Windows a GUI program's answer goes to a redirected standard output, the parent's
// console, or a message box, in that order.
#include "platform/windows/Windows.h"

#include "platform/process/CommandLineAnswer.h"

#include <string>

#include "platform/text/Utf.h"

namespace kolve {
namespace {

bool Usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Writes to a file or pipe as UTF-8 bytes, to a console as UTF-16 text. False when it fails.
bool WriteTo(HANDLE handle, const std::string& utf8Text) {
    DWORD written = 0;
    if (GetFileType(handle) == FILE_TYPE_CHAR) {
        const std::wstring text = Utf8ToWide(utf8Text);
        return WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written,
                             nullptr) != 0;
    }
    return WriteFile(handle, utf8Text.data(), static_cast<DWORD>(utf8Text.size()), &written,
                     nullptr) != 0;
}

// Writes `utf8Text` to the standard handle `which` when it was redirected, else to the console
// of the command line that started the program, when there is one; else shows it in a box
// with `icon` and `caption`. A GUI program inherits a redirected handle; it has no console of
// its own.
void Give(DWORD which, const std::string& utf8Text, const std::u16string& caption, UINT icon) {
    HANDLE handle = GetStdHandle(which);
    if (!Usable(handle) && AttachConsole(ATTACH_PARENT_PROCESS))
        handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (Usable(handle) && WriteTo(handle, utf8Text))
        return;
    // Started from the desktop: nobody reads an output, so the text is shown.
    MessageBoxW(nullptr, Utf8ToWide(utf8Text).c_str(), Wide(caption), MB_OK | icon);
}

} // namespace

void GiveCommandLineAnswer(const std::string& utf8Text, const std::u16string& caption) {
    Give(STD_OUTPUT_HANDLE, utf8Text, caption, MB_ICONINFORMATION);
}

void ReportStartFailure(const std::string& utf8Text, const std::u16string& caption) {
    Give(STD_ERROR_HANDLE, utf8Text, caption, MB_ICONERROR);
}

} // namespace kolve
