// The leaf views: labels, controls, image views and stack views.
#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/TextMeasurer.hpp"

namespace tarvo::platform::ui {

IntrinsicSize Label::intrinsicContentSize(const TextMeasurer& measurer) const {
    if (text.empty()) return {0.0, 0.0};
    const Size size = measurer.measure(text, font, std::nullopt, numberOfLines);
    return {size.width, size.height};
}

void Control::addTarget(const std::shared_ptr<Responder>& target, std::string selector,
                        ControlEvent event) {
    // Bindings are the same when neither owner orders before the other, a test of ownership that
    // needs no lock. The same target can still be bound again with another selector or event.
    for (const auto& binding : targets_) {
        if (binding.event == event && binding.selector == selector &&
            !binding.target.owner_before(target) && !target.owner_before(binding.target)) {
            return;
        }
    }
    targets_.push_back({target, std::move(selector), event});
}

void Control::sendActions(ControlEvent event) {
    auto self = shared_from_this();  // an action may take this control out of its tree
    // The loop runs over a copy because an action may call addTarget, and a push_back could move
    // the elements being read. A binding added that way waits for the next send.
    const auto targets = targets_;
    for (const auto& binding : targets) {
        if (binding.event != event) continue;
        auto target = binding.target.lock();
        if (!target) continue;
        try {
            if (!target->performAction(binding.selector, *this)) {
                printError("Control: unrecognized selector {} sent to {}", shown(binding.selector),
                           shown(description()));
            }
        } catch (...) {
            printError("Control: the action {} failed: {}", shown(binding.selector),
                       foundation::Failure::fromCurrentException());
        }
    }
}

bool Button::tap() {
    // The button and its ancestors are all checked: one hidden or touch-disabled container is
    // enough to refuse the tap.
    for (const View* v = this; v != nullptr; v = v->superview()) {
        if (v->hidden || !v->userInteractionEnabled) return false;
    }
    if (!enabled) return false;
    sendActions(ControlEvent::TouchUpInside);
    // True says the event went out, even when no binding matched it or an action failed.
    return true;
}

IntrinsicSize Button::intrinsicContentSize(const TextMeasurer& measurer) const {
    Size content;
    // Widths add up and the taller part gives the height. A 20 by 20 image, a 50 by 18 title and
    // insets of 10 left and right ask for 80 by 20.
    if (image && !image->empty()) content = image->size();
    if (!title.empty()) {
        const Size text = measurer.measure(title, titleFont, std::nullopt, 1);
        content.width += text.width;
        content.height = std::max(content.height, text.height);
    }
    return {content.width + contentEdgeInsets.left + contentEdgeInsets.right,
            content.height + contentEdgeInsets.top + contentEdgeInsets.bottom};
}

bool TextField::becomeFirstResponder() {
    View* top = this;
    while (top->superview()) top = top->superview();
    // The flag is set after this call, which starts at the root and so covers this field too; the
    // other order could undo the flag.
    top->endEditing();
    firstResponder_ = true;
    return true;
}

bool TextField::resignFirstResponder() {
    firstResponder_ = false;
    return true;
}

void TextField::edit(std::string newText) {
    text = std::move(newText);
    // The text is already replaced here, so a handler reads the new value. Assigning `text`
    // directly sends nothing.
    sendActions(ControlEvent::EditingChanged);
}

ImageView::ImageView(std::shared_ptr<const Image> shown) : image(std::move(shown)) {
    if (image) frame.size = image->size();
}

IntrinsicSize ImageView::intrinsicContentSize(const TextMeasurer& /*measurer*/) const {
    if (!image) return {};
    const Size size = image->size();
    return {size.width, size.height};
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& view) {
    // Left on, the view's own frame would enter the solver ahead of the stack's equalities and win
    // over them.
    view->translatesAutoresizingMaskIntoConstraints = false;
    addSubview(view);
    arranged_.push_back(view);
}

std::vector<std::shared_ptr<View>> StackView::arrangedSubviews() const {
    std::vector<std::shared_ptr<View>> out;
    for (const auto& weak : arranged_) {
        auto view = weak.lock();
        // A view that was destroyed or now has another parent is passed over, so the solver gets
        // direct children only.
        if (view && view->superview() == this) out.push_back(view);
    }
    return out;
}

IntrinsicSize StackView::intrinsicContentSize(const TextMeasurer& measurer) const {
    double along = 0.0;
    double across = 0.0;
    int shown = 0;
    for (const auto& view : arrangedSubviews()) {
        if (view->hidden) continue;
        const IntrinsicSize size = view->intrinsicContentSize(measurer);
        const auto a = axis == Axis::Horizontal ? size.width : size.height;
        const auto c = axis == Axis::Horizontal ? size.height : size.width;
        along += a.value_or(0.0);
        across = std::max(across, c.value_or(0.0));
        ++shown;
    }
    // Gaps lie only between shown items: three items 30 long with a spacing of 10 ask for 110.
    if (shown > 1) along += spacing * (shown - 1);
    if (axis == Axis::Horizontal) return {along, across};
    return {across, along};
}

}  // namespace tarvo::platform::ui
