// Loading the WebKitGTK browser module after the first windows are drawn, and passing every
// loader, window-parent and browser call on to it.
#include "platform/webkitgtk/DeferredBrowser.h"

#include <dlfcn.h>
#include <glib.h>

#include "platform/gtk/GtkApplication.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

// The window parent until the module is loaded; the real one is made on first use, which
// comes only after the loader is Initialized.
class DeferredWindowParent final : public WebViewWindowParent {
public:
    DeferredWindowParent(DeferredBrowser& browser, Form& form) : browser_(browser), form_(form) {}

    // Makes the real window parent on the first call after the module's backend exists and reuses
    // it from then on. Before that it returns null, so UpdateSize and SetFocus calls made before
    // the module is loaded are dropped and not replayed later.
    WebViewWindowParent* Real() {
        if (!real_ && browser_.Backend())
            real_ = browser_.Backend()->Components().CreateWindowParent(form_);
        return real_.get();
    }
    void UpdateSize() override {
        if (auto* real = Real())
            real->UpdateSize();
    }
    void SetFocus() override {
        if (auto* real = Real())
            real->SetFocus();
    }

private:
    DeferredBrowser& browser_;
    Form& form_;
    std::unique_ptr<WebViewWindowParent> real_;
};

// Stands in for the module's browser. Its real counterpart is made only when creation begins, and
// every later call is passed on to it.
class DeferredWebView final : public WebViewBrowser {
public:
    DeferredWebView(GtkApplication& application, DeferredBrowser& browser)
        : WebViewBrowser(browser), application_(application), browser_(browser) {}

protected:
    // Creation fails, returning false, when the parent is not a DeferredWindowParent or the module
    // is not loaded yet. The real parent is made first, then the real browser. Only when both
    // exist is creation passed on.
    bool BeginCreation(WebViewWindowParent& parent) override {
        auto* deferredParent = dynamic_cast<DeferredWindowParent*>(&parent);
        WebViewWindowParent* realParent = deferredParent ? deferredParent->Real() : nullptr;
        return realParent && Real() && BeginCreationOf(*real_, *realParent);
    }
    // Load, Title and ParentMoved reach real_ without a check. real_ is made in Real(), which
    // BeginCreation reaches.
    bool Load(const PageLoad& load) override { return LoadIn(*real_, load); }
    std::u16string Title() const override { return TitleOf(*real_); }
    void ParentMoved() override { ParentMovedOf(*real_); }
    // Handlers run through the application's Invoke, not through the module.
    void RunHandler(const std::function<void()>& handler) override { application_.Invoke(handler); }

private:
    // The real browser, reporting to this one.
    WebViewBrowser* Real() {
        if (!real_ && browser_.Backend()) {
            real_ = browser_.Backend()->Components().CreateBrowser();
            real_->OnAfterCreated = [this] { Created(); };
            real_->OnDocumentTitleChanged = [this] { TitleChanged(); };
            real_->OnInitializationError = [this](int64_t code, const std::u16string& message) {
                CreationFailed(code, message);
            };
            real_->OnBrowserEnded = [this](int64_t code, const std::u16string& message) {
                Ended(code, message);
            };
        }
        return real_.get();
    }

    GtkApplication& application_;
    DeferredBrowser& browser_;
    std::unique_ptr<WebViewBrowser> real_;
};

} // namespace

DeferredBrowser::DeferredBrowser(GtkApplication& application, std::filesystem::path module)
    : application_(application), module_(std::move(module)) {}

// The pending idle load is cancelled so that its callback never runs with a destroyed runtime.
DeferredBrowser::~DeferredBrowser() {
    if (idleSource_ != 0)
        g_source_remove(idleSource_);
    backend_.reset();
    // The module stays loaded: WebKit keeps threads and GLib types that outlive the backend.
}

// The source id is kept so that the destructor can cancel a load that has not run yet.
void DeferredBrowser::StartEnvironment() {
    // Below the priority of drawing, so the windows already shown are drawn first.
    idleSource_ = g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer self) -> gboolean {
            auto* browser = static_cast<DeferredBrowser*>(self);
            // Cleared before loading, because the source is removed once this returns. The
            // destructor must not remove it a second time.
            browser->idleSource_ = 0;
            browser->LoadModule();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

// RTLD_NOW binds every symbol at once, and RTLD_LOCAL keeps the module's symbols out of the global
// namespace. On any failure backend_ stays null, so Initialized stays false and
// InitializationError becomes true through loadError_.
void DeferredBrowser::LoadModule() {
    handle_ = dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Create = BrowserBackend* (*)(GtkApplication&);
    auto create =
        handle_ ? reinterpret_cast<Create>(dlsym(handle_, "KolveCreateBrowserBackend")) : nullptr;
    if (!create) {
        // dlerror reports the last failing dlopen or dlsym.
        const char* reason = dlerror();
        loadError_ = Utf8ToUtf16("Tarayıcı modülü yüklenemedi: " + module_.string() + " (" +
                                 (reason ? reason : "bilinmeyen hata") + ")");
        Log().Note("Tarayıcı başlatılamadı", Utf16ToUtf8(loadError_));
        return;
    }
    // The backend's loader is started with the same BrowserStart this runtime was started with.
    backend_.reset(create(application_));
    backend_->Loader().Start(StartedWith());
}

bool DeferredBrowser::Initialized() const {
    return backend_ && backend_->Loader().Initialized();
}

bool DeferredBrowser::InitializationError() const {
    return !loadError_.empty() || (backend_ && backend_->Loader().InitializationError());
}

// Once a backend exists, its loader's message is used; until then the module-load error is used,
// which is empty if nothing has failed.
std::u16string DeferredBrowser::ErrorMessage() const {
    return backend_ ? backend_->Loader().ErrorMessage() : loadError_;
}

// For example, "<loader's runtime>, /opt/app/libkolve-browser.so".
std::u16string DeferredBrowser::RuntimeDescription() const {
    if (!backend_)
        return {};
    return backend_->Loader().RuntimeDescription() + u", " + Utf8ToUtf16(module_.string());
}

// Returned at once, whatever the module's state; the real component is bound lazily.
std::unique_ptr<WebViewWindowParent> DeferredBrowser::CreateWindowParent(Form& form) {
    return std::make_unique<DeferredWindowParent>(*this, form);
}

std::unique_ptr<WebViewBrowser> DeferredBrowser::CreateBrowser() {
    return std::make_unique<DeferredWebView>(application_, *this);
}

} // namespace kolve
