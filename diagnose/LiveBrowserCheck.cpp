// The live browser check of --diagnose, step by step on the main loop.
#include "diagnose/LiveBrowserCheck.h"

#include "platform/text/ErrorCode.h"
#include "platform/text/Utf.h"

namespace kolve {
namespace {

constexpr char kRuntimeLabel[] = "Tarayıcı çalışma zamanı";

// The label names the step's report line. The awaited text completes the timeout message.
struct StepText {
    const char* label;
    const char* awaited; // what the step waits for, named when it does not come
};

// By step: the loader ready, the browser created, the page's title seen.
constexpr StepText kSteps[] = {
    {"Tarayıcı yükleyicisi hazır", "tarayıcı yükleyicisinin hazır olması"},
    {"Tarayıcı oluşturuldu", "tarayıcının oluşturulması"},
    {"Sayfa başlığı görüldü", "yerleşik sayfanın başlığının görülmesi"},
};

// A fixed 360×240 window, centred and with its own taskbar entry.
FormSettings WindowSettings(const std::u16string& applicationTitle) {
    FormSettings settings;
    settings.Caption = applicationTitle + u" - Tanılama";
    settings.ClientWidth = 360;
    settings.ClientHeight = 240;
    settings.Resizable = false;
    settings.MinimizeButton = false;
    settings.MaximizeButton = false;
    settings.Position = FormPosition::CenterOnScreen;
    settings.OwnTaskbarEntry = true;
    return settings;
}

} // namespace

LiveBrowserCheck::LiveBrowserCheck(Application& application, WebViewLoader& loader,
                                   WebViewComponents& components,
                                   std::filesystem::path profileFolder, Clock now, long stepLimitMs)
    : application_(application), loader_(loader), profileFolder_(std::move(profileFolder)),
      now_(std::move(now)), stepLimitMs_(stepLimitMs) {
    // The window is made before anything else so that it becomes the application's main form.
    window_ = application_.CreateForm(WindowSettings(application_.Title()));
    // Closing the window before the check ends fails whichever step is current.
    window_->OnClose = [this] {
        if (!Finished())
            Fail("pencere denetim bitmeden kapatıldı");
    };
    parent_ = components.CreateWindowParent(*window_);
    browser_ = components.CreateBrowser();
    browser_->OnAfterCreated = [this] { BrowserCreated(); };
    // An initialization error counts only while creation is awaited. After that, OnBrowserEnded
    // covers the browser going away.
    browser_->OnInitializationError = [this](int64_t code, const std::u16string& message) {
        if (step_ == Step::BrowserCreated)
            Fail(Utf16ToUtf8(message) + " (" + ErrorCode(code) + ")");
    };
    // A browser that ends for good before the check is done fails it at once.
    browser_->OnBrowserEnded = [this](int64_t code, const std::u16string& message) {
        if (!Finished())
            Fail(Utf16ToUtf8(message) + " (" + ErrorCode(code) + ")");
    };
    // Titles other than kPageTitle are ignored, and so is the right title seen outside the
    // TitleSeen step.
    browser_->OnDocumentTitleChanged = [this] {
        if (step_ == Step::TitleSeen && browser_->DocumentTitle() == kPageTitle)
            TitleSeen();
    };
    poll_ = application_.CreateTimer(kPollMs);
    poll_->OnTimer = [this] { Poll(); };
}

LiveBrowserCheck::~LiveBrowserCheck() = default;

// The timing starts before the loader, so the loader step's time includes its start-up.
void LiveBrowserCheck::Start() {
    stepStarted_ = now_();
    BrowserStart start;
    start.ProfileFolder = profileFolder_;
    loader_.Start(start);
    poll_->SetEnabled(true);
}

// Called every kPollMs. The loader's readiness or error is learned only here, never from an event.
void LiveBrowserCheck::Poll() {
    if (step_ == Step::LoaderReady && loader_.Initialized())
        return LoaderReady();
    if (step_ == Step::LoaderReady && loader_.InitializationError())
        return Fail(Utf16ToUtf8(loader_.ErrorMessage()));
    // A title may also be seen here: a backend need not report a change it made while the
    // handler was being set.
    if (step_ == Step::TitleSeen && browser_->DocumentTitle() == kPageTitle)
        return TitleSeen();
    // step_ is below Done here, so it indexes kSteps. The seconds are whole: 30000 ms gives "30
    // saniye".
    if (!Finished() && now_() - stepStarted_ >= stepLimitMs_)
        Fail(std::to_string(stepLimitMs_ / 1000) +
             " saniye beklendi, olmadı: " + kSteps[static_cast<int>(step_)].awaited);
}

// While the loader is still awaited, nothing fails yet. LoaderReady later fails browser creation
// with windowProblem_, so the runtime's description is still obtained.
void LiveBrowserCheck::WindowFailed(const std::string& problem) {
    windowProblem_ = "tanılama penceresi açılamadı: " + problem;
    // The browser and its parent go before the window they live in.
    browser_.reset();
    parent_.reset();
    window_.reset();
    if (step_ != Step::LoaderReady && !Finished())
        Fail(windowProblem_);
}

// Pass has already moved to BrowserCreated, so a missing window fails that step, not the loader's.
void LiveBrowserCheck::LoaderReady() {
    Pass();
    if (!window_)
        return Fail(windowProblem_);
    if (!browser_->CreateBrowser(*parent_))
        Fail("tarayıcının oluşturulması başlatılamadı");
}

void LiveBrowserCheck::BrowserCreated() {
    // Ignores a creation report that comes after this step has passed or the check has ended.
    if (step_ != Step::BrowserCreated)
        return;
    Pass();
    if (!browser_->Navigate(kPage))
        Fail("yerleşik sayfa açılamadı");
}

void LiveBrowserCheck::TitleSeen() {
    Pass();
    Finish();
}

// The elapsed time is measured from when this step began. The step then advances and the timer
// restarts for the next one; passing TitleSeen advances to Done.
void LiveBrowserCheck::Pass() {
    const long elapsed = now_() - stepStarted_;
    steps_.push_back(
        Passed(kSteps[static_cast<int>(step_)].label, std::to_string(elapsed) + " ms"));
    step_ = static_cast<Step>(static_cast<int>(step_) + 1);
    stepStarted_ = now_();
}

// Must run before Done, as kSteps has only three entries; callers check this first.
void LiveBrowserCheck::Fail(const std::string& problem) {
    steps_.push_back(Failed(kSteps[static_cast<int>(step_)].label, problem));
    Finish();
}

// Disabling the timer prevents a later timeout from adding another line. Terminate ends the
// application's run that Start relied on.
void LiveBrowserCheck::Finish() {
    step_ = Step::Done;
    poll_->SetEnabled(false);
    application_.Terminate();
}

// The runtime line comes first and passes whenever the loader reports a description, even if later
// steps failed.
std::vector<DiagnosisLine> LiveBrowserCheck::Lines() const {
    std::vector<DiagnosisLine> lines;
    const std::u16string runtime = loader_.RuntimeDescription();
    if (!runtime.empty())
        lines.push_back(Passed(kRuntimeLabel, Utf16ToUtf8(runtime)));
    else if (loader_.Initialized())
        lines.push_back(Passed(kRuntimeLabel, "yükleyici sürümünü bildirmedi"));
    else
        lines.push_back(Failed(kRuntimeLabel, "yükleyici bir tarayıcı çalışma zamanı bildirmedi"));
    lines.insert(lines.end(), steps_.begin(), steps_.end());
    // For example, with only the loader passed and the check still running, step 1 reads
    // "tamamlanmadı" and step 2 "denenmedi". If step 1 had failed, only step 2 remains.
    for (size_t step = steps_.size(); step < std::size(kSteps); ++step)
        lines.push_back(Failed(kSteps[step].label, step == steps_.size() && !Finished()
                                                       ? "tamamlanmadı"
                                                       : "denenmedi, önceki adım geçmedi"));
    return lines;
}

} // namespace kolve
