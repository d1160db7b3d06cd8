// WebViewLoader: the process-wide browser loader as the portal window uses it. It is started
// once at process start, with one BrowserStart; its outcome arrives later through the main
// loop.
#pragma once

#include <string>

#include "platform/browser/BrowserStart.h"

namespace kolve {

class WebViewLoader {
public:
    virtual ~WebViewLoader() = default;

    // Starts the loader with everything it needs, once. Returns at once: Initialized or
    // InitializationError becomes true later, from the main loop, never inside this call.
    virtual void Start(const BrowserStart& start) = 0;

    // The shared browser environment exists.
    virtual bool Initialized() const = 0;
    // The start failed; no environment will come.
    virtual bool InitializationError() const = 0;
    // The accumulated error text, one line per error, lines separated by "\n".
    virtual std::u16string ErrorMessage() const = 0;
    // Which browser runtime the loader found: one line for support; empty until known.
    virtual std::u16string RuntimeDescription() const = 0;
};

} // namespace kolve
