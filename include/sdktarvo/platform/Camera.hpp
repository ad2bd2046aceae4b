#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/Failure.hpp"
#include "sdktarvo/platform/MainQueue.hpp"
#include "sdktarvo/platform/TimerScheduler.hpp"
#include "sdktarvo/platform/ui/Image.hpp"

namespace tarvo::platform {

// Whether the application may use the camera, as the system records it.
enum class CameraAuthorizationStatus { notDetermined, restricted, denied, authorized };

// The system's record of the application's camera access. A host gives its own through
// HostWindow::Settings: the screens ask it before they start the camera, and on `denied` offer
// the way to the system settings instead. Main thread.
class SDKT_EXPORT CameraAuthorization {
  public:
    CameraAuthorization() = default;
    CameraAuthorization(const CameraAuthorization&) = delete;
    CameraAuthorization& operator=(const CameraAuthorization&) = delete;
    virtual ~CameraAuthorization() = default;

    // The status for video capture. Never asks the user.
    virtual CameraAuthorizationStatus videoStatus() const = 0;
};

// One camera frame. Shared, not copied: the preview and the code reader look at the same
// pixels.
using CameraFrame = std::shared_ptr<const ui::Image>;

// How a camera's frames and stills stand.
enum class CameraFrameOrientation {
    // As a person sees the scene: a camera on a desk or in a laptop's lid.
    upright,
    // A quarter turn anticlockwise, the scene's top at the frame's left edge: what a phone's
    // landscape sensor gives while the phone is held upright. The ID-card scan turns such
    // frames a quarter turn clockwise before it shows or sends them.
    turnedAnticlockwise,
};

// What a still gives: its JPEG bytes; or none, with the camera's failure when the camera
// failed, or without a failure when it stopped first.
struct CameraStill {
    std::optional<std::string> jpeg;
    std::optional<foundation::Failure> failure;
};

// A video camera. `start`, `stop`, observers and still captures belong to the main thread;
// frames reach the observers on the main queue, in order, and only while the camera runs: once
// `stop` has returned (or the camera is destroyed) no observer hears another frame, even one
// already queued. What an observer or a completion throws is logged and goes no further.
//
// A host's own camera (HostWindow::Settings::camera) derives from this class: `openDevice`
// starts its source and answers whether it could, `closeDevice` stops it (and is called from
// the host's destructor as well), and each picture it has goes to `deliverFrame` from any
// thread, as straight RGBA at any size, upright unless it overrides `frameOrientation`. A
// source that breaks while running tells `deviceFailed`; one that blocks for each picture can
// leave its thread to `startGrabbing`. The base class does the rest: the main queue, the
// observers, the stills (the next frame, as JPEG), dropping what comes after `stop`, and the
// wait for frames.
//
// A camera that opens but gives no frame (busy in another program, unplugged, a driver that
// stalls) would leave everyone waiting: a running camera that gives no frame for
// SdkConfig::devices.cameraFrameTimeout has failed, as has one whose device reports a failure.
// A failed camera stops; its pending stills complete with the failure and its failure
// observers hear it. Starting it again tries the device again.
class SDKT_EXPORT Camera {
  public:
    using FrameObserver = std::function<void(const CameraFrame&)>;
    using FailureObserver = std::function<void(const foundation::Failure&)>;
    using StillCompletion = std::function<void(CameraStill still)>;

    // The wait for frames runs on the library's timers (the GLib main context of the thread
    // that first starts the camera, which is the main thread).
    explicit Camera(std::shared_ptr<MainQueue> mainQueue);
    // The wait for frames runs on `timers`, the main thread's.
    Camera(std::shared_ptr<MainQueue> mainQueue, std::shared_ptr<TimerScheduler> timers);
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    virtual ~Camera();

    // The device's name as the system gives it.
    virtual std::string name() const = 0;
    // How the frames and stills stand; the same for every one. Main thread.
    virtual CameraFrameOrientation frameOrientation() const {
        return CameraFrameOrientation::upright;
    }

    // Opens the device and starts the frames. False when the device cannot be opened (no
    // input); a running camera answers true and stays as it is. A device that opens but gives
    // no frame fails later, through the failure observers.
    bool start();
    // Why the last start answered false, when the device said (openFailed); none after a start
    // that opened, or when it did not say.
    std::optional<foundation::Failure> openFailure() const;
    // Stops the frames and releases the device; pending stills complete with none.
    void stop();
    bool isRunning() const;

    // Observers hear every frame while the camera runs, and its failure. The id removes the
    // observer, of either kind.
    std::uint64_t addFrameObserver(FrameObserver observer);
    std::uint64_t addFailureObserver(FailureObserver observer);
    void removeFrameObserver(std::uint64_t id);
    void removeFailureObserver(std::uint64_t id) { removeFrameObserver(id); }

    // One still: the next frame after this call, as JPEG at best quality. Completes on the main
    // queue; at once with none when the camera is not running, with the failure when the
    // camera fails first.
    void captureStill(StillCompletion completion);

  protected:
    // Opens the device and begins grabbing; false when it cannot. Main thread.
    virtual bool openDevice() = 0;
    // From `openDevice`, before it answers false: why the device cannot be opened (a module the
    // device needs missing from this install, the device refusing), for openFailure().
    void openFailed(foundation::Failure why);
    // Stops grabbing and releases the device; no `deliverFrame` call may follow its return.
    // Main thread. Implementations call it from their destructor too.
    virtual void closeDevice() = 0;
    // Hands a grabbed frame over; any thread. Frames reach the observers on the main queue.
    void deliverFrame(CameraFrame frame);
    // The device failed while running (any thread): on the main queue the camera stops and
    // fails with `failure`, unless it was stopped or started again meanwhile.
    void deviceFailed(foundation::Failure failure);

    // For devices that block for each frame: runs `grabFrame` on a grabber thread of its own
    // until `stopGrabbing`, delivering each frame it answers. A null frame (the device gave
    // none) or an exception ends the grabbing as the camera's failure: nothing leaves the
    // thread. Called from `openDevice`.
    void startGrabbing(std::function<CameraFrame()> grabFrame);
    // Ends the grabbing and joins the thread (at most one frame's wait). From `closeDevice`.
    void stopGrabbing();

  private:
    struct Shared;
    struct Grabber;
    void fail(const foundation::Failure& failure);
    void watchFrames();

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<TimerScheduler> timers_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Grabber> grabber_;
};

// The system's default video camera, or null when it has none. Frames on `mainQueue`.
SDKT_EXPORT std::shared_ptr<Camera> makeDefaultVideoCamera(std::shared_ptr<MainQueue> mainQueue);
// The system's camera authorisation.
SDKT_EXPORT std::shared_ptr<CameraAuthorization> makePlatformCameraAuthorization();

}  // namespace tarvo::platform
