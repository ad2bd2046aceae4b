#include "platform/ui/WindowScreens.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform::ui {

namespace {

// The window's own controllers, named for descriptions and log lines.
class OwnScreen final : public ViewController {
  public:
    OwnScreen(std::string_view name, std::shared_ptr<const ScreenEnvironment> environment)
        : ViewController(*Coder::empty(), std::move(environment)), name_(name) {}
    std::string_view className() const override { return name_; }

  private:
    std::string_view name_;
};

}  // namespace

WindowScreens::WindowScreens(std::shared_ptr<const ScreenEnvironment> environment,
                             OnClosed onClosed)
    : onClosed_(std::move(onClosed)) {
    home_ = std::make_shared<OwnScreen>("HostWindowHome", environment);
    host_ = std::make_shared<OwnScreen>("HostWindowController", environment);
    navigation_ = NavigationController::make(home_, environment);
    window_ = std::make_unique<Window>(environment);
    window_->setRootViewController(navigation_);
    navigation_->pushViewController(host_, false);
    std::weak_ptr<bool> alive = alive_;
    window_->onTreeChange = [this, alive] {
        if (!alive.expired()) changed();
    };
}

WindowScreens::~WindowScreens() {
    alive_.reset();  // the screens leave with the window: no host to tell any more
    window_->onTreeChange = nullptr;
}

std::vector<std::shared_ptr<ViewController>> WindowScreens::openScreens() const {
    auto screens = window_->screens();
    std::erase_if(screens, [&](const auto& screen) {
        return screen == navigation_ || screen == home_ || screen == host_;
    });
    return screens;
}

bool WindowScreens::isOpen(const ViewController& screen) const {
    const auto open = openScreens();
    return std::any_of(open.begin(), open.end(),
                       [&](const auto& listed) { return listed.get() == &screen; });
}

bool WindowScreens::show(const std::shared_ptr<ViewController>& screen) {
    if (!screen) return false;
    // Its close has told, or is telling, the host already; shown again, its close would take it
    // off a second time, or leave a page drawn that nothing answers.
    if (screen->closedForGood()) {
        printError("HostWindow: {} has closed its page: it cannot be shown again",
                   shown(screen->description()));
        return false;
    }
    // Showing a screen open already would list it twice and take its view from where it shows.
    if (screen->parentViewController() || screen->presentingViewController() ||
        screen == host_ || screen == home_ || screen == navigation_ || isOpen(*screen)) {
        printError("HostWindow: {} is open already: it is not shown again",
                   shown(screen->description()));
        return false;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Taking it from another window tells that window's host, who may let go of this one:
    // the view it goes into is kept for the call.
    const auto into = host_->view();
    into->addSubview(screen->view());
    return !alive.expired() && isOpen(*screen);
}

bool WindowScreens::closeTopScreen() {
    const auto open = openScreens();  // keeps the screen until its close is told
    if (open.empty()) return false;
    const auto& top = open.back();
    // The close may let go of this object: nothing of it is used after.
    if (const auto presenter = top->presentingViewController()) {
        presenter->dismiss(true);
        return true;
    }
    if (const auto navigation = top->navigationController()) {
        return navigation->topViewController() == top &&
               navigation->popViewController(true) != nullptr;
    }
    if (!top->view()->superview()) return false;
    top->view()->removeFromSuperview();
    return true;
}

void WindowScreens::changed() {
    if (bringingBack_) return;
    std::vector<std::shared_ptr<ViewController>> leaving;  // kept until they are told
    if (host_->navigationController() != navigation_) leaving = bringHostBack();
    noteClosed();
    const std::weak_ptr<bool> alive = alive_;
    if (const auto told = onChange) {
        told();
        if (alive.expired()) return;
    }
    tellClosed();
}

std::vector<std::shared_ptr<ViewController>> WindowScreens::bringHostBack() {
    bringingBack_ = true;
    std::vector<std::shared_ptr<ViewController>> leaving;
    for (const auto& subview : host_->view()->subviews()) {
        if (auto screen = subview->viewController()) leaving.push_back(std::move(screen));
    }
    for (const auto& screen : leaving) screen->view()->removeFromSuperview();
    navigation_->pushViewController(host_, false);
    bringingBack_ = false;
    return leaving;
}

void WindowScreens::noteClosed() {
    const auto now = openScreens();
    for (auto seen = open_.rbegin(); seen != open_.rend(); ++seen) {
        auto screen = seen->screen.lock();
        if (!screen || std::find(now.begin(), now.end(), screen) == now.end()) {
            closing_.push_back({seen->className, std::move(screen)});
        }
    }
    open_.clear();
    for (const auto& screen : now) open_.push_back({screen, std::string(screen->className())});
}

void WindowScreens::tellClosed() {
    if (telling_) return;  // the loop running already tells these after the ones before
    telling_ = true;
    const auto handler = onClosed_;  // the handler may destroy this object
    const std::weak_ptr<bool> alive = alive_;
    while (!closing_.empty()) {
        const Closed closed = std::move(closing_.front());
        closing_.pop_front();
        try {
            if (handler) handler(closed);
        } catch (...) {
            printError("HostWindow: the host's close handler failed: {}",
                       foundation::Failure::fromCurrentException());
        }
        if (alive.expired()) return;
    }
    telling_ = false;
}

}  // namespace tarvo::platform::ui
