#include "platform/ui/View.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Control.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/TextMeasurer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::ui {

View::~View() {
    // Subviews may outlive this view (a screen keeps its root view): they leave the tree, and
    // a root view lets its controller go.
    for (auto& child : subviews_) child->detachFromSuperview();
}

void View::detachFromSuperview() {
    superview_ = nullptr;
    keptController_.reset();
    didMoveToSuperview();
}

void View::keepControllerAliveWhileAttached() {
    keptController_ = controller_.lock();
}

void View::addSubview(const std::shared_ptr<View>& view) {
    insertSubview(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOf(*view)) return;
    auto keep = view;  // removing it from its old superview must not destroy it
    const auto self = weak_from_this().lock();  // nor this view, whose window a notice may let go
    if (view->superview_ == this) {
        std::erase(subviews_, view);
    } else if (view->superview_) {
        // The old window hears of the removal at once, and its host may put the view somewhere
        // meanwhile (a close handler showing the screen again): that later placement stands.
        view->removeFromSuperview();
        if (view->superview_ || isDescendantOf(*view)) return;
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    view->keepControllerAliveWhileAttached();
    view->didMoveToSuperview();
    didAddSubview(*view);
    if (const Window* holding = holdingWindow()) holding->treeChanged();
}

void View::removeFromSuperview() {
    if (!superview_) return;
    auto self = shared_from_this();
    const Window* holding = holdingWindow();
    superview_->willRemoveSubview(*this);
    std::erase(superview_->subviews_, self);
    detachFromSuperview();
    if (holding) holding->treeChanged();
}

void View::bringSubviewToFront(const View& view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == &view; });
    if (it == subviews_.end()) return;
    auto moved = *it;
    subviews_.erase(it);
    subviews_.push_back(moved);
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* v = this; v != nullptr; v = v->superview_) {
        if (v == &ancestor) return true;
    }
    return false;
}

Window* View::window() const {
    return windowOf(false);
}

Window* View::holdingWindow() const {
    return windowOf(true);
}

Window* View::windowOf(bool throughContainers) const {
    // A presented screen's tree is in the window of its presenter's view. Views moved into
    // their own presented screens could make a loop: the walk gives up where it was already.
    std::vector<const View*> followed;
    for (const View* top = this;;) {
        while (top->superview_) top = top->superview_;
        if (top->window_) return top->window_;
        const auto controller = top->controller_.lock();
        std::shared_ptr<ViewController> next;
        if (controller && throughContainers) next = controller->parent_.lock();
        if (controller && !next) next = controller->presenting_.lock();
        if (!next || !next->view_ ||
            std::find(followed.begin(), followed.end(), top) != followed.end()) {
            return nullptr;
        }
        followed.push_back(top);
        top = next->view_.get();
    }
}

Rect View::frameInWindow() const {
    Rect inWindow = frame;
    for (const View* up = superview_; up != nullptr; up = up->superview_) {
        inWindow.origin.x += up->frame.minX();
        inWindow.origin.y += up->frame.minY();
    }
    return inWindow;
}

void View::layoutIfNeeded() {
    if (Window* w = window()) {
        w->layoutIfNeeded();
        return;
    }
    View* top = this;
    while (top->superview_) top = top->superview_;
    static const auto measurer = makePlatformTextMeasurer();
    layoutTree(*top, {}, *measurer);
}

void View::endEditing() {
    if (auto* field = dynamic_cast<TextField*>(this)) field->resignFirstResponder();
    for (auto& child : subviews_) child->endEditing();
}

IntrinsicSize View::intrinsicContentSize(const TextMeasurer& /*measurer*/) const {
    return {};
}

std::string View::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    std::string out = "<" + std::string(kindName());
    if (!name.empty()) out += " " + name;
    return out + ": " + address + ">";
}

}  // namespace tarvo::platform::ui
