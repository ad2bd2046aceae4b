// The scan screen's camera: the session, the border-detection timer, the frames converted on the
// worker and drawn, and the face that says the camera failed.
#include "camera/IFEScanController.hpp"
#include "camera/SwitchButton.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;
using viewframe::guarded;

namespace {

constexpr char kCameraFailed[] = "La cámara no responde. Intenta nuevamente.";
// Without the imaging module no preview can be drawn, and without the video module no camera
// opens: the install lacks them, and trying again does not help.
constexpr char kNoCardDetection[] =
    "Esta instalación no tiene detección de credenciales.";
constexpr char kNoCameraHere[] = "La cámara no está disponible en esta instalación.";

}  // namespace

void IFEScanController::setupCamera() {
    cameraSetUp_ = true;
    auto preview = std::make_shared<ui::ImageView>();
    preview->name = "glkView";
    preview->frame = containerCapturedView_->bounds();
    preview->userInteractionEnabled = false;
    containerCapturedView_->insertSubview(preview, 0);
    glkView_ = preview;
    const auto& camera = environment().videoCamera;
    if (!camera) return;  // no device: the session stays without an input
    session_->addInput(camera);
    frameObserver_ = camera->addFrameObserver([self = weakSelf()](const platform::CameraFrame& f) {
        if (const auto screen = self.lock()) screen->captureOutput(f);
    });
    failureObserver_ = camera->addFailureObserver([self = weakSelf()](const foundation::Failure& f) {
        if (const auto screen = self.lock()) screen->cameraFailed(f);
    });
}

void IFEScanController::cameraFailed(const foundation::Failure& failure) {
    guarded([&] { showFailure(failure, kCameraFailed); });
}

void IFEScanController::showFailure(const foundation::Failure& failure, const char* line) {
    if (const auto cause = failure.cause())
        platform::printError("IFEScanController: {} ({})", failure, *cause);
    else
        platform::printError("IFEScanController: {}", failure);
    // The camera has stopped: nothing is drawn or taken until the person asks again.
    ++sessionRun_;
    isCapturing_ = false;
    stillUnderWay_ = false;
    actionCameraCaptureClicked_ = false;
    stopBorderDetection();
    // The confirmation face without a photo, saying why, with "Intentar nuevamente" on:
    // the retry starts the camera again on the side being taken.
    showCaptureFace(false);
    view()->backgroundColor = ui::Color::white();
    captureImageView_->image = nullptr;
    errorInfo_->text = line;
    switchButton(*continueButton_, false);
    switchButton(*retryButton_, true);
    switchButton(*cameraButton_, true);
}

void IFEScanController::startSession() {
    if (session_->isRunning()) return;
    ++sessionRun_;
    // Without the means to draw a frame the preview would stay empty with nothing to say why.
    auto cannotPreview =
        environment().imageCodec ? environment().imageCodec->cannotDraw() : std::nullopt;
    const char* line = kNoCardDetection;
    if (!cannotPreview) {
        session_->startRunning();
        const auto& camera = session_->input();
        if (!camera || camera->isRunning()) return;
        const auto why = camera->openFailure();
        const bool notInstalled =
            why && why->cause() && why->cause()->typeName() == "ModuleNotLoaded";
        cannotPreview =
            why.value_or(foundation::Failure("CameraFailure", "The camera cannot be opened"));
        line = notInstalled ? kNoCameraHere : kCameraFailed;
    }
    // After the action that started the session has laid out its face.
    const auto show = [self = weakSelf(), failure = *cannotPreview, line, run = sessionRun_] {
        const auto screen = self.lock();
        if (screen && screen->sessionRun_ == run)
            guarded([&] { screen->showFailure(failure, line); });
    };
    if (const auto& queue = environment().mainQueue) {
        queue->post(show);
    } else {
        show();
    }
}

void IFEScanController::stopSession() {
    ++sessionRun_;
    session_->stopRunning();
}

void IFEScanController::scheduleBorderDetectTimer(std::chrono::milliseconds interval) {
    if (borderDetectTimeKeeper_) borderDetectTimeKeeper_->invalidate();
    borderDetectTimeKeeper_ = environment().timers->schedule(
        interval, true, false, [self = weakSelf()] {
            if (const auto screen = self.lock()) screen->enableBorderDetectFrame();
        });
}

void IFEScanController::stopBorderDetection() {
    borderDetectFrame_ = false;
    if (borderDetectTimeKeeper_) borderDetectTimeKeeper_->invalidate();
    borderDetectTimeKeeper_.reset();
}

void IFEScanController::enableBorderDetectFrame() { borderDetectFrame_ = true; }

void IFEScanController::showCaptureFace(bool capture) {
    confirmationView_->hidden = capture;
    containerCapturedView_->hidden = !capture;
}

// Frames.

void IFEScanController::captureOutput(const platform::CameraFrame& frame) {
    guarded([&] {
        if (isCapturing_ || !frame || frame->empty()) return;
        isCapturing_ = true;
        const auto& queue = environment().mainQueue;
        if (!queue) {
            isCapturing_ = false;
            return;
        }
        // The worker gets values only: the frame (shared, never changed), the view's size and
        // the codec; the screen it reaches weakly, from the main queue.
        const auto ticket = ++frameTicket_;
        workerT_->submit([frame, bounds = containerCapturedView_->bounds().size,
                          orientation = frameOrientation(), codec = environment().imageCodec,
                          queue, self = weakSelf(), ticket, run = sessionRun_] {
            auto image = previewFrame(*frame, bounds, orientation, *codec);
            queue->post([self, ticket, run, image = std::move(image)]() mutable {
                if (const auto screen = self.lock())
                    screen->frameConverted(ticket, run, std::move(image));
            });
        });
    });
}

void IFEScanController::frameConverted(std::uint64_t ticket, std::uint64_t run,
                                       ui::Image image) {
    guarded([&] {
        // A still began meanwhile: it keeps the preview as it is and lowers the flag itself.
        // A frame handed over before that still ended is not the one in flight now.
        if (stillUnderWay_ || ticket != frameTicket_) return;
        isCapturing_ = false;
        if (run == sessionRun_ && session_->isRunning() && !image.empty()) showImage(image);
    });
}

platform::CameraFrameOrientation IFEScanController::frameOrientation() const {
    const auto& camera = session_->input();
    return camera ? camera->frameOrientation() : platform::CameraFrameOrientation::upright;
}

void IFEScanController::showImage(const ui::Image& image) {
    if (!glkView_) return;
    glkView_->image = std::make_shared<const ui::Image>(image);
}
}  // namespace tarvo::camera
