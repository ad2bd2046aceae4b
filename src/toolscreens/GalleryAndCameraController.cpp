/*
 * Turns the chosen photo into the stored profile photo through two bus requests in a row.
 * busGetProfile asks for the profile, jsonRequestPhoto puts the photo into the answer, and bus
 * sends the result to "createProfile", whose success is the one point that answers the page. Each
 * step starts from the success of the one before, so a failure ends the chain with a log line. The
 * answers may arrive after the chooser has closed, so the callbacks hold a shared pointer to the
 * screen.
 */
#include "toolscreens/GalleryAndCameraController.hpp"

#include "bus/core/domain/MadeRequest.hpp"
#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "login/model/ProfileDataChild.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "viewframe/view/ChromeImages.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;
// Inside the screen, `bus` names its own step.
namespace messages = tarvo::bus;
using foundation::Failure;
using platform::printError;
using platform::printLine;
using viewframe::guarded;

namespace {

// The observer lines both profile requests log, around what each does with its answer.
foundation::rx::Observer<messages::ResponseMessage> profileObserver(
    std::function<void(const messages::ResponseMessage&)> onAnswer) {
    // The answer is handled inside `guarded`, because the handler itself can throw: the first
    // request's handler publishes the second one, and an unserved topic throws there.
    return {[onAnswer = std::move(onAnswer)](const messages::ResponseMessage& answer) {
                guarded([&] {
                    printLine("onNext...........");
                    onAnswer(answer);
                });
            },
            [](const Failure& failure) {
                printLine("onError...........");
                printError("{}", failure);
            },
            [] { printLine("Completando..........."); }};
}

}  // namespace

GalleryAndCameraController::GalleryAndCameraController(
    const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ImagePickerScreen(coder, std::move(environment)),
      stackViewGalleryCameraButtons_(std::make_shared<ui::StackView>()),
      stackView_(std::make_shared<ui::StackView>()),
      goBackButton_(std::make_shared<ui::Button>()),
      closeButton_(std::make_shared<ui::Button>()),
      topBar_(std::make_shared<ui::View>()),
      titleView_(std::make_shared<ui::ImageView>()),
      back64Image_(viewframe::kBack64Image),
      close64Image_(viewframe::kClose64Image) {
    // titleView_ gets no name here, since setupUI replaces that object and names the new one.
    stackViewGalleryCameraButtons_->name = "stackViewGalleryCameraButtons";
    stackView_->name = "stackView";
    goBackButton_->name = "goBackButton";
    closeButton_->name = "closeButton";
    topBar_->name = "topBar";
    registerAction("closeButtonPressed:", [this](ui::View&) { closeButtonPressed(); });
}

void GalleryAndCameraController::cammeraAction() {
    guarded([&] {
        printLine("#### ViewFrameViewController cammeraAction......");
        const auto status = environment().cameraAuthorization->videoStatus();
        printLine("result Authorization: ");
        printLine("{}", static_cast<int>(status));
        // Only `denied` is stopped here; any other status goes on to the picker.
        if (status == platform::CameraAuthorizationStatus::denied) {
            printLine("Entrando a validación de permisos para camara");
            alertToEncourageCameraAccessInitially();
            // Leaves the lambda before the picker is made, so the alert and the picker are never
            // presented together.
            return;
        }
        presentPicker(platform::ImagePickerSourceType::camera);
    });
}

void GalleryAndCameraController::closeButtonPressed() {
    guarded([&] { dismissItself(); });
}

void GalleryAndCameraController::busGetProfile(const std::string& photo) {
    // The cast restores the concrete type, whose own steps the callback calls. The callback also
    // copies `photo`, as the caller's string may be gone when the answer comes.
    const auto self = std::static_pointer_cast<GalleryAndCameraController>(shared_from_this());
    // A topic nobody serves throws here; the caller logs it and nothing is answered.
    messages::Bus::bus()
        .publishAsync("getProfile", bus::MadeRequest::make("2"))
        .subscribe(profileObserver([self, photo](const messages::ResponseMessage& answer) {
            if (!answer.isSuccess()) {
                printError("{}", answer.error());
                return;
            }
            // Kept before it is parsed, so jsonresponse() holds the raw text even when the reader
            // rejects it. A success without a result is kept as the text "null", and the reader
            // decides what to make of it.
            self->jsonresponse_.set(answer.result().value_or("null"));
            self->jsonRequestPhoto(photo, self->jsonresponse());
        }));
}

void GalleryAndCameraController::jsonRequestPhoto(const std::string& photo,
                                                  const std::string& profileText) {
    // Declared outside the try block because it is still needed after the read has succeeded.
    login::ProfileDataChild profile;
    try {
        profile = foundation::record::read<login::ProfileDataChild>(
            profileText, foundation::record::Mode::Lenient);
    } catch (...) {
        // The reader's message may quote the profile: only the kind of failure is logged.
        printError("jsonRequestPhoto: the profile answer is no profile ({}); nothing is stored",
                   platform::shown(Failure::fromCurrentException().typeName()));
        // Stopping here keeps a profile that was not read properly from being written over the
        // stored one.
        return;
    }
    // The photo replaces the one field; the rest of the record is written back as it was read.
    profile.profileImage = photo;
    bus(foundation::record::write(profile));
}

// Last step of the update. It is called from the first request's observer, so what publishAsync
// throws here is caught by the `guarded` there.
void GalleryAndCameraController::bus(const std::string& profileJson) {
    const auto self = std::static_pointer_cast<GalleryAndCameraController>(shared_from_this());
    messages::Bus::bus()
        .publishAsync("createProfile", bus::MadeRequest::make("1", std::nullopt, profileJson))
        .subscribe(profileObserver([self](const messages::ResponseMessage& answer) {
            if (!answer.isSuccess()) {
                printError("{}", answer.error());
                return;
            }
            // Reached after the store has confirmed the new profile, so the page does not hear of
            // an update that failed.
            self->answer("imageUpdated");
        }));
}

}  // namespace tarvo::toolscreens
