// Clicks in a window host as GTK delivers them: to the widget its hit-testing picks, a canvas's
// click going to the button there. A native button over a page takes the clicks on it, even
// between the strokes of its title, the page takes those around it, and a button under a page
// takes none through it; placing them again makes no new widget. A button whose action lets go of the window host leaves nothing of
// the host running (run it under ASan).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GtkPicture.hpp"
#include "WebKitHarness.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/GtkWindowHost.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::GtkWindowHost;

GtkWidget* widgetOf(platform::WebView& view) {
    return platform::linux_impl::gtkWidgetOf(view);
}

// A screen whose buttons send "tapped:", which runs `onTap`.
class ClickScreen : public ui::ViewController {
  public:
    explicit ClickScreen(std::shared_ptr<const ui::ScreenEnvironment> env)
        : ViewController(*ui::Coder::empty(), std::move(env)) {
        registerAction("tapped:", [this](ui::View&) {
            ++taps;
            if (onTap) onTap();
        });
    }

    std::shared_ptr<ui::Button> button(const ui::Rect& frame, const std::string& title) {
        auto made = std::make_shared<ui::Button>();
        made->frame = frame;
        made->title = title;
        made->titleColor = ui::Color::black();
        made->addTarget(shared_from_this(), "tapped:", ui::ControlEvent::TouchUpInside);
        view()->addSubview(made);
        return made;
    }

    int taps = 0;
    std::function<void()> onTap;
};

class WindowHostClickE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
        ASSERT_TRUE(gtk_init_check());
        env->screen.size = {375, 667};
        window.setRootViewController(screen);
        screen->view()->backgroundColor = ui::Color::white();
    }

    // Lets the work that a change queued run.
    void settle() { queue.runUntil([] { return false; }, 100ms); }

    GLibMainQueue queue;
    std::shared_ptr<ui::ScreenEnvironment> env = std::make_shared<ui::ScreenEnvironment>();
    ui::Window window{env};
    std::shared_ptr<ClickScreen> screen = std::make_shared<ClickScreen>(env);
};

// A page with a button drawn over its middle, after it, and one under it, before it: GTK
// gives the clicks on the upper button to a canvas, which taps it, even between its title's
// letters; the page takes the clicks around it, and the button beneath it none.
TEST_F(WindowHostClickE2e, AButtonOverAPageTakesItsClicksAndTheOneUnderItNone) {
    const auto under = screen->button({{40, 420}, {295, 60}}, "Abajo");
    auto engine = std::make_shared<platform::linux_impl::WebKitGtkWebView>();
    auto page = std::make_shared<ui::WebViewHost>(engine);
    page->frame = {{20, 100}, {335, 500}};
    screen->view()->addSubview(page);
    const auto over = screen->button({{40, 300}, {295, 60}}, "Arriba");
    const auto backend = pageServer();
    engine->loadUrl(backend->baseUrl() + "/pages/solid.html?colour=2a9d8f");
    GtkWindowHost host(window, widgetOf);
    host.show();
    GtkWidget* pageWidget = widgetOf(*engine);
    const std::vector<int> pageColour{0x2a, 0x9d, 0x8f};

    const ui::Point onOver{187, 330};
    const ui::Point besideTitle{60, 305};  // inside the button, where its title draws nothing
    const ui::Point onPage{187, 200};
    const ui::Point onUnder{187, 450};
    ui::Image render;
    ASSERT_TRUE(queue.runUntil(
        [&] {
            render = gtkRender(host.widget());
            return gtkPick(host.widget(), onPage).webView == pageWidget &&
                   colourAt(render, onPage) == pageColour;
        },
        kBound))
        << "the page never showed";
    writeGtkRender(render, "window-host-button-over-page.png");
    EXPECT_EQ(colourAt(render, onUnder), pageColour) << "the button under the page shows";
    for (const ui::Point point : {onOver, besideTitle}) {
        EXPECT_EQ(gtkPick(host.widget(), point).webView, nullptr)
            << "the page takes the click at " << point.x << "," << point.y;
    }
    EXPECT_EQ(gtkPick(host.widget(), onUnder).webView, pageWidget);

    ASSERT_TRUE(gtkClick(host.widget(), onOver));
    ASSERT_TRUE(gtkClick(host.widget(), besideTitle));
    EXPECT_EQ(screen->taps, 2);
    // The host's own click agrees: the button under the page takes no click through it.
    EXPECT_EQ(host.click(onOver), over);
    EXPECT_EQ(host.click(onUnder), nullptr);
    EXPECT_EQ(screen->taps, 3);

    // Placements reuse the widgets: a refresh makes none, and a page hidden and shown again
    // finds the canvases where they were.
    const auto children = [&] {
        std::vector<GtkWidget*> all;
        for (GtkWidget* child = gtk_widget_get_first_child(host.widget()); child;
             child = gtk_widget_get_next_sibling(child)) {
            all.push_back(child);
        }
        return all;
    };
    const auto before = children();
    EXPECT_EQ(before.size(), 3u) << "a canvas, the page, a canvas";
    host.refresh();
    EXPECT_EQ(children(), before);
    page->hidden = true;
    host.refresh();
    page->hidden = false;
    host.refresh();
    EXPECT_EQ(children(), before);
}

