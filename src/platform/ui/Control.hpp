#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace tarvo::platform::ui {

// What a control's target answers: actions named by their selector text
// ("viewFrameCloseAction:"), each taking the sending view.
class Responder {
  public:
    virtual ~Responder() = default;
    // Runs the action named `selector`; answers false when there is none of that name.
    virtual bool performAction(std::string_view selector, View& sender) = 0;
};

enum class ControlEvent { TouchUpInside, EditingChanged, ValueChanged };
enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

struct TargetAction {
    std::weak_ptr<Responder> target;
    std::string selector;
    ControlEvent event;
};

// A view that sends actions to targets. Targets are held weakly: a control never keeps its
// screen alive, and an action whose target is gone is not sent.
class Control : public View {
  public:
    bool enabled = true;
    ContentHorizontalAlignment contentHorizontalAlignment = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment contentVerticalAlignment = ContentVerticalAlignment::Center;

    // Adding a binding the control already has changes nothing: the action is sent once.
    void addTarget(const std::shared_ptr<Responder>& target, std::string selector,
                   ControlEvent event);
    const std::vector<TargetAction>& targets() const { return targets_; }

    // Sends the actions bound to `event`, in the order they were added. An action that fails
    // or names no action of its target is logged; the others still run.
    void sendActions(ControlEvent event);

  private:
    std::vector<TargetAction> targets_;
};

// A button: title, image, or both.
class Button : public Control {
  public:
    std::string_view kindName() const override { return "Button"; }

    std::string title;
    std::optional<Color> titleColor;
    Font titleFont = Font::system(15.0);
    std::shared_ptr<const Image> image;
    EdgeInsets contentEdgeInsets;
    // Translation of the button's drawing; (0, 0) is the identity.
    Point translation;

    // A person's tap: sends touch-up-inside when the button is shown, enabled and takes touches.
    // Answers whether it was sent.
    bool tap();

    IntrinsicSize intrinsicContentSize(const TextMeasurer& measurer) const override;
};

enum class KeyboardType { Default, NumberPad, EmailAddress, Url };

// A one-line editable text. Only one field of a tree holds the focus.
class TextField : public Control {
  public:
    std::string_view kindName() const override { return "TextField"; }

    std::string text;
    std::string placeholder;
    Font font = Font::system(17.0);
    KeyboardType keyboardType = KeyboardType::Default;
    // The kind of content the system may offer to fill in ("one-time-code"); empty for none.
    std::string textContentType;

    bool isFirstResponder() const { return firstResponder_; }
    // Takes the focus from any other field of the tree.
    bool becomeFirstResponder();
    bool resignFirstResponder();

    // A person's edit: the text changes and editing-changed is sent.
    void edit(std::string newText);

  private:
    bool firstResponder_ = false;
};

}  // namespace tarvo::platform::ui
