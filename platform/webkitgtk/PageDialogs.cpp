// The page's dialogs on GTK dialogs. Each is answered asynchronously: WebKit keeps the page
// waiting until the dialog is closed, while the main loop goes on.
#include "platform/webkitgtk/PageDialogs.h"

#include <string>

#include "platform/webkitgtk/PageWidgets.h"

namespace kolve {
namespace {

// This text is shown for the leave-page question instead of the page's own message.
constexpr char kLeaveQuestion[] =
    "Bu sayfadan ayrılmak istiyor musunuz? Yaptığınız değişiklikler kaydedilmemiş olabilir.";

// This state is allocated for each script dialog and freed by ScriptDialogGone. It holds a
// reference to WebKit's dialog from creation until the window is destroyed.
struct ScriptDialogState {
    WebKitScriptDialog* dialog;
    GtkWidget* entry = nullptr; // the prompt's text field
};

// The window is modal and transient for the page's top-level window, and it is destroyed with it.
// That destruction still runs the dialog's destroy handler, so the page stops waiting.
GtkWidget* NewPageDialog(WebKitWebView* view, const std::string& title) {
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    gtk_window_set_transient_for(GTK_WINDOW(dialog), WindowOf(GTK_WIDGET(view)));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(dialog), 8);
    return dialog;
}

GtkWidget* AddLabel(GtkWidget* dialog, const std::string& text) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), label, FALSE,
                       FALSE, 6);
    return label;
}

// A null text gives an empty field. Enter in the field activates the default response, which is
// OK.
GtkWidget* AddEntry(GtkWidget* dialog, const char* text, bool hidden) {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), text ? text : "");
    gtk_entry_set_visibility(GTK_ENTRY(entry), !hidden);
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), entry, FALSE,
                       FALSE, 4);
    return entry;
}

