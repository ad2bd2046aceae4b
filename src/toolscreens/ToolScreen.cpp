/*
 * Ties one pending operation to a native screen. The opener sets the parent and the emitter after
 * construction, and both answer methods push a record through that emitter. Closing is a separate
 * step that goes through whichever controller presents the screen. Answering does not close and
 * closing does not answer, so a caller that wants both must do both.
 */
#include "toolscreens/ToolScreen.hpp"

#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "toolscreens/CameraAccessAlert.hpp"
#include "toolscreens/ToolScreenAnswer.hpp"
#include "viewframe/view/Described.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::toolscreens {

namespace ui = platform::ui;

ToolScreen::ToolScreen(const ui::Coder& coder,
                       std::shared_ptr<const ui::ScreenEnvironment> environment)
    : ViewController(coder, std::move(environment)) {
    registerAction("actionFinish:", [this](ui::View&) { actionFinish(); });
}

std::shared_ptr<ui::ViewController> ToolScreen::parentController() const {
    return parentController_.get().lock();
}

void ToolScreen::setParentController(const std::shared_ptr<ui::ViewController>& parent) {
    parentController_.set(parent);
}

void ToolScreen::setEmitter(AnswerEmitter singleEmitter) {
    singleEmitter_.set(std::move(singleEmitter));
}

bool ToolScreen::answer(std::string_view value) const {
    const AnswerEmitter& emitter = singleEmitter();
    if (emitter.isSettled()) return false;
    return emitter.onSuccess(answerRecord(value));
}

bool ToolScreen::answerFailure(foundation::Failure error) const {
    const AnswerEmitter& emitter = singleEmitter();
    if (emitter.isSettled()) return false;
    // A failure also goes out through onSuccess, as a record that holds an error and no result, so
    // it settles the emitter by the same path as a value.
    return emitter.onSuccess(failureRecord(std::move(error)));
}

void ToolScreen::dismissThroughParent() {
    // Presented over its parent, by the parent or its container, wherever that shows now.
    if (const auto presenter = presentingViewController()) presenter->dismiss(true);
}

void ToolScreen::dismissItself() { dismiss(true); }

void ToolScreen::actionFinish() {
    viewframe::guarded([&] {
        platform::printLine("---------actionFinish11------------");
        const auto parent = parentController();
        // The parent is held weakly and may be gone. Its navigation controller and view are then
        // taken as null for the log, and the screen still closes, since dismissal relies on the
        // presenter instead.
        const auto navigation = parent ? parent->navigationController() : nullptr;
        platform::printLine("{}", platform::shown(viewframe::describedOrNull(parent)));
        platform::printLine("{}", platform::shown(viewframe::describedOrNull(navigation)));
        platform::printLine(
            "{}", platform::shown(viewframe::describedOrNull(parent ? parent->view() : nullptr)));
        dismissThroughParent();
    });
}

void ToolScreen::dismissPickerThenThroughParent(ui::ViewController& picker) {
    picker.dismiss(true);
    dismissThroughParent();
}

void ToolScreen::alertToEncourageCameraAccessInitially() { presentCameraAccessAlert(*this); }

}  // namespace tarvo::toolscreens
