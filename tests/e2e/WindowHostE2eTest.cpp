// A window of screens in GTK under Xvfb: drawn views, a real WebKitGTK web view placed at its
// frame, clicks reaching buttons, and a screenshot of the whole window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MockBackend.hpp"
#include "StaticFileRoutes.hpp"
#include "WebKitHarness.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/headless/HeadlessWebView.hpp"
#include "platform/linux/GLibMainQueue.hpp"
#include "platform/linux/WebKitGtkWebView.hpp"
#include "platform/linux/WebKitGtkWidget.hpp"
#include "platform/linux/ui/GtkWindowHost.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::e2e {
namespace {

using namespace std::chrono_literals;
using namespace platform::ui;
using platform::ScriptMessage;
using platform::linux_impl::GLibMainQueue;
using platform::linux_impl::GtkWindowHost;
using platform::linux_impl::WebKitGtkWebView;


// A host screen: a title, a button that counts its taps, and a web view under them.
class HostScreen : public ViewController {
  public:
    explicit HostScreen(std::shared_ptr<const ScreenEnvironment> env)
        : ViewController(*Coder::empty(), std::move(env)) {
        registerAction("tapped:", [this](View&) { ++taps; });
    }

    void build(std::shared_ptr<platform::WebView> engine) {
        auto& root = *view();
        root.backgroundColor = Color{1.0, 250 / 255.0, 230 / 255.0, 1.0};
        const auto safe = root.safeAreaLayoutGuide();
        title->text = "Hola desde la ventana";
        title->font = Font::boldSystem(20.0);
        title->textAlignment = TextAlignment::Center;
        button->title = "Tocar";
        button->titleColor = Color::white();
        button->backgroundColor = Color{0.0, 0.478, 1.0, 1.0};
        button->layer.cornerRadius = 8.0;
        button->addTarget(std::static_pointer_cast<ViewController>(shared_from_this()),
                          "tapped:", ControlEvent::TouchUpInside);
        web = std::make_shared<WebViewHost>(std::move(engine));
        for (const std::shared_ptr<View>& v :
             std::vector<std::shared_ptr<View>>{title, button, web}) {
            v->translatesAutoresizingMaskIntoConstraints = false;
            root.addSubview(v);
        }
        LayoutConstraint::activate({
            title->topAnchor().constraintEqualTo(safe.topAnchor(), 16.0),
            title->centerXAnchor().constraintEqualTo(root.centerXAnchor()),
            button->topAnchor().constraintEqualTo(title->bottomAnchor(), 12.0),
            button->leftAnchor().constraintEqualTo(root.leftAnchor(), 40.0),
            button->rightAnchor().constraintEqualTo(root.rightAnchor(), -40.0),
            button->heightAnchor().constraintEqualToConstant(44.0),
            web->topAnchor().constraintEqualTo(button->bottomAnchor(), 16.0),
            web->leftAnchor().constraintEqualTo(root.leftAnchor(), 10.0),
            web->rightAnchor().constraintEqualTo(root.rightAnchor(), -10.0),
            web->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -10.0),
        });
    }

    int taps = 0;
    std::shared_ptr<Label> title = std::make_shared<Label>();
    std::shared_ptr<Button> button = std::make_shared<Button>();
    std::shared_ptr<WebViewHost> web;
};

