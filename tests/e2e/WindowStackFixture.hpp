#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GtkPicture.hpp"
#include "WebKitHarness.hpp"
#include "facade/ScreenFactories.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/HostWindow.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ViewController.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"

// What the host-window tests that look at GTK's render and hit-testing share: solid pages on
// the frames' screens, and waits, within a bound, for GTK to show what it should.
namespace tarvo::e2e {

using Colour = std::vector<int>;

// The warnings and criticals logged in this process so far, GTK's and those of every domain;
// each is still printed. GLib takes one log writer for a process's life: a program's tests
// share this one.
struct LoggedWarnings {
    std::size_t gtk = 0;
    std::size_t any = 0;
};
inline LoggedWarnings loggedWarnings() {
    static std::atomic<std::size_t> gtk{0}, any{0};
    [[maybe_unused]] static const bool counting = [] {
        g_log_set_writer_func(
            [](GLogLevelFlags level, const GLogField* fields, gsize n, gpointer data) {
                if ((level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0) {
                    ++any;
                    for (gsize i = 0; i < n; ++i) {
                        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 &&
                            fields[i].length < 0 &&
                            std::strcmp(static_cast<const char*>(fields[i].value), "Gtk") == 0) {
                            ++gtk;
                        }
                    }
                }
                return g_log_writer_default(level, fields, n, data);
            },
            nullptr, nullptr);
        return true;
    }();
    return {gtk.load(), any.load()};
}

// What the window draws where no screen draws anything.
inline const Colour kWhite{255, 255, 255};
// The colours of the two solid pages (solid.html).
inline const Colour kFirstPage{0xc0, 0x30, 0x6a};
inline const Colour kSecondPage{0x2a, 0x9d, 0x8f};
// The middle of a 375 x 667 window: inside a page below the bar, and inside any tool or dialog.
inline constexpr platform::ui::Point kCentre{187, 333};
// Above a dialog's card: where the dimmed page shows around it.
inline constexpr platform::ui::Point kAboveCard{187, 120};

// The class names the window tells its host of the frames' screens by.
inline const std::string kMinimalScreenName{
    minimalviewframe::MinimalViewFrameViewControllerLibrary::kClassName};
inline const std::string kClassicScreenName{viewframe::ViewFrameViewControllerLibrary::kClassName};

// The middle of `view` in its window, as last laid out: where a person clicks it.
inline platform::ui::Point middleInWindow(const platform::ui::View& view) {
    const platform::ui::Rect frame = view.frameInWindow();
    return {frame.minX() + frame.width() / 2, frame.minY() + frame.height() / 2};
}

// The middle of a frame screen's close cross, in its window, as last laid out.
inline platform::ui::Point closeCrossOf(platform::ui::ViewController& screen) {
    auto* const classic = dynamic_cast<viewframe::ViewFrameViewControllerLibrary*>(&screen);
    const viewframe::ViewFrame& chrome =
        classic ? *classic->vFrame()
                : *dynamic_cast<minimalviewframe::MinimalViewFrameViewControllerLibrary&>(screen)
                       .vFrame();
    return middleInWindow(*chrome.closeButton());
}

// How a window holds a screen: on its host controller's view (show), pushed on its navigation
// stack, presented by that navigation controller, or presented by a screen the window shows.
enum class HeldBy { shown, pushed, presentedByNavigation, presentedByScreen };

// A call of the page to its minimal frame, as micro-apps make it.
inline std::string minimalCall(const std::string& functionName, const std::string& args) {
    return "window.webkit.messageHandlers.minimal.postMessage(JSON.stringify({functionName: '" +
           functionName + "', args: '" + args + "', operationId: 'op-1'}))";
}

class WindowStackFixture : public ::testing::Test {
  protected:
    using HostWindow = platform::linux_impl::HostWindow;

    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        backend = pageServer();
        queue = std::make_shared<platform::linux_impl::GLibMainQueue>();
    }

    HostWindow::Settings settings() { return {375, 667, "Window stack test", queue}; }

    std::string solidPage(const Colour& colour) const {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", colour[0], colour[1], colour[2]);
        return backend->baseUrl() + "/pages/solid.html?colour=" + hex;
    }

    std::shared_ptr<platform::ui::ViewController> minimalScreen(HostWindow& window,
                                                                const Colour& colour,
                                                                bool disableTopBar = false) const {
        return facade::getMinimalViewFrameViewControllerLibrary(
            solidPage(colour), "", window.viewController(), disableTopBar, std::nullopt);
    }

    std::shared_ptr<platform::ui::ViewController> classicScreen(HostWindow& window,
                                                                const Colour& colour) const {
        return facade::getViewFrameViewControllerLibrary(classicConfiguration(solidPage(colour)),
                                                         "i-1", window.viewController(), false);
    }

