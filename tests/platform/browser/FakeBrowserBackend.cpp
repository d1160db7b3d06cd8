// The browser seam's contract against a fake backend without a display, on a fake clock: the
// seam's own rules and the page-recovery policy, with a backend that only reports and draws.
// Each report comes from a timer, as a real backend's comes from its loop.
#include <memory>
#include <utility>

#include "platform/browser/PageRecovery.h"
#include "platform/browser/WebViewBrowser.h"
#include "platform/text/Utf.h"
#include "tests/fakes/FakeApplication.h"
#include "tests/fakes/FakeBrowser.h"
#include "tests/platform/browser/BrowserBackendUnderTest.h"

namespace kolve::test {
namespace {

// Each scripted timer's interval and each RunUntil step, so a report made by a timer comes in the
// step after it was asked for.
constexpr int kStepMs = 10;

// The title a page's HTML gives; the address of a page shown from a string is about:blank.
std::u16string PageTitle(const std::u16string& html) {
    const size_t open = html.find(u"<title>");
    const size_t close = html.find(u"</title>");
    if (open == std::u16string::npos || close == std::u16string::npos || close < open)
        return {};
    // 7 is the length of "<title>". For u"data:text/html,<title>Rapor</title>", open is 15 and
    // close is 27, so this takes 5 characters from 22, which gives "Rapor"; missing or reversed
    // tags give an empty title.
    return html.substr(open + 7, close - open - 7);
}

// Everything the fake backend's browsers share: the clock's application and what the test asks
// of the next creation.
struct FakeRuntime {
    // Declared before application, which is built from it, so the clock exists first.
    FakeClock clock;
    FakeApplication application{clock};
    // Shared by all browsers; the first creation timer to fire takes it and clears it.
    bool failNextCreation = false;
};

class ScriptedLoader final : public WebViewLoader {
public:
    // Readiness comes from a timer, so the loader is never ready inside Start.
    explicit ScriptedLoader(FakeRuntime& runtime)
        : ready_(runtime.application.CreateTimer(kStepMs)) {
        ready_->OnTimer = [this] {
            // Disabled at once, so the timer fires only once.
            ready_->SetEnabled(false);
            initialized_ = true;
        };
    }
    bool Initialized() const override { return initialized_; }
    std::u16string RuntimeDescription() const override {
        return initialized_ ? u"fake runtime" : u"";
    }

protected:
    // Only enables the timer; Initialized turns true when the timer fires from the loop.
    void StartEnvironment() override { ready_->SetEnabled(true); }

private:
    std::unique_ptr<Timer> ready_;
    bool initialized_ = false;
};

class ScriptedBrowser final : public WebViewBrowser {
public:
    ScriptedBrowser(FakeRuntime& runtime, const WebViewLoader& loader)
        : WebViewBrowser(loader), runtime_(runtime),
          creation_(runtime.application.CreateTimer(kStepMs)),
          commit_(runtime.application.CreateTimer(kStepMs)),
          reload_(runtime.application.CreateTimer(
              static_cast<int>(PageRecovery::kReloadDelay.count()))) {
        creation_->OnTimer = [this] {
            creation_->SetEnabled(false);
            // std::exchange clears the flag as it reads it, so only one creation fails; the
            // browser is never marked alive, so Load refuses it afterwards.
            if (std::exchange(runtime_.failNextCreation, false))
                return CreationFailed(-2147467259, u"Tarayıcı oluşturulamadı.");
            alive_ = true;
            Created();
        };
        commit_->OnTimer = [this] {
            commit_->SetEnabled(false);
            // Navigations made before the timer fires overwrite the pending page, so only the
            // latest one is committed and reported.
            address_ = pendingAddress_;
            title_ = pendingTitle_;
            TitleChanged();
        };
        reload_->OnTimer = [this] {
            reload_->SetEnabled(false);
            // The reload is shown only when PageRecovery says one is due for the current address;
            // the title comes from the returned page's own address.
            if (const auto page = recovery_.ReloadDue(address_))
                Show(*page, PageTitle(*page));
        };
    }

