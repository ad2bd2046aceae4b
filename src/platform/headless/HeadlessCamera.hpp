#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Camera.hpp"
#include "platform/headless/ManualTimerScheduler.hpp"

namespace tarvo::platform::headless {

// A camera whose frames the test delivers from images; it opens unless told it cannot. Its wait
// for frames runs on `timers`: a test that moves them past the bound without a frame sees the
// camera fail.
class HeadlessCamera final : public Camera {
  public:
    explicit HeadlessCamera(std::shared_ptr<MainQueue> mainQueue,
                            std::shared_ptr<TimerScheduler> timers =
                                std::make_shared<ManualTimerScheduler>())
        : Camera(std::move(mainQueue), std::move(timers)) {}
    ~HeadlessCamera() override { closeDevice(); }

    std::string name() const override { return "Headless camera"; }
    // Upright unless told the frames come turned, as a phone's sensor gives them.
    CameraFrameOrientation frameOrientation() const override { return orientation_; }
    void setFrameOrientation(CameraFrameOrientation orientation) { orientation_ = orientation; }

    // What the lens sees now: reaches the observers through the main queue while the camera
    // runs; dropped when it does not. Any thread.
    void deliver(ui::Image image) {
        if (open_) deliverFrame(std::make_shared<const ui::Image>(std::move(image)));
    }
    // A camera that does not open says `why`, when given.
    void setOpens(bool opens, std::optional<foundation::Failure> why = std::nullopt) {
        opens_ = opens;
        why_ = std::move(why);
    }
    int opens() const { return openCount_; }

  protected:
    bool openDevice() override {
        if (!opens_) {
            if (why_) openFailed(*why_);
            return false;
        }
        ++openCount_;
        open_ = true;
        return true;
    }
    void closeDevice() override { open_ = false; }

  private:
    CameraFrameOrientation orientation_ = CameraFrameOrientation::upright;
    bool opens_ = true;
    std::optional<foundation::Failure> why_;
    std::atomic<bool> open_{false};
    int openCount_ = 0;
};

// The camera authorisation the test sets; authorised unless told otherwise.
class HeadlessCameraAuthorization final : public CameraAuthorization {
  public:
    CameraAuthorizationStatus videoStatus() const override { return status_; }
    void setVideoStatus(CameraAuthorizationStatus status) { status_ = status; }

  private:
    CameraAuthorizationStatus status_ = CameraAuthorizationStatus::authorized;
};

}  // namespace tarvo::platform::headless
