// FakeBrowser and FakeWindowParent: the browser component and its host with the component's
// rules (create only when the loader is ready and only once, navigate only once created, the
// DefaultURL right after OnAfterCreated unless that handler navigated). The test completes
// or fails the creation, changes the title and can have the browser refuse navigations.
#pragma once

#include <string>
#include <vector>

#include "platform/browser/WebViewBrowser.h"
#include "platform/browser/WebViewLoader.h"
#include "platform/browser/WebViewWindowParent.h"
#include "tests/fakes/FakeClock.h"

namespace kolve::test {

class FakeWindowParent : public WebViewWindowParent {
public:
    void UpdateSize() override { ++updateSizeCalls; }
    void SetFocus() override { ++setFocusCalls; }

    int updateSizeCalls = 0;
    int setFocusCalls = 0;
};

class FakeBrowser : public WebViewBrowser {
public:
    FakeBrowser(const WebViewLoader& loader, const FakeClock& clock)
        : loader_(loader), clock_(clock) {}

    bool CreateBrowser(WebViewWindowParent& parent) override {
        createCalls.push_back(clock_.Now());
        if (!loader_.Initialized() || creating || exists)
            return false;
        creating = true;
        createdIn = &parent;
        return true;
    }
    bool Navigate(const std::u16string& url) override {
        if (!exists || refusesNavigation)
            return false;
        navigations.push_back(url);
        navigatedDuringEvent = true;
        return true;
    }
    std::u16string DocumentTitle() const override { return exists ? title : std::u16string(); }
    void NotifyParentWindowPositionChanged() override { positionNotices += exists ? 1 : 0; }

    void CompleteCreation() {
        creating = false;
        exists = true;
        navigatedDuringEvent = false;
        if (OnAfterCreated)
            OnAfterCreated();
        if (!navigatedDuringEvent && !DefaultURL.empty())
            Navigate(DefaultURL);
    }
    void FailCreation(int64_t code, const std::u16string& message) {
        creating = false;
        if (OnInitializationError)
            OnInitializationError(code, message);
    }
    void PageSetsTitle(const std::u16string& newTitle) {
        title = newTitle;
        if (OnDocumentTitleChanged)
            OnDocumentTitleChanged();
    }

    std::vector<long> createCalls; // clock time of every CreateBrowser call
    bool creating = false;
    bool exists = false;
    bool refusesNavigation = false; // an existing browser refuses every navigation
    WebViewWindowParent* createdIn = nullptr;
    std::vector<std::u16string> navigations;
    int positionNotices = 0; // notices that reached an existing browser
    std::u16string title;

private:
    bool navigatedDuringEvent = false;
    const WebViewLoader& loader_;
    const FakeClock& clock_;
};

} // namespace kolve::test
