#include "camera/IFEScanController.hpp"

#include "platform/LogLine.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/CameraAccessAlert.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;
using platform::printLine;
using viewframe::guarded;

namespace {

constexpr char kFrontTitle[] = "Captura de los datos de la parte frontal de tu INE";
constexpr char kBackTitle[] = "Captura de los datos de la parte posterior de tu INE";
constexpr char kCameraFailed[] = "La cámara no responde. Intenta nuevamente.";
// Without the imaging module no preview can be drawn, and without the video module no camera
// opens: the install lacks them, and trying again does not help.
constexpr char kNoCardDetection[] =
    "Esta instalación no tiene detección de credenciales.";
constexpr char kNoCameraHere[] = "La cámara no está disponible en esta instalación.";
// Side of each corner square of the capture guide, in design points.
constexpr double kGuideSquare = 30.0;

void switchButton(ui::Button& button, bool on) {
    button.userInteractionEnabled = on;
    button.enabled = on;
}

}  // namespace

IFEScanController::IFEScanController(const ui::Coder& coder,
                                     std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ViewController(coder, std::move(environment)),
      titleInfo_(std::make_shared<ui::Label>()),
      errorInfo_(std::make_shared<ui::Label>()),
      containerPreviewView_(std::make_shared<ui::View>()),
      resultImageView_(std::make_shared<ui::View>()),
      containerCapturedView_(std::make_shared<ui::View>()),
      actionView_(std::make_shared<ui::View>()),
      previewView_(std::make_shared<ui::View>()),
      confirmationView_(std::make_shared<ui::View>()),
      captureImageView_(std::make_shared<ui::ImageView>()),
      actionConfirmationView_(std::make_shared<ui::View>()),
      returnLabel_(std::make_shared<ui::Button>()),
      continueButton_(std::make_shared<ui::Button>()),
      retryButton_(std::make_shared<ui::Button>()),
      cameraButton_(std::make_shared<ui::Button>()),
      session_(std::make_shared<platform::CaptureSession>()),
      inePhotoAlertViewController_(
          std::make_shared<InePhotoAlertViewController>(*ui::Coder::empty(), environmentPtr())),
      workerT_(std::make_unique<platform::BackgroundWorker>()),
      BASE_URL2_(IdCardOcr::endpoint(this->environment().ocrOrigin)) {
    titleInfo_->name = "titleInfo";
    errorInfo_->name = "errorInfo";
    containerPreviewView_->name = "containerPreviewView";
    resultImageView_->name = "resultImageView";
    containerCapturedView_->name = "containerCapturedView";
    actionView_->name = "actionView";
    previewView_->name = "previewView";
    confirmationView_->name = "confirmationView";
    captureImageView_->name = "captureImageView";
    actionConfirmationView_->name = "actionConfirmationView";
    returnLabel_->name = "returnLabel";
    continueButton_->name = "continueButton";
    retryButton_->name = "retryButton";
    cameraButton_->name = "cameraButton";
    registerAction("actionCameraCapture:", [this](ui::View&) { actionCameraCapture(); });
    registerAction("actionRetry:", [this](ui::View&) { actionRetry(); });
    registerAction("actionContinue:", [this](ui::View&) { actionContinue(); });
    registerAction("actionFillManually:", [this](ui::View&) { actionFillManually(); });
    registerAction("enableBorderDetectFrame:", [this](ui::View&) { enableBorderDetectFrame(); });
}

IFEScanController::~IFEScanController() {
    // The worker first: once it is joined no job of this screen runs; results it posted find
    // the screen gone.
    workerT_.reset();
    if (borderDetectTimeKeeper_) borderDetectTimeKeeper_->invalidate();
    if (session_->input()) {
        for (const auto& id : {frameObserver_, failureObserver_})
            if (id) session_->input()->removeFrameObserver(*id);
    }
    // The session's end stops the camera.
}

std::weak_ptr<IFEScanController> IFEScanController::weakSelf() {
    return std::static_pointer_cast<IFEScanController>(shared_from_this());
}

void IFEScanController::setupConfiguration(const std::shared_ptr<ui::ViewController>& controller,
                                           std::string tarvoId) {
    parentController_.set(controller);
    tarvoId_.set(std::move(tarvoId));
}

std::shared_ptr<ui::ViewController> IFEScanController::parentController() const {
    return parentController_.get().lock();
}

std::string IFEScanController::tarvoId() const { return tarvoId_.get(); }

std::string IFEScanController::parentControllerDescription() const {
    const auto parent = parentController_.isInitialized() ? parentController() : nullptr;
    return parent ? parent->description() : "null";
}

std::shared_ptr<ui::View> IFEScanController::loadView() {
    auto root = ViewController::loadView();
    printLine("-----------IFEScanController---loadView-----------------");
    return root;
}

void IFEScanController::viewDidLoad() {
    ViewController::viewDidLoad();
    printLine("-----------IFEScanController---viewDidLoad-----------------");
    const auto& root = view();
    root->backgroundColor = bgColor_;
    heightView_ = root->frame.height();
    heightViewFactor_ = heightView_ / 640.0;
    widthView_ = root->frame.width();
    widthViewFactor_ = widthView_ / 360.0;
    setupUI();
    confirmationViewBuild();
}

void IFEScanController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    guarded([&] {
        printLine("####  viewDidAppear ");
        // The guide and the preview take the frames the views have on screen.
        view()->layoutIfNeeded();
        if (environment().cameraAuthorization->videoStatus() ==
            platform::CameraAuthorizationStatus::denied) {
            alertToEncourageCameraAccessInitially();
        } else if (!cameraSetUp_) {
            // Once per screen: a later appearance reuses the input and the preview.
            setupCamera();
        }
        printLine("####  viewDidAppear 2 ");
        drawGuide(*containerPreviewView_);
        drawGuide(*resultImageView_);
        startSession();
        printLine("####  viewDidAppear 3 ");
        scheduleBorderDetectTimer(std::chrono::milliseconds(700));
    });
}

