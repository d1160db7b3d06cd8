// The web view: creation in the shared context, navigation and its events.
#include "platform/webkitgtk/WebKitBrowser.h"

#include "platform/text/Utf.h"
#include "platform/webkitgtk/UnstoredLoads.h"
#include "platform/webkitgtk/WebKitWindowParent.h"

namespace kolve {

WebKitBrowser::WebKitBrowser(GtkApplication& application, const WebKitLoader& loader)
    : WebViewBrowser(loader), application_(application), loader_(loader), behaviours_(loader) {}

WebKitBrowser::~WebKitBrowser() {
    pendingCreation_.Disconnect();
    if (view_) {
        g_signal_handlers_disconnect_by_data(view_, this);
        behaviours_.Detach(view_);
    }
}

bool WebKitBrowser::BeginCreation(WebViewWindowParent& parent) {
    auto* host = dynamic_cast<WebKitWindowParent*>(&parent);
    if (!host)
        return false;
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(loader_.Context()));
    g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitle), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(LoadChanged), this);
    behaviours_.Attach(view_);
    host->Host(GTK_WIDGET(view_));
    // WebKitGTK builds the view at once and cannot fail here; its outcome is still reported
    // from the main loop, like every creation, so callers never see it inside this call.
    pendingCreation_.Idle([this] {
        Created();
        return false;
    });
    return true;
}

bool WebKitBrowser::Load(const PageLoad& load) {
    switch (load.How) {
    case PageLoad::Kind::Preconnect:
        // Still the blank page, but WebKit connects to the portal now: the TLS handshake is
        // most of the portal's first page's load time.
        webkit_web_view_load_html(view_, load.Html.c_str(), "about:blank");
        break;
    case PageLoad::Kind::Unstored:
        UnstoredLoads::Load(view_, Utf16ToUtf8(load.Address));
        break;
    case PageLoad::Kind::Plain:
        webkit_web_view_load_uri(view_, Utf16ToUtf8(load.Address).c_str());
        break;
    }
    return true;
}

std::u16string WebKitBrowser::Title() const {
    const gchar* title = webkit_web_view_get_title(view_);
    return title ? Utf8ToUtf16(title) : std::u16string();
}

void WebKitBrowser::RunHandler(const std::function<void()>& handler) {
    application_.Invoke(handler);
}

void WebKitBrowser::OnTitle(WebKitWebView*, GParamSpec*, gpointer self) {
    static_cast<WebKitBrowser*>(self)->TitleChanged();
}

void WebKitBrowser::LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* browser = static_cast<WebKitBrowser*>(self);
    const gchar* uri = webkit_web_view_get_uri(view);
    if (event != WEBKIT_LOAD_FINISHED || !uri || g_str_has_prefix(uri, "about:"))
        return;
    browser->application_.Invoke([browser, uri = Utf8ToUtf16(uri)] {
        if (browser->OnLoadFinished)
            browser->OnLoadFinished(uri);
    });
}

} // namespace kolve
