// Strings the WebView2 runtime hands out: the caller owns them and frees them with
// CoTaskMemFree.
#pragma once

#include "platform/windows/Windows.h"

#include <objbase.h>

#include <string>

namespace kolve {

// Takes a string the runtime handed out, freeing it; empty for none.
inline std::u16string TakeString(LPWSTR text) {
    if (!text)
        return {};
    std::u16string value(reinterpret_cast<const char16_t*>(text));
    CoTaskMemFree(text);
    return value;
}

} // namespace kolve
