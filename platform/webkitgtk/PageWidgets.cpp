// The helpers shared by the browser behaviours.
#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

// Builds a modal dialog with no buttons, destroyed together with its window. The parent is null
// when `view` is in no window yet. The text goes through "%s", so a percent sign in it is shown as
// is rather than read as a format.
GtkWidget* NewMessageDialog(GtkWidget* view, GtkMessageType type, const std::string& title,
                            const std::string& text) {
    GtkWidget* dialog = gtk_message_dialog_new(
        WindowOf(view),
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
        GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    return dialog;
}

} // namespace

// gtk_widget_get_toplevel returns the widget itself when it has no ancestor, so the is_toplevel
// check is what yields null for a widget not yet placed in a window.
GtkWindow* WindowOf(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    return GTK_IS_WINDOW(top) && gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
}

std::string HostOf(const std::string& uri) {
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    const char* host = parsed ? g_uri_get_host(parsed) : nullptr;
    std::string result = host && *host ? host : uri;
    if (parsed)
        g_uri_unref(parsed);
    return result;
}

void AskAboutPage(GtkWidget* view, const Question& question, std::function<void(bool)> answered) {
    GtkWidget* dialog = NewMessageDialog(view, GTK_MESSAGE_QUESTION, question.Title, question.Text);
    gtk_dialog_add_button(GTK_DIALOG(dialog), question.Yes.c_str(), GTK_RESPONSE_YES);
    gtk_dialog_add_button(GTK_DIALOG(dialog), question.No.c_str(), GTK_RESPONSE_NO);
    // No is the default, so pressing Enter refuses.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO);
    // The answer is given once: on the response, or as no when the dialog goes without one.
    auto* pending = new std::function<void(bool)>(std::move(answered));
    // The destroy notify runs when the dialog is finalised; if the function is still set, no
    // response came, so it answers false before freeing it. This is what makes a dialog that goes
    // with its window count as no.
    g_object_set_data_full(G_OBJECT(dialog), "kolve-answer", pending, [](gpointer data) {
        auto* answer = static_cast<std::function<void(bool)>*>(data);
        if (*answer)
            (*answer)(false);
        delete answer;
    });
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer) {
                         auto* answer = static_cast<std::function<void(bool)>*>(
                             g_object_get_data(G_OBJECT(self), "kolve-answer"));
                         // The stored function is emptied before the destroy, so the destroy
                         // notify finds it empty and does not also answer false.
                         auto call = std::move(*answer);
                         *answer = nullptr;
                         gtk_widget_destroy(GTK_WIDGET(self));
                         // Called only after the dialog is gone, with true for the Yes button and
                         // false for any other response.
                         call(response == GTK_RESPONSE_YES);
                     }),
                     nullptr);
    gtk_widget_show(dialog);
}

// Any response, including closing the window, destroys the dialog; nothing is reported back.
void TellAboutPage(GtkWidget* view, const std::string& title, const std::string& text) {
    GtkWidget* dialog = NewMessageDialog(view, GTK_MESSAGE_INFO, title, text);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Tamam", GTK_RESPONSE_OK);
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(dialog);
}

} // namespace kolve
