/*
 * Keeps a stack of controllers, shows the view of the top one inside its own view and passes
 * appearance on to it. Pushing and popping follow one order: change the stack and the parent
 * links, let show() swap the views, then tell the old top it disappeared and the new top it
 * appeared. The last step waits until this controller has itself appeared.
 */
#include "platform/ui/NavigationController.hpp"

#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::platform::ui {

NavigationController::NavigationController(std::shared_ptr<const ScreenEnvironment> environment)
    : ViewController(*Coder::empty(), std::move(environment)) {}

std::shared_ptr<NavigationController> NavigationController::make(
    const std::shared_ptr<ViewController>& root,
    std::shared_ptr<const ScreenEnvironment> environment) {
    auto nav = std::make_shared<NavigationController>(std::move(environment));
    // Pushing needs shared_from_this(), which works only once a shared_ptr owns the object, so it
    // cannot move into the constructor.
    nav->pushViewController(root, false);
    return nav;
}

std::shared_ptr<View> NavigationController::loadView() {
    auto root = ViewController::loadView();
    // Pushes made before the view was loaded put no view on screen, so the current top is added
    // here.
    if (auto top = topViewController()) {
        auto& shown = top->view();
        shown->frame = root->bounds();
        root->addSubview(shown);
    }
    return root;
}

void NavigationController::show(const std::shared_ptr<ViewController>& previous) {
    // Nothing to swap yet; loadView() will add whichever controller is on top by then.
    if (!isViewLoaded()) return;
    // The check avoids loading the old controller's view merely to remove it.
    if (previous && previous->isViewLoaded()) previous->view()->removeFromSuperview();
    if (auto top = topViewController()) {
        auto& shown = top->view();
        shown->frame = view()->bounds();
        view()->addSubview(shown);
    }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    // The parent link is weak, so a controller whose former parent has been destroyed can be
    // pushed again.
    if (!controller || controller->parent_.lock()) return;
    // Read before push_back, which changes the top; null on the first push.
    auto previous = topViewController();
    controller->parent_ = std::static_pointer_cast<ViewController>(shared_from_this());
    stack_.push_back(controller);
    show(previous);
    // Otherwise the new top is told later, from viewDidAppear().
    if (hasAppeared()) {
        if (previous) previous->disappear(animated);
        controller->appear(animated);
    }
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    popped->parent_.reset();
    show(popped);
    if (hasAppeared()) {
        popped->disappear(animated);
        // The size check above leaves at least the root, so there is a top here.
        topViewController()->appear(animated);
    }
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(
    bool animated) {
    if (stack_.size() <= 1) return {};
    auto previous = stack_.back();
    // A stack of A, B, C returns B, C and keeps A. Only C was on top, so only C is told that it
    // disappeared.
    std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + 1, stack_.end());
    stack_.resize(1);
    for (auto& c : popped) c->parent_.reset();
    show(previous);
    if (hasAppeared()) {
        previous->disappear(animated);
        topViewController()->appear(animated);
    }
    return popped;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

void NavigationController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Only the top hears of it; controllers beneath it get their turn when a pop uncovers them.
    if (auto top = topViewController()) top->appear(animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    if (auto top = topViewController()) top->disappear(animated);
}

}  // namespace tarvo::platform::ui
