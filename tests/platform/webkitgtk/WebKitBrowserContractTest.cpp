// The browser seam's contract (tests/platform/browser) against the WebKitGTK backend itself:
// its loader and components in this process, on a display of the case's own. WebKitGTK builds
// its view at once and has no browser process of its own that could end for good; those cases
// are skipped, each saying why.
#include <webkit2/webkit2.h>

#include "platform/gtk/GLibHandles.h"
#include "platform/gtk/GtkApplication.h"
#include "platform/gtk/GtkForm.h"
#include "platform/webkitgtk/WebKitComponents.h"
#include "platform/webkitgtk/WebKitLoader.h"
#include "tests/e2e/harness/TestDisplay.h"
#include "tests/platform/browser/BrowserBackendUnderTest.h"
#include "tests/support/TempDir.h"

namespace kolve::test {
namespace {

// The first web view under `widget`; null when there is none.
WebKitWebView* FindView(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget))
        return WEBKIT_WEB_VIEW(widget);
    WebKitWebView* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && !found; child = child->next)
            found = FindView(GTK_WIDGET(child->data));
        g_list_free(children);
    }
    return found;
}

class WebKitBackend final : public BrowserBackendUnderTest {
public:
    WebKitBackend() {
        display.UseInThisProcess();
        application = std::make_unique<GtkApplication>();
        application->SetTitle(u"Kolve B2B v3");
        loader = std::make_unique<WebKitLoader>();
        components = std::make_unique<WebKitComponents>(*application, *loader);
        tick.Timeout(50, [] { return true; });
    }

    Application& App() override { return *application; }
    WebViewLoader& Loader() override { return *loader; }
    WebViewComponents& Components() override { return *components; }
    BrowserStart Start() override {
        BrowserStart start;
        start.ProfileFolder = dir.Path() / "CustomCache";
        return start;
    }
    bool RunUntil(const std::function<bool()>& done) override {
        return StepUntil(done, [] { g_main_context_iteration(nullptr, TRUE); });
    }
    bool FailNextCreation() override { return false; }
    void CrashPage(WebViewBrowser&, Form& form, const std::u16string&) override {
        WebKitWebView* view = FindView(GTK_WIDGET(static_cast<GtkForm&>(form).Window()));
        ASSERT_NE(view, nullptr);
        webkit_web_view_terminate_web_process(view);
    }
    bool EndBrowserProcess(WebViewBrowser&) override { return false; }

    TempDir dir;
    TestDisplay display{dir.Path()};
    std::unique_ptr<GtkApplication> application;
    std::unique_ptr<WebKitLoader> loader;
    std::unique_ptr<WebKitComponents> components;
    // Wakes the main loop at least this often, so that RunUntil looks at its condition again.
    MainLoopSource tick;
};

INSTANTIATE_TEST_SUITE_P(WebKitGtk, BrowserSeamContract,
                         ::testing::Values(BrowserBackendNamed<WebKitBackend>("WebKitGtk")),
                         BrowserBackendName);

} // namespace
} // namespace kolve::test
