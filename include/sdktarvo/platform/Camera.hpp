#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/MainQueue.hpp"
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

// A video camera. `start`, `stop`, observers and still captures belong to the main thread;
// frames reach the observers on the main queue, in order, and only while the camera runs: once
// `stop` has returned (or the camera is destroyed) no observer hears another frame, even one
// already queued. What an observer or a completion throws is logged and goes no further.
//
// A host's own camera (HostWindow::Settings::camera) derives from this class: `openDevice`
// starts its source and answers whether it could, `closeDevice` stops it (and is called from
// the host's destructor as well), and each picture it has goes to `deliverFrame` from any
// thread, as straight RGBA at any size (the scan screen turns landscape frames upright). The
// base class does the rest: the main queue, the observers, the stills (the next frame, as
// JPEG) and dropping what comes after `stop`.
class SDKT_EXPORT Camera {
  public:
    using FrameObserver = std::function<void(const CameraFrame&)>;
    // The JPEG bytes of the still, or none when no frame came before the camera stopped.
    using StillCompletion = std::function<void(std::optional<std::string> jpeg)>;

    explicit Camera(std::shared_ptr<MainQueue> mainQueue);
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    virtual ~Camera();

    // The device's name as the system gives it.
    virtual std::string name() const = 0;

    // Opens the device and starts the frames. False when the device cannot be opened (no
    // input); a running camera answers true and stays as it is.
    bool start();
    // Stops the frames and releases the device; pending stills complete with none.
    void stop();
    bool isRunning() const;

    // Observers hear every frame while the camera runs. The id removes the observer.
    std::uint64_t addFrameObserver(FrameObserver observer);
    void removeFrameObserver(std::uint64_t id);

    // One still: the next frame after this call, as JPEG at best quality. Completes on the main
    // queue; at once with none when the camera is not running.
    void captureStill(StillCompletion completion);

  protected:
    // Opens the device and begins grabbing; false when it cannot. Main thread.
    virtual bool openDevice() = 0;
    // Stops grabbing and releases the device; no `deliverFrame` call may follow its return.
    // Main thread. Implementations call it from their destructor too.
    virtual void closeDevice() = 0;
    // Hands a grabbed frame over; any thread. Frames reach the observers on the main queue.
    void deliverFrame(CameraFrame frame);

  private:
    struct Shared;
    void run(std::uint64_t session, const CameraFrame& frame);

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<Shared> shared_;
};

// The system's default video camera, or null when it has none. Frames on `mainQueue`.
SDKT_EXPORT std::shared_ptr<Camera> makeDefaultVideoCamera(std::shared_ptr<MainQueue> mainQueue);
// The system's camera authorisation.
SDKT_EXPORT std::shared_ptr<CameraAuthorization> makePlatformCameraAuthorization();

}  // namespace tarvo::platform
