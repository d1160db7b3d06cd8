// TMainForm: the portal window. It creates its browser as soon as the process-wide loader is
// ready, maximises itself 1500 ms after it was shown and opens the sign-in link in `url`;
// from then on the page titles set its caption. A browser runtime silent for a minute after the
// show is said so in the caption while the window keeps waiting. Closing it ends the
// application.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/browser/WebViewBrowser.h"
#include "platform/browser/WebViewComponents.h"
#include "platform/browser/WebViewLoader.h"
#include "platform/browser/WebViewWindowParent.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

namespace kolve {

class TMainForm {
public:
    // Creates the window hidden, with its components. `loader` is the process-wide
    // BrowserLoader; all three references must outlive the form.
    TMainForm(Application& application, WebViewComponents& components, WebViewLoader& loader);
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    static FormSettings WindowSettings();

    Form& Window() { return *window_; }
    // Shows the window; FormShow runs before it becomes visible.
    void Show() { window_->Show(); }

    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void WVBrowser1AfterCreated();
    void WVBrowser1DocumentTitleChanged();
    void WVBrowser1InitializationError(int64_t errorCode, const std::u16string& message);
    // The browser existed and has ended for good: the message says so and what to do.
    void WVBrowser1BrowserEnded(int64_t errorCode, const std::u16string& message);
    void FormClose();
    void FormMoved();
    void FormMoving();

private:
    Application& application_;
    WebViewLoader& BrowserLoader;
    std::unique_ptr<Form> window_;

public:
    std::unique_ptr<WebViewWindowParent> WVWindowParent1;
    // Timer1 polls the browser loader until it is ready (then creates the browser) or failed
    // (then says why); Timer2 fires once after the show, maximises the window and opens `url`.
    std::unique_ptr<Timer> Timer1;
    std::unique_ptr<WebViewBrowser> WVBrowser1;
    std::unique_ptr<Timer> Timer2;
    std::u16string url; // the sign-in link; read once, when Timer2 fires

private:
    void CreateBrowserInParent();
    // Sixty seconds after the show without the browser or a failure: the caption says the
    // browser is silent and that the window keeps waiting; the polling and the creation go on,
    // and a late browser still opens the link.
    void RuntimeSilent();
    // The loader or the browser failed: the message is shown, and the runtime has answered.
    void RuntimeFailed(const std::u16string& message);
    void ShowPlainMessage(const std::u16string& text);

    // The link Timer2 could not open because the browser did not exist yet; opened once, as
    // soon as the browser is created.
    std::optional<std::u16string> pendingNavigation_;
    bool browserCreated_ = false; // OnAfterCreated has come
    // Fires once, kRuntimeSilenceMs after the show, unless the runtime answered before.
    std::unique_ptr<Timer> runtimeSilence_;
    bool runtimeAnswered_ = false; // the browser was made, or the loader or the browser failed
};

} // namespace kolve
