// The scan screen's life: its views made, its configuration, and what it does as it loads,
// appears and goes. The layout, the camera, the capture flow and the sending of the photo are in
// the IFEScan*.cpp files beside this one.
#include "camera/IFEScanController.hpp"

#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/CameraAccessAlert.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;
using platform::printLine;
using viewframe::guarded;

// The base class is built first and takes `environment` by move, so the later initializers read it
// through `environmentPtr()` and `this->environment()`; the parameter no longer holds it. `this->`
// is needed because the parameter hides the method of the same name.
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
    // These handlers capture `this` directly: `weakSelf()` cannot be used in a constructor, as no
    // shared pointer owns the screen yet.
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
    // Null when border detection was already stopped, or when the screen never appeared.
    if (borderDetectTimeKeeper_) borderDetectTimeKeeper_->invalidate();
    // `setupCamera` adds the input before it registers the observers, so without an input there is
    // nothing to remove.
    if (session_->input()) {
        for (const auto& id : {frameObserver_, failureObserver_})
            if (id) session_->input()->removeFrameObserver(*id);
    }
    // The session's end stops the camera.
}

// Works only while a shared pointer owns the screen; otherwise `shared_from_this` throws. The
// camera, timer and worker callbacks hold this weak pointer and do nothing once the screen is
// gone, so none of them keeps it alive.
std::weak_ptr<IFEScanController> IFEScanController::weakSelf() {
    return std::static_pointer_cast<IFEScanController>(shared_from_this());
}

void IFEScanController::setupConfiguration(const std::shared_ptr<ui::ViewController>& controller,
                                           std::string tarvoId) {
    // Kept weakly, as `parentController()` shows by locking it: the screen does not keep its
    // parent alive. Call this before `parentController()` or `tarvoId()`, which read the values
    // without checking that they were set.
    parentController_.set(controller);
    tarvoId_.set(std::move(tarvoId));
}

// Null once the parent has been destroyed.
std::shared_ptr<ui::ViewController> IFEScanController::parentController() const {
    return parentController_.get().lock();
}

std::string IFEScanController::tarvoId() const { return tarvoId_.get(); }

std::string IFEScanController::parentControllerDescription() const {
    // The check lets this run before `setupConfiguration`; that case and a parent already gone
    // both give "null".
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
    // Measured once, at load, and before the views are built. A root 800 high and 450 wide gives
    // 800 / 640 = 1.25 and 450 / 360 = 1.25.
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
        // When access is denied `cameraSetUp_` stays false, so a later appearance with another
        // status still sets the camera up.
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
        // Has to follow `setupCamera`: `startSession` reports a camera that will not open only if
        // the session already has its input. When the session is already running it returns at
        // once.
        startSession();
        printLine("####  viewDidAppear 3 ");
        // Replaces a timer left from before, so appearing again does not add a second one.
        scheduleBorderDetectTimer(std::chrono::milliseconds(700));
    });
}

void IFEScanController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    guarded([&] {
        // Also raises `sessionRun_`, so a frame converted after the screen has gone from view is
        // not drawn. The input and the observers stay, ready for `startSession` at the next
        // appearance.
        stopSession();
        if (borderDetectTimeKeeper_) borderDetectTimeKeeper_->invalidate();
        borderDetectTimeKeeper_.reset();
    });
}

// Used both when the screen appears with access denied and when a photo is asked for without
// authorization.
void IFEScanController::alertToEncourageCameraAccessInitially() {
    toolscreens::presentCameraAccessAlert(*this);
}

}  // namespace tarvo::camera
