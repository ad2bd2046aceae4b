// The ports screens use: timers, keyboard notifications, URL opening, image files, assets.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <new>
#include <optional>
#include <stdexcept>

#include "camera/InePhotoAlertViewController.hpp"
#include "platform/EndlessBounds.hpp"
#include "platform/FailingAllocations.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/ImageLimits.hpp"
#include "platform/KeyboardNotifications.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/ThreadNotingCodec.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessUrlOpener.hpp"
#include "platform/headless/ManualTimerScheduler.hpp"
#include "platform/linux/DirectoryAssetProvider.hpp"
#include "platform/linux/GLibTimerScheduler.hpp"
#include "platform/linux/GioUrlOpener.hpp"
#include "platform/ui/ScreenFixture.hpp"
#include "toolscreens/AlertViewController.hpp"

namespace tarvo::platform {
namespace {

using std::chrono::milliseconds;

// Exercises the services behind the screens one at a time, with callbacks driven by the test
// itself: it advances a manual clock, pumps a private GLib context or posts a keyboard event. The
// image tests send a generated gradient through the platform codec. The asset tests write such
// pictures to temporary directories and look them up through DirectoryAssetProvider, using special
// codecs to observe or break the decoding. Where an action is made to throw, the captured log
// shows that the failure was reported and did not reach the caller.
TEST(ManualTimerScheduler, FiresAtOnceThenEveryHalfSecondUntilInvalidated) {
    headless::ManualTimerScheduler timers;
    std::vector<std::int64_t> firedAt;
    auto timer = timers.schedule(milliseconds(500), true, true,
                                 [&] { firedAt.push_back(timers.now().count()); });
    EXPECT_TRUE(firedAt.empty());  // never inside schedule
    // Advancing by zero still runs what is already due, and the clock stays at 0, which is the
    // time the first firing records.
    timers.advance(milliseconds(0));
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{0}));
    timers.advance(milliseconds(499));
    EXPECT_EQ(firedAt.size(), 1u);
    // 499 + 1001 brings the clock to 1500, so one step crosses the deadlines 500, 1000 and 1500.
    // Each action must see its own deadline in now(), not the time where the step ends.
    timers.advance(milliseconds(1001));
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{0, 500, 1000, 1500}));

    timer->invalidate();
    // Invalidating twice must do no harm, as an owner may stop a timer that was stopped before.
    timer->invalidate();
    timers.advance(milliseconds(5000));
    EXPECT_EQ(firedAt.size(), 4u);
    EXPECT_EQ(timers.activeTimers(), 0u);
}

TEST(ManualTimerScheduler, OneShotsRepeatersAndFailingActions) {
    headless::ManualTimerScheduler timers;
    std::vector<std::string> fired;
    auto once = timers.schedule(milliseconds(700), false, false, [&] { fired.push_back("once"); });
    timers.schedule(milliseconds(1000), true, false, [&] {
        fired.push_back("failing");
        throw std::runtime_error("tick failed");
    });
    headless::ScopedLogCapture log;
    // Dropping the handle does not stop a timer; a failing action does not either.
    timers.advance(milliseconds(2000));
    // By 2000 ms the one-shot has run at 700 and the repeater at 1000 and 2000, so the throw at
    // 1000 did not cancel the next interval.
    EXPECT_EQ(fired, (std::vector<std::string>{"once", "failing", "failing"}));
    EXPECT_FALSE(once->isValid());
    EXPECT_EQ(log->lines().size(), 2u);
}

