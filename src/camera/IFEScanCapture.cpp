// The scan screen's capture flow: the still and its photo, and the steps the buttons take from
// the front side to the back and back again.
#include "camera/IFEScanController.hpp"
#include "camera/SwitchButton.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;
using platform::printLine;
using viewframe::guarded;

namespace {

constexpr char kFrontTitle[] = "Captura de los datos de la parte frontal de tu INE";
constexpr char kBackTitle[] = "Captura de los datos de la parte posterior de tu INE";

}  // namespace

// Still.

void IFEScanController::captureImage(std::function<void(const CapturedPhoto&)> completionHandler) {
    // The first flag makes `captureOutput` drop new frames; the second makes `frameConverted`
    // ignore one already on the worker. Together they hold the preview still until the photo is
    // ready or has failed.
    isCapturing_ = true;
    stillUnderWay_ = true;
    const auto& camera = session_->input();
    const auto& queue = environment().mainQueue;
    // On this and the other failure paths `completionHandler` is not called; `stillFailed` alone
    // puts the screen back.
    if (!camera || !queue) {
        stillFailed();
        return;
    }
    camera->captureStill([self = weakSelf(), queue, completionHandler = std::move(completionHandler)](
                             platform::CameraStill still) {
        // The callback holds the screen weakly, so a still that arrives after the screen has gone
        // is dropped.
        const auto screen = self.lock();
        if (!screen) return;
        // A camera that failed says so through its failure observers as well.
        if (!still.jpeg) {
            screen->stillFailed();
            return;
        }
        // The view's size, the orientation and the codec are read before the job is queued, so the
        // worker touches no view. The cut follows `previewView_`, whereas live frames follow
        // `containerCapturedView_`.
        screen->workerT_->submit([self, queue, completionHandler, jpeg = std::move(*still.jpeg),
                                  bounds = screen->previewView_->bounds().size,
                                  orientation = screen->frameOrientation(),
                                  codec = screen->environment().imageCodec] {
            auto photo = stillPhoto(jpeg, bounds, orientation, *codec);
            queue->post([self, completionHandler, photo = std::move(photo)] {
                const auto screen = self.lock();
                if (!screen) return;
                guarded([&] {
                    if (!photo) {
                        screen->stillFailed();
                        return;
                    }
                    // Both flags are down before the handler runs. `actionCameraCaptureClicked_`
                    // stays true after a good still, until retry, continue or manual filling
                    // clears it.
                    screen->isCapturing_ = false;
                    screen->stillUnderWay_ = false;
                    printLine("#### despues de isCapturing = false");
                    completionHandler(*photo);
                    printLine("#### despues de completionHandler");
                });
            });
        });
    });
}

// Undoes what the tap and `captureImage` set, and leaves the session and the border timer alone:
// the next frame passes `captureOutput` again and the live preview goes on.
void IFEScanController::stillFailed() {
    platform::printError("IFEScanController: the still gave no photo; take it again");
    isCapturing_ = false;
    stillUnderWay_ = false;
    actionCameraCaptureClicked_ = false;
    switchButton(*cameraButton_, true);
}

// Stopping the session also raises `sessionRun_`, so a frame still being converted is not drawn
// afterwards. `paso1_` picks where the base64 goes: true fills `imageFront_`, false fills
// `imageBack_`.
void IFEScanController::captured(const CapturedPhoto& photo) {
    stopBorderDetection();
    stopSession();
    showCaptureFace(false);
    view()->backgroundColor = ui::Color::white();
    captureImageView_->image = photo.image;
    captureImageView_->contentMode = ui::ContentMode::ScaleAspectFit;
    (paso1_ ? imageFront_ : imageBack_) = photo.pngBase64;
}

// Steps.

