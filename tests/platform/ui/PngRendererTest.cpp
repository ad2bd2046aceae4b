// The PNG renderer, read back: what shows where, web view pictures included.
#include "platform/linux/ui/PngRenderer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/headless/HeadlessWebView.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/linux/ui/WebSnapshots.hpp"
#include "platform/ui/ScreenFixture.hpp"
#include "platform/ui/WebViewHost.hpp"

namespace tarvo::platform::ui {
namespace {

using namespace testing;

// Lays out a 200 by 200 point window with one child view in each quadrant, renders it to PNG files
// and checks single pixels after decoding them. The web view's picture is collected first, through
// a callback that runs as the manual queue is turned, and reaches the renderer as a lookup.
// pixelAt turns points into an index into the RGBA bytes, so its point must lie inside the image:
// (50, 50) at scale 2 is pixel (100, 100), which in a 400 pixel row starts at byte (100 * 400 +
// 100) * 4 = 160400.
std::vector<int> pixelAt(const Image& image, double x, double y, double scale) {
    const auto* p = &image.rgba[(static_cast<std::size_t>(y * scale) * image.pixelWidth +
                                 static_cast<std::size_t>(x * scale)) *
                                4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(PngRenderer, DrawsWhatShowsWithMasksAndWebViewPictures) {
    HostWindow w(phone(200, 200, {}));
    headless::ManualMainQueue queue;
    auto engine = std::make_shared<headless::HeadlessWebView>(queue);
    // The page picture is only 4 by 4 pixels, so finding its red at the middle of a 100 point
    // frame also shows that it is stretched to the view.
    engine->setPageImage(
        WebViewSnapshot{4, 4, w.env->imageCodec->encodePng(Image::filled(4, 4, 200, 0, 0))});
    auto& root = *w.host->view();
    auto web = std::make_shared<WebViewHost>(engine);
    web->frame = {{0, 0}, {100, 100}};
    auto masked = make("masked", false);
    masked->frame = {{100, 0}, {100, 100}};
    masked->backgroundColor = Color{0, 0, 1, 1};
    // Mask rectangles count from the view's own corner: with the frame at x = 100, this one leaves
    // window points 100 to 150 across and 0 to 50 down.
    masked->layer.mask = std::vector<Rect>{{{0, 0}, {50, 50}}};
    auto hidden = make("hidden", false);
    hidden->frame = {{0, 100}, {100, 100}};
    hidden->backgroundColor = Color::black();
    hidden->hidden = true;
    auto bordered = make("bordered", false);
    bordered->frame = {{100, 100}, {100, 100}};
    bordered->layer.borderWidth = 10;
    bordered->layer.borderColor = Color{0, 0.5, 0, 1};
    for (const auto& v : {std::shared_ptr<View>(web), masked, hidden, bordered}) {
        root.addSubview(v);
    }
    w.window.layoutIfNeeded();

    linux_impl::WebSnapshots pictures(w.env->imageCodec);
    bool collected = false;
    pictures.collect(w.window, [&] { collected = true; });
    // The completion arrives through the queue, so the test must turn it before rendering;
    // otherwise the lookup could lack the picture.
    ASSERT_TRUE(queue.runUntil([&] { return collected; }));
    std::filesystem::create_directories("screens");
    const std::string path = "screens/renderer_200x200.png";
    ASSERT_TRUE(linux_impl::PngRenderer(2.0, pictures.lookup()).render(w.window, path));

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = w.env->imageCodec->decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth, 400);
    EXPECT_EQ(pixelAt(*image, 50, 50, 2), (std::vector<int>{200, 0, 0, 255}));       // web picture
    EXPECT_EQ(pixelAt(*image, 125, 25, 2), (std::vector<int>{0, 0, 255, 255}));      // in the mask
    EXPECT_EQ(pixelAt(*image, 175, 75, 2), (std::vector<int>{255, 255, 255, 255}));  // outside
    EXPECT_EQ(pixelAt(*image, 50, 150, 2), (std::vector<int>{255, 255, 255, 255}));  // hidden
    // Two points into a border ten points wide; the green of 0.5 becomes 127.5, stored as 128.
    EXPECT_EQ(pixelAt(*image, 102, 150, 2), (std::vector<int>{0, 128, 0, 255}));     // border
    EXPECT_EQ(pixelAt(*image, 150, 150, 2), (std::vector<int>{255, 255, 255, 255}));

    // Without a picture, the web view shows a grey placeholder.
    const std::string plain = "screens/renderer_200x200_placeholder.png";
    // The engine still has its page picture here; the grey comes from giving this renderer no
    // lookup.
    ASSERT_TRUE(linux_impl::PngRenderer().render(w.window, plain));
    std::ifstream again(plain, std::ios::binary);
    image = w.env->imageCodec->decode(
        std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAt(*image, 5, 5, 2), (std::vector<int>{230, 230, 230, 255}));
}

}  // namespace
}  // namespace tarvo::platform::ui