// A timer due past what the clock holds never fires, and the clock moved as far as it goes
// fires what falls due on the way, once.
TEST(ManualTimerScheduler, ATimerDuePastWhatTheClockHoldsNeverFires) {
    headless::ManualTimerScheduler timers;
    std::vector<std::string> fired;
    // The clock has to leave zero first: only then does adding the largest interval go past what
    // the 64-bit count can hold. A sum that wrapped round would be negative and look overdue.
    timers.advance(std::chrono::hours(24));
    timers.schedule(milliseconds::max(), true, false, [&] { fired.push_back("never"); });
    timers.schedule(std::chrono::duration_cast<milliseconds>(std::chrono::years(300)), false,
                    false, [&] { fired.push_back("in 300 years"); });
    timers.advance(std::chrono::hours(24));
    EXPECT_TRUE(fired.empty());
    // The clock already stands at 48 hours, so this step must stop at the maximum instead of
    // overflowing. The 300 year timer falls due on the way; the one due past the end stays silent.
    timers.advance(milliseconds::max());
    EXPECT_EQ(fired, (std::vector<std::string>{"in 300 years"}));
    EXPECT_EQ(timers.now(), milliseconds::max());
}

// Runs the context without blocking until `done` or until `bound` passes.
bool pumpUntil(GMainContext* context, const std::function<bool()>& done, milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // FALSE keeps the call from waiting for a source, so the time bound is still checked when
        // nothing is ever ready.
        g_main_context_iteration(context, FALSE);
        // A millisecond of sleep between turns keeps the loop from using a whole processor while
        // it waits.
        g_usleep(1000);
    }
    return true;
}

TEST(GLibTimerScheduler, FiresAtTheNextTurnThenAtIntervalsOnTheMainContext) {
    // With a context of its own, the test runs no sources from the default main context, and its
    // timers fire only when it iterates this one.
    GMainContext* context = g_main_context_new();
    std::vector<std::chrono::steady_clock::time_point> firedAt;
    {
        linux_impl::GLibTimerScheduler timers(context);
        const auto start = std::chrono::steady_clock::now();
        auto timer = timers.schedule(milliseconds(500), true, true,
                                     [&] { firedAt.push_back(std::chrono::steady_clock::now()); });
        EXPECT_TRUE(firedAt.empty());
        // The first firing needs no wait: the loop's next turn runs it.
        g_main_context_iteration(context, FALSE);
        ASSERT_EQ(firedAt.size(), 1u);
        EXPECT_LT(firedAt[0] - start, milliseconds(500));
        ASSERT_TRUE(pumpUntil(
            context, [&] { return firedAt.size() >= 3; }, std::chrono::seconds(30)));
        for (std::size_t i = 1; i < firedAt.size(); ++i) {
            // Ten milliseconds of slack cover timer rounding. There is no upper limit on the gap,
            // because a busy machine may run the loop late.
            EXPECT_GE(firedAt[i] - firedAt[i - 1], milliseconds(490)) << i;
        }
        timer->invalidate();
        const auto count = firedAt.size();
        // Runs whatever is still ready until a turn dispatches nothing, so a firing left over
        // after invalidate() would show up in the count.
        while (g_main_context_iteration(context, FALSE)) {
        }
        EXPECT_EQ(firedAt.size(), count);

        // Without the immediate firing, nothing happens before an interval has passed.
        bool late = false;
        const auto scheduled = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point fired;
        timers.schedule(milliseconds(300), false, false, [&] {
            late = true;
            fired = std::chrono::steady_clock::now();
        });
        ASSERT_TRUE(pumpUntil(
            context, [&] { return late; }, std::chrono::seconds(30)));
        // The action notes its own time, so the delay until pumpUntil sees the flag does not
        // count. The bound again allows ten milliseconds less than the interval.
        EXPECT_GE(fired - scheduled, milliseconds(290));
    }
    // Past GLib's longest timeout, or past what the clock holds: nothing fires at the next turn
    // (a truncated interval would).
    {
        linux_impl::GLibTimerScheduler timers(context);
        bool fired = false;
        for (const auto interval : testing::kEndlessBounds) {
            timers.schedule(interval, false, false, [&] { fired = true; });
        }
        EXPECT_FALSE(pumpUntil(context, [&] { return fired; }, milliseconds(50)));
    }
    // The scheduler is gone: its timers' sources went with it.
    EXPECT_FALSE(g_main_context_pending(context));
    // Released last, once both schedulers built on this context have been destroyed and the check
    // for pending sources has used it.
    g_main_context_unref(context);
}

