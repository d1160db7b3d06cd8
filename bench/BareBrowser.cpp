// bare-browser: the baseline for the portal window: a plain GTK 3 window holding one
// WebKitWebView in a fresh, ephemeral context, that loads a link as soon as it is shown (a
// cold browser). It is maximised, as the portal window is, so that both draw the page at the
// same size. Its window is titled "bare-browser" until the page's title replaces it, as a
// browser's window follows its page, so that the bench reads both programs' windows the same
// way. Reports on stderr, prefixed with milliseconds since start, "shown",
// "load-finished <address without query>" and "title <page title>".
//   bare-browser LINK CERTIFICATE.pem HOST
#include <chrono>
#include <cstdio>
#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>

namespace {

const auto kStart = std::chrono::steady_clock::now();

void Report(const std::string& line) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - kStart)
                        .count();
    std::fprintf(stderr, "%lld %s\n", static_cast<long long>(ms), line.c_str());
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    std::string uri = webkit_web_view_get_uri(view);
    Report("load-finished " + uri.substr(0, uri.find('?')));
}

void OnTitleChanged(WebKitWebView* view, GParamSpec*, gpointer window) {
    const gchar* title = webkit_web_view_get_title(view);
    Report(std::string("title ") + (title ? title : ""));
    if (title && *title)
        gtk_window_set_title(GTK_WINDOW(window), title);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bare-browser LINK CERTIFICATE.pem HOST\n");
        return 2;
    }
    gtk_init(&argc, &argv);
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(argv[2], &error);
    if (!certificate) {
        std::fprintf(stderr, "bare-browser: %s\n", error->message);
        return 1;
    }
    webkit_web_context_allow_tls_certificate_for_host(context, certificate, argv[3]);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare-browser");
    gtk_window_set_default_size(GTK_WINDOW(window), 1136, 798);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_window_maximize(GTK_WINDOW(window));
    gtk_widget_show(window);
    Report("shown");
    GtkWidget* view = webkit_web_view_new_with_context(context);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    g_signal_connect(view, "notify::title", G_CALLBACK(OnTitleChanged), window);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show(view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_main();
    return 0;
}
