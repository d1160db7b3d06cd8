// FakeComponents: makes a FakeWindowParent and a FakeBrowser and keeps pointers to them.
#pragma once

#include "platform/browser/WebViewComponents.h"
#include "tests/fakes/FakeBrowser.h"

namespace kolve::test {

// Each Create call replaces the pointer kept here, so the pointers name the latest objects. The
// caller owns them through the returned unique_ptr, and the pointers are valid only while it keeps
// them.
class FakeComponents : public WebViewComponents {
public:
    FakeComponents(const WebViewLoader& loader, const FakeClock& clock)
        : loader_(loader), clock_(clock) {}

    std::unique_ptr<WebViewWindowParent> CreateWindowParent(Form& form) override {
        auto created = std::make_unique<FakeWindowParent>();
        parent = created.get();
        // Notes the form the host was made for.
        parentForm = &form;
        return created;
    }
    std::unique_ptr<WebViewBrowser> CreateBrowser() override {
        // Every browser shares the loader and clock given here, and it stamps creation calls with
        // that clock.
        auto created = std::make_unique<FakeBrowser>(loader_, clock_);
        browser = created.get();
        return created;
    }

    FakeWindowParent* parent = nullptr;
    Form* parentForm = nullptr;
    FakeBrowser* browser = nullptr;

private:
    const WebViewLoader& loader_;
    const FakeClock& clock_;
};

} // namespace kolve::test