TEST(KeyboardNotifications, ObserversOfLiveOwnersOnlyInOrder) {
    KeyboardNotifications keyboard;
    std::vector<std::string> calls;
    // The integers' values play no part; the shared pointers serve only as owners whose lifetime
    // decides whether an observer is called.
    auto screen = std::make_shared<int>(1);
    auto gone = std::make_shared<int>(2);
    keyboard.addObserver(KeyboardEvent::WillShow, screen, [&] { calls.push_back("show"); });
    keyboard.addObserver(KeyboardEvent::WillHide, screen, [&] { calls.push_back("hide"); });
    keyboard.addObserver(KeyboardEvent::WillShow, gone, [&] { calls.push_back("gone"); });
    auto token = keyboard.addObserver(KeyboardEvent::WillShow, screen, [&] {
        calls.push_back("failing");
        throw std::runtime_error("no");
    });
    // Drops the last reference the test holds to this owner, after registering. Its observer must
    // then be passed over, which also requires that the registration does not keep the owner
    // alive.
    gone.reset();
    headless::ScopedLogCapture log;
    keyboard.post(KeyboardEvent::WillShow);
    keyboard.post(KeyboardEvent::WillHide);
    // The two show observers run in the order they were added, and the exception from the second
    // does not escape post(), so the hide event can follow.
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "failing", "hide"}));
    EXPECT_EQ(log->lines().size(), 1u);
    keyboard.removeObserver(token);
    // Four were added; the one whose owner died and the one removed by token no longer count,
    // which leaves two.
    EXPECT_EQ(keyboard.observerCount(), 2u);
}

TEST(UrlOpener, LinuxHasNoAppForTheWifiSettingsPage) {
    linux_impl::GioUrlOpener opener;
    EXPECT_FALSE(opener.canOpen("App-prefs:root=WIFI"));
    const OpenOutcome outcome = opener.open("App-prefs:root=WIFI");
    EXPECT_FALSE(outcome.opened);
    // A refusal must carry a reason, so that the caller has something to report.
    EXPECT_FALSE(outcome.failure.empty());
    EXPECT_FALSE(opener.canOpen("not a url"));
    EXPECT_FALSE(opener.open(UrlOpener::settingsUrl).opened);
}

TEST(UrlOpener, HeadlessRecordsWhatItOpens) {
    headless::HeadlessUrlOpener opener;
    // The scheme is matched without regard to case, and https needs no allowScheme() call.
    EXPECT_TRUE(opener.canOpen("HTTPS://maps.example/dir"));
    EXPECT_FALSE(opener.canOpen("waze://?ll=1,2"));
    EXPECT_FALSE(opener.open("waze://?ll=1,2").opened);
    opener.allowScheme("waze");
    EXPECT_TRUE(opener.open("waze://?ll=1,2").opened);
    // Only the second attempt is recorded; the one refused before allowScheme() leaves no trace.
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"waze://?ll=1,2"}));
}

// Makes every channel but blue depend on position, so shifted rows or swapped channels show up in
// a comparison. The left half is opaque and the right half has alpha 100. In a 45 by 30 image,
// pixel (22, 15) is {124, 127, 128, 100}: 22 * 255 / 45 and 15 * 255 / 30 round down, and 22 is
// not below 45 / 2 = 22.
ui::Image gradient(int width, int height) {
    ui::Image image{width, height, 1.0, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.rgba.insert(image.rgba.end(),
                              {static_cast<std::uint8_t>(x * 255 / width),
                               static_cast<std::uint8_t>(y * 255 / height), 128,
                               static_cast<std::uint8_t>(x < width / 2 ? 255 : 100)});
        }
    }
    return image;
}

