// The portal window's handlers.
#include "portal/uSimpleBrowser.h"

#include <utility>

#include "platform/certificate/PinnedCertificate.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

constexpr char16_t kLoadingCaption[] = u"Kolve Q7RN - Yükleniyor...";
constexpr char16_t kProductCaption[] = u"Kolve Q7RN";
constexpr char16_t kTitledCaptionPrefix[] = u"Kolve Q7RN - ";
// Timer1's interval. Timer1Timer disables the timer on each tick and re-enables it only while the
// loader is neither ready nor failed, so the loader is checked every 300 ms until one of those
// holds.
constexpr int kLoaderPollMs = 300;
// Timer2 fires only once, 1500 ms after FormShow enables it, because Timer2Timer disables it
// before doing anything else.
constexpr int kMaximizeAndNavigateMs = 1500;
// A runtime that has neither made the browser nor failed this long after the show is said to
// be silent; the waiting goes on.
constexpr int kRuntimeSilenceMs = 60000;
constexpr char16_t kRuntimeSilentCaption[] =
    u"Kolve Q7RN - Tarayıcı 60 saniyedir yanıt vermiyor; bekleniyor...";

// What the user is told when the browser refuses to open the sign-in link. The link carries
// the sign-in itself, so only its host is named.
std::u16string RefusedNavigationMessage(const std::u16string& link) {
    // UriHost works on UTF-8, so the link is converted first. When no host can be found, the
    // fallback wording fills the parentheses instead of leaving them empty.
    const std::string host = UriHost(Utf16ToUtf8(link));
    return u"Tarayıcı portalın giriş sayfasını açmayı reddetti (" +
           (host.empty() ? std::u16string(u"adres tanınamadı") : Utf8ToUtf16(host)) +
           u"); portal açılamadı. Programı kapatıp yeniden açın ve tekrar giriş yapın; sorun "
           u"sürerse bu iletiyi destek ekibine bildirin.";
}

} // namespace

// The fixed 1136 by 798 client area cannot be resized by the user, but the maximize button stays.
// Timer2Timer maximizes the window itself.
FormSettings TMainForm::WindowSettings() {
    FormSettings settings;
    settings.Caption = kLoadingCaption;
    settings.ClientWidth = 1136;
    settings.ClientHeight = 798;
    settings.Resizable = false;
    settings.MinimizeButton = true;
    settings.MaximizeButton = true;
    settings.Position = FormPosition::CenterOnMainForm;
    settings.OwnTaskbarEntry = true;
    return settings;
}

// Members are initialized in their declaration order, not in the order of this list.
// WVWindowParent1 dereferences window_, so window_ must stay declared before it in the header.
TMainForm::TMainForm(Application& application, WebViewComponents& components, WebViewLoader& loader)
    : application_(application), BrowserLoader(loader),
      window_(application.CreateForm(WindowSettings())),
      WVWindowParent1(components.CreateWindowParent(*window_)),
      Timer1(application.CreateTimer(kLoaderPollMs)), WVBrowser1(components.CreateBrowser()),
      Timer2(application.CreateTimer(kMaximizeAndNavigateMs)),
      runtimeSilence_(application.CreateTimer(kRuntimeSilenceMs)) {
    // The sign-in link is never the default page; it arrives only through Navigate, in Timer2Timer
    // or in WVBrowser1AfterCreated.
    WVBrowser1->DefaultURL = u"about:blank";
    WVBrowser1->OnAfterCreated = [this] { WVBrowser1AfterCreated(); };
    WVBrowser1->OnDocumentTitleChanged = [this] { WVBrowser1DocumentTitleChanged(); };
    WVBrowser1->OnInitializationError = [this](int64_t code, const std::u16string& message) {
        WVBrowser1InitializationError(code, message);
    };
    WVBrowser1->OnBrowserEnded = [this](int64_t code, const std::u16string& message) {
        WVBrowser1BrowserEnded(code, message);
    };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
    runtimeSilence_->OnTimer = [this] { RuntimeSilent(); };
    window_->OnShow = [this] { FormShow(); };
    window_->OnClose = [this] { FormClose(); };
    window_->OnMoved = [this] { FormMoved(); };
    window_->OnMoving = [this] { FormMoving(); };
}

