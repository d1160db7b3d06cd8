// Small helpers shared by the browser behaviours: the window that shows a page, the host of
// an address, a question asked modally over that window, and objects that live as long as a
// web view does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <webkit2/webkit2.h>

namespace kolve {

// The top-level window that holds `widget`, or null while it is in none.
GtkWindow* WindowOf(GtkWidget* widget);

// The host name of `uri` (or the whole text when it has none), for the captions of dialogs.
std::string HostOf(const std::string& uri);

struct Question {
    std::string Title;
    std::string Text;
    std::string Yes; // label of the button that agrees, with a mnemonic ("_Aç")
    std::string No;  // label of the default button, which refuses
};

// Shows `question` in a dialog modal to the window of `view` and returns at once. `answered`
// gets true only when the user pressed the Yes button; closing the dialog in any other way,
// or the window going away, counts as no.
void AskAboutPage(GtkWidget* view, const Question& question, std::function<void(bool)> answered);

// A plain box with one OK button over the window of `view`; returns at once.
void TellAboutPage(GtkWidget* view, const std::string& title, const std::string& text);

// Hands `object` to `view`: it is destroyed when the view is finalised.
template <typename T>
T* KeepWithView(WebKitWebView* view, const char* key, std::unique_ptr<T> object) {
    T* kept = object.release();
    g_object_set_data_full(G_OBJECT(view), key, kept,
                           [](gpointer data) { delete static_cast<T*>(data); });
    return kept;
}

} // namespace kolve
