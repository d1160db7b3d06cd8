// Applying the lockdown to a page.
#include "platform/webkitgtk/PageLockdown.h"

#include <vector>

#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

// The menu's items that save what is under the pointer: a link's target, an image, a video or
// a sound, each through a download.
bool SavesToDisk(WebKitContextMenuAction action) {
    switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
        return true;
    default:
        return false;
    }
}

} // namespace

void PageLockdown::Connect(WebKitWebView* view, const BrowserLockdown& lockdown) {
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view),
                                                lockdown.DeveloperTools);
    auto* kept =
        KeepWithView(view, "kolve-page-lockdown", std::make_unique<BrowserLockdown>(lockdown));
    g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), kept);
    if (!lockdown.Print)
        g_signal_connect(view, "print", G_CALLBACK(OnPrint), nullptr);
}

gboolean PageLockdown::OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                     WebKitHitTestResult*, gpointer data) {
    const auto& lockdown = *static_cast<const BrowserLockdown*>(data);
    if (!lockdown.ContextMenu)
        return TRUE; // no menu at all
    if (lockdown.SaveAs && lockdown.Downloads)
        return FALSE;
    std::vector<WebKitContextMenuItem*> saving;
    for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
        auto* menuItem = static_cast<WebKitContextMenuItem*>(item->data);
        if (SavesToDisk(webkit_context_menu_item_get_stock_action(menuItem)))
            saving.push_back(menuItem);
    }
    for (WebKitContextMenuItem* menuItem : saving)
        webkit_context_menu_remove(menu, menuItem);
    return FALSE;
}

// The page asked to print (window.print()): taking the request shows no print dialog, and
// the page's script goes on as if the user had cancelled.
gboolean PageLockdown::OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer) {
    return TRUE;
}

} // namespace kolve
