// Finding text in a page with WebKitFindController.
#include "platform/webkitgtk/FindBar.h"

#include <string>

namespace kolve {
namespace {

// Search and count take the same options, so the number shown counts the same matches that are
// highlighted: letter case is ignored, and next and previous wrap past the last and first match.
constexpr guint kFindOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
// The match limit passed to both the highlighting search and the count.
constexpr guint kMostMatches = 1000;

// A flat icon button; its tooltip names the key in the search field that does the same.
GtkWidget* NewButton(const char* icon, const char* tooltip) {
    GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
    gtk_widget_set_tooltip_text(button, tooltip);
    gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
    return button;
}

} // namespace

// The controller is held with a reference of our own, so the destructor can still disconnect from
// it and release it after the view has let go. Its handlers are connected here, before any bar
// exists.
FindBar::FindBar(WebKitWebView* view)
    : view_(view),
      finder_(WEBKIT_FIND_CONTROLLER(g_object_ref(webkit_web_view_get_find_controller(view)))) {
    g_signal_connect(finder_, "counted-matches", G_CALLBACK(OnCountedMatches), this);
    g_signal_connect(finder_, "failed-to-find-text", G_CALLBACK(OnFailedToFind), this);
}

FindBar::~FindBar() {
    // The controller's handlers go before the bar and the controller are released, so no late
    // signal reaches this object once it is gone.
    g_signal_handlers_disconnect_by_data(finder_, this);
    if (bar_) {
        // This object goes when the view is finalised, which is most often while the box that
        // hosts the view and the bar is destroying its children one by one: the bar is left to
        // it, only our handlers and our reference go here.
        gtk_container_foreach(
            GTK_CONTAINER(bar_),
            [](GtkWidget* child, gpointer self) {
                // Only the bar's direct children are visited, which is where Build connected its
                // handlers: the entry and the three buttons.
                g_signal_handlers_disconnect_by_data(child, self);
            },
            this);
        // This balances the reference taken by g_object_ref_sink in Build; the host box keeps its
        // own reference to the bar.
        g_object_unref(bar_);
    }
    // This releases the reference the constructor took on the controller.
    g_object_unref(finder_);
}

// The bar is built on first use only. show_all is needed because new widgets start hidden.
// Searching again restores the highlights that Close cleared when the bar is reopened with its old
// text.
void FindBar::Open() {
    if (!bar_)
        Build();
    gtk_widget_show_all(bar_);
    gtk_widget_grab_focus(entry_);
    Search();
}

void FindBar::Close() {
    // Closing a bar that was never built does nothing.
    if (!bar_)
        return;
    // This clears the highlighted matches.
    webkit_find_controller_search_finish(finder_);
    gtk_widget_hide(bar_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void FindBar::Build() {
    // g_object_ref_sink takes the floating reference as our own, so the bar stays alive while the
    // host box destroys its children, until the destructor releases it.
    bar_ = GTK_WIDGET(g_object_ref_sink(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4)));
    gtk_container_set_border_width(GTK_CONTAINER(bar_), 4);
    entry_ = gtk_search_entry_new();
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry_), "Sayfada bul");
    matches_ = gtk_label_new("");
    GtkWidget* previous = NewButton("go-up-symbolic", "Önceki (Shift+Enter)");
    GtkWidget* next = NewButton("go-down-symbolic", "Sonraki (Enter)");
    GtkWidget* close = NewButton("window-close-symbolic", "Kapat (Esc)");
    gtk_box_pack_start(GTK_BOX(bar_), entry_, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar_), previous, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar_), next, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar_), matches_, FALSE, FALSE, 6);
    gtk_box_pack_end(GTK_BOX(bar_), close, FALSE, FALSE, 0);
    g_signal_connect(entry_, "search-changed", G_CALLBACK(OnSearchChanged), this);
    g_signal_connect(entry_, "key-press-event", G_CALLBACK(OnEntryKey), this);
    // The unary plus turns each captureless lambda into a plain function pointer for G_CALLBACK.
    // The swapped connection passes `this` as its first argument.
    g_signal_connect_swapped(previous, "clicked", G_CALLBACK(+[](FindBar* self) {
                                 webkit_find_controller_search_previous(self->finder_);
                             }),
                             this);
    g_signal_connect_swapped(next, "clicked", G_CALLBACK(+[](FindBar* self) {
                                 webkit_find_controller_search_next(self->finder_);
                             }),
                             this);
    g_signal_connect_swapped(close, "clicked", G_CALLBACK(+[](FindBar* self) { self->Close(); }),
                             this);
    // The page's host is a box (the window parent, or a pop-up's): the bar goes below the page.
    GtkWidget* host = gtk_widget_get_parent(GTK_WIDGET(view_));
    // The bar is placed only when the view's parent is a box.
    if (GTK_IS_BOX(host))
        gtk_box_pack_end(GTK_BOX(host), bar_, FALSE, FALSE, 0);
}

void FindBar::Search() {
    const std::string text = gtk_entry_get_text(GTK_ENTRY(entry_));
    // With an empty search field there is nothing to find: the highlights and the match count are
    // cleared.
    if (text.empty()) {
        webkit_find_controller_search_finish(finder_);
        gtk_label_set_text(GTK_LABEL(matches_), "");
        return;
    }
    // The first call highlights the matches and the second counts them. Their results come back
    // later, through the counted-matches and failed-to-find-text handlers.
    webkit_find_controller_search(finder_, text.c_str(), kFindOptions, kMostMatches);
    webkit_find_controller_count_matches(finder_, text.c_str(), kFindOptions, kMostMatches);
}

void FindBar::OnSearchChanged(GtkSearchEntry*, gpointer self) {
    static_cast<FindBar*>(self)->Search();
}

void FindBar::OnCountedMatches(WebKitFindController*, guint count, gpointer self) {
    auto* bar = static_cast<FindBar*>(self);
    // These handlers are connected in the constructor, before Build, so the label may not exist
    // yet when the controller reports.
    if (bar->matches_)
        gtk_label_set_text(GTK_LABEL(bar->matches_), (std::to_string(count) + " eşleşme").c_str());
}

void FindBar::OnFailedToFind(WebKitFindController*, gpointer self) {
    auto* bar = static_cast<FindBar*>(self);
    if (bar->matches_)
        gtk_label_set_text(GTK_LABEL(bar->matches_), "Bulunamadı");
}

gboolean FindBar::OnEntryKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* bar = static_cast<FindBar*>(self);
    // Returning TRUE keeps Escape and Enter from the entry's own handling. Any other key returns
    // FALSE, so typing still reaches the field.
    if (event->keyval == GDK_KEY_Escape) {
        bar->Close();
        return TRUE;
    }
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
        if (event->state & GDK_SHIFT_MASK)
            webkit_find_controller_search_previous(bar->finder_);
        else
            webkit_find_controller_search_next(bar->finder_);
        return TRUE;
    }
    return FALSE;
}

} // namespace kolve
