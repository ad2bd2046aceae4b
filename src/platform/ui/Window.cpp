/*
 * Works out which screens a root controller brings to the window and how they stack, then lays
 * them out and finds buttons in them. The stack is rebuilt from the controller links and view
 * trees on each request, so no cached list can go stale. Layers run from bottom to top: layout
 * goes through them all, while the button searches look only in the last.
 */
#include "platform/ui/Window.hpp"

#include <algorithm>

#include "platform/ui/Control.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::platform::ui {

Window::Window(std::shared_ptr<const ScreenEnvironment> environment)
    : environment_(std::move(environment)) {}

// The root view may outlive the window, so its plain back pointer is cleared. No disappearance
// hooks run here.
Window::~Window() {
    // What the root's screens present goes with them: it is in no window until one shows them.
    if (root_ && root_->isViewLoaded()) root_->view()->window_ = nullptr;
}

Rect Window::bounds() const {
    return environment_->screen.bounds();
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    if (root_) {
        // The old root disappears while its view still points here, so its hooks can still find
        // the window.
        root_->disappear(false);
        if (root_->isViewLoaded()) root_->view()->window_ = nullptr;
    }
    root_ = controller;
    if (!root_) return;
    auto& view = root_->view();
    // The window pointer is read only at the top of a tree, so the root view must first leave any
    // superview.
    view->removeFromSuperview();
    view->frame = bounds();
    // Set before the appearance hooks, which can then find their window.
    view->window_ = this;
    root_->appear(false);
}

namespace {

bool listed(const std::vector<std::shared_ptr<ViewController>>& screens,
            const ViewController& screen) {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const auto& listed) { return listed.get() == &screen; });
}

void addHeld(const std::shared_ptr<ViewController>& controller,
             std::vector<std::shared_ptr<ViewController>>& out);

// The controllers whose root views lie in `view`'s tree, depth first, with what they hold.
void addHeldIn(const View& view, std::vector<std::shared_ptr<ViewController>>& out) {
    for (const auto& child : view.subviews()) {
        // A child with a controller is handed over whole, since addHeld walks that child's tree
        // itself.
        if (auto controller = child->viewController()) {
            addHeld(controller, out);
        } else {
            addHeldIn(*child, out);
        }
    }
}

// `controller`, then its navigation stack, bottom first, covered screens too (the top one's
// view lies in its view's tree), then the controllers in its view's tree.
void addHeld(const std::shared_ptr<ViewController>& controller,
             std::vector<std::shared_ptr<ViewController>>& out) {
    // A navigation controller's top screen is reached through both the stack and the view tree;
    // this lists it once and also ends any loop.
    if (listed(out, *controller)) return;
    out.push_back(controller);
    if (const auto* navigation = dynamic_cast<const NavigationController*>(controller.get())) {
        for (const auto& held : navigation->viewControllers()) addHeld(held, out);
    }
    // A covered screen whose view was never made is listed without loading it.
    if (controller->isViewLoaded()) addHeldIn(*controller->view(), out);
}

}  // namespace

void Window::addLayer(const std::shared_ptr<ViewController>& top, Painted& out) {
    // Marks where this layer's screens begin. If lower layers listed three, the scan starts at
    // index 3 and does not gather their presentations again.
    const std::size_t first = out.screens.size();
    addHeld(top, out.screens);
    out.layers.push_back(top->view());
    std::vector<std::shared_ptr<ViewController>> presented;
    for (std::size_t i = first; i < out.screens.size(); ++i) {
        if (auto screen = out.screens[i]->presentedViewController()) {
            presented.push_back(std::move(screen));
        }
    }
    // The walk finds screens in tree order, not presentation order: number 2 may turn up before
    // number 1, yet must lie above it.
    std::sort(presented.begin(), presented.end(),
              [](const auto& a, const auto& b) { return a->presentation_ < b->presentation_; });
    for (const auto& screen : presented) {
        // A presented view someone put into a tree shows there; one seen already is not
        // stacked twice.
        if (screen->view()->superview() || listed(out.screens, *screen)) continue;
        // A screen's own presentations go directly above it, before its next sibling. If P1 and P2
        // are siblings and P1 later presents P3, the order is P1, P3, P2.
        addLayer(screen, out);
    }
}

Window::Painted Window::painted() const {
    Painted out;
    if (root_) addLayer(root_, out);
    return out;
}

std::vector<std::shared_ptr<ViewController>> Window::screens() const {
    return painted().screens;
}

std::vector<std::shared_ptr<View>> Window::layers() const {
    return painted().layers;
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
    // A hidden or fully transparent view rules out its whole subtree.
    if (view->hidden || view->alpha <= 0.0) return nullptr;
    const auto& children = view->subviews();
    // Later subviews lie above earlier ones, and children above their parent, so the search runs
    // backwards and tries the view itself last.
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
    // A button in a lower layer is not found, even where the top layer leaves it visible.
    return all.empty() ? nullptr : topmostIn(all.back(), wanted);
}

std::shared_ptr<Button> Window::buttonTitled(const std::string& title) const {
    return topmostButton([&](const Button& button) { return button.title == title; });
}

std::shared_ptr<Button> Window::buttonAt(Point point) const {
    return topmostButton([&](const Button& button) {
        const Rect frame = button.frameInWindow();
        // The right and bottom edges are excluded: a button at x 10 with width 20 takes 10 up to
        // but not including 30, so touching neighbours never both match.
        return point.x >= frame.minX() && point.x < frame.maxX() && point.y >= frame.minY() &&
               point.y < frame.maxY();
    });
}

}  // namespace tarvo::platform::ui
