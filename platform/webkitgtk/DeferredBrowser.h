// DeferredBrowser: the process-wide loader and the browser components, standing in for the
// WebKitGTK ones until those are loaded. WebKit and the ~180 libraries it needs are bound
// at load time in full (they are built for immediate binding), which costs a few hundred
// milliseconds; linked into the launcher, that would come before its dialog appears. Instead
// Start loads libkolve-browser.so from beside the executable at idle priority, once
// the first windows are drawn, and starts the real loader with the same BrowserStart; every
// call is then passed on. The browser seam's rules are applied by the stand-ins, once: they
// reach the module's browser only through its backend steps.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/browser/BrowserRuntime.h"
#include "platform/webkitgtk/BrowserBackend.h"

namespace kolve {

class DeferredBrowser final : public BrowserRuntime {
public:
    // `module`: the path of libkolve-browser.so.
    DeferredBrowser(GtkApplication& application, std::filesystem::path module);
    ~DeferredBrowser() override;
    DeferredBrowser(const DeferredBrowser&) = delete;
    DeferredBrowser& operator=(const DeferredBrowser&) = delete;

    bool Initialized() const override;
    bool InitializationError() const override;
    std::u16string ErrorMessage() const override;
    // The loaded backend's runtime and the module it came from; empty until it is loaded.
    std::u16string RuntimeDescription() const override;

    std::unique_ptr<WebViewWindowParent> CreateWindowParent(Form& form) override;
    std::unique_ptr<WebViewBrowser> CreateBrowser() override;

    // The loaded backend; null until the module is loaded.
    BrowserBackend* Backend() const { return backend_.get(); }

protected:
    void StartEnvironment() override;

private:
    void LoadModule();

    GtkApplication& application_;
    const std::filesystem::path module_;
    void* handle_ = nullptr;
    std::unique_ptr<BrowserBackend> backend_;
    std::u16string loadError_;
    unsigned idleSource_ = 0;
};

} // namespace kolve
