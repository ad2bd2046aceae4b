#include "platform/ui/Window.hpp"

#include "platform/ui/Control.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::platform::ui {

Window::Window(std::shared_ptr<const ScreenEnvironment> environment)
    : environment_(std::move(environment)) {}

Window::~Window() {
    for (auto& layer : layers()) layer->window_ = nullptr;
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

std::vector<std::shared_ptr<View>> Window::layers() const {
    std::vector<std::shared_ptr<View>> out;
    if (!root_) return out;
    out.push_back(root_->view());
    for (const auto& weak : presented_) {
        auto c = weak.lock();
        if (c && c->presentingViewController() && c->view()->window() == this) {
            out.push_back(c->view());
        }
    }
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