TEST(ImageCodec, PngKeepsEveryPixelAndJpegComesBackClose) {
    auto codec = makePlatformImageCodec();
    const ui::Image original = gradient(45, 30);

    auto png = codec->decode(codec->encodePng(original));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixelWidth, 45);
    EXPECT_EQ(png->pixelHeight, 30);
    // Exact equality includes the half with alpha 100, where multiplying the colours by alpha and
    // dividing again would lose low bits.
    EXPECT_EQ(png->rgba, original.rgba);

    // Quality above 1 counts as the best; the alpha is dropped.
    const std::string best = codec->encodeJpeg(original, 20.0);
    // Identical bytes show that 20.0 is brought down to 1.0 before encoding.
    EXPECT_EQ(best, codec->encodeJpeg(original, 1.0));
    EXPECT_GT(best.size(), codec->encodeJpeg(original, 0.1).size());
    auto jpeg = codec->decode(best);
    ASSERT_TRUE(jpeg);
    ASSERT_EQ(jpeg->rgba.size(), original.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < original.rgba.size(); i += 4) {
        // Only the three colours are compared, since JPEG stores no alpha. The bytes are promoted
        // to int before the subtraction, so a negative difference is not wrapped.
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(jpeg->rgba[i + c] - original.rgba[i + c]));
        EXPECT_EQ(jpeg->rgba[i + 3], 255);
    }
    EXPECT_LE(worst, 12);
}

TEST(ImageCodec, WhatIsNotAnImageDecodesToNone) {
    auto codec = makePlatformImageCodec();
    const std::string png = codec->encodePng(gradient(8, 8));
    // A valid beginning is not enough: the samples include a bare PNG signature, a PNG cut in
    // half, and JPEG and BMP markers followed by filler.
    for (const std::string& bytes :
         {std::string(), std::string("garbage that is no image"), std::string("\x89PNG\r\n\x1a\n"),
          png.substr(0, png.size() / 2), std::string("\xff\xd8\xff") + std::string(64, 'x'),
          std::string("BM") + std::string(100, '\0')}) {
        // The length identifies the failing sample in the output, as the bytes themselves may not
        // be printable.
        EXPECT_FALSE(codec->decode(bytes)) << bytes.size();
    }
    EXPECT_TRUE(codec->encodePng(ui::Image{}).empty());
    EXPECT_TRUE(codec->encodeJpeg(ui::Image{}, 1.0).empty());
}

TEST(ImageCodec, DrawsAtASizeAndScale) {
    auto codec = makePlatformImageCodec();
    // A 4000 x 3000 point photo scaled to 20 points high at 10 pixels a point.
    const ui::Image photo = ui::Image::filled(400, 300, 10, 20, 30, 255, 0.1);
    // The width asked for is 26.67 points, or 266.7 pixels at scale 10, which rounds to 267. The
    // size read back is therefore 26.7 points, not the exact 26.67.
    const ui::Image scaled = codec->draw(photo, {4000.0 * 20.0 / 3000.0, 20.0}, 10.0);
    EXPECT_EQ(scaled.pixelHeight, 200);
    EXPECT_EQ(scaled.pixelWidth, 267);
    EXPECT_DOUBLE_EQ(scaled.scale, 10.0);
    EXPECT_NEAR(scaled.size().width, 26.7, 1e-9);
    EXPECT_EQ(std::vector<std::uint8_t>(scaled.rgba.begin(), scaled.rgba.begin() + 4),
              (std::vector<std::uint8_t>{10, 20, 30, 255}));
    // A target without height, or a source without pixels, gives an empty image instead of an
    // error.
    EXPECT_TRUE(codec->draw(photo, {10.0, 0.0}, 10.0).empty());
    EXPECT_TRUE(codec->draw(ui::Image{}, {10.0, 10.0}, 1.0).empty());
}