TEST(GtkWindowHostE2e, ShowsViewsAndAWebViewAtItsFrameAndPassesClicks) {
    if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
    prepareWebKitEnvironment();
    mockbackend::MockBackend backend;
    mockbackend::StaticFileRoutes{"/pages", TARVO_E2E_PAGES}.addTo(backend);
    GLibMainQueue queue;

    auto env = std::make_shared<ScreenEnvironment>();
    env->screen.size = {375, 667};
    env->screen.safeAreaInsets = {20, 0, 0, 0};
    Window window(env);
    auto screen = std::make_shared<HostScreen>(env);
    window.setRootViewController(screen);
    auto engine = std::make_shared<WebKitGtkWebView>();
    std::vector<std::string> loaded;
    engine->addScriptMessageHandler(
        "loaded", [&](const ScriptMessage& m) { loaded.push_back(m.body.text()); });
    screen->build(engine);

    {
        GtkWindowHost host(
            window, [](platform::WebView& v) { return platform::linux_impl::gtkWidgetOf(v); });
        host.show();
        engine->loadUrl(backend.baseUrl() + "/pages/echo.html");
        ASSERT_TRUE(queue.runUntil([&] { return !loaded.empty(); }, kBound));

        // The engine's widget sits exactly where the layout put the web view.
        GtkWidget* widget = platform::linux_impl::gtkWidgetOf(*engine);
        ASSERT_TRUE(queue.runUntil(
            [&] { return gtk_widget_get_width(widget) > 0 && gtk_widget_get_mapped(widget); },
            kBound));
        const Rect frame = screen->web->frame;
        graphene_rect_t bounds;
        ASSERT_TRUE(gtk_widget_compute_bounds(widget, gtk_widget_get_parent(widget), &bounds));
        EXPECT_NEAR(bounds.origin.x, frame.minX(), 1.0);
        EXPECT_NEAR(bounds.origin.y, frame.minY(), 1.0);
        EXPECT_NEAR(bounds.size.width, frame.width(), 1.0);
        EXPECT_NEAR(bounds.size.height, frame.height(), 1.0);

        // A click on the button taps it; one on the title taps nothing.
        const Rect b = screen->button->frame;
        EXPECT_EQ(host.click({b.minX() + b.width() / 2, b.minY() + b.height() / 2}),
                  screen->button);
        EXPECT_EQ(screen->taps, 1);
        EXPECT_EQ(host.click({screen->title->frame.minX() + 1, screen->title->frame.minY() + 1}),
                  nullptr);
        EXPECT_EQ(screen->taps, 1);

        // Once the page has painted into the window, capture the whole window.
        const auto pixel = [&](const Image& image, Point p) {
            const auto* px = &image.rgba[(static_cast<std::size_t>(p.y) * image.pixelWidth +
                                          static_cast<std::size_t>(p.x)) *
                                         4];
            return std::vector<int>{px[0], px[1], px[2]};
        };
        const Point inWeb{frame.minX() + frame.width() / 2, frame.minY() + frame.height() / 2};
        const Point inRoot{2, 2};
        const std::vector<int> pageBackground{0xf4, 0xf6, 0xfb};  // echo.html's
        std::optional<Image> shot;
        ASSERT_TRUE(queue.runUntil(
            [&] {
                shot = host.capture();
                return shot && pixel(*shot, inWeb) == pageBackground;
            },
            kBound));
        EXPECT_EQ(pixel(*shot, inRoot), (std::vector<int>{255, 250, 230}));
        // The picture shows whatever the page shows: its file is the user's alone, made new or
        // written over one that others could read, whatever the umask.
        const auto path = std::filesystem::path(TARVO_E2E_OUTPUT) / "window_host_375x667.png";
        std::filesystem::remove(path);
        tarvo::testing::TempDirectory dir;
        const auto readable = dir.path() / "readable.png";
        std::ofstream(readable) << "an older picture";
        std::filesystem::permissions(readable, std::filesystem::perms(0644));
        const mode_t umask = ::umask(022);
        for (const auto& file : {path, readable}) {
            ASSERT_TRUE(host.screenshot(file.string())) << file;
            EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
            const auto rights = std::filesystem::status(file).permissions();
            EXPECT_EQ(static_cast<unsigned>(rights & std::filesystem::perms::all), 0600u) << file;
        }
        ::umask(umask);

        // A hidden web view takes its widget off the screen.
        screen->web->hidden = true;
        host.refresh();
        EXPECT_FALSE(gtk_widget_get_visible(widget));
    }
    queue.runUntil([] { return false; }, 50ms);  // let cancelled work finish
}

// A page that has not painted yet gives no picture: the window makes none until it has, so a
// capture never shows a web view's empty place in its stead.
TEST(GtkWindowHostE2e, NoCaptureUntilEveryWebViewHasGivenAPicture) {
    if (!hasDisplay()) GTEST_SKIP() << "no display: run under xvfb-run -a (scripts/test does)";
    ASSERT_TRUE(gtk_init_check());
    GLibMainQueue queue;
    auto env = std::make_shared<ScreenEnvironment>();
    env->screen.size = {200, 300};
    Window window(env);
    auto screen = std::make_shared<HostScreen>(env);
    window.setRootViewController(screen);
    auto engine = std::make_shared<platform::headless::HeadlessWebView>(queue);
    screen->build(engine);

    GtkWindowHost host(window);
    host.refresh();
    // Asked again and again while the main context runs: each round of pictures comes back
    // without the page's.
    std::optional<Image> shot;
    int asked = 0;
    ASSERT_TRUE(queue.runUntil([&] { return (shot = host.capture()) || ++asked == 20; }, kBound));
    EXPECT_FALSE(shot.has_value()) << "a capture with the web view's empty place";

    // The page paints: a later capture shows it where the layout put the web view.
    const std::vector<std::uint8_t> green{30, 160, 90};
    engine->setPageImage(platform::WebViewSnapshot{
        8, 8,
        platform::makePlatformImageCodec()->encodePng(
            Image::filled(8, 8, green[0], green[1], green[2]))});
    ASSERT_TRUE(queue.runUntil([&] { return (shot = host.capture()).has_value(); }, kBound));
    const Rect frame = screen->web->frame;
    const auto* px = &shot->rgba[(static_cast<std::size_t>(frame.minY() + frame.height() / 2) *
                                      shot->pixelWidth +
                                  static_cast<std::size_t>(frame.minX() + frame.width() / 2)) *
                                 4];
    EXPECT_EQ((std::vector<std::uint8_t>{px[0], px[1], px[2]}), green);
}

}  // namespace
}  // namespace tarvo::e2e