    void Crash() {
        // The recovery HTML is shown under about:blank with its own title, and PageRecovery is
        // told it is showing. The reload timer, set to PageRecovery::kReloadDelay, starts only
        // when the plan reloads by itself.
        const auto plan =
            recovery_.PageStopped(PageStop::Crashed, address_, PageRecovery::Clock::now());
        Show(u"about:blank", TitleFromUtf8(plan.html));
        recovery_.RecoveryPageShown(u"about:blank");
        if (plan.reloadsItself)
            reload_->SetEnabled(true);
    }
    void EndForGood() {
        // alive_ false makes Load refuse, and the cleared title makes DocumentTitle empty from now
        // on.
        alive_ = false;
        title_.clear();
        Ended(-2147467260, u"Tarayıcı işlemi kısa sürede birkaç kez kapandı.");
    }

protected:
    bool BeginCreation(WebViewWindowParent& parent) override {
        // Accepts only the fake window parent that ScriptedComponents makes.
        if (!dynamic_cast<FakeWindowParent*>(&parent))
            return false;
        creation_->SetEnabled(true);
        return true;
    }
    bool Load(const PageLoad& load) override {
        if (!alive_)
            return false;
        // A preconnect load shows its HTML under about:blank, while any other load takes its title
        // from the address itself.
        if (load.How == PageLoad::Kind::Preconnect)
            Show(u"about:blank", TitleFromUtf8(load.Html));
        else
            Show(load.Address, PageTitle(load.Address));
        return true;
    }
    std::u16string Title() const override { return title_; }

private:
    static std::u16string TitleFromUtf8(const std::string& html);
    void Show(const std::u16string& address, const std::u16string& title) {
        // Nothing changes yet; the commit timer applies the page and raises the title event.
        pendingAddress_ = address;
        pendingTitle_ = title;
        commit_->SetEnabled(true);
    }

    FakeRuntime& runtime_;
    std::unique_ptr<Timer> creation_, commit_, reload_;
    PageRecovery recovery_;
    bool alive_ = false;
    std::u16string address_, title_, pendingAddress_, pendingTitle_;
};

std::u16string ScriptedBrowser::TitleFromUtf8(const std::string& html) {
    return PageTitle(Utf8ToUtf16(html));
}

class ScriptedComponents final : public WebViewComponents {
public:
    ScriptedComponents(FakeRuntime& runtime, const WebViewLoader& loader)
        : runtime_(runtime), loader_(loader) {}
    std::unique_ptr<WebViewWindowParent> CreateWindowParent(Form&) override {
        return std::make_unique<FakeWindowParent>();
    }
    std::unique_ptr<WebViewBrowser> CreateBrowser() override {
        return std::make_unique<ScriptedBrowser>(runtime_, loader_);
    }

private:
    FakeRuntime& runtime_;
    const WebViewLoader& loader_;
};

class FakeBackend final : public BrowserBackendUnderTest {
public:
    Application& App() override { return runtime_.application; }
    WebViewLoader& Loader() override { return loader_; }
    WebViewComponents& Components() override { return components_; }
    BrowserStart Start() override {
        BrowserStart start;
        start.ProfileFolder = "/fake/CustomCache";
        start.PortalOrigin = u"https://portal.example.com";
        return start;
    }
    bool RunUntil(const std::function<bool()>& done) override {
        // 60000 / kStepMs steps of fake time make one minute, the same wait StepUntil allows; done
        // is checked once more after the last step.
        for (int step = 0; step < 60000 / kStepMs; ++step) {
            if (done())
                return true;
            runtime_.clock.Advance(kStepMs);
        }
        return done();
    }
    bool FailNextCreation() override {
        runtime_.failNextCreation = true;
        return true;
    }
    void CrashPage(WebViewBrowser& browser, Form&, const std::u16string&) override {
        // The cast holds because ScriptedComponents only ever makes ScriptedBrowser.
        static_cast<ScriptedBrowser&>(browser).Crash();
    }
    bool EndBrowserProcess(WebViewBrowser& browser) override {
        static_cast<ScriptedBrowser&>(browser).EndForGood();
        return true;
    }

private:
    // Member order matters: the runtime is built first, then the loader from it, then the
    // components that hold a reference to the loader.
    FakeRuntime runtime_;
    ScriptedLoader loader_{runtime_};
    ScriptedComponents components_{runtime_, loader_};
};

// Runs every BrowserSeamContract case on the fake backend, with "Fake" as the instance name.
INSTANTIATE_TEST_SUITE_P(Fake, BrowserSeamContract,
                         ::testing::Values(BrowserBackendNamed<FakeBackend>("Fake")),
                         BrowserBackendName);

} // namespace
} // namespace kolve::test
