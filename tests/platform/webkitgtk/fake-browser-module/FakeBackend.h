// FakeBackend: the backend of the stand-in browser module: the portal window's fake loader
// and components, which record what reaches them.
#pragma once

#include "platform/webkitgtk/BrowserBackend.h"
#include "tests/fakes/FakeComponents.h"
#include "tests/fakes/FakeLoader.h"

namespace kolve::test {

class FakeBackend final : public BrowserBackend {
public:
    WebViewLoader& Loader() override { return loader; }
    WebViewComponents& Components() override { return components; }

    FakeClock clock;
    FakeLoader loader{clock};
    FakeComponents components{loader, clock};
};

} // namespace kolve::test
