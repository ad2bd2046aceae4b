#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/LateInit.hpp"
#include "platform/CaptureSession.hpp"
#include "platform/CodeReader.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/VideoPreviewLayer.hpp"
#include "platform/ui/View.hpp"
#include "toolscreens/ToolScreen.hpp"

namespace tarvo::toolscreens {

// The code scanner: reads one QR code or barcode with the default video camera and answers its
// text to the page that asked for "scanCode". Built in code (`setupUI`); it is its own
// code-reading delegate. Main thread.
class QRScannerController final : public ToolScreen {
  public:
    // The opener's coder constructor: views and the capture session exist, nothing is shown.
    QRScannerController(const platform::ui::Coder& coder,
                        std::shared_ptr<const platform::ui::ScreenEnvironment> environment);
    ~QRScannerController() override;

    std::string_view className() const override { return "QRScannerController"; }

    void viewDidLoad() override;
    // Sets the camera up on the first appearance and starts it on each; with camera access
    // denied it shows the camera-access alert instead, every time.
    void viewDidAppear(bool animated) override;
    // The camera stops while the screen is gone.
    void viewDidDisappear(bool animated) override;
    platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
        return platform::ui::StatusBarStyle::LightContent;
    }

    // The whole view tree, its settings and its 48 constraints, in scan mode.
    void setupUI();

    // The code reader's delegate: only the first detection counts. It moves the green frame
    // onto the code and, when the code has a text, stops the camera, answers the text and
    // closes the screen; an empty list collapses the frame.
    void captureOutput(const std::vector<platform::CodeDetection>& metadataObjects);

    // The buttons' actions ("actionFinish:" is the shared one, "actionScan:", "actionManual:").
    void actionScan();
    void actionManual();

    const std::shared_ptr<platform::ui::View>& scannerView() const { return scannerView_; }
    const std::shared_ptr<platform::ui::View>& previewView() const { return previewView_; }
    const std::shared_ptr<platform::ui::View>& manualButtonView() const {
        return manualButtonView_;
    }
    const std::shared_ptr<platform::ui::View>& scanButtonView() const { return scanButtonView_; }
    const std::shared_ptr<platform::ui::View>& manualView() const { return manualView_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& manualViewTopConstraint() const {
        return manualViewTopConstraint_.get();
    }
    const std::shared_ptr<platform::CaptureSession>& captureSession() const {
        return captureSession_;
    }
    const std::shared_ptr<platform::ui::VideoPreviewLayer>& videoPreviewLayer() const {
        return videoPreviewLayer_.get();
    }
    const std::shared_ptr<platform::ui::View>& qrCodeFrameView() const {
        return qrCodeFrameView_.get();
    }
    double heightViewFactor() const { return heightViewFactor_; }
    double widthViewFactor() const { return widthViewFactor_; }
    const std::shared_ptr<platform::ui::View>& topBar() const { return topBar_; }
    const std::shared_ptr<platform::ui::View>& safeTopBar() const { return safeTopBar_; }
    const std::shared_ptr<platform::ui::StackView>& stackView() const { return stackView_; }
    const platform::ui::Image& close64ToImage() const { return close64ToImage_.get(); }
    const platform::ui::Image& back64ToImage() const { return back64ToImage_.get(); }
    const std::string& back64Image() const { return back64Image_; }
    const std::string& close64Image() const { return close64Image_; }
    const std::vector<platform::CodeType>& supportedCodeTypes() const {
        return supportedCodeTypes_;
    }

  private:
    void setUpCamera();
    void cameraFailed(const foundation::Failure& failure);
    // Replaces the constraint that places the manual panel.
    void placeManualView(const platform::ui::Anchor& below, double constant);

    std::shared_ptr<platform::ui::View> scannerView_;
    std::shared_ptr<platform::ui::View> previewView_;
    std::shared_ptr<platform::ui::View> manualButtonView_;
    std::shared_ptr<platform::ui::View> scanButtonView_;
    std::shared_ptr<platform::ui::View> manualView_;
    foundation::LateInit<std::shared_ptr<platform::ui::LayoutConstraint>>
        manualViewTopConstraint_{"manualViewTopConstraint"};
    std::shared_ptr<platform::CaptureSession> captureSession_;
    foundation::LateInit<std::shared_ptr<platform::ui::VideoPreviewLayer>> videoPreviewLayer_{
        "videoPreviewLayer"};
    foundation::LateInit<std::shared_ptr<platform::ui::View>> qrCodeFrameView_{
        "qrCodeFrameView"};
    double heightViewFactor_ = 0.0;
    double widthViewFactor_ = 0.0;
    std::shared_ptr<platform::ui::View> topBar_;
    std::shared_ptr<platform::ui::View> safeTopBar_;
    std::shared_ptr<platform::ui::StackView> stackView_;
    foundation::LateInit<platform::ui::Image> close64ToImage_{"close64ToImage"};
    foundation::LateInit<platform::ui::Image> back64ToImage_{"back64ToImage"};
    std::string back64Image_;
    std::string close64Image_;
    std::vector<platform::CodeType> supportedCodeTypes_;

    // The camera is set up once per screen, and a code is answered once.
    bool cameraSetUp_ = false;
    bool answered_ = false;
    std::optional<std::uint64_t> failureObserver_;
};

}  // namespace tarvo::toolscreens
