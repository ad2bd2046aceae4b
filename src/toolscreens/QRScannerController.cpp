/*
 * Reads one code from the camera and hands its text, or the camera's failure, back through the
 * host, then closes. The view tree is built on load, the camera is set up at the first appearance
 * where access is not denied and a camera exists, and later appearances just restart it.
 * Detections and camera failures come in through weak callbacks and meet at one flag, so whichever
 * answers first shuts out the other. Two buttons switch between scanning and a manual panel by
 * hiding views and moving that panel's top constraint.
 */
#include "toolscreens/QRScannerController.hpp"

#include <algorithm>

#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "viewframe/view/ChromeImages.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;
using platform::printLine;
using viewframe::guarded;

// The layout waits for `viewDidLoad`: `setupUI` calls `shared_from_this`, which needs a
// `shared_ptr` that already owns the screen, and none can while the constructor runs.
QRScannerController::QRScannerController(const ui::Coder& coder,
                                         std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ToolScreen(coder, std::move(environment)),
      scannerView_(std::make_shared<ui::View>()),
      previewView_(std::make_shared<ui::View>()),
      manualButtonView_(std::make_shared<ui::View>()),
      scanButtonView_(std::make_shared<ui::View>()),
      manualView_(std::make_shared<ui::View>()),
      captureSession_(std::make_shared<platform::CaptureSession>()),
      topBar_(std::make_shared<ui::View>()),
      safeTopBar_(std::make_shared<ui::View>()),
      stackView_(std::make_shared<ui::StackView>()),
      back64Image_(viewframe::kBack64Image),
      close64Image_(viewframe::kClose64Image),
      supportedCodeTypes_(platform::allCodeTypes.begin(), platform::allCodeTypes.end()) {
    // The names must match the strings `setupUI` passes to `addTarget`, since a button reaches its
    // handler by name.
    registerAction("actionScan:", [this](ui::View&) { actionScan(); });
    registerAction("actionManual:", [this](ui::View&) { actionManual(); });
}

// The session's destructor stops the camera and detaches the code reader.
QRScannerController::~QRScannerController() {
    // The camera belongs to the environment and can outlive this screen, so its observer is taken
    // off by hand. Both checks are needed: a screen that never set up a camera has neither an
    // observer nor an input.
    if (failureObserver_ && captureSession_->input())
        captureSession_->input()->removeFailureObserver(*failureObserver_);
}

void QRScannerController::viewDidLoad() {
    // The tree has to stand before the screen appears: `setUpCamera` lays out `previewView_` and
    // takes its size, and `placeManualView` replaces a constraint that `setupUI` makes.
    ToolScreen::viewDidLoad();
    setupUI();
}

void QRScannerController::viewDidAppear(bool animated) {
    ToolScreen::viewDidAppear(animated);
    guarded([&] {
        // Just `denied` stops here. Since `cameraSetUp_` is still false after that return, an
        // appearance after access was granted does the full setup.
        if (environment().cameraAuthorization->videoStatus() ==
            platform::CameraAuthorizationStatus::denied) {
            printLine("Entrando a validación de permisos para camara");
            alertToEncourageCameraAccessInitially();
            return;
        }
        // Adding the same input and output to the session again would fail: a later
        // appearance only starts the camera again, unless a code was answered.
        if (!cameraSetUp_) {
            setUpCamera();
        } else if (!answered_) {
            captureSession_->startRunning();
        }
    });
}

void QRScannerController::viewDidDisappear(bool animated) {
    ToolScreen::viewDidDisappear(animated);
    // The input, the output and `cameraSetUp_` stay as they are, which is why coming back needs no
    // more than `startRunning`.
    guarded([&] { captureSession_->stopRunning(); });
}

void QRScannerController::setUpCamera() {
    const auto& env = environment();
    const auto camera = env.videoCamera;
    // Leaving before the flag is set lets the next appearance look for a camera again.
    if (!camera) return;
    cameraSetUp_ = true;
    printLine("Paso 1");
    // The camera is the device input; one that cannot be opened gives no frames once started.
    printLine("Paso 2");
    captureSession_->addInput(camera);
    // A strong pointer in the stored callback would keep the screen alive for as long as the
    // camera holds the observer, and the destructor that removes it would not run.
    std::weak_ptr<QRScannerController> weak =
        std::static_pointer_cast<QRScannerController>(shared_from_this());
    failureObserver_ = camera->addFailureObserver([weak](const foundation::Failure& failure) {
        if (const auto screen = weak.lock()) screen->cameraFailed(failure);
    });
    if (env.mainQueue) {
        auto output = std::make_shared<platform::CodeReader>(env.mainQueue, env.codeDecoder);
        captureSession_->addOutput(output);
        std::weak_ptr<QRScannerController> self =
            std::static_pointer_cast<QRScannerController>(shared_from_this());
        output->setDelegate([self](const std::vector<platform::CodeDetection>& objects) {
            if (const auto screen = self.lock()) screen->captureOutput(objects);
        });
        output->setTypes(supportedCodeTypes_);
    } else {
        platform::printError("QRScannerController: no main queue, no code is read");
    }
    printLine("Paso 2.1");
    printLine("Paso 3");
    auto preview = ui::VideoPreviewLayer::make(captureSession_);
    preview->contentMode = ui::ContentMode::ScaleAspectFill;
    // Layout here runs on demand: the preview takes the frame previewView has on screen.
    view()->layoutIfNeeded();
    // Bounds, not frame: the preview becomes a child of `previewView_`, so its place is counted
    // from that view's own corner. It is set once and no constraint follows later size changes.
    preview->frame = previewView_->bounds();
    previewView_->addSubview(preview);
    videoPreviewLayer_.set(preview);
    printLine("Paso 4");
    captureSession_->startRunning();
    printLine("Paso 5");
    auto frameView = std::make_shared<ui::View>();
    frameView->name = "qrCodeFrameView";
    frameView->layer.borderColor = ui::Color{0.0, 1.0, 0.0, 1.0};
    frameView->layer.borderWidth = 2.0;
    // Added after the preview and brought to the front, or the video would cover the green border.
    // It has no size until `captureOutput` places it on a code.
    previewView_->addSubview(frameView);
    previewView_->bringSubviewToFront(*frameView);
    qrCodeFrameView_.set(frameView);
    printLine("Paso 6");
}

void QRScannerController::captureOutput(
    const std::vector<platform::CodeDetection>& metadataObjects) {
    guarded([&] {
        if (metadataObjects.empty()) {
            qrCodeFrameView()->frame = ui::Rect{};
            printLine("No QR code is detected ---");
            return;
        }
        const platform::CodeDetection& code = metadataObjects.front();
        // The type decides just whether the frame moves; the text below is answered without regard
        // to it. When the preview can't place the code, the frame stays where it was.
        if (std::find(supportedCodeTypes_.begin(), supportedCodeTypes_.end(), code.type) !=
            supportedCodeTypes_.end()) {
            if (const auto place = videoPreviewLayer()->transformedMetadataObject(code)) {
                qrCodeFrameView()->frame = *place;
            }
        }
        // A detection decoded from a frame taken before the camera stopped may still come.
        if (!code.text || answered_) return;
        // Set before the answer goes out, so a detection or failure that arrives meanwhile finds
        // the screen already answered.
        answered_ = true;
        captureSession_->stopRunning();
        printLine("**** QR code is detected ****");
        // A code holds whatever its maker wrote (a contact card, an address): never shown.
        printLine("{}", *code.text);
        answer(*code.text);
        dismissThroughParent();
    });
}

// A camera that gives no frame would leave the page waiting behind an empty preview: the page
// hears the camera's failure instead, and the screen closes as after a code.
void QRScannerController::cameraFailed(const foundation::Failure& failure) {
    guarded([&] {
        platform::printError("QRScannerController: {}", failure);
        // A failure after a code was answered is printed and goes no further, so the page gets one
        // reply.
        if (answered_) return;
        answered_ = true;
        answerFailure(failure);
        dismissThroughParent();
    });
}

void QRScannerController::placeManualView(const ui::Anchor& below, double constant) {
    // The old constraint is released first; with both active the panel's top would be tied to two
    // places at once. `setupUI` must have set the first one.
    manualViewTopConstraint()->setActive(false);
    manualViewTopConstraint_.set(manualView_->topAnchor().constraintEqualTo(below, constant));
    manualViewTopConstraint()->setActive(true);
}

void QRScannerController::actionManual() {
    guarded([&] {
        printLine("---------actionManual------------");
        captureSession_->stopRunning();
        manualButtonView_->hidden = false;
        scanButtonView_->hidden = false;
        scannerView_->hidden = true;
        previewView_->hidden = true;
        scanButtonView_->topAnchor()
            .constraintEqualTo(topBar_->bottomAnchor(), 2.0 * heightViewFactor_)
            ->setActive(true);
        // The panel leaves its place under the screen's bottom edge and hangs below the scan
        // button's strip. On a root view 800 points high the factor is 800 / 667, about 1.199, and
        // the gap about 60 points.
        placeManualView(scanButtonView_->bottomAnchor(), 50.0 * heightViewFactor_);
        view()->layoutIfNeeded();
        manualView_->layoutIfNeeded();
    });
}

void QRScannerController::actionScan() {
    guarded([&] {
        printLine("---------actionScan------------");
        captureSession_->startRunning();
        manualButtonView_->hidden = true;
        scanButtonView_->hidden = true;
        scannerView_->hidden = false;
        previewView_->hidden = false;
        // Back under `scannerView_`, whose bottom is the container's bottom, so the panel is off
        // the screen again without being hidden.
        placeManualView(scannerView_->bottomAnchor(), 49.0 * heightViewFactor_);
        view()->layoutIfNeeded();
        manualView_->layoutIfNeeded();
        // Ends text editing, so a keyboard opened in manual mode does not stay over the camera
        // picture.
        view()->endEditing();
    });
}

}  // namespace tarvo::toolscreens
