// WebViewBrowser: the embedded browser component of a window. It is created empty; the
// browser itself comes into being in the loader's shared environment when CreateBrowser is
// called, and its outcome is reported through the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/browser/WebViewWindowParent.h"

namespace kolve {

class WebViewBrowser {
public:
    virtual ~WebViewBrowser() = default;

    // Does nothing and returns false when the loader is not Initialized or the browser exists
    // or is being created; otherwise starts creating it inside `parent` and returns true.
    // Creation completes later with OnAfterCreated or OnInitializationError.
    virtual bool CreateBrowser(WebViewWindowParent& parent) = 0;
    // Starts a navigation when the browser exists, loading the address as the loader's
    // BrowserStart plans it (PlanPageLoad); otherwise does nothing and returns false.
    virtual bool Navigate(const std::u16string& url) = 0;
    // The current document title; empty when the browser does not exist.
    virtual std::u16string DocumentTitle() const = 0;
    // Tells the browser that its window moved; does nothing when the browser does not exist.
    virtual void NotifyParentWindowPositionChanged() = 0;

    // Loaded right after OnAfterCreated, unless that handler navigated already. Empty: none.
    std::u16string DefaultURL;

    std::function<void()> OnAfterCreated;
    std::function<void()> OnDocumentTitleChanged;
    std::function<void(int64_t errorCode, const std::u16string& message)> OnInitializationError;
};

} // namespace kolve
