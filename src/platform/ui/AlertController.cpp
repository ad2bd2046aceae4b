/*
 * Shows a title, a message and a button per action on a card, and closes when one is tapped.
 * loadView gives each button its action's index as tag; a tap comes back through the registered
 * "alertAction:", which turns the tag into a title and calls tapAction. Code can call tapAction
 * directly and take the same path. The alert must be owned by a shared_ptr, as both loadView and
 * tapAction call shared_from_this.
 */
#include "platform/ui/AlertController.hpp"

#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::platform::ui {

AlertController::AlertController(std::string title, std::string message, AlertStyle style,
                                 std::shared_ptr<const ScreenEnvironment> environment)
    : ViewController(*Coder::empty(), std::move(environment)),
      title_(std::move(title)),
      message_(std::move(message)),
      style_(style) {
    // An alert lies over its presenter, which stays on screen beneath it.
    modalPresentationStyle = ModalPresentationStyle::OverCurrentContext;
    registerAction("alertAction:", [this](View& sender) {
        const auto index = static_cast<std::size_t>(sender.tag);
        if (index < actions_.size()) tapAction(actions_[index].title);
    });
}

// Buttons are built in loadView from the actions present then, so actions have to be added before
// the view loads.
void AlertController::addAction(AlertAction action) {
    actions_.push_back(std::move(action));
}

// Runs the first action with this title and answers false, leaving the alert open, when there is
// none. The handler is copied and run after the dismissal is asked for, and the loop is left right
// after it, so a handler that changes the actions does no harm to the iteration.
bool AlertController::tapAction(std::string_view title) {
    for (const auto& action : actions_) {
        if (action.title != title) continue;
        auto handler = action.handler;
        auto self = shared_from_this();  // dismissing drops the presenter's reference
        dismiss(true);
        if (handler) handler();
        return true;
    }
    return false;
}

// A white card in the middle of a dimmed screen: title, message, one button per action.
std::shared_ptr<View> AlertController::loadView() {
    auto root = ViewController::loadView();
    root->backgroundColor = Color::black().withAlpha(0.4);
    auto card = std::make_shared<View>();
    card->name = "alert";
    card->backgroundColor = Color::white();
    card->layer.cornerRadius = 14.0;
    card->translatesAutoresizingMaskIntoConstraints = false;
    root->addSubview(card);

    auto titleLabel = std::make_shared<Label>();
    titleLabel->text = title_;
    titleLabel->font = Font::boldSystem(17.0);
    titleLabel->textAlignment = TextAlignment::Center;
    auto messageLabel = std::make_shared<Label>();
    messageLabel->text = message_;
    messageLabel->font = Font::system(13.0);
    messageLabel->numberOfLines = 0;
    messageLabel->textAlignment = TextAlignment::Center;

    std::vector<std::shared_ptr<LayoutConstraint>> constraints{
        card->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        card->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
        card->widthAnchor().constraintEqualToConstant(270.0),
    };
    // `place` stacks views downwards, reading `above` and `gap` at each call, so the gap has to be
    // set before the view it precedes.
    std::shared_ptr<View> above;
    double gap = 20.0;
    auto place = [&](const std::shared_ptr<View>& view, double height) {
        view->translatesAutoresizingMaskIntoConstraints = false;
        card->addSubview(view);
        constraints.push_back(view->leftAnchor().constraintEqualTo(card->leftAnchor(), 16.0));
        constraints.push_back(view->rightAnchor().constraintEqualTo(card->rightAnchor(), -16.0));
        constraints.push_back(above
                                  ? view->topAnchor().constraintEqualTo(above->bottomAnchor(), gap)
                                  : view->topAnchor().constraintEqualTo(card->topAnchor(), gap));
        // A height of 0 adds no height constraint, which leaves the labels free to take their
        // height from elsewhere.
        if (height > 0)
            constraints.push_back(view->heightAnchor().constraintEqualToConstant(height));
        above = view;
    };
    place(titleLabel, 0.0);
    gap = 4.0;
    place(messageLabel, 0.0);
    gap = 16.0;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        auto button = std::make_shared<Button>();
        button->title = actions_[i].title;
        button->titleColor = Color{0.0, 0.478, 1.0, 1.0};
        button->titleFont = Font{17.0, actions_[i].style == AlertActionStyle::Cancel};
        button->tag = static_cast<std::int64_t>(i);
        button->addTarget(std::static_pointer_cast<Responder>(shared_from_this()),
                          "alertAction:", ControlEvent::TouchUpInside);
        place(button, 44.0);
        gap = 0.0;
    }
    // Pinning the last view to the card's bottom is what gives the card its height. Two actions
    // make it 20 + title + 4 + message + 16 + 44 + 44; without actions it is 20 + title + 4 +
    // message + 20. `above` is set here even then, since both labels are placed unconditionally.
    constraints.push_back(above->bottomAnchor().constraintEqualTo(card->bottomAnchor(),
                                                                  actions_.empty() ? -20.0 : 0.0));
    LayoutConstraint::activate(constraints);
    return root;
}

}  // namespace tarvo::platform::ui
