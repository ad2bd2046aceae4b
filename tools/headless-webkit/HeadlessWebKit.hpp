#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvo::headless {

namespace detail {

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
    // GTK draws with cairo, not GL: a software GL driver gains nothing there, and opening one
    // at display open loads the driver into this process, whose own allocations (kept in a
    // once-only initialiser, the driver unloaded before exit) would reach a leak check as ours.
    // GTK 4.8 reads GDK_DEBUG; later releases read GDK_DISABLE.
    ::setenv("GDK_DEBUG", "gl-disable", 0);
    ::setenv("GDK_DISABLE", "gl", 0);
    // No accessibility bus and no session bus in a container: keep GTK from looking for them.
    ::setenv("GTK_A11Y", "none", 0);
    ::setenv("NO_AT_BRIDGE", "1", 0);
    // As root in a container, the web process sandbox (bubblewrap) may find no user
    // namespaces. The pages loaded here are our own, from the loopback mock.
    if (::getuid() == 0) ::setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 0);
#if defined(__SANITIZE_THREAD__)
    // Under ThreadSanitizer a program that runs many pages hung in a collection of
    // JavaScriptCore's concurrent collector, which stops the other threads with a signal the
    // sanitizer may hold back: the collector waited for the main thread, which waited for it.
    ::setenv("JSC_useConcurrentGC", "0", 0);
#endif
}

}  // namespace detail

// The settings for WebKitGTK under Xvfb, in a container, as root; each is a default, one
// already in the environment wins. Made once, and to be made while the process has a single
// thread: setenv may move the environment while another thread reads it (pango, for one,
// loads fonts on a thread of its own as soon as text is measured). Later calls change nothing.
inline void prepareWebKitEnvironment() {
    static const bool prepared = (detail::setWebKitEnvironment(), true);
    (void)prepared;
}

}  // namespace tarvo::headless