TEST(DirectoryAssetProvider, ImagesByPlainNameOnly) {
    testing::TempDirectory dir;
    auto codec = makePlatformImageCodec();
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // a provider reads it.
    std::ofstream(dir.path() / "splashLogo.png", std::ios::binary)
        << codec->encodePng(gradient(20, 10));
    std::ofstream(dir.path() / "broken.png", std::ios::binary) << "not a png";
    std::filesystem::create_directories(dir.path() / "assets");
    std::ofstream(dir.path() / "assets" / "inner.png", std::ios::binary)
        << codec->encodePng(gradient(2, 2));
    linux_impl::DirectoryAssetProvider assets(dir.path() / "assets", codec);
    linux_impl::DirectoryAssetProvider top(dir.path(), codec);

    auto logo = top.image("splashLogo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->pixelWidth, 20);
    EXPECT_EQ(top.image("broken"), nullptr);
    EXPECT_EQ(top.image("infoAlertIcon"), nullptr);
    EXPECT_NE(assets.image("inner"), nullptr);
    // The file exists at that relative path, so the null result shows the name being refused, not
    // a file being missing. The same holds for assets/inner below.
    EXPECT_EQ(assets.image("../splashLogo"), nullptr);
    EXPECT_EQ(top.image("assets/inner"), nullptr);
    EXPECT_EQ(top.image(""), nullptr);
}

TEST(DirectoryAssetProvider, ReadsARegularFileWithinTheBoundWhereverItsLinkLeads) {
    // Small limits, so that the bound is a little over a mebibyte.
    struct DefaultLimitsAfterwards {
        // The limits outlive the test once installed, so a destructor puts the defaults back, even
        // when a failed ASSERT returns early.
        ~DefaultLimitsAfterwards() { installImageLimits(ImageLimits{}); }
    } restore;
    ImageLimits limits;
    // The 20 by 10 gradient has 200 pixels and a side of 20, so it fits these limits. A refusal
    // below thus comes from the file's length or kind, not from the picture's dimensions.
    limits.maxPixels = 400;
    limits.maxSide = 20;
    installImageLimits(limits);
    const std::uint64_t bound = largestFileBytes(limits);

    testing::TempDirectory images;
    testing::TempDirectory elsewhere;
    auto codec = makePlatformImageCodec();
    // A PNG followed by bytes its decoder never reads, `size` bytes in all.
    const auto png = [&](std::uint64_t size) {
        std::string bytes = codec->encodePng(gradient(20, 10));
        // A size of 0 leaves the PNG as encoded; any other pads it with zero bytes. The sizes
        // passed are above a mebibyte, so the resize never cuts the picture.
        if (size) bytes.resize(size, '\0');
        return bytes;
    };
    const auto write = [](const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    };
    write(images.path() / "atTheBound.png", png(bound));
    // One byte more than the file above, which pins the bound as inclusive.
    write(images.path() / "pastTheBound.png", png(bound + 1));
    write(elsewhere.path() / "logo.png", png(0));
    std::filesystem::create_symlink(elsewhere.path() / "logo.png", images.path() / "linked.png");
    // The link itself is short; the length that counts is that of the file it leads to.
    std::filesystem::create_symlink(images.path() / "pastTheBound.png",
                                    images.path() / "linkedPastTheBound.png");
    // The name ends in .png like a picture's, but it leads to a directory, which must be turned
    // down as not being a regular file.
    std::filesystem::create_symlink(elsewhere.path(), images.path() / "linkedFolder.png");
    linux_impl::DirectoryAssetProvider assets(images.path(), codec);

    const struct {
        const char* name;
        bool shown;
    } cases[] = {{"atTheBound", true},
                 {"pastTheBound", false},
                 {"linked", true},
                 {"linkedPastTheBound", false},
                 {"linkedFolder", false}};
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(assets.image(name) != nullptr, shown) << name;
    }
}

// A codec that fails on the way: its decode throws, or it decodes and the allocation that
// follows on its thread (the provider keeping the picture) fails.
class FailingDecodeCodec final : public ImageCodec {
  public:
    // The two values fail on either side of the decoder's return: decoding throws inside it, while
    // keeping hands back a good image and lets the caller's next allocation fail.
    enum class Fails { decoding, keeping };
    explicit FailingDecodeCodec(Fails fails) : fails_(fails) {}

    std::string encodeJpeg(const ui::Image&, double) const override { return {}; }
    std::string encodePng(const ui::Image&) const override { return {}; }
    ui::Image draw(const ui::Image&, ui::Size, double) const override { return {}; }
    // How many decodes reached past the header.
    mutable int decodes = 0;

