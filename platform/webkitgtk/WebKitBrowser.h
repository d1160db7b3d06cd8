// WebKitBrowser: the browser component on WebKitGTK: one WebKitWebView in the loader's shared
// WebKitWebContext, with the everyday behaviour of a browser (PageBehaviours). Its events run
// through the application's default exception handling.
#pragma once

#include <functional>
#include <webkit2/webkit2.h>

#include "platform/browser/WebViewBrowser.h"
#include "platform/gtk/GLibHandles.h"
#include "platform/gtk/GtkApplication.h"
#include "platform/webkitgtk/PageBehaviours.h"
#include "platform/webkitgtk/WebKitLoader.h"

namespace kolve {

class WebKitBrowser : public WebViewBrowser {
public:
    WebKitBrowser(GtkApplication& application, const WebKitLoader& loader);
    ~WebKitBrowser() override;
    WebKitBrowser(const WebKitBrowser&) = delete;
    WebKitBrowser& operator=(const WebKitBrowser&) = delete;

    // A page (not an about: page) has finished loading; gets its address.
    std::function<void(const std::u16string& uri)> OnLoadFinished;

protected:
    bool BeginCreation(WebViewWindowParent& parent) override;
    bool Load(const PageLoad& load) override;
    std::u16string Title() const override;
    void RunHandler(const std::function<void()>& handler) override;

private:
    static void OnTitle(WebKitWebView*, GParamSpec*, gpointer self);
    static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);

    GtkApplication& application_;
    const WebKitLoader& loader_;
    WebKitWebView* view_ = nullptr; // set while being created and afterwards
    MainLoopSource pendingCreation_;
    PageBehaviours behaviours_;
};

} // namespace kolve
