// The "FileVersion" string of the executable's version resource, from the string table of its
// first translation, read with GetFileVersionInfoW.
#include "platform/windows/Windows.h"

#include "platform/version/FileVersion.h"

#include <cstdio>
#include <vector>

#include "platform/process/ExecutablePath.h"

namespace kolve {

std::u16string ExecutableFileVersion() {
    const std::wstring path = ExecutablePath().wstring();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return {};

    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation))
        return {};

    wchar_t query[64];
    std::swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", translations[0].language,
                  translations[0].codePage);
    wchar_t* text = nullptr;
    if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&text), &length) ||
        text == nullptr)
        return {};
    // The length counts the closing zero when there is one.
    std::u16string version(reinterpret_cast<const char16_t*>(text), length);
    while (!version.empty() && version.back() == u'\0')
        version.pop_back();
    return version;
}

} // namespace kolve
