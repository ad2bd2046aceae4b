#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/BackgroundWorker.hpp"
#include "camera/CardImage.hpp"
#include "camera/FrontCaptureReset.hpp"
#include "camera/IdCardOcr.hpp"
#include "camera/InePhotoAlertViewController.hpp"
#include "camera/OcrScreen.hpp"
#include "foundation/LateInit.hpp"
#include "platform/CaptureSession.hpp"
#include "platform/TimerScheduler.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "sdktarvo/camera/VNRectangleFeature.hpp"

namespace tarvo::camera {

// The ID-card scan screen: the user photographs the front, then the back of the voter ID card
// over the live camera preview, confirms each photo, and the front photo goes to OCR, whose
// answer becomes the user's profile (IdCardOcr). Two faces on one root view: the capture view
// (`setupUI`) and the confirmation view (`confirmationViewBuild`), laid out for a 360 x 640
// design screen scaled by factors taken once when the view loads.
//
// Camera: the environment's video camera, set up once per screen, runs through `session`.
// Preview frames are stood upright as the camera says they stand (a phone's sensor turned,
// a desk camera's as they come), cut to the capture view's aspect and scaled on the screen's
// worker thread `workerT`; the result comes back as a main-queue task and is drawn
// then. The main thread never waits for the worker: while a frame is being converted, or a
// still is under way, further frames are dropped. A still (the camera's next frame as JPEG) is
// stood upright, cut and PNG-encoded on the worker too; its completion comes back on the main queue.
// The worker is joined when the screen goes.
//
// Main thread, apart from the worker's pure pixel jobs. No action, timer, frame or completion
// lets an exception out: each prints it as "#### Exception ..." and goes on. Identity data and
// photos reach log lines as lengths at most.
class IFEScanController final : public platform::ui::ViewController,
                                public OcrScreen,
                                public FrontCaptureReset {
  public:
    // Views, session, dialog and worker exist; nothing is shown or started.
    IFEScanController(const platform::ui::Coder& coder,
                      std::shared_ptr<const platform::ui::ScreenEnvironment> environment);
    ~IFEScanController() override;

    std::string_view className() const override { return "IFEScanController"; }

    // The host's view controller (held weakly: the host keeps it) and the signed-in user's
    // name. Called once, before the screen is shown.
    void setupConfiguration(const std::shared_ptr<platform::ui::ViewController>& controller,
                            std::string tarvoId);
    // Reading either before `setupConfiguration` fails, naming it. A host gone since: null.
    std::shared_ptr<platform::ui::ViewController> parentController() const;
    std::string tarvoId() const override;

    bool prefersStatusBarHidden() const override { return true; }
    void viewDidLoad() override;
    // Camera decision (alert when access is denied, else the camera set up once), guide masks,
    // session started, a 0.7 s border-detection timer in place of any earlier one.
    void viewDidAppear(bool animated) override;
    // Session stopped, timer invalidated and dropped.
    void viewDidDisappear(bool animated) override;

    // The "IMPORTANTE" camera-access alert; "Permitir" opens the application's settings page.
    void alertToEncourageCameraAccessInitially();
    // Masks `containerView` so that only four corner squares of 30 design points stay visible.
    void drawGuide(platform::ui::View& containerView);
    // The capture view and the confirmation view, built once from `viewDidLoad`.
    void setupUI();
    void confirmationViewBuild();
    // The preview view at index 0 of `containerCapturedView`, and the camera as the session's
    // input with this screen hearing its frames. No camera: no input, nothing drawn.
    void setupCamera();

    // Button actions ("actionCameraCapture:", "actionRetry:", "actionContinue:",
    // "actionFillManually:") and the timer's ("enableBorderDetectFrame:").
    void actionCameraCapture();
    void actionRetry();
    void actionContinue();
    void actionFillManually();
    void enableBorderDetectFrame();

    // The frame callback: one frame at a time to the worker, the rest dropped.
    void captureOutput(const platform::CameraFrame& frame);
    // Draws a converted frame into the preview view; nothing before `setupCamera`.
    void showImage(const platform::ui::Image& image);
    // Takes a still: raises `isCapturing`, and `completionHandler` gets the photo on the main
    // queue. A still that fails (camera stopped, undecodable, not encodable) lowers
    // `isCapturing` and `actionCameraCaptureClicked` and switches the camera button on again.
    void captureImage(std::function<void(const CapturedPhoto&)> completionHandler);

    // The waiting dialog: "Por favor espere..." with a grey spinning indicator.
    void startLoader();
    void endLoader() override;

    // The OCR request as a main-queue task (IdCardOcr).
    void sendToOCR();
    // "true" on "ocrRegresar": the user left the flow; the host closes the screen.
    void cancelOCR();
    void showAlertView() override;
    // Back to the front-side capture: title, error line and both photos cleared, camera
    // running, capture view shown, retry button on.
    void reintentarButton() override;

    // OcrScreen.
    std::string imageFront() const override { return imageFront_; }
    void setConfirmationButtonsEnabled(bool enabled) override;
    void setErrorInfo(const std::string& text) override { errorInfo_->text = text; }
    std::string parentControllerDescription() const override;

    // Fields, in the screen's order.
    void setImageFront(std::string value) { imageFront_ = std::move(value); }
    const std::string& imageBack() const { return imageBack_; }
    void setImageBack(std::string value) { imageBack_ = std::move(value); }
    bool paso1() const { return paso1_; }
    void setPaso1(bool value) { paso1_ = value; }
    const std::shared_ptr<platform::ui::Label>& titleInfo() const { return titleInfo_; }
    const std::shared_ptr<platform::ui::Label>& errorInfo() const { return errorInfo_; }
    const std::shared_ptr<platform::ui::View>& containerPreviewView() const {
        return containerPreviewView_;
    }
    const std::shared_ptr<platform::ui::View>& resultImageView() const { return resultImageView_; }
    const std::shared_ptr<platform::ui::View>& containerCapturedView() const {
        return containerCapturedView_;
    }
    const std::shared_ptr<platform::ui::View>& actionView() const { return actionView_; }
    const std::shared_ptr<platform::ui::View>& previewView() const { return previewView_; }
    const std::shared_ptr<platform::ui::View>& confirmationView() const {
        return confirmationView_;
    }
    const std::shared_ptr<platform::ui::ImageView>& captureImageView() const {
        return captureImageView_;
    }
    const std::shared_ptr<platform::ui::View>& actionConfirmationView() const {
        return actionConfirmationView_;
    }
    const std::shared_ptr<platform::ui::Button>& returnLabel() const { return returnLabel_; }
    const std::shared_ptr<platform::ui::Button>& continueButton() const { return continueButton_; }
    const std::shared_ptr<platform::ui::Button>& retryButton() const { return retryButton_; }
    bool isCapturing() const { return isCapturing_; }
    double heightView() const { return heightView_; }
    double widthView() const { return widthView_; }
    const std::shared_ptr<platform::ui::Button>& cameraButton() const { return cameraButton_; }
    const platform::ui::Color& bgColor() const { return bgColor_; }
    const platform::ui::Color& bgColorTransparent() const { return bgColorTransparent_; }
    double heightViewFactor() const { return heightViewFactor_; }
    double widthViewFactor() const { return widthViewFactor_; }
    double logoAspect() const { return logoAspect_; }
    // The live preview view; none before `setupCamera`.
    const std::shared_ptr<platform::ui::ImageView>& glkView() const { return glkView_; }
    const std::shared_ptr<platform::CaptureSession>& session() const { return session_; }
    bool borderDetectFrame() const { return borderDetectFrame_; }
    const std::shared_ptr<const VNRectangleFeature>& borderDetectLastRectangleFeature() const {
        return borderDetectLastRectangleFeature_;
    }
    const std::shared_ptr<platform::Timer>& borderDetectTimeKeeper() const {
        return borderDetectTimeKeeper_;
    }
    const std::shared_ptr<InePhotoAlertViewController>& inePhotoAlertViewController() const {
        return inePhotoAlertViewController_;
    }
    bool actionCameraCaptureClicked() const { return actionCameraCaptureClicked_; }
    const platform::BackgroundWorker& workerT() const { return *workerT_; }
    const std::string& BASE_URL2() const { return BASE_URL2_; }

  protected:
    std::shared_ptr<platform::ui::View> loadView() override;

  private:
    // The capture completion: confirmation view with the photo, the photo kept for its side.
    void captured(const CapturedPhoto& photo);
    // A still that gave no photo: the user may take it again.
    void stillFailed();
    // The camera failed and stopped (no frame within its bound, the device gone): the
    // confirmation face says so, with the retry on.
    void cameraFailed(const foundation::Failure& failure);
    // That face with `line`, after `failure`'s log line.
    void showFailure(const foundation::Failure& failure, const char* line);
    void frameConverted(std::uint64_t ticket, std::uint64_t run, platform::ui::Image image);
    // How the input camera's frames stand (upright without a camera).
    platform::CameraFrameOrientation frameOrientation() const;
    // Replaces the border-detection timer by a new repeating one.
    void scheduleBorderDetectTimer(std::chrono::milliseconds interval);
    void stopBorderDetection();
    // Shows the capture view (true) or the confirmation view.
    void showCaptureFace(bool capture);
    // Starts the camera; when the preview cannot be had (no imaging module, a camera that does
    // not open), the failure face says why once the current action is done.
    void startSession();
    void stopSession();
    std::weak_ptr<IFEScanController> weakSelf();

    std::string imageFront_;
    std::string imageBack_;
    bool paso1_ = true;
    std::shared_ptr<platform::ui::Label> titleInfo_;
    std::shared_ptr<platform::ui::Label> errorInfo_;
    std::shared_ptr<platform::ui::View> containerPreviewView_;
    std::shared_ptr<platform::ui::View> resultImageView_;
    std::shared_ptr<platform::ui::View> containerCapturedView_;
    std::shared_ptr<platform::ui::View> actionView_;
    std::shared_ptr<platform::ui::View> previewView_;
    std::shared_ptr<platform::ui::View> confirmationView_;
    std::shared_ptr<platform::ui::ImageView> captureImageView_;
    std::shared_ptr<platform::ui::View> actionConfirmationView_;
    std::shared_ptr<platform::ui::Button> returnLabel_;
    std::shared_ptr<platform::ui::Button> continueButton_;
    std::shared_ptr<platform::ui::Button> retryButton_;
    bool isCapturing_ = false;
    double heightView_ = 0.0;
    double widthView_ = 0.0;
    std::shared_ptr<platform::ui::Button> cameraButton_;
    platform::ui::Color bgColor_{131 / 255.0, 131 / 255.0, 131 / 255.0, 1.0};
    platform::ui::Color bgColorTransparent_{131 / 255.0, 131 / 255.0, 131 / 255.0, 0.35};
    double heightViewFactor_ = 0.0;
    double widthViewFactor_ = 0.0;
    double logoAspect_ = 0.2;
    std::shared_ptr<platform::ui::ImageView> glkView_;
    std::shared_ptr<platform::CaptureSession> session_;
    bool borderDetectFrame_ = false;
    std::shared_ptr<const VNRectangleFeature> borderDetectLastRectangleFeature_;
    std::shared_ptr<platform::Timer> borderDetectTimeKeeper_;
    foundation::LateInit<std::weak_ptr<platform::ui::ViewController>> parentController_{
        "parentController"};
    foundation::LateInit<std::string> tarvoId_{"tarvoId"};
    std::shared_ptr<InePhotoAlertViewController> inePhotoAlertViewController_;
    bool actionCameraCaptureClicked_ = false;
    std::unique_ptr<platform::BackgroundWorker> workerT_;
    std::string BASE_URL2_;

    // A still is under way: frames stay dropped until it ends, whatever a frame in flight does.
    bool stillUnderWay_ = false;
    // Counts session starts and stops: a converted frame of an earlier run is not drawn.
    std::uint64_t sessionRun_ = 0;
    // Numbers the frames handed to the worker: only the latest one's result lowers the flag.
    std::uint64_t frameTicket_ = 0;
    bool cameraSetUp_ = false;
    std::optional<std::uint64_t> frameObserver_;
    std::optional<std::uint64_t> failureObserver_;
    std::weak_ptr<platform::ui::AlertController> loader_;
    std::shared_ptr<IdCardOcr> ocr_;
};

}  // namespace tarvo::camera
