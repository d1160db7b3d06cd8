// FindBar: the bar under a page that finds text in it (Ctrl+F): a search field, the number of
// matches, previous and next, and close. It is put into the box that hosts the page the first
// time it is opened. Enter finds the next match, Shift+Enter the previous, Escape closes it.
#pragma once

#include <webkit2/webkit2.h>

namespace kolve {

class FindBar {
public:
    explicit FindBar(WebKitWebView* view);
    ~FindBar();
    FindBar(const FindBar&) = delete;
    FindBar& operator=(const FindBar&) = delete;

    // Shows the bar and puts the keyboard focus into its search field.
    void Open();
    // Hides the bar, clears the highlighted matches and gives the focus back to the page.
    void Close();

private:
    void Build();
    void Search();
    static void OnSearchChanged(GtkSearchEntry*, gpointer self);
    static void OnCountedMatches(WebKitFindController*, guint count, gpointer self);
    static void OnFailedToFind(WebKitFindController*, gpointer self);
    static gboolean OnEntryKey(GtkWidget*, GdkEventKey* event, gpointer self);

    WebKitWebView* view_;
    // Held with a reference of our own: the bar goes when the view is finalised, after the
    // view has let go of its controller.
    WebKitFindController* finder_;
    GtkWidget* bar_ = nullptr; // held with a reference of our own once built; every handler
                               // on its widgets has this object as its data
    GtkWidget* entry_ = nullptr;
    GtkWidget* matches_ = nullptr;
};

} // namespace kolve