  protected:
    std::optional<ui::Image> decodeWithin(std::string_view, const ImageHeader&) const override {
        ++decodes;
        if (fails_ == Fails::decoding) throw std::runtime_error("decoder failed");
        ui::Image image = ui::Image::filled(2, 2, 0, 0, 0);
        // Armed only after the image has its pixels, so the failure hits what the caller allocates
        // next and not the picture built here.
        testing::failNextAllocations(1);
        return image;
    }

  private:
    Fails fails_;
};

// A picture whose decode fails on the way, an allocation included, leaves its slot empty as a
// file that is no picture does, and the name is not decoded again.
TEST(DirectoryAssetProvider, APictureThatFailsOnTheWayLeavesItsSlotEmpty) {
    testing::TempDirectory images;
    std::ofstream(images.path() / "logo.png", std::ios::binary)
        << makePlatformImageCodec()->encodePng(gradient(8, 8));
    for (const auto fails :
         {FailingDecodeCodec::Fails::decoding, FailingDecodeCodec::Fails::keeping}) {
        const auto codec = std::make_shared<FailingDecodeCodec>(fails);
        // A fresh codec and provider for each round, so neither the remembered name nor the decode
        // count carries over from the round before.
        linux_impl::DirectoryAssetProvider assets(images.path(), codec);
        EXPECT_EQ(assets.image("logo"), nullptr);
        EXPECT_EQ(assets.image("logo"), nullptr);
        // Two lookups but one decode: the failure was remembered, and the second call answered
        // from that.
        EXPECT_EQ(codec->decodes, 1);
        // Nothing left to fail means the armed failure was really used up in the keeping round,
        // and that it cannot spill into a later test.
        EXPECT_EQ(testing::allocationsStillToFail(), 0);
    }
}

TEST(DirectoryAssetProvider, DecodesANameOnceForEveryScreenAndRemembersAMissingOne) {
    testing::TempDirectory images;
    auto codec = std::make_shared<testing::ThreadNotingCodec>();
    std::ofstream(images.path() / "infoAlertIcon.png", std::ios::binary)
        << codec->encodePng(gradient(40, 40));
    auto env = ui::testing::environmentFor(ui::testing::classicPhone());
    env->assets = std::make_shared<linux_impl::DirectoryAssetProvider>(images.path(), codec);

    // Three no-internet dialogs show the one picture, decoded once.
    std::vector<std::shared_ptr<const ui::Image>> shown;
    // Each dialog is a separate controller; what they share is the provider in env, and so its
    // stored pictures.
    for (int i = 0; i < 3; ++i) {
        auto dialog = std::make_shared<toolscreens::AlertViewController>(*ui::Coder::empty(), env);
        dialog->view();
        shown.push_back(dialog->closeButton()->image);
    }
    ASSERT_NE(shown[0], nullptr);
    // Comparing addresses shows one shared image object, where equal copies would mean a picture
    // in memory for each dialog.
    EXPECT_EQ(shown[1].get(), shown[0].get());
    EXPECT_EQ(shown[2].get(), shown[0].get());
    EXPECT_EQ(codec->threadsDecoding(40).size(), 1u);

    // The unreadable-photo dialog's icon is missing, and stays so for this provider once looked
    // for: a file put there afterwards is found by the next one.
    const auto unreadableIcon = [&] {
        auto dialog =
            std::make_shared<camera::InePhotoAlertViewController>(*ui::Coder::empty(), env);
        dialog->view();
        return dialog->closeButton()->image;
    };
    EXPECT_EQ(unreadableIcon(), nullptr);
    std::ofstream(images.path() / "errorAlertIcon.png", std::ios::binary)
        << codec->encodePng(gradient(44, 44));
    EXPECT_EQ(unreadableIcon(), nullptr);
    // This icon is 44 pixels wide and the other 40, so the codec's notes tell them apart. No entry
    // for 44 means the new file was not even decoded.
    EXPECT_TRUE(codec->threadsDecoding(44).empty());
    // Misses are remembered per provider, so a new one over the same directory looks again and
    // finds the file.
    EXPECT_NE(linux_impl::DirectoryAssetProvider(images.path(), codec).image("errorAlertIcon"),
              nullptr);
}

}  // namespace
}  // namespace tarvo::platform