void IFEScanController::actionCameraCapture() {
    guarded([&] {
        switchButton(*cameraButton_, false);
        switchButton(*continueButton_, true);
        switchButton(*retryButton_, true);
        printLine("---------Tomar Foto-----------");
        printLine("##### confirmationViewBuild actionCameraCaptureClicked -> {}",
                  actionCameraCaptureClicked_);
        // A second tap during a still ends here with the camera button off; `stillFailed`,
        // `actionRetry` or `actionContinue` turns it on again.
        if (actionCameraCaptureClicked_) return;
        // Stricter than `viewDidAppear`, which alerts only on `denied`: here any status but
        // `authorized` ends the tap.
        if (environment().cameraAuthorization->videoStatus() !=
            platform::CameraAuthorizationStatus::authorized) {
            alertToEncourageCameraAccessInitially();
            // Without a camera there is nothing to confirm: the user can ask again later.
            switchButton(*cameraButton_, true);
            return;
        }
        // Set before the call because `captureImage` can fail at once, without a camera or queue,
        // and `stillFailed` then clears it. Set afterwards, it would stay true and block later
        // taps.
        actionCameraCaptureClicked_ = true;
        captureImage([self = weakSelf()](const CapturedPhoto& photo) {
            if (const auto screen = self.lock()) screen->captured(photo);
        });
    });
}

// Takes again only the side `paso1_` names: on the back, `imageBack_` is cleared and `imageFront_`
// is kept.
void IFEScanController::actionRetry() {
    guarded([&] {
        printLine("------------------------------Reintentar---------------------");
        actionCameraCaptureClicked_ = false;
        printLine("##### actionRetry actionCameraCaptureClicked -> false");
        switchButton(*cameraButton_, true);
        switchButton(*retryButton_, false);
        errorInfo_->text.clear();
        // A failed start is posted to the main queue, when there is one, so its error face comes
        // after the capture face laid out below.
        startSession();
        showCaptureFace(true);
        view()->backgroundColor = bgColor_;
        (paso1_ ? imageFront_ : imageBack_).clear();
    });
}

void IFEScanController::actionContinue() {
    guarded([&] {
        printLine("---------------------Continuar------------------------------");
        switchButton(*continueButton_, false);
        switchButton(*cameraButton_, true);
        actionCameraCaptureClicked_ = false;
        // The first press moves from front to back, the second sends. `captured` stopped the
        // session after the front photo, so it has to be started again for the back.
        if (paso1_) {
            titleInfo_->text = kBackTitle;
            paso1_ = false;
            showCaptureFace(true);
            view()->backgroundColor = bgColor_;
            startSession();
            scheduleBorderDetectTimer(std::chrono::milliseconds(1000));
            switchButton(*retryButton_, true);
            return;
        }
        switchButton(*retryButton_, false);
        startLoader();
        stopBorderDetection();
        stopSession();
        printLine("...........Enviando al bus...........");
        sendToOCR();
    });
}

void IFEScanController::actionFillManually() {
    guarded([&] {
        actionCameraCaptureClicked_ = false;
        switchButton(*returnLabel_, false);
        printLine(
            "---------actionFillManually111-----------------------------------------------------"
            "----------------------");
        printLine("Voy a consultar el perfil y a enviarlo a CANCEL_OCR!!");
        // The session ends before `cancelOCR`, and the raised `sessionRun_` keeps late frames off
        // the screen.
        stopBorderDetection();
        stopSession();
        cancelOCR();
    });
}

void IFEScanController::setConfirmationButtonsEnabled(bool enabled) {
    switchButton(*continueButton_, enabled);
    switchButton(*retryButton_, enabled);
}

// Unlike `actionRetry`, this goes back to the front whichever side was being taken and drops both
// photos, so the next still fills `imageFront_`.
void IFEScanController::reintentarButton() {
    guarded([&] {
        titleInfo_->text = kFrontTitle;
        errorInfo_->text.clear();
        startSession();
        showCaptureFace(true);
        paso1_ = true;
        imageFront_.clear();
        imageBack_.clear();
        switchButton(*retryButton_, true);
    });
}
}  // namespace tarvo::camera
