// The scan screen's sending of the photo: the waiting dialog, the OCR round and the dialog that
// says the photo could not be read.
#include "camera/IFEScanController.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::camera {

namespace ui = platform::ui;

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
    // The dialog is remembered only if it was really presented. The pointer is weak, so this
    // screen doesn't keep a closed dialog alive.
    if (present(alert, true)) loader_ = alert;
}

// Clears the pointer before dismissing, so a second call finds nothing and does nothing. A dialog
// that is no longer presented is left alone.
void IFEScanController::endLoader() {
    const auto loader = loader_.lock();
    loader_.reset();
    if (loader && loader->presentingViewController()) loader->dismiss(true);
}

// The OCR object is built on the first send and reused for later ones, so the environment values
// copied here are those of the first send.
void IFEScanController::sendToOCR() {
    if (!ocr_) {
        IdCardOcrEnvironment ocrEnvironment;
        ocrEnvironment.httpClient = environment().httpClient;
        ocrEnvironment.mainQueue = environment().mainQueue;
        ocrEnvironment.ocrOrigin = environment().ocrOrigin;
        ocrEnvironment.timeZone = environment().timeZone;
        // The screen owns `ocr_`, so the way back is weak; a strong pointer would make the two
        // keep each other alive.
        ocr_ = std::make_shared<IdCardOcr>(
            std::move(ocrEnvironment),
            std::weak_ptr<OcrScreen>(std::static_pointer_cast<IFEScanController>(shared_from_this())));
    }
    // Without a queue no answer could ever arrive, so the dialog is closed and the buttons are
    // switched on again here.
    if (!environment().mainQueue) {
        platform::printError("IFEScanController: no main queue, the photo cannot be sent");
        endLoader();
        setConfirmationButtonsEnabled(true);
        return;
    }
    ocr_->start();
}

// A static call, so it works even before the first send has created `ocr_`.
void IFEScanController::cancelOCR() { IdCardOcr::cancelOCR(); }

// The same alert object is shown each time. Its styles are set before presenting, because they
// decide how it appears.
void IFEScanController::showAlertView() {
    inePhotoAlertViewController_->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
    inePhotoAlertViewController_->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    present(inePhotoAlertViewController_, true);
}

}  // namespace tarvo::camera
