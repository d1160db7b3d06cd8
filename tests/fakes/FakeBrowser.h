// FakeBrowser and FakeWindowParent: the browser component and its host. The seam applies its
// rules to the fake as to every backend; the fake records what reached it. The test completes
// or fails the creation, ends the browser, changes the title and can have the browser refuse
// navigations.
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
        : WebViewBrowser(loader), clock_(clock) {}

    void CompleteCreation() {
        creating = false;
        exists = true;
        Created();
    }
    void FailCreation(int64_t code, const std::u16string& message) {
        creating = false;
        CreationFailed(code, message);
    }
    void EndForGood(int64_t code, const std::u16string& message) {
        exists = false;
        Ended(code, message);
    }
    void PageSetsTitle(const std::u16string& newTitle) {
        title = newTitle;
        TitleChanged();
    }

    std::vector<long> createCalls; // clock time of every creation the seam let through
    bool creating = false;
    bool exists = false;
    bool refusesNavigation = false; // an existing browser refuses every navigation
    WebViewWindowParent* createdIn = nullptr;
    std::vector<std::u16string> navigations; // the address of every load that reached it
    std::vector<PageLoad> loads;             // and how each was to be loaded
    int positionNotices = 0;                 // notices that reached an existing browser
    std::u16string title;

protected:
    bool BeginCreation(WebViewWindowParent& parent) override {
        createCalls.push_back(clock_.Now());
        creating = true;
        createdIn = &parent;
        return true;
    }
    bool Load(const PageLoad& load) override {
        if (refusesNavigation)
            return false;
        navigations.push_back(load.Address);
        loads.push_back(load);
        return true;
    }
    std::u16string Title() const override { return title; }
    void ParentMoved() override { ++positionNotices; }

private:
    const FakeClock& clock_;
};

} // namespace kolve::test
