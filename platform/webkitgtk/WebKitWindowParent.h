// WebKitWindowParent: the container that fills a GtkForm's client area and hosts the web view.
#pragma once

#include <gtk/gtk.h>

#include "platform/browser/WebViewWindowParent.h"
#include "platform/gtk/GLibHandles.h"
#include "platform/gtk/GtkForm.h"

namespace kolve {

class WebKitWindowParent : public WebViewWindowParent {
public:
    // Adds itself to the form's window as its only child.
    explicit WebKitWindowParent(GtkForm& form);
    ~WebKitWindowParent() override;
    WebKitWindowParent(const WebKitWindowParent&) = delete;
    WebKitWindowParent& operator=(const WebKitWindowParent&) = delete;

    void UpdateSize() override;
    void SetFocus() override;

    // Puts the browser's widget into the container, filling it.
    void Host(GtkWidget* view);

private:
    const GObjectPtr<GtkWidget> box_;
    GtkWidget* view_ = nullptr;
};

} // namespace kolve
