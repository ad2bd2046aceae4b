#include "platform/ui/Window.hpp"

#include <algorithm>

#include "platform/ui/Control.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::platform::ui {

Window::Window(std::shared_ptr<const ScreenEnvironment> environment)
    : environment_(std::move(environment)) {}

Window::~Window() {
    // What the root's screens present goes with them: it is in no window until one shows them.
    if (root_ && root_->isViewLoaded()) root_->view()->window_ = nullptr;
}

Rect Window::bounds() const {
    return environment_->screen.bounds();
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    if (root_) {
        root_->disappear(false);
        if (root_->isViewLoaded()) root_->view()->window_ = nullptr;
    }
    root_ = controller;
    if (!root_) return;
    auto& view = root_->view();
    view->removeFromSuperview();
    view->frame = bounds();
    view->window_ = this;
    root_->appear(false);
}

namespace {

// The screens presented from the screens whose views lie in `view`'s tree, in the order they
// were presented.
void collectPresented(const std::shared_ptr<View>& view,
                      std::vector<std::shared_ptr<ViewController>>& out) {
    if (const auto controller = view->viewController()) {
        if (auto presented = controller->presentedViewController()) {
            out.push_back(std::move(presented));
        }
    }
    for (const auto& child : view->subviews()) collectPresented(child, out);
}

}  // namespace

void Window::addLayer(const std::shared_ptr<View>& layer,
                      std::vector<std::shared_ptr<View>>& out) const {
    out.push_back(layer);
    std::vector<std::shared_ptr<ViewController>> presented;
    collectPresented(layer, presented);
    std::sort(presented.begin(), presented.end(),
              [](const auto& a, const auto& b) { return a->presentation_ < b->presentation_; });
    for (const auto& screen : presented) {
        const auto& view = screen->view();
        // A presented view someone put into a tree shows there; one seen already is not
        // stacked twice.
        if (view->superview() || std::find(out.begin(), out.end(), view) != out.end()) continue;
        addLayer(view, out);
    }
}

std::vector<std::shared_ptr<View>> Window::layers() const {
    std::vector<std::shared_ptr<View>> out;
    if (root_) addLayer(root_->view(), out);
    return out;
}

void Window::layoutIfNeeded() {
    for (auto& layer : layers()) {
        layer->frame = bounds();
        layoutTree(*layer, environment_->screen.safeAreaInsets, *environment_->textMeasurer);
    }
}

namespace {

std::shared_ptr<Button> topmostIn(const std::shared_ptr<View>& view,
                                  const std::function<bool(const Button&)>& wanted) {
    if (view->hidden || view->alpha <= 0.0) return nullptr;
    const auto& children = view->subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto found = topmostIn(*it, wanted)) return found;
    }
    auto button = std::dynamic_pointer_cast<Button>(view);
    return button && wanted(*button) ? button : nullptr;
}

}  // namespace

std::shared_ptr<Button> Window::topmostButton(
    const std::function<bool(const Button&)>& wanted) const {
    const auto all = layers();
    return all.empty() ? nullptr : topmostIn(all.back(), wanted);
}

std::shared_ptr<Button> Window::buttonTitled(const std::string& title) const {
    return topmostButton([&](const Button& button) { return button.title == title; });
}

std::shared_ptr<Button> Window::buttonAt(Point point) const {
    return topmostButton([&](const Button& button) {
        const Rect frame = button.frameInWindow();
        return point.x >= frame.minX() && point.x < frame.maxX() && point.y >= frame.minY() &&
               point.y < frame.maxY();
    });
}

}  // namespace tarvo::platform::ui
