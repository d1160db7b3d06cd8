// The live part of --diagnose: the browser runtime started and a browser made in a small
// window of its own, through the browser seam as the portal window makes its own, loading a
// built-in page whose title must be seen. Each step is timed; a step that does not finish
// within the limit fails with what was awaited, and so does closing the window early.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagnose/DiagnosisReport.h"
#include "platform/browser/WebViewComponents.h"
#include "platform/browser/WebViewLoader.h"
#include "platform/ui/Application.h"

namespace kolve {

class LiveBrowserCheck {
public:
    // The built-in page and the title it gives the browser: a data address, which every
    // backend loads without a network or a file.
    static constexpr char16_t kPage[] =
        u"data:text/html,<title>kolve-b2b-tanilama</title><p>Kolve B2B</p>";
    static constexpr char16_t kPageTitle[] = u"kolve-b2b-tanilama";
    static constexpr long kStepLimitMs = 30000;
    static constexpr int kPollMs = 50;

    // Milliseconds on a steady clock.
    using Clock = std::function<long()>;

    // Makes the window (the application's first form, hence its main form), its window parent
    // and the browser. `loader` is not started yet; `profileFolder` is its profile folder.
    LiveBrowserCheck(Application& application, WebViewLoader& loader, WebViewComponents& components,
                     std::filesystem::path profileFolder, Clock now,
                     long stepLimitMs = kStepLimitMs);
    ~LiveBrowserCheck();
    LiveBrowserCheck(const LiveBrowserCheck&) = delete;
    LiveBrowserCheck& operator=(const LiveBrowserCheck&) = delete;

    // Starts the loader and the polling. The application's run then shows the window; the
    // check asks the application to terminate once it has finished.
    void Start();

    // The window could not be made (`problem`, the platform's word): it is given up, and the
    // check goes on without it, so that the loader's answer, which names the runtime, is still
    // awaited; the browser's creation then fails with the problem.
    void WindowFailed(const std::string& problem);

    bool Finished() const { return step_ == Step::Done; }
    // The runtime and the three steps, "tamam" with their time or what went wrong; a step
    // after a failed one fails as not tried.
    std::vector<DiagnosisLine> Lines() const;

private:
    enum class Step { LoaderReady, BrowserCreated, TitleSeen, Done };

    void Poll();
    void LoaderReady();
    void BrowserCreated();
    void TitleSeen();
    // The current step failed with `problem`; the check ends.
    void Fail(const std::string& problem);
    void Pass();
    void Finish();

    Application& application_;
    WebViewLoader& loader_;
    const std::filesystem::path profileFolder_;
    const Clock now_;
    const long stepLimitMs_;
    std::unique_ptr<Form> window_;
    std::unique_ptr<WebViewWindowParent> parent_;
    std::unique_ptr<WebViewBrowser> browser_;
    std::unique_ptr<Timer> poll_;
    std::string windowProblem_; // why the window could not be made; empty while it could
    Step step_ = Step::LoaderReady;
    long stepStarted_ = 0;
    std::vector<DiagnosisLine> steps_; // the steps finished so far, passed or failed
};

} // namespace kolve
