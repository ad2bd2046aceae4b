/*
 * Makes a screen's root view on demand, dispatches named actions, and keeps the links between
 * presenting and presented screens in step with their appearance hooks. Presenting links the
 * screens first, then loads and sizes the view, runs the hooks and tells the holding window that
 * the tree changed. Dismissing runs the presented screen's disappearance hooks while the links
 * still stand, then cuts them. The appeared flag pairs the hooks, so a repeated appearance or
 * disappearance does nothing.
 */
#include "platform/ui/ViewController.hpp"

#include <cstdio>

#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::ui {

ViewController::ViewController(const Coder& /*coder*/,
                               std::shared_ptr<const ScreenEnvironment> environment)
    : environment_(std::move(environment)) {}

ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view() {
    // While loadView runs, a nested call to view() gets a null pointer instead of starting a
    // second load.
    if (!view_ && !loading_) {
        loading_ = true;
        auto made = loadView();
        loading_ = false;
        view_ = made ? std::move(made) : std::make_shared<View>();
        // Both links are set before viewDidLoad, so the hook can use view(). The first call must
        // not come from a constructor, where weak_from_this is still empty and the view would get
        // no controller.
        view_->controller_ = weak_from_this();
        viewDidLoad();
    }
    return view_;
}

std::shared_ptr<View> ViewController::loadView() {
    auto root = std::make_shared<View>();
    root->frame = environment_->screen.bounds();
    return root;
}

void ViewController::registerAction(std::string selector, std::function<void(View&)> action) {
    actions_[std::move(selector)] = std::move(action);
}

bool ViewController::performAction(std::string_view selector, View& sender) {
    auto it = actions_.find(selector);
    if (it == actions_.end()) return false;
    auto action = it->second;  // the action may register others
    action(sender);
    return true;
}

std::shared_ptr<ViewController> ViewController::outermostContainer() {
    auto container = shared_from_this();
    while (auto parent = container->parent_.lock()) container = parent;
    return container;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The walk starts at the parent, so a navigation controller does not find itself.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    }
    return nullptr;
}

void ViewController::appear(bool animated) {
    if (appeared_) return;
    viewWillAppear(animated);
    // The flag flips between the two hooks: hasAppeared() is still false in viewWillAppear and
    // already true in viewDidAppear.
    appeared_ = true;
    viewDidAppear(animated);
}

void ViewController::disappear(bool animated) {
    if (!appeared_) return;
    viewWillDisappear(animated);
    appeared_ = false;
    viewDidDisappear(animated);
}

bool ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             const std::function<void()>& completion) {
    auto host = outermostContainer();
    if (!controller || controller == host) return false;
    if (auto other = controller->presenting_.lock()) {
        printError("Attempt to present {} on {} which is already presented by {}",
                   shown(controller->description()), shown(host->description()),
                   shown(other->description()));
        return false;
    }
    if (host->presented_) {
        printError("Attempt to present {} on {} which is already presenting {}",
                   shown(controller->description()), shown(host->description()),
                   shown(host->presented_->description()));
        return false;
    }
    // The presenter owns the presented screen, which points back weakly, so the pair forms no
    // ownership cycle.
    host->presented_ = controller;
    controller->presenting_ = host;
    // Later presentations lie above earlier ones from the same window's screens.
    static std::uint64_t presentations = 0;
    controller->presentation_ = ++presentations;
    // The view is loaded after the links are made, so viewDidLoad can already ask for its
    // presenter.
    const auto& shown = controller->view();
    // The presented screen shows in whatever window holds its presenter, now or later, over
    // it: it appears there, whether or not its presenter appeared (one shown on a controller's
    // view does not).
    const Window* window = host->holdingWindow();
    shown->frame = window ? window->bounds() : environment_->screen.bounds();
    const bool covers = controller->modalPresentationStyle == ModalPresentationStyle::FullScreen;
    if (host->appeared_ || window) {
        // The presenter disappears only under a full-screen presentation; under OverCurrentContext
        // it keeps its appeared state.
        if (covers) host->disappear(animated);
        controller->appear(animated);
    }
    // The hooks may have moved the presenter or let go of its window: asked again.
    if (const Window* holding = host->holdingWindow()) holding->treeChanged();
    if (completion) completion();
    return true;
}

void ViewController::dismiss(bool animated, const std::function<void()>& completion) {
    std::shared_ptr<ViewController> host;
    std::shared_ptr<ViewController> target;
    // When A presents B and B presents C, B.dismiss() removes C and leaves B. C.dismiss() finds
    // nothing above itself, so it removes C from B.
    if (presented_) {
        host = shared_from_this();
        target = presented_;
    } else {
        auto container = outermostContainer();
        host = container->presenting_.lock();
        if (!host) return;
        target = container;
    }
    // Screens stacked higher go first. When A dismisses B while C covers B in full screen, C goes
    // and B appears again before B itself disappears.
    if (target->presented_) target->dismiss(false);
    // Read after the nested dismissal: under a full-screen C, B counts as not appeared until C is
    // gone, and an earlier reading would leave A without its appearance hooks.
    const bool hostVisible = target->appeared_;
    target->disappear(animated);
    target->presenting_.reset();
    target->presentation_ = 0;
    // This may drop the last lasting owner of the screen; the local pointer keeps it alive to the
    // end of the call, even when it is the one being called.
    host->presented_.reset();
    if (hostVisible && target->modalPresentationStyle == ModalPresentationStyle::FullScreen) {
        host->appear(animated);
    }
    // The window that held the dismissed screen is its presenter's, asked after the hooks,
    // which may have moved the presenter or let go of its window.
    if (const Window* holding = host->holdingWindow()) holding->treeChanged();
    if (completion) completion();
}

Window* ViewController::holdingWindow() const {
    // Reads the stored view directly, so the question does not load the screen.
    return view_ ? view_->holdingWindow() : nullptr;
}

std::string ViewController::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + std::string(className()) + ": " + address + ">";
}

std::uint64_t ViewController::hash() const {
    // The object's address, so it is unique only among controllers alive at the same time.
    return reinterpret_cast<std::uintptr_t>(this);
}

}  // namespace tarvo::platform::ui
