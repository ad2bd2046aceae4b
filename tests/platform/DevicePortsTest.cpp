/*
 * Checks how cameras hand frames, stills and failures to the main queue, and how a CodeReader
 * decodes frames on a worker and tells its delegate through that queue. Most tests own a
 * ManualMainQueue, where posted work waits until the test runs the queue, so an expectation placed
 * before that run shows that delivery is not inline. The camera fixture also moves its timers by
 * hand, while the HostCamera test uses a GLib queue and real time. Reader tests run against a real
 * worker, so they poll for its progress instead of assuming when a decode has ended.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/CodeFrames.hpp"
#include "platform/CodeReader.hpp"
#include "platform/DeviceSettings.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/HeadlessCamera.hpp"
#include "platform/headless/ManualMainQueue.hpp"
#include "platform/headless/ScriptedCodeDecoder.hpp"
#include "platform/linux/GLibMainQueue.hpp"

namespace tarvo::platform {
namespace {

using headless::HeadlessCamera;
using headless::ManualMainQueue;

// The three colour channels share one shade, so a test can tell frames apart by their first byte:
// grey(2) arrives with rgba[0] equal to 2.
ui::Image grey(std::uint8_t shade = 100) { return ui::Image::filled(64, 48, shade, shade, shade); }

// Corners and size are fixed, so two detections built from the same type and text compare equal,
// which the type filter test relies on.
CodeDetection detection(CodeType type, std::string text) {
    return {type, std::move(text), {ui::Point{10, 10}, {50, 10}, {50, 40}, {10, 40}}, {64, 48}};
}

// A decoder that keeps the worker inside `decode` until the test opens the gate.
class GatedDecoder final : public CodeDecoder {
  public:
    std::vector<CodeDetection> decode(const ui::Image&, std::span<const CodeType>) const override {
        std::unique_lock lock(mutex_);
        // Counted before the wait and under the same mutex, so once waitEntered returns the worker
        // is known to be inside decode.
        ++entered_;
        changed_.notify_all();
        // The wait gives up the mutex, which lets waitEntered and open lock it while the worker is
        // held here. The gate stays open afterwards, so later decodes pass straight through.
        changed_.wait(lock, [&] { return open_; });
        return {detection(CodeType::qr, "gated")};
    }
    // Counts calls since construction, not calls still inside: waitEntered(2) holds after the
    // second call even when the first has returned.
    void waitEntered(int count) const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_ >= count; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    // Mutable because decode is const yet has to lock, count and wait.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int entered_ = 0;
    bool open_ = false;
};

struct CameraFixture : ::testing::Test {
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<headless::ManualTimerScheduler> timers =
        std::make_shared<headless::ManualTimerScheduler>();
    // Declared after queue and timers because members are initialized in declaration order and the
    // camera takes both.
    HeadlessCamera camera{queue, timers};
    std::vector<CameraFrame> seen;
    // Observers hear a frame in the order they were added, so tests call this after adding one
    // that throws or stops, to see what a later observer gets.
    void observe() {
        camera.addFrameObserver([this](const CameraFrame& f) { seen.push_back(f); });
    }
};

TEST_F(CameraFixture, FramesReachObserversOnTheMainQueueOnlyWhileRunning) {
    observe();
    camera.deliver(grey(1));  // not started: dropped
    EXPECT_TRUE(camera.start());
    EXPECT_TRUE(camera.start());  // already running: nothing reopens
    EXPECT_EQ(camera.opens(), 1);
    camera.deliver(grey(2));
    EXPECT_TRUE(seen.empty());  // never inline
    queue->runUntilIdle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]->rgba[0], 2);
    // A frame queued before stop never arrives.
    camera.deliver(grey(3));
    camera.stop();
    queue->runUntilIdle();
    EXPECT_EQ(seen.size(), 1u);
    // A new session delivers again.
    camera.start();
    camera.deliver(grey(4));
    queue->runUntilIdle();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1]->rgba[0], 4);
}

TEST_F(CameraFixture, ADeviceThatDoesNotOpenNeverRuns) {
    camera.setOpens(false);
    EXPECT_FALSE(camera.start());
    EXPECT_FALSE(camera.isRunning());
}

TEST_F(CameraFixture, AnObserverThatThrowsIsLoggedAndTheOthersStillHear) {
    headless::ScopedLogCapture log;
    camera.addFrameObserver([](const CameraFrame&) { throw std::runtime_error("observer broke"); });
    observe();
    camera.start();
    camera.deliver(grey());
    queue->runUntilIdle();
    // The throwing observer was added first, so this one frame shows that delivery went on past
    // it.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(log.log().contains(headless::hidden("observer broke")));
}

TEST_F(CameraFixture, AnObserverThatStopsTheCameraEndsTheFrame) {
    camera.addFrameObserver([this](const CameraFrame&) { camera.stop(); });
    observe();
    camera.start();
    camera.deliver(grey());
    queue->runUntilIdle();
    // The frame was already being delivered when the first observer stopped the camera; the second
    // must still not see it.
    EXPECT_TRUE(seen.empty());
}

TEST_F(CameraFixture, AStillIsTheNextFrameAsJpeg) {
    std::vector<std::optional<std::string>> stills;
    // Keeps just the picture, so a still that came without one is stored as an empty optional.
    const auto keep = [&](CameraStill still) { stills.push_back(std::move(still.jpeg)); };
    camera.captureStill(keep);  // not running: none, later
    EXPECT_TRUE(stills.empty());
    queue->runUntilIdle();
    ASSERT_EQ(stills.size(), 1u);
    EXPECT_FALSE(stills[0]);

    camera.start();
    // Asked for before the frame is delivered, since a still is taken from a frame that comes
    // after the request.
    camera.captureStill(keep);
    camera.deliver(grey(200));
    queue->runUntilIdle();
    ASSERT_EQ(stills.size(), 2u);
    ASSERT_TRUE(stills[1]);
    const auto decoded = makePlatformImageCodec()->decode(*stills[1]);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth, 64);
    // JPEG is lossy, so a shade of 200 may come back as anything from 198 to 202.
    EXPECT_NEAR(decoded->rgba[0], 200, 2);

    // Stopped before a frame came: none.
    camera.captureStill(keep);
    camera.stop();
    queue->runUntilIdle();
    ASSERT_EQ(stills.size(), 3u);
    EXPECT_FALSE(stills[2]);
}

TEST_F(CameraFixture, ACameraThatGivesNoFrameWithinItsBoundFailsAndStops) {
    headless::ScopedLogCapture log;
    std::vector<std::string> failures;
    camera.addFailureObserver([&](const foundation::Failure& f) { failures.push_back(f.text()); });
    std::vector<CameraStill> stills;
    const auto bound = deviceSettings().cameraFrameTimeout;

    // Frames keep it running: each bound that saw one passes.
    ASSERT_TRUE(camera.start());
    for (int i = 0; i < 3; ++i) {
        // The frame has to be delivered before the bound runs out, so each round runs the queue
        // first and then advances one full bound. Three bounds pass this way without a failure.
        camera.deliver(grey());
        queue->runUntilIdle();
        timers->advance(bound);
    }
    EXPECT_TRUE(camera.isRunning());

    // A bound with none fails it: the still waiting hears the failure, the camera stops.
    camera.captureStill([&](CameraStill still) { stills.push_back(std::move(still)); });
    timers->advance(bound);
    EXPECT_FALSE(camera.isRunning());
    // Checked before the queue runs: the failure observer has heard by the time advance returns,
    // while the waiting still is answered through the queue.
    ASSERT_EQ(failures, std::vector<std::string>{"CameraFailure: The camera gave no picture within " +
                                                 std::to_string(bound.count()) + " ms"});
    queue->runUntilIdle();
    ASSERT_EQ(stills.size(), 1u);
    EXPECT_FALSE(stills[0].jpeg);
    ASSERT_TRUE(stills[0].failure);
    EXPECT_EQ(stills[0].failure->text(), failures[0]);
    EXPECT_TRUE(log.log().contains("the camera stops"));

    // Started again, it tries again: a start that gives nothing fails one bound later.
    ASSERT_TRUE(camera.start());
    // Stops one millisecond short of the bound, then takes the last one, which pins the failure to
    // the exact end of the bound and not merely somewhere near it.
    timers->advance(bound - std::chrono::milliseconds(1));
    EXPECT_TRUE(camera.isRunning());
    timers->advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(camera.isRunning());
    EXPECT_EQ(failures.size(), 2u);
    // A camera that failed must not leave its frame timer active.
    EXPECT_EQ(timers->activeTimers(), 0u);
}

// A camera whose device blocks for each frame, read on the grabber thread.
class GrabbingCamera final : public Camera {
  public:
    // The manual timers are created here and no test advances them, so a frame timeout cannot end
    // this camera; its failures come from what grab does.
    GrabbingCamera(std::shared_ptr<MainQueue> queue, std::function<CameraFrame()> grab)
        : Camera(std::move(queue), std::make_shared<headless::ManualTimerScheduler>()),
          grab_(std::move(grab)) {}
    // Grabbing has to stop while grab_ still exists, as members are destroyed after this body. The
    // base destructor could not do it through the virtual closeDevice, because by then the call no
    // longer reaches this override.
    ~GrabbingCamera() override { closeDevice(); }
    std::string name() const override { return "grabbing"; }

  protected:
    // Answers true before any grab has succeeded, so a grab that fails shows up later as a camera
    // failure and not as a failed start.
    bool openDevice() override {
        startGrabbing(grab_);
        return true;
    }
    void closeDevice() override { stopGrabbing(); }

  private:
    std::function<CameraFrame()> grab_;
};

TEST_F(CameraFixture, WhatTheGrabberThrowsOrMissesBecomesTheCamerasFailure) {
    const struct {
        std::function<CameraFrame()> grab;
        // The whole text expected. For a thrown exception it names the type and leaves out the
        // message, so "select() timeout" does not appear in it; a null frame has a text of its
        // own.
        std::string failure;
    } cases[] = {
        {[]() -> CameraFrame { throw std::runtime_error("select() timeout"); },
         "CameraFailure: The camera failed (std::runtime_error)"},
        {[] { return CameraFrame(); }, "CameraFailure: The camera gave no picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        GrabbingCamera grabbing(queue, c.grab);
        std::vector<std::string> failures;
        grabbing.addFailureObserver([&](const foundation::Failure& f) { failures.push_back(f.text()); });
        std::optional<CameraStill> still;
        ASSERT_TRUE(grabbing.start());
        grabbing.captureStill([&](CameraStill s) { still = std::move(s); });
        // The grabber is a real thread, so this waits in real time, running the queue until the
        // still is answered. The 30 seconds are just an upper limit.
        ASSERT_TRUE(queue->runUntil([&] { return still.has_value(); }, std::chrono::seconds(30)));
        EXPECT_FALSE(grabbing.isRunning());
        EXPECT_EQ(failures, std::vector<std::string>{c.failure});
        ASSERT_TRUE(still->failure);
        EXPECT_EQ(still->failure->text(), c.failure);
    }
}

// A host's camera made through the one-argument constructor: the wait for frames runs on the
// library's own timers, on the GLib loop the host's main thread runs.
class SilentHostCamera final : public Camera {
  public:
    using Camera::Camera;
    ~SilentHostCamera() override { closeDevice(); }
    std::string name() const override { return "silent"; }

  protected:
    // Opens but supplies no frame, so in the test below it is the frame timeout that ends the run.
    bool openDevice() override { return true; }
    void closeDevice() override {}
};

TEST(HostCamera, ACameraMadeWithoutTimersStillFailsWhenItGivesNoFrame) {
    const auto queue = std::make_shared<linux_impl::GLibMainQueue>();
    const auto installed = deviceSettings();
    auto settings = installed;
    settings.cameraFrameTimeout = std::chrono::milliseconds(20);
    // Installed before the camera starts, so that its wait for a frame lasts 20 ms, far below the
    // 30 second limit of the run.
    installDeviceSettings(settings);
    SilentHostCamera camera(queue);
    std::optional<CameraStill> still;
    ASSERT_TRUE(camera.start());
    camera.captureStill([&](CameraStill s) { still = std::move(s); });
    EXPECT_TRUE(queue->runUntil([&] { return still.has_value(); }, std::chrono::seconds(30)));
    // Later tests read the same settings, so the short timeout is taken back before the checks
    // below, where a failing ASSERT returns at once.
    installDeviceSettings(installed);
    EXPECT_FALSE(camera.isRunning());
    ASSERT_TRUE(still && still->failure);
    EXPECT_EQ(still->failure->typeName(), "CameraFailure");
}

struct ReaderFixture : ::testing::Test {
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::vector<std::vector<CodeDetection>> told;
    // Stores a copy of the list from each delegate call, empty lists included, so told.size()
    // counts the calls.
    void listen(CodeReader& reader) {
        reader.setDelegate([this](const std::vector<CodeDetection>& d) { told.push_back(d); });
    }
    bool waitTold(std::size_t count) { return waitFor([&] { return told.size() >= count; }); }
    // The worker changes state without posting anything, so this looks again every
    // millisecond (pumping the queue when asked to) until the bound.
    template <class Done>
    bool waitFor(const Done& done, bool pump = true) {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < bound) {
            // Without pumping, results the worker has posted stay in the queue, which lets a test
            // end the reader before they are delivered.
            if (pump) queue->runUntilIdle();
            // The condition may have an effect of its own: with reader.submit as the condition,
            // refused tries are repeated and the loop ends at the first accepted one, so one frame
            // goes in.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(ReaderFixture, OneFrameInFlightLaterOnesDropped) {
    auto gated = std::make_shared<GatedDecoder>();
    CodeReader reader(queue, gated);
    reader.setTypes(allCodeTypes);
    listen(reader);
    auto frame = std::make_shared<const ui::Image>(grey());
    EXPECT_TRUE(reader.submit(frame));
    // Without this wait the submits below could race the worker; now it is surely busy, and both
    // must be refused.
    gated->waitEntered(1);
    EXPECT_FALSE(reader.submit(frame));
    EXPECT_FALSE(reader.submit(frame));
    gated->open();
    ASSERT_TRUE(waitTold(1));
    EXPECT_EQ(told[0][0].text, "gated");
    // The worker is free again once it has told the result.
    EXPECT_TRUE(waitFor([&] { return reader.submit(frame); }));
    ASSERT_TRUE(waitTold(2));
    gated->waitEntered(2);
}

TEST_F(ReaderFixture, TellsCodesOfTheTypesSetThenOneEmptyListWhenTheyAreGone) {
    auto scripted = std::make_shared<headless::ScriptedCodeDecoder>();
    CodeReader reader(queue, scripted);
    listen(reader);
    auto frame = std::make_shared<const ui::Image>(grey());
    // One frame through the worker, and what it told delivered.
    const auto decodeOne = [&] {
        // A submit is refused while the worker is busy, so it is tried until one is taken. Once
        // the reader is idle its result has been posted, and the last run delivers it. Waiting for
        // idle also serves the frames that tell nothing, where there is no call to wait for.
        ASSERT_TRUE(waitFor([&] { return reader.submit(frame); }));
        ASSERT_TRUE(waitFor([&] { return reader.idle(); }));
        queue->runUntilIdle();
    };
    scripted->setDetections({detection(CodeType::qr, "abc"), detection(CodeType::ean13, "1")});
    decodeOne();
    EXPECT_TRUE(told.empty()) << "no type set: nothing is read";
    // With no types set the frame is taken, but the decoder is not even asked.
    EXPECT_EQ(scripted->calls(), 0);

    // The type is listed twice on purpose: the code must still be told once per frame, and the
    // ean13 detection must be left out.
    const CodeType qrOnly[] = {CodeType::qr, CodeType::qr};
    reader.setTypes(qrOnly);
    decodeOne();
    decodeOne();
    // The same code in two frames is told twice; repeats are not held back.
    ASSERT_EQ(told.size(), 2u);
    ASSERT_EQ(told[1].size(), 1u);
    EXPECT_EQ(told[1][0], detection(CodeType::qr, "abc"));

    scripted->setDetections({});
    decodeOne();
    decodeOne();
    decodeOne();
    // Three frames without codes add one list to the two before, so the change to nothing is told
    // once and not for each frame.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_TRUE(told[2].empty());
    // Two decodes with a code and three without; the frame sent before any type was set adds none.
    EXPECT_EQ(scripted->calls(), 5);
}

TEST_F(ReaderFixture, ADelegateThatThrowsIsLoggedAndTheReaderGoesOn) {
    headless::ScopedLogCapture log;
    auto scripted = std::make_shared<headless::ScriptedCodeDecoder>();
    scripted->setDetections({detection(CodeType::qr, "abc")});
    CodeReader reader(queue, scripted);
    reader.setTypes(allCodeTypes);
    int calls = 0;
    reader.setDelegate([&](const std::vector<CodeDetection>&) {
        // Counted before the throw, so the loop below can see that the delegate was called.
        ++calls;
        throw std::runtime_error("delegate broke");
    });
    auto frame = std::make_shared<const ui::Image>(grey());
    // The second round is the proof that the reader still takes frames and calls its delegate
    // after the first throw.
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(waitFor([&] { return reader.submit(frame); }));
        ASSERT_TRUE(waitFor([&] { return calls == i; }));
    }
    EXPECT_TRUE(log.log().contains(foundation::text::shownText("{}", std::string("delegate broke"))));
}

TEST_F(ReaderFixture, ReadsTheFramesOfAnAttachedCameraWithZxing) {
    HeadlessCamera camera(queue);
    CodeReader reader(queue);
    reader.setTypes(allCodeTypes);
    listen(reader);
    // The id is that of the frame observer the reader added to the camera, so removing that
    // observer detaches the reader.
    const auto id = reader.attach(camera);
    camera.start();
    camera.deliver(testing::codeFrame(ZXing::BarcodeFormat::QRCode, "abc"));
    ASSERT_TRUE(waitTold(1));
    EXPECT_EQ(told[0].at(0).text, "abc");
    // Detached, the camera's frames no longer reach the reader.
    camera.removeFrameObserver(id);
    camera.deliver(testing::codeFrame(ZXing::BarcodeFormat::QRCode, "def"));
    // Had the frame still reached the reader, this run would hand it over, the idle wait would see
    // its decode end and the next run would tell it. Only then does an unchanged count mean
    // anything.
    queue->runUntilIdle();
    ASSERT_TRUE(waitFor([&] { return reader.idle(); }));
    queue->runUntilIdle();
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(ReaderFixture, DetectionsAfterTheReaderEndsAreDropped) {
    auto scripted = std::make_shared<headless::ScriptedCodeDecoder>();
    scripted->setDetections({detection(CodeType::qr, "abc")});
    {
        CodeReader reader(queue, scripted);
        reader.setTypes(allCodeTypes);
        listen(reader);
        reader.submit(std::make_shared<const ui::Image>(grey()));
        // The queue is deliberately not run, so the result is still waiting there when the reader
        // is destroyed at the end of this block.
        ASSERT_TRUE(waitFor([&] { return reader.idle(); }, false));
    }
    // Shows that a result really was posted, so the empty list below means it was dropped and not
    // that nothing was decoded.
    EXPECT_EQ(queue->pending(), 1u);
    queue->runUntilIdle();
    EXPECT_TRUE(told.empty());
}

// The system's own camera, where the machine has one.
TEST_F(ReaderFixture, TheDefaultVideoCameraGivesFramesWhereThereIsOne) {
    const auto camera = makeDefaultVideoCamera(queue);
    if (!camera) GTEST_SKIP() << "no video device";
    if (makePlatformCameraAuthorization()->videoStatus() != CameraAuthorizationStatus::authorized)
        GTEST_SKIP() << "the video device is not ours to open";
    std::vector<CameraFrame> seen;
    camera->addFrameObserver([&](const CameraFrame& f) { seen.push_back(f); });
    // A device may be present and permitted yet not open, which skips the test instead of failing
    // it.
    if (!camera->start()) GTEST_SKIP() << camera->name() << " does not open";
    EXPECT_TRUE(waitFor([&] { return !seen.empty(); }));
    camera->stop();
    // The wait above does not end the test when it fails, so at() is used: it throws on an empty
    // list where indexing would be undefined.
    EXPECT_FALSE(seen.at(0)->empty());
}

}  // namespace
}  // namespace tarvo::platform