void IFEScanController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    guarded([&] {
        stopSession();
        if (borderDetectTimeKeeper_) borderDetectTimeKeeper_->invalidate();
        borderDetectTimeKeeper_.reset();
    });
}

void IFEScanController::alertToEncourageCameraAccessInitially() {
    toolscreens::presentCameraAccessAlert(*this);
}

void IFEScanController::drawGuide(ui::View& containerView) {
    const ui::Rect bounds = containerView.bounds();
    const double w = bounds.width();
    const double h = bounds.height();
    const double s = kGuideSquare * widthViewFactor_;
    containerView.layer.mask = std::vector<ui::Rect>{
        {{w - s, 0.0}, {s, s}},      // top right
        {{0.0, 0.0}, {s, s}},        // top left
        {{0.0, h - s}, {s, s}},      // bottom left
        {{w - s, h - s}, {s, s}},    // bottom right
    };
}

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

// Still.

void IFEScanController::captureImage(std::function<void(const CapturedPhoto&)> completionHandler) {
    isCapturing_ = true;
    stillUnderWay_ = true;
    const auto& camera = session_->input();
    const auto& queue = environment().mainQueue;
    if (!camera || !queue) {
        stillFailed();
        return;
    }
    camera->captureStill([self = weakSelf(), queue, completionHandler = std::move(completionHandler)](
                             platform::CameraStill still) {
        const auto screen = self.lock();
        if (!screen) return;
        // A camera that failed says so through its failure observers as well.
        if (!still.jpeg) {
            screen->stillFailed();
            return;
        }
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

void IFEScanController::stillFailed() {
    platform::printError("IFEScanController: the still gave no photo; take it again");
    isCapturing_ = false;
    stillUnderWay_ = false;
    actionCameraCaptureClicked_ = false;
    switchButton(*cameraButton_, true);
}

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
        if (actionCameraCaptureClicked_) return;
        if (environment().cameraAuthorization->videoStatus() !=
            platform::CameraAuthorizationStatus::authorized) {
            alertToEncourageCameraAccessInitially();
            // Without a camera there is nothing to confirm: the user can ask again later.
            switchButton(*cameraButton_, true);
            return;
        }
        actionCameraCaptureClicked_ = true;
        captureImage([self = weakSelf()](const CapturedPhoto& photo) {
            if (const auto screen = self.lock()) screen->captured(photo);
        });
    });
}

void IFEScanController::actionRetry() {
    guarded([&] {
        printLine("------------------------------Reintentar---------------------");
        actionCameraCaptureClicked_ = false;
        printLine("##### actionRetry actionCameraCaptureClicked -> false");
        switchButton(*cameraButton_, true);
        switchButton(*retryButton_, false);
        errorInfo_->text.clear();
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
        stopBorderDetection();
        stopSession();
        cancelOCR();
    });
}

void IFEScanController::setConfirmationButtonsEnabled(bool enabled) {
    switchButton(*continueButton_, enabled);
    switchButton(*retryButton_, enabled);
}

// Waiting dialog, OCR and the unreadable-photo dialog.

void IFEScanController::startLoader() {
    auto alert = std::make_shared<ui::AlertController>("", "Por favor espere...",
                                                       ui::AlertStyle::Alert, environmentPtr());
    auto indicator = std::make_shared<ui::ActivityIndicatorView>();
    indicator->name = "loadingIndicator";
    indicator->frame = {{10.0, 5.0}, {50.0, 50.0}};
    indicator->setHidesWhenStopped(true);
    indicator->activityIndicatorViewStyle = ui::ActivityIndicatorViewStyle::Gray;
    indicator->startAnimating();
    // The alert's card: the indicator sits in its top-left corner.
    const auto& root = alert->view();
    (root->subviews().empty() ? root : root->subviews().front())->addSubview(indicator);
    if (present(alert, true)) loader_ = alert;
}

void IFEScanController::endLoader() {
    const auto loader = loader_.lock();
    loader_.reset();
    if (loader && loader->presentingViewController()) loader->dismiss(true);
}

void IFEScanController::sendToOCR() {
    if (!ocr_) {
        IdCardOcrEnvironment ocrEnvironment;
        ocrEnvironment.httpClient = environment().httpClient;
        ocrEnvironment.mainQueue = environment().mainQueue;
        ocrEnvironment.ocrOrigin = environment().ocrOrigin;
        ocrEnvironment.timeZone = environment().timeZone;
        ocr_ = std::make_shared<IdCardOcr>(
            std::move(ocrEnvironment),
            std::weak_ptr<OcrScreen>(std::static_pointer_cast<IFEScanController>(shared_from_this())));
    }
    if (!environment().mainQueue) {
        platform::printError("IFEScanController: no main queue, the photo cannot be sent");
        endLoader();
        setConfirmationButtonsEnabled(true);
        return;
    }
    ocr_->start();
}

void IFEScanController::cancelOCR() { IdCardOcr::cancelOCR(); }

void IFEScanController::showAlertView() {
    inePhotoAlertViewController_->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
    inePhotoAlertViewController_->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    present(inePhotoAlertViewController_, true);
}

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
