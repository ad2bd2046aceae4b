#pragma once

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "MockBackend.hpp"
#include "StaticFileRoutes.hpp"

#include "platform/WebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"

// What end-to-end tests and benchmarks need to run WebKitGTK under Xvfb, in a container, as
// root. Each setting is a default: one already in the environment wins.
namespace tarvo::e2e {

// True when a display is there (xvfb-run -a provides one); tests skip without it.
inline bool hasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

inline void setWebKitEnvironment() {
    // GTK and WebKit keep sockets there; a container's shell often has none.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("tarvo-runtime-" + std::to_string(::getuid()));
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }
    // Xvfb has no GPU: no DMA-BUF buffers between the web process and the UI, software GL.
    ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // No accessibility bus and no session bus in a container: keep GTK from looking for them.
    ::setenv("GTK_A11Y", "none", 0);
    ::setenv("NO_AT_BRIDGE", "1", 0);
    // As root in a container, the web process sandbox (bubblewrap) may find no user
    // namespaces. The pages loaded here are our own, from the loopback mock.
    if (::getuid() == 0) ::setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 0);
}

// setenv may move the environment while another thread reads it, and a fixture's members can
// start threads before its constructor runs (pango loads fonts on a thread of its own as soon
// as text is measured), so the settings are made once, before main, while the process has one
// thread; later calls change nothing.
inline void prepareWebKitEnvironment() {
    static const bool prepared = (setWebKitEnvironment(), true);
    (void)prepared;
}
inline const bool kWebKitEnvironmentPreparedBeforeMain = (prepareWebKitEnvironment(), true);

// A top-level window showing one web view, so it is realized, laid out and can be captured.
class WebViewWindow {
  public:
    WebViewWindow(platform::WebView& view, int width, int height)
        : WebViewWindow(platform::linux_impl::gtkWidgetOf(view), width, height) {}
    WebViewWindow(GtkWidget* child, int width, int height) {
        window_ = GTK_WINDOW(gtk_window_new());
        g_object_ref_sink(window_);
        gtk_window_set_default_size(window_, width, height);
        gtk_window_set_child(window_, child);
        gtk_window_present(window_);
    }
    ~WebViewWindow() {
        gtk_window_set_child(window_, nullptr);
        gtk_window_destroy(window_);
        g_object_unref(window_);
    }
    WebViewWindow(const WebViewWindow&) = delete;
    WebViewWindow& operator=(const WebViewWindow&) = delete;

  private:
    GtkWindow* window_ = nullptr;
};

// The e2e test pages (tests/e2e/pages) under "/pages" of a fresh loopback mock.
inline std::unique_ptr<mockbackend::MockBackend> pageServer() {
    auto backend = std::make_unique<mockbackend::MockBackend>();
    mockbackend::StaticFileRoutes{"/pages", TARVO_E2E_PAGES}.addTo(*backend);
    return backend;
}

// Writes a PNG next to the test binaries, for a person to look at.
inline std::filesystem::path writePng(const std::string& name, const std::string& png) {
    const auto path = std::filesystem::path(TARVO_E2E_OUTPUT) / name;
    std::ofstream(path, std::ios::binary) << png;
    return path;
}

}  // namespace tarvo::e2e