// An alert has only OK. For the leave-page question, "_Kal" (stay) is Cancel and "_Ayrıl" (leave)
// is OK. A confirm or a prompt gets Cancel and OK. Making OK the default lets Enter pick it.
void AddButtons(GtkWidget* dialog, WebKitScriptDialogType type) {
    switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        gtk_dialog_add_button(GTK_DIALOG(dialog), "_Tamam", GTK_RESPONSE_OK);
        break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        gtk_dialog_add_button(GTK_DIALOG(dialog), "_Kal", GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(GTK_DIALOG(dialog), "_Ayrıl", GTK_RESPONSE_OK);
        break;
    default:
        gtk_dialog_add_button(GTK_DIALOG(dialog), "İ_ptal", GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(GTK_DIALOG(dialog), "_Tamam", GTK_RESPONSE_OK);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
}

void ScriptDialogAnswered(GtkDialog* dialog, gint response, gpointer data) {
    auto* state = static_cast<ScriptDialogState*>(data);
    // Any response other than OK counts as cancel, including the window being closed with Escape
    // or the close button.
    const bool ok = response == GTK_RESPONSE_OK;
    switch (webkit_script_dialog_get_dialog_type(state->dialog)) {
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // A cancelled prompt gives the page null, which WebKit makes of a null text.
        webkit_script_dialog_prompt_set_text(
            state->dialog, ok ? gtk_entry_get_text(GTK_ENTRY(state->entry)) : nullptr);
        break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(state->dialog, ok);
        break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        break;
    }
    // Destroying the window runs ScriptDialogGone, which closes WebKit's dialog and frees the
    // state, so `state` must not be used after this.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Runs when the dialog window goes, answered or not (its page window closed): the page stops
// waiting. An unanswered confirm or prompt counts as cancelled, WebKit's own default.
void ScriptDialogGone(GtkWidget*, gpointer data) {
    auto* state = static_cast<ScriptDialogState*>(data);
    webkit_script_dialog_close(state->dialog);
    webkit_script_dialog_unref(state->dialog);
    // This is the last use of the state: each window's destroy runs only once.
    delete state;
}

// The `answered` flag stops AuthenticationGone from cancelling a request that was already answered
// or cancelled. `cancelledHandler` is kept so the request's handler can be removed before the
// state is freed.
struct AuthenticationState {
    WebKitAuthenticationRequest* request;
    GtkWidget* dialog;
    GtkWidget* user;
    GtkWidget* password;
    gulong cancelledHandler = 0;
    bool answered = false;
};

// WebKit gave up on the request itself (the page went away): the dialog goes too.
void AuthenticationCancelled(WebKitAuthenticationRequest*, gpointer data) {
    auto* state = static_cast<AuthenticationState*>(data);
    // The flag is set before the window goes, so AuthenticationGone does not cancel the request a
    // second time.
    state->answered = true;
    gtk_widget_destroy(state->dialog);
}

void AuthenticationAnswered(GtkDialog* dialog, gint response, gpointer data) {
    auto* state = static_cast<AuthenticationState*>(data);
    // The flag is set before the destroy below, so AuthenticationGone does not cancel a request
    // that has just been authenticated or cancelled here.
    state->answered = true;
    if (response == GTK_RESPONSE_OK) {
        WebKitCredential* credential =
            webkit_credential_new(gtk_entry_get_text(GTK_ENTRY(state->user)),
                                  gtk_entry_get_text(GTK_ENTRY(state->password)),
                                  WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
        webkit_authentication_request_authenticate(state->request, credential);
        webkit_credential_free(credential);
    } else {
        webkit_authentication_request_cancel(state->request);
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void AuthenticationGone(GtkWidget*, gpointer data) {
    auto* state = static_cast<AuthenticationState*>(data);
    // After this, a later "cancelled" signal on the request cannot reach the freed state.
    g_signal_handler_disconnect(state->request, state->cancelledHandler);
    // A window closed without a response, for example together with its page window, cancels the
    // request.
    if (!state->answered)
        webkit_authentication_request_cancel(state->request);
    g_object_unref(state->request);
    delete state;
}

// For example, a site request for host example.org with realm "Staff" that is a retry gives three
// lines: the site sentence, "Alan: Staff", and the wrong-password note. The realm line is left out
// when the realm is null or empty.
std::string AuthenticationText(WebKitAuthenticationRequest* request) {
    const std::string host = webkit_authentication_request_get_host(request);
    std::string text = webkit_authentication_request_is_for_proxy(request)
                           ? host + " vekil sunucusu bir kullanıcı adı ve parola istiyor."
                           : host + " sitesi bir kullanıcı adı ve parola istiyor.";
    const gchar* realm = webkit_authentication_request_get_realm(request);
    if (realm && *realm)
        text += "\nAlan: " + std::string(realm);
    if (webkit_authentication_request_is_retry(request))
        text += "\nKullanıcı adı veya parola yanlış; yeniden deneyin.";
    return text;
}

} // namespace

void PageDialogs::Connect(WebKitWebView* view) {
    g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), nullptr);
    g_signal_connect(view, "authenticate", G_CALLBACK(OnAuthenticate), nullptr);
}

gboolean PageDialogs::OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* scriptDialog,
                                     gpointer) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(scriptDialog);
    // The view may have no URI yet, such as before its first load; HostOf then gets an empty
    // string.
    const gchar* uri = webkit_web_view_get_uri(view);
    GtkWidget* dialog = NewPageDialog(view, HostOf(uri ? uri : "") + " sitesinden ileti");
    // The reference keeps WebKit's dialog alive after this signal returns, until ScriptDialogGone
    // releases it.
    auto* state = new ScriptDialogState{webkit_script_dialog_ref(scriptDialog)};
    AddLabel(dialog, type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM
                         ? kLeaveQuestion
                         : webkit_script_dialog_get_message(scriptDialog));
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT)
        state->entry =
            AddEntry(dialog, webkit_script_dialog_prompt_get_default_text(scriptDialog), false);
    AddButtons(dialog, type);
    g_signal_connect(dialog, "response", G_CALLBACK(ScriptDialogAnswered), state);
    g_signal_connect(dialog, "destroy", G_CALLBACK(ScriptDialogGone), state);
    gtk_widget_show_all(dialog);
    // TRUE tells WebKit the dialog is handled. The answer is given later from the response
    // handler.
    return TRUE;
}

gboolean PageDialogs::OnAuthenticate(WebKitWebView* view, WebKitAuthenticationRequest* request,
                                     gpointer) {
    GtkWidget* dialog = NewPageDialog(view, "Oturum açın");
    AddLabel(dialog, AuthenticationText(request));
    AddLabel(dialog, "Kullanıcı adı");
    GtkWidget* user = AddEntry(dialog, nullptr, false);
    AddLabel(dialog, "Parola");
    GtkWidget* password = AddEntry(dialog, nullptr, true);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "İ_ptal", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Oturum aç", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    // The request is referenced so it stays valid past this signal; AuthenticationGone releases
    // it. The field order matches the struct: request, dialog, user, password.
    auto* state = new AuthenticationState{WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(request)),
                                          dialog, user, password};
    state->cancelledHandler =
        g_signal_connect(request, "cancelled", G_CALLBACK(AuthenticationCancelled), state);
    g_signal_connect(dialog, "response", G_CALLBACK(AuthenticationAnswered), state);
    g_signal_connect(dialog, "destroy", G_CALLBACK(AuthenticationGone), state);
    gtk_widget_show_all(dialog);
    // TRUE tells WebKit the request is handled. It is answered later, either from the dialog or by
    // cancelling it when the window goes.
    return TRUE;
}

} // namespace kolve
