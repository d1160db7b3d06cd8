// The running executable's path on Windows, from GetModuleFileNameW.
#include "platform/windows/Windows.h"

#include "platform/process/ExecutablePath.h"

#include <string>

namespace kolve {

std::filesystem::path ExecutablePath() {
    // Paths may be longer than MAX_PATH; the buffer grows until the whole path fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            throw ExecutablePathError("programın kendi yolu okunamadı (hata " +
                                      std::to_string(GetLastError()) + ")");
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace kolve
