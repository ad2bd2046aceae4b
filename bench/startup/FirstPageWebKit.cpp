// The floor of the library's first page: a bare WebKitGTK window loading the same micro-app
// page from the same mock, until the page posts its first bridge message (its "loaded" report,
// which the library's frame would hand to the bus).
//   first-page-webkit PAGE_URL
// Exits 0 once the page has posted, 1 after 30 s.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <string>

#include "HeadlessWebKit.hpp"

namespace {

struct Run {
    GMainLoop* loop = nullptr;
    bool posted = false;
};

void onBridgeMessage(WebKitUserContentManager*, JSCValue*, gpointer data) {
    auto* run = static_cast<Run*>(data);
    run->posted = true;
    g_main_loop_quit(run->loop);
}

void onAnyMessage(WebKitUserContentManager*, JSCValue*, gpointer) {}

gboolean onTimeout(gpointer data) {
    g_main_loop_quit(static_cast<Run*>(data)->loop);
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: first-page-webkit PAGE_URL\n");
        return 2;
    }
    tarvo::headless::prepareWebKitEnvironment();
    gtk_init();
    Run run;
    run.loop = g_main_loop_new(nullptr, FALSE);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The handlers the page posts to, as the library's frame registers them.
    for (const char* name : {"appLoadFinish", "switchGoBackButton"}) {
        webkit_user_content_manager_register_script_message_handler(content, name, nullptr);
        g_signal_connect(content, (std::string("script-message-received::") + name).c_str(),
                         G_CALLBACK(onAnyMessage), &run);
    }
    webkit_user_content_manager_register_script_message_handler(content, "_tarvoBridge_", nullptr);
    g_signal_connect(content, "script-message-received::_tarvoBridge_", G_CALLBACK(onBridgeMessage),
                     &run);
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    GtkWidget* window = gtk_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), 375, 667);
    gtk_window_set_child(GTK_WINDOW(window), view);
    gtk_window_present(GTK_WINDOW(window));
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    g_timeout_add_seconds(30, onTimeout, &run);
    g_main_loop_run(run.loop);
    return run.posted ? 0 : 1;
}