// There are three cases. If the loader already failed, it is reported. If it is ready, the browser
// is created now. Otherwise Timer1 polls.
void TMainForm::FormShow() {
    if (BrowserLoader.InitializationError())
        RuntimeFailed(BrowserLoader.ErrorMessage());
    else if (BrowserLoader.Initialized())
        CreateBrowserInParent();
    else
        Timer1->SetEnabled(true);
    // Timer2 starts in all three branches, so the window is maximized even after a loader failure.
    Timer2->SetEnabled(true);
    // After the failure branch, RuntimeFailed has already set runtimeAnswered_, so the silence
    // timer stays off. It also stays off if OnAfterCreated already arrived.
    if (!runtimeAnswered_)
        runtimeSilence_->SetEnabled(true);
}

void TMainForm::Timer1Timer() {
    Timer1->SetEnabled(false);
    if (BrowserLoader.Initialized())
        CreateBrowserInParent();
    else if (BrowserLoader.InitializationError())
        RuntimeFailed(BrowserLoader.ErrorMessage()); // polling ends with the report
    else
        Timer1->SetEnabled(true);
}

void TMainForm::Timer2Timer() {
    Timer2->SetEnabled(false);
    // The maximize comes before the navigation attempt, whatever that attempt's outcome.
    window_->Maximize();
    // A browser still being created opens the link once it exists instead of losing it; an
    // existing browser that refuses it is reported, as the window would otherwise stay blank.
    if (WVBrowser1->Navigate(url))
        return;
    // A browser that does not exist yet cannot open the link, so the link is kept; a second call
    // would overwrite the kept link. Only a refusal by an existing browser is shown to the user.
    if (browserCreated_)
        ShowPlainMessage(RefusedNavigationMessage(url));
    else
        pendingNavigation_ = url;
}

// The window parent is sized and focused only here, once the browser exists.
void TMainForm::WVBrowser1AfterCreated() {
    WVWindowParent1->UpdateSize();
    WVWindowParent1->SetFocus();
    window_->SetCaption(kProductCaption);
    browserCreated_ = true;
    runtimeAnswered_ = true;
    // Stopping the timer keeps RuntimeSilent from firing. Even if it fired, runtimeAnswered_ would
    // keep the caption unchanged.
    runtimeSilence_->SetEnabled(false);
    // std::exchange clears pendingNavigation_ while taking it, so the kept link is opened at most
    // once.
    if (const auto link = std::exchange(pendingNavigation_, std::nullopt))
        if (!WVBrowser1->Navigate(*link))
            ShowPlainMessage(RefusedNavigationMessage(*link));
}

void TMainForm::WVBrowser1DocumentTitleChanged() {
    // An empty document title leaves the prefix alone, with its trailing separator.
    window_->SetCaption(kTitledCaptionPrefix + WVBrowser1->DocumentTitle());
}

// The error code is ignored; only the message reaches the user, and the runtime counts as having
// answered.
void TMainForm::WVBrowser1InitializationError(int64_t /*errorCode*/,
                                              const std::u16string& message) {
    RuntimeFailed(message);
}

void TMainForm::WVBrowser1BrowserEnded(int64_t /*errorCode*/, const std::u16string& message) {
    ShowPlainMessage(message);
}

// Closing this window ends the whole application.
void TMainForm::FormClose() {
    application_.Terminate();
}

// Both the Moved and Moving handlers notify the browser, so it follows the window during a drag as
// well as at its end.
void TMainForm::FormMoved() {
    WVBrowser1->NotifyParentWindowPositionChanged();
}

void TMainForm::FormMoving() {
    WVBrowser1->NotifyParentWindowPositionChanged();
}

void TMainForm::CreateBrowserInParent() {
    WVBrowser1->CreateBrowser(*WVWindowParent1);
}

// The timer is disabled on its first tick, so the caption changes at most once. Timer1 polling and
// browser creation carry on.
void TMainForm::RuntimeSilent() {
    runtimeSilence_->SetEnabled(false);
    if (!runtimeAnswered_)
        window_->SetCaption(kRuntimeSilentCaption);
}

void TMainForm::RuntimeFailed(const std::u16string& message) {
    // The flag is set first, so a later FormShow or RuntimeSilent leaves the silence caption off.
    runtimeAnswered_ = true;
    runtimeSilence_->SetEnabled(false);
    ShowPlainMessage(message);
}

void TMainForm::ShowPlainMessage(const std::u16string& text) {
    // The message box uses the application's title and no icon.
    application_.ShowMessage(text, application_.Title(), MessageIcon::None);
}

} // namespace kolve
