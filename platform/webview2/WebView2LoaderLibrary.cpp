// The Windows browser runtime before the WebView2 browser: the loader library's check and the
// report of why the portal window cannot show a page.
#include "platform/webview2/WebView2LoaderLibrary.h"

#include <string>
#include <utility>

namespace kolve {
namespace {

constexpr wchar_t kLoaderLibrary[] = L"WebView2Loader.dll";

constexpr char16_t kLoaderMissing[] =
    u"WebView2Loader.dll programın yanında bulunamadı. Portal penceresi için programın "
    u"klasöründe WebView2Loader.dll bulunmalı ve bilgisayarda Microsoft Edge WebView2 çalışma "
    u"zamanı kurulu olmalıdır.";
constexpr char16_t kLoaderUnusable[] = u"Programın yanındaki WebView2Loader.dll yüklenemedi (hata ";
constexpr char16_t kNoBrowserYet[] =
    u"Programın bu sürümü portal penceresini henüz açamıyor; tarayıcı programın bir sonraki "
    u"sürümüyle gelecek.";

// The window parent until the browser comes: the form's client area stays as it is.
class InertWindowParent final : public WebViewWindowParent {
public:
    void UpdateSize() override {}
    void SetFocus() override {}
};

// A browser that never comes into being: the loader is never initialised, so CreateBrowser
// refuses as it does for any browser whose loader failed.
class InertBrowser final : public WebViewBrowser {
public:
    bool CreateBrowser(WebViewWindowParent&) override { return false; }
    bool Navigate(const std::u16string&) override { return false; }
    std::u16string DocumentTitle() const override { return {}; }
    void NotifyParentWindowPositionChanged() override {}
};

} // namespace

WebView2LoaderLibrary::WebView2LoaderLibrary(Application& application, std::filesystem::path folder)
    : application_(application), folder_(std::move(folder)) {}

WebView2LoaderLibrary::~WebView2LoaderLibrary() {
    if (loader_)
        FreeLibrary(loader_);
}

void WebView2LoaderLibrary::StartWebView2() {
    if (report_)
        return; // started already
    // By full path only: a library of that name elsewhere on the search path is never taken.
    // Its own dependencies are looked for beside it first.
    const std::filesystem::path library = folder_ / kLoaderLibrary;
    loader_ = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = loader_ ? ERROR_SUCCESS : GetLastError();
    std::u16string message;
    if (loader_)
        message = kNoBrowserYet;
    else if (error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
             error == ERROR_PATH_NOT_FOUND)
        message = kLoaderMissing;
    else {
        const std::string code = std::to_string(error);
        message = kLoaderUnusable + std::u16string(code.begin(), code.end()) + u").";
    }
    // The outcome arrives from the message loop, never inside this call.
    report_ = application_.CreateTimer(0);
    report_->OnTimer = [this, message] {
        report_->SetEnabled(false);
        errorMessage_ = message;
        initializationError_ = true;
    };
    report_->SetEnabled(true);
}

std::unique_ptr<WebViewWindowParent> WebView2LoaderLibrary::CreateWindowParent(Form&) {
    return std::make_unique<InertWindowParent>();
}

std::unique_ptr<WebViewBrowser> WebView2LoaderLibrary::CreateBrowser() {
    return std::make_unique<InertBrowser>();
}

} // namespace kolve