    // Holds `screen` in `window` as `held` says (`presenter` presents it by a screen); false
    // when the window or the presenter refuses it.
    static bool hold(HostWindow& window,
                     const std::shared_ptr<platform::ui::ViewController>& screen, HeldBy held,
                     platform::ui::ViewController* presenter = nullptr) {
        const auto navigation = window.viewController()->navigationController();
        switch (held) {
            case HeldBy::shown:
                return window.show(screen);
            case HeldBy::pushed:
                navigation->pushViewController(screen, true);
                return screen->navigationController() == navigation;
            case HeldBy::presentedByNavigation:
                return navigation->present(screen, true);
            case HeldBy::presentedByScreen:
                return presenter && presenter->present(screen, true);
        }
        return false;
    }

    // Runs the main context until GTK shows, at `point` of the window, what `wanted` asks of
    // the colour it drew there and of where its hit-testing sends a click; false when that
    // did not come within the bound. `last` is GTK's last render. Between a change and GTK's
    // next frame there is no render: the hit-testing may have changed already, but what it
    // covers is not drawn yet.
    bool awaitGtk(HostWindow& window, platform::ui::Point point,
                  const std::function<bool(const Colour&, const GtkPick&)>& wanted) {
        return queue->runUntil(
            [&] {
                last = gtkRender(window.widget());
                const Colour shown = colourAt(last, point);
                return !shown.empty() && wanted(shown, gtkPick(window.widget(), point));
            },
            kBound);
    }

    // Waits until `screen`'s page shows at `point`, a click there reaching it.
    bool awaitPage(HostWindow& window, platform::ui::ViewController& screen, const Colour& colour,
                   platform::ui::Point point = kCentre) {
        GtkWidget* widget = pageWidget(screen);
        if (!widget) return false;
        return awaitGtk(window, point, [&](const Colour& shown, const GtkPick& pick) {
            return shown == colour && pick.webView == widget;
        });
    }

    // Waits until a dialog's card covers the middle of the window, taking the clicks there,
    // and `page` shows darker around it, taking none; `dimmed` is the colour there.
    bool awaitDialogOver(HostWindow& window, const Colour& page, Colour& dimmed) {
        const auto darker = [&](const Colour& shown) {
            for (std::size_t c = 0; c < shown.size(); ++c) {
                if (shown[c] >= page[c]) return false;
            }
            return shown.size() == 3;
        };
        return awaitGtk(window, kCentre,
                        [&](const Colour& shown, const GtkPick& pick) {
                            return shown != page && pick.widget && !pick.webView;
                        }) &&
               awaitGtk(window, kAboveCard, [&](const Colour& shown, const GtkPick& pick) {
                   dimmed = shown;
                   return darker(shown) && pick.widget && !pick.webView;
               });
    }

    // Whether `shown` is `page` dimmed once, as a dialog's surround dims it (to about half):
    // darker in each channel, and not by as much as two dimmings (a quarter).
    static bool isDimmed(const Colour& shown, const Colour& page) {
        if (shown.size() != 3) return false;
        for (std::size_t c = 0; c < 3; ++c) {
            if (shown[c] >= page[c] || shown[c] <= page[c] / 3) return false;
        }
        return true;
    }

    // The answers `screen`'s page has received (solid.html keeps them), one a line as "kind id
    // value"; empty when it has none, or could not be read within the bound.
    std::string pageAnswers(platform::ui::ViewController& screen) {
        // The completion may come after the bound, when this frame is gone.
        auto read = std::make_shared<std::optional<std::string>>();
        webViewIn(*screen.view())
            ->evaluateJavaScript("answers.map(function (a) { return a.join(' '); }).join('\\n')",
                                 [read](const auto& result, const auto&) {
                                     *read = result ? result->text() : std::string();
                                 });
        queue->runUntil([&] { return read->has_value(); }, kBound);
        return read->value_or("");
    }

    // Waits until `screen`'s page has received an answer, and says what it has received.
    std::string awaitPageAnswers(platform::ui::ViewController& screen) {
        const auto bound = std::chrono::steady_clock::now() + kBound;
        std::string answers;
        // Each reading runs the main context until the page replies.
        while ((answers = pageAnswers(screen)).empty() &&
               std::chrono::steady_clock::now() < bound) {
        }
        return answers;
    }

    // The GTK widget of the page `screen` shows; none without one.
    static GtkWidget* pageWidget(platform::ui::ViewController& screen) {
        const auto page = webViewIn(*screen.view());
        return page ? platform::linux_impl::gtkWidgetOf(*page) : nullptr;
    }

    std::unique_ptr<mockbackend::MockBackend> backend;
    std::shared_ptr<platform::linux_impl::GLibMainQueue> queue;
    platform::ui::Image last;
};

}  // namespace tarvo::e2e
