#pragma once

#include <memory>
#include <string_view>

#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/Failure.hpp"
#include "foundation/LateInit.hpp"
#include "foundation/rx/Single.hpp"
#include "platform/ui/ViewController.hpp"

namespace tarvo::toolscreens {

using AnswerEmitter = foundation::rx::SingleEmitter<bus::ResponseMessage>;

// A native screen opened for one pending page operation: the opener hands it the page's
// screen and the operation's emitter, presents it over that screen, and the screen answers at
// most once before it closes. Closing without an answer leaves the operation unanswered. Main
// thread.
class ToolScreen : public platform::ui::ViewController {
  public:
    ToolScreen(const platform::ui::Coder& coder,
               std::shared_ptr<const platform::ui::ScreenEnvironment> environment);

    // The screen whose page asked for this one, which (or whose container) presents it. Held
    // weakly: the presenting side keeps this screen while it shows. Reading it before it was
    // set fails, naming the property; a screen gone since answers null.
    std::shared_ptr<platform::ui::ViewController> parentController() const;
    void setParentController(const std::shared_ptr<platform::ui::ViewController>& parent);

    void setEmitter(AnswerEmitter singleEmitter);
    // Reading it before `setEmitter` fails, naming the property.
    const AnswerEmitter& singleEmitter() const { return singleEmitter_.get(); }

    // Gives the screen's one answer with `value`; answers whether it was delivered. An emitter
    // that is settled already (a second result) keeps its first answer.
    bool answer(std::string_view value) const;
    // Gives the screen's one answer as `error`, so the page hears why instead of waiting; the
    // same rules as `answer`.
    bool answerFailure(foundation::Failure error) const;

    // The controller that presents this screen dismisses it, with what it presents, animated,
    // in whichever window it shows now; a screen presented no more stays as it is.
    void dismissThroughParent();
    // This screen dismisses itself (what it presents first, if anything), animated.
    void dismissItself();
    // "actionFinish:": logs the parent, its navigation controller and its view, then closes
    // this screen through its presenter. Nothing is answered.
    void actionFinish();
    // An image picker that delivered its image goes first, then this screen through its
    // presenter.
    void dismissPickerThenThroughParent(platform::ui::ViewController& picker);

    // The "IMPORTANTE" alert asking for camera access, presented from this screen: "Cancelar"
    // only closes it, "Permitir" opens the application's settings page.
    void alertToEncourageCameraAccessInitially();

  private:
    foundation::LateInit<std::weak_ptr<platform::ui::ViewController>> parentController_{
        "parentController"};
    foundation::LateInit<AnswerEmitter> singleEmitter_{"singleEmitter"};
};

}  // namespace tarvo::toolscreens
