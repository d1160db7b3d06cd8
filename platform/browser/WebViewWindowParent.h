// WebViewWindowParent: the control that fills a form's client area and hosts the browser.
#pragma once

namespace kolve {

class WebViewWindowParent {
public:
    virtual ~WebViewWindowParent() = default;

    // Makes the browser take the whole client area (the control also does it on every resize).
    virtual void UpdateSize() = 0;
    // Focuses the control and moves keyboard focus into the page.
    virtual void SetFocus() = 0;
};

} // namespace kolve