// A button whose action destroys the window host, clicked as GTK delivers it and through
// click(), in a window of its own and in a host's box: the host is gone, nothing of it ran
// after the action, and the main context goes on.
TEST_F(WindowHostClickE2e, AButtonMayLetGoOfTheWindowHost) {
    const struct {
        const char* name;
        bool byGtk;
        bool embedded;
    } rows[] = {{"click()", false, false},
                {"GTK's click", true, false},
                {"GTK's click in a host's box", true, true},
                {"click() in a host's box", false, true}};
    const ui::Rect frame{{40, 300}, {295, 60}};
    const ui::Point centre{187, 330};
    screen->button(frame, "Cerrar");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<GtkWindowHost> host(std::in_place, window, widgetOf, !row.embedded);
        screen->onTap = [&] { host.reset(); };
        GtkWidget* widget = host->widget();
        std::optional<WebViewWindow> hostWindow;
        GtkWidget* box = nullptr;
        if (row.embedded) {
            box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
            gtk_box_append(GTK_BOX(box), widget);
            hostWindow.emplace(box, 375, 667);
        }
        host->show();
        // GTK lays the canvases out after it maps the widget: until then its pick finds the
        // widget itself, which takes no click.
        ASSERT_TRUE(queue.runUntil(
            [&] { return gtk_widget_get_mapped(widget) && gtkClickGestureAt(widget, centre); },
            kBound))
            << "GTK never gave the button's place to a widget that takes clicks";

        const int taps = screen->taps;
        if (row.byGtk) {
            ASSERT_TRUE(gtkClick(widget, centre)) << "nothing takes the click";
        } else {
            host->click(centre);
        }
        EXPECT_EQ(screen->taps, taps + 1) << "the button was not tapped";
        EXPECT_FALSE(host.has_value()) << "the button's action did not run";
        // The host's widget, left in the host's box, draws nothing of the window any more:
        // GTK draws the box again, clear where the screen was. (Letting go of the host asked
        // GTK for a new frame, which comes when the frame clock next runs.)
        if (box) {
            ui::Image render;
            EXPECT_TRUE(queue.runUntil(
                [&] {
                    render = gtkRender(box);
                    return !render.empty();
                },
                kBound))
                << "GTK never drew the host's box again";
            // Clear where the button and the screen's white were.
            for (const ui::Point point : {centre, ui::Point{20, 20}}) {
                const std::size_t at = (static_cast<std::size_t>(point.y) * render.pixelWidth +
                                        static_cast<std::size_t>(point.x)) * 4 + 3;
                ASSERT_LT(at, render.rgba.size());
                EXPECT_EQ(render.rgba[at], 0) << "the box still draws the window at "
                                              << point.x << "," << point.y;
            }
        } else {
            settle();
        }
    }
}

}  // namespace
}  // namespace tarvo::e2e
