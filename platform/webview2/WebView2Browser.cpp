// The web view: creation in the shared environment, navigation and the page events.
#include "platform/webview2/WebView2Browser.h"

#include <utility>

#include "platform/certificate/PinnedCertificate.h"
#include "platform/text/ErrorCode.h"
#include "platform/text/Utf.h"
#include "platform/webview2/FailureLog.h"
#include "platform/webview2/RuntimeString.h"

namespace kolve {
namespace {

using namespace webview2;

using ControllerHandler = ComHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                     IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                     HRESULT, ICoreWebView2Controller*>;
using TitleHandler =
    ComHandler<ICoreWebView2DocumentTitleChangedEventHandler,
               IID_ICoreWebView2DocumentTitleChangedEventHandler, ICoreWebView2*, IUnknown*>;
using ProcessFailedHandler =
    ComHandler<ICoreWebView2ProcessFailedEventHandler, IID_ICoreWebView2ProcessFailedEventHandler,
               ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*>;
using CertificateHandler =
    ComHandler<ICoreWebView2ServerCertificateErrorDetectedEventHandler,
               IID_ICoreWebView2ServerCertificateErrorDetectedEventHandler, ICoreWebView2*,
               ICoreWebView2ServerCertificateErrorDetectedEventArgs*>;
using ClearedHandler =
    ComHandler<ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler,
               IID_ICoreWebView2ClearServerCertificateErrorActionsCompletedHandler, HRESULT>;

std::u16string CreationError(HRESULT result) {
    return u"Microsoft Edge WebView2 tarayıcısı bu pencerede açılamadı (hata " +
           Utf8ToUtf16(ErrorCode(result)) +
           u"). Microsoft Edge WebView2 Runtime'ı (Evergreen) yeniden kurup programı yeniden "
           u"başlatın.";
}

// The address of a page shown from a string, the recovery page among them.
constexpr char16_t kBlank[] = u"about:blank";

constexpr char16_t kBrowserKeepsEnding[] =
    u"Microsoft Edge WebView2 tarayıcı işlemi kısa sürede birkaç kez kapandı; tarayıcı yeniden "
    u"açılmıyor. Programı yeniden başlatın; sorun sürerse Microsoft Edge WebView2 Runtime'ı "
    u"(Evergreen) yeniden kurun.";

} // namespace

WebView2Browser::WebView2Browser(Win32Application& application, WebView2Loader& loader)
    : WebViewBrowser(loader), application_(application), loader_(loader), recovery_(loader.Log()),
      reload_(application.CreateTimer(static_cast<int>(PageRecovery::kReloadDelay.count()))),
      restart_(application.CreateTimer(0)), forget_(application.CreateTimer(0)),
      refind_(application.CreateTimer(0)) {
    reload_->OnTimer = [this] {
        reload_->SetEnabled(false);
        ReloadStoppedPage();
    };
    restart_->OnTimer = [this] {
        restart_->SetEnabled(false);
        RestartAfterBrowserExit();
    };
    forget_->OnTimer = [this] {
        forget_->SetEnabled(false);
        ForgetCertificateDecisions();
    };
    refind_->OnTimer = [this] {
        refind_->SetEnabled(false);
        FindRuntimeAgain();
    };
}

WebView2Browser::~WebView2Browser() {
    *self_ = nullptr;
    Disconnect();
}

void WebView2Browser::Disconnect() {
    lockdown_.reset();
    if (view_) {
        view_->remove_DocumentTitleChanged(titleToken_);
        view_->remove_ProcessFailed(processToken_);
    }
    if (certificateEvents_)
        certificateEvents_->remove_ServerCertificateErrorDetected(certificateToken_);
    if (controller_)
        controller_->Close();
    certificateEvents_.Reset();
    view_.Reset();
    controller_.Reset();
}

bool WebView2Browser::BeginCreation(WebViewWindowParent& parent) {
    auto* host = dynamic_cast<WebView2WindowParent*>(&parent);
    if (!host)
        return false;
    parent_ = host;
    RequestController();
    return true;
}

void WebView2Browser::RequestController() {
    const auto handler =
        ControllerHandler::Make([this](HRESULT result, ICoreWebView2Controller* controller) {
            return ControllerCreated(result, controller);
        });
    const HRESULT result =
        loader_.Environment()->CreateCoreWebView2Controller(parent_->Handle(), handler.Get());
    // The outcome is reported from the message loop, like every creation's.
    if (FAILED(result))
        ControllerFailed(result);
}

HRESULT WebView2Browser::ControllerCreated(HRESULT result, ICoreWebView2Controller* controller) {
    application_.InvokeInCallback([&] {
        if (FAILED(result) || !controller)
            return ControllerFailed(FAILED(result) ? result : E_UNEXPECTED);
        controller_ = ComRef<ICoreWebView2Controller>(controller);
        foundAgain_ = false;
        const HRESULT connected = ConnectEvents();
        if (FAILED(connected)) {
            Disconnect();
            return ControllerFailed(connected);
        }
        if (const HRESULT shown = controller_->put_IsVisible(TRUE); FAILED(shown))
            LogFailedCall(loader_.Log(), "put_IsVisible", shown);
        parent_->Attach(controller_.Get());
        if (recovery_.Restarting()) {
            // A browser made anew after its process ended: the window's bounds, and in place
            // of the page that was open, the recovery page.
            parent_->UpdateSize();
            ShowRecoveryPage(recovery_.BrowserRestarted(PageRecovery::Clock::now()));
            return;
        }
        Created();
    });
    return S_OK;
}

HRESULT WebView2Browser::ConnectEvents() {
    ComRef<ICoreWebView2> view;
    HRESULT result = controller_->get_CoreWebView2(view.Put());
    if (SUCCEEDED(result) && !view)
        result = E_NOINTERFACE;
    if (FAILED(result))
        return result;
    const auto titles = TitleHandler::Make([this](ICoreWebView2*, IUnknown*) {
        TitleChanged();
        return S_OK;
    });
    const auto failures = ProcessFailedHandler::Make(
        [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
            ProcessFailedKind kind{};
            if (!args || FAILED(args->get_ProcessFailedKind(&kind)))
                return S_OK;
            // The web view is let go of from the message loop, not inside its own event.
            if (kind == BrowserProcessExited)
                restart_->SetEnabled(true);
            else if (kind == RenderProcessExited || kind == RenderProcessUnresponsive)
                application_.InvokeInCallback([this, kind] {
                    PageStopped(kind == RenderProcessExited ? PageStop::Crashed
                                                            : PageStop::Unresponsive);
                });
            // A frame's or a helper's process: the runtime carries on by itself.
            return S_OK;
        });
    if (FAILED(result = view->add_DocumentTitleChanged(titles.Get(), &titleToken_)) ||
        FAILED(result = view->add_ProcessFailed(failures.Get(), &processToken_)))
        return result;
    // A browser that cannot be locked down as told is not used at all.
    lockdown_ = std::make_unique<WebView2Lockdown>(
        loader_.StartedWith().Lockdown, loader_.Log(),
        [this](const std::u16string& name) { DownloadRefused(name); });
    if (FAILED(result = lockdown_->Apply(controller_.Get(), view.Get())))
        return result;
    view_ = view;
    // The certificate event came with runtime 1.0.1245; an older runtime keeps its own
    // certificate checks with no exception for the pinned certificate.
    certificateEvents_ = view.Query<ICoreWebView2_14>(IID_ICoreWebView2_14);
    if (certificateEvents_ && loader_.Pin().PinsAnything()) {
        const auto certificates = CertificateHandler::Make(
            [this](ICoreWebView2*, ICoreWebView2ServerCertificateErrorDetectedEventArgs* args) {
                HRESULT result = S_OK;
                application_.InvokeInCallback([&] { result = CertificateErrorDetected(args); });
                return result;
            });
        if (FAILED(certificateEvents_->add_ServerCertificateErrorDetected(certificates.Get(),
                                                                          &certificateToken_)))
            certificateEvents_.Reset();
    } else {
        certificateEvents_.Reset();
    }
    return S_OK;
}

HRESULT WebView2Browser::CertificateErrorDetected(
    ICoreWebView2ServerCertificateErrorDetectedEventArgs* args) {
    if (!args)
        return E_INVALIDARG;
    LPWSTR uri = nullptr;
    ComRef<ICoreWebView2Certificate> certificate;
    LPWSTR pem = nullptr;
    if (FAILED(args->get_RequestUri(&uri)))
        uri = nullptr;
    const std::u16string requestUri = TakeString(uri);
    if (FAILED(args->get_ServerCertificate(certificate.Put())) || !certificate ||
        FAILED(certificate->ToPemEncoding(&pem)))
        pem = nullptr;
    const auto presented = PemCertificateDer(Utf16ToUtf8(TakeString(pem)));
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Anything but the pinned certificate, valid, on the portal's host and port keeps the
    // runtime's own error page, which offers no way past it.
    if (!presented || !loader_.Pin().Accepts(Utf16ToUtf8(requestUri), *presented, now)) {
        loader_.Log().Note("Sertifika reddedildi", AddressForLog(Utf16ToUtf8(requestUri)) +
                                                       "; çalışma ortamının hata sayfası");
        return S_OK;
    }
    const HRESULT result = args->put_Action(CertificateAlwaysAllow);
    // The runtime keeps an AlwaysAllow for the request's host and certificate for the rest of
    // the session, on any port and past the certificate's validity. Forgotten once this
    // handler has returned, every later connection asks again and is judged as this one was.
    forget_->SetEnabled(true);
    return result;
}

void WebView2Browser::ForgetCertificateDecisions() {
    if (!certificateEvents_)
        return;
    const auto cleared = ClearedHandler::Make([](HRESULT) { return S_OK; });
    if (const HRESULT result =
            certificateEvents_->ClearServerCertificateErrorActions(cleared.Get());
        FAILED(result))
        LogFailedCall(loader_.Log(), "ClearServerCertificateErrorActions", result);
}

void WebView2Browser::DownloadRefused(const std::u16string& name) {
    refusedNotice_ = application_.CreateTimer(0);
    refusedNotice_->OnTimer = [this, name] {
        refusedNotice_->SetEnabled(false);
        application_.ShowMessage(name + u" indirilemedi.\n" + Utf8ToUtf16(kDownloadsRefused),
                                 application_.Title(), MessageIcon::Warning);
    };
    refusedNotice_->SetEnabled(true);
}

void WebView2Browser::ReportFailure(HRESULT result, const std::u16string& message,
                                    bool browserEnded) {
    loader_.Log().Note(browserEnded ? "Tarayıcı kapandı, yeniden açılmayacak"
                                    : "Tarayıcı oluşturulamadı",
                       Utf16ToUtf8(message));
    failureReport_ = application_.CreateTimer(0);
    failureReport_->OnTimer = [this, result, message, browserEnded] {
        failureReport_->SetEnabled(false);
        if (browserEnded)
            Ended(result, message);
        else
            CreationFailed(result, message);
    };
    failureReport_->SetEnabled(true);
}

void WebView2Browser::ControllerFailed(HRESULT result) {
    // An update installs the new version beside the one in use and removes the old folder
    // later; a creation in the old environment then fails, typically with "file not found".
    // The runtime is found again, once, and the browser made in the same window, without a box.
    const bool afterUpdate =
        loader_.NewVersionAvailable() || result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (afterUpdate && !foundAgain_) {
        foundAgain_ = true;
        return refind_->SetEnabled(true);
    }
    RecreationFailed(result, CreationError(result));
}

void WebView2Browser::RecreationFailed(HRESULT result, const std::u16string& message) {
    // A browser that existed before its process ended has ended for good; one being created
    // could not be.
    const bool browserEnded = recovery_.Restarting();
    recovery_.RestartFailed();
    ReportFailure(result, message, browserEnded);
}

void WebView2Browser::FindRuntimeAgain() {
    loader_.RecreateEnvironment([self = std::weak_ptr<WebView2Browser*>(self_)] {
        if (const auto browser = self.lock(); browser && *browser)
            (*browser)->EnvironmentRecreated();
    });
}

void WebView2Browser::RestartAfterBrowserExit() {
    if (!view_)
        return; // a second report of the same exit
    const std::u16string shown = Source();
    Disconnect();
    parent_->Attach(nullptr);
    // A runtime that keeps ending is not started again and again.
    if (!recovery_.BrowserEnded(shown, PageRecovery::Clock::now()))
        return ReportFailure(E_ABORT, kBrowserKeepsEnding, true);
    FindRuntimeAgain();
}

void WebView2Browser::EnvironmentRecreated() {
    if (loader_.Initialized())
        return RequestController();
    RecreationFailed(E_FAIL, loader_.ErrorMessage());
}

void WebView2Browser::PageStopped(PageStop stop) {
    ShowRecoveryPage(recovery_.PageStopped(stop, Source(), PageRecovery::Clock::now()));
}

void WebView2Browser::ShowRecoveryPage(const PageRecovery::Plan& plan) {
    reload_->SetEnabled(false);
    const HRESULT result = view_->NavigateToString(Wide(Utf8ToUtf16(plan.html)));
    if (FAILED(result))
        return LogFailedCall(loader_.Log(), "NavigateToString", result);
    recovery_.RecoveryPageShown(kBlank);
    if (plan.reloadsItself)
        reload_->SetEnabled(true);
}

void WebView2Browser::ReloadStoppedPage() {
    const auto page = view_ ? recovery_.ReloadDue(Source()) : std::nullopt;
    if (!page)
        return;
    if (const HRESULT result = view_->Navigate(Wide(*page)); FAILED(result))
        LogFailedCall(loader_.Log(), "Navigate", result);
}

std::u16string WebView2Browser::Source() const {
    LPWSTR uri = nullptr;
    if (!view_ || FAILED(view_->get_Source(&uri)))
        return {};
    return TakeString(uri);
}

bool WebView2Browser::Load(const PageLoad& load) {
    if (!view_)
        return false; // being made anew after its process ended
    if (load.How == PageLoad::Kind::Preconnect) {
        // Still a blank page, but the runtime connects to the portal now.
        const HRESULT result = view_->NavigateToString(Wide(Utf8ToUtf16(load.Html)));
        if (FAILED(result))
            LogFailedCall(loader_.Log(), "NavigateToString", result);
        return SUCCEEDED(result);
    }
    // An Unstored load is an ordinary navigation on this backend: nothing here keeps the
    // address out of the runtime's own cache, which lies in the profile folder.
    const HRESULT result = view_->Navigate(Wide(load.Address));
    if (FAILED(result))
        LogFailedCall(loader_.Log(), "Navigate", result);
    return SUCCEEDED(result);
}

std::u16string WebView2Browser::Title() const {
    LPWSTR title = nullptr;
    if (!view_ || FAILED(view_->get_DocumentTitle(&title)))
        return {};
    return TakeString(title);
}

void WebView2Browser::ParentMoved() {
    if (controller_ && view_)
        controller_->NotifyParentWindowPositionChanged();
}

void WebView2Browser::RunHandler(const std::function<void()>& handler) {
    application_.InvokeInCallback(handler);
}

} // namespace kolve
