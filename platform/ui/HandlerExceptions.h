// The first half of the default exception handling that every application object gives its
// event handlers: run the handler and catch what escapes it, as a text to show.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/text/Utf.h"

namespace kolve {

// Runs `handler`. Returns the text of an exception that escapes it (the message of a
// std::exception, a fixed text for anything else), or nothing when it returned normally.
inline std::optional<std::u16string> RunCatchingExceptions(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        return Utf8ToUtf16(e.what());
    } catch (...) {
        return u"Bilinmeyen bir hata oluştu.";
    }
    return std::nullopt;
}

} // namespace kolve
