// A person's close of the window of ours, as the window manager sends it (the X server hands
// the window's client WM_DELETE_WINDOW): the host hears it on the GTK window's "close-request",
// lets go of its HostWindow from there, and everything ends: the window, its screens and their
// pages, with no warning. A host that does not listen keeps its screens until it lets go.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WindowManagerClose.hpp"
#include "WindowStackFixture.hpp"
#include "platform/PeakMemory.hpp"
#include "platform/headless/CapturedLog.hpp"

namespace tarvo::e2e {
namespace {

namespace ui = platform::ui;
using Names = std::vector<std::string>;
using HostWindow = platform::linux_impl::HostWindow;

// The window of ours as a host finds it: the root of the widget that shows the screens.
GtkWindow* windowOf(HostWindow& window) {
    return GTK_WINDOW(gtk_widget_get_root(window.widget()));
}

guint topLevels() {
    return g_list_model_get_n_items(gtk_window_get_toplevels());
}

// This process's web processes running now that are among `pids` (`among`), or are not.
std::vector<pid_t> webProcesses(const std::vector<pid_t>& pids, bool among) {
    auto running = tarvo::testing::descendantsNamed("WebKitWebProcess");
    std::erase_if(running,
                  [&](pid_t pid) { return (std::ranges::find(pids, pid) != pids.end()) != among; });
    return running;
}

// A host that lets go of its window when a person closes it.
struct ClosingHost {
    std::unique_ptr<HostWindow> window;
    gboolean handled = FALSE;
    int heard = 0;

    static gboolean closeRequested(GtkWindow*, gpointer data) {
        auto& host = *static_cast<ClosingHost*>(data);
        ++host.heard;
        host.window.reset();
        return host.handled;
    }
};

using HostWindowPersonCloseE2e = WindowStackFixture;

TEST_F(HostWindowPersonCloseE2e, AHostThatHearsAPersonsCloseLetsGoOfItsWindowAndAllEnds) {
    const struct {
        const char* name;
        bool listens;
        gboolean handled;  // what the host's handler returns
    } cases[] = {
        {"heard, GTK's own close goes on", true, FALSE},
        {"heard, GTK's own close stopped", true, TRUE},
        {"not heard, let go of later", false, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const guint windowsBefore = topLevels();
        const auto processesBefore = tarvo::testing::descendantsNamed("WebKitWebProcess");
        Names told;
        ClosingHost host;
        host.handled = c.handled;
        auto s = settings();
        s.onScreenClosed = [&](const HostWindow::ClosedScreen& closed) {
            told.push_back(closed.className);
        };
        host.window = std::make_unique<HostWindow>(std::move(s));
        std::weak_ptr<ui::ViewController> underneath, over;
        {
            const auto minimal = minimalScreen(*host.window, kFirstPage);
            const auto classic = classicScreen(*host.window, kSecondPage);
            ASSERT_TRUE(host.window->show(minimal));
            ASSERT_TRUE(hold(*host.window, classic, HeldBy::presentedByNavigation));
            ASSERT_TRUE(awaitPage(*host.window, *classic, kSecondPage)) << "the page never showed";
            underneath = minimal;
            over = classic;
        }
        writeGtkRender(last, "host-window-person-close-before.png");
        const auto pages = webProcesses(processesBefore, false);
        ASSERT_FALSE(pages.empty());
        const Names open = host.window->openScreens();
        ASSERT_EQ(open, (Names{kMinimalScreenName, kClassicScreenName}));

        GtkWindow* own = windowOf(*host.window);
        ASSERT_NE(own, nullptr);
        if (c.listens) {
            g_signal_connect(own, "close-request", G_CALLBACK(&ClosingHost::closeRequested), &host);
        }
        const std::size_t warnings = loggedWarnings().any;
        platform::headless::ScopedLogCapture log;
        if (!closeAsWindowManager(own)) GTEST_SKIP() << "not an X display";

        // GTK takes the window off the screen in any case.
        ASSERT_TRUE(queue->runUntil([&] { return topLevels() == windowsBefore; }, kBound));
        if (c.listens) {
            EXPECT_EQ(host.heard, 1);
            EXPECT_EQ(host.window, nullptr);
        } else {
            // The screens stay, and their pages, in no window, until the host lets go.
            EXPECT_FALSE(gtk_widget_get_mapped(host.window->widget()));
            EXPECT_EQ(host.window->openScreens(), open);
            EXPECT_EQ(webProcesses(pages, true), pages);
            host.window.reset();
        }
        EXPECT_TRUE(queue->runUntil([&] { return webProcesses(pages, true).empty(); }, kBound))
            << webProcesses(pages, true).size() << " of the pages' web processes left";
        EXPECT_TRUE(underneath.expired());
        EXPECT_TRUE(over.expired());
        EXPECT_EQ(told, Names{}) << "a window let go of tells nothing";
        EXPECT_EQ(loggedWarnings().any, warnings) << "a warning or critical was logged";
        for (const auto& [level, line] : log->entries()) {
            EXPECT_NE(level, platform::LogLevel::error) << line;
        }
    }
}

}  // namespace
}  // namespace tarvo::e2e
