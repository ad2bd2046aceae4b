/*
 * Shows screens for a host app in one of two ways: adding a screen's view under the host
 * controller's view, or pushing a screen controller onto the host's navigation controller. The
 * methods share one stored host controller and read it when called, so replacing it changes later
 * calls only. The openers run their bodies in a wrapper that turns a thrown failure into an error
 * line, so their callers learn of it from the log alone. Taking a controller also registers the
 * library's screens in the registry of its environment, ahead of any lookup by class name.
 */
#include "facade/ActivityWrapper.hpp"

#include <utility>

#include "camera/IFEScanController.hpp"
#include "facade/ScreenFactories.hpp"
#include "facade/ScreenSettings.hpp"
#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/NavigationController.hpp"
#include "viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace tarvo::facade {

namespace {

using foundation::Failure;
using platform::ui::ViewController;

// The controller's description (its class name and address), or "null" without one.
std::string describe(const std::shared_ptr<ViewController>& controller) {
    return controller ? controller->description() : "null";
}

// Runs for each controller taken, by constructor or setter. A null controller, or an environment
// without a screen registry, is passed over without a line.
void registerScreensOf(const std::shared_ptr<ViewController>& controller) {
    if (controller && controller->environment().screens) {
        registerLibraryScreens(*controller->environment().screens);
    }
}

// Runs a screen opener whose failures the host is not told of: each is one error line.
template <class Body>
void reported(const char* opener, Body&& body) noexcept {
    // An exception leaving a noexcept function would end the process, so the catch takes every
    // type. The body runs before this returns, which keeps the callers' by-reference captures
    // valid.
    try {
        body();
    } catch (...) {
        platform::printError("#### ActivityWrapper {} failed: {}", platform::shown(opener),
                             Failure::fromCurrentException());
    }
}

// Ties the screen's view to the host view: top to the safe area's top, the other three edges
// to the view's own, all four activated together.
void pin(const std::shared_ptr<platform::ui::View>& screen,
         const std::shared_ptr<platform::ui::View>& host) {
    // Left on, the view's autoresizing mask would be turned into constraints of its own, which
    // would compete with the four below.
    screen->translatesAutoresizingMaskIntoConstraints = false;
    // Constraints between two views need a common ancestor when they are activated, so the
    // screen's view must already be under the host's.
    platform::ui::LayoutConstraint::activate({
        screen->topAnchor().constraintEqualTo(host->safeAreaLayoutGuide().topAnchor()),
        screen->bottomAnchor().constraintEqualTo(host->bottomAnchor()),
        screen->leadingAnchor().constraintEqualTo(host->leadingAnchor()),
        screen->trailingAnchor().constraintEqualTo(host->trailingAnchor()),
    });
}

}  // namespace

// The lines below read the member because the parameter has been moved from by then. A null
// controller is accepted here and logged as "null".
ActivityWrapper::ActivityWrapper(std::shared_ptr<ViewController> viewController)
    : viewController_(std::move(viewController)) {
    platform::printLine("#### ActivityWrapper init viewController reference -> {}",
                        platform::shown(describe(viewController_)));
    registerScreensOf(viewController_);
}

// Views added under the earlier controller are not moved or removed.
void ActivityWrapper::setViewController(std::shared_ptr<ViewController> viewController) {
    viewController_ = std::move(viewController);
    registerScreensOf(viewController_);
}

// Unlike addMinimalScreen, this hands `data` on, gives no path and sets no constraints. The line
// comes after addSubview, so it appears only once the view has been added.
void ActivityWrapper::showMicroFrontService(const std::string& url, const std::string& data,
                                            bool /*isBackDisabled*/, bool disableTopBar) const {
    reported("showMicroFrontService", [&] {
        const auto screen = getMinimalViewFrameViewControllerLibrary(url, data, viewController_,
                                                                     disableTopBar, std::nullopt);
        viewController_->view()->addSubview(screen->view());
        platform::printLine(
            "#### ActivityWrapper showMicroFrontService getViewFrameViewController reference -> {}",
            platform::shown(screen->description()));
    });
}

// Has no catch of its own: its three callers run it inside the reporting wrapper. The view is
// added before pinning because the constraints need both views in one hierarchy.
std::shared_ptr<ViewController> ActivityWrapper::addMinimalScreen(
    const std::string& url, const std::optional<std::string>& path, bool disableTopBar,
    bool pinned) const {
    const auto screen =
        getMinimalViewFrameViewControllerLibrary(url, "", viewController_, disableTopBar, path);
    const auto& host = viewController_->view();
    host->addSubview(screen->view());
    if (pinned) pin(screen->view(), host);
    return screen;
}

void ActivityWrapper::showLogin(const std::optional<std::string>& path, bool /*isBackDisabled*/,
                                bool disableTopBar) const {
    reported("showLogin", [&] {
        addMinimalScreen(ScreenSettings::current()->loginWebAppOrigin, path, disableTopBar, true);
    });
}

// Gives back the host controller, now carrying the login view, and not the login screen itself.
// When that fails, the caller gets a newly made plain controller, so the result is not null.
std::shared_ptr<ViewController> ActivityWrapper::getLoginView(
    const std::optional<std::string>& path, bool /*isBackDisabled*/, bool disableTopBar) const {
    std::shared_ptr<ViewController> answer;
    reported("getLoginView", [&] {
        addMinimalScreen(ScreenSettings::current()->loginWebAppOrigin, path, disableTopBar, false);
        // Assigned last, so a throw while adding the screen leaves it null and leads to the
        // fallback below.
        answer = viewController_;
    });
    if (answer) return answer;
    // The fallback controller shares the host's environment when there is a host, and otherwise
    // gets a default one.
    const auto environment = viewController_
                                 ? viewController_->environmentPtr()
                                 : std::make_shared<const platform::ui::ScreenEnvironment>();
    return std::make_shared<ViewController>(*viewframe::createEmptyNSEncoder(), environment);
}

void ActivityWrapper::showSite(const std::string& url, bool /*isBackDisabled*/,
                               bool disableTopBar) const {
    reported("showSite", [&] { addMinimalScreen(url, std::string("/"), disableTopBar, true); });
}

bool ActivityWrapper::show(const std::string& /*identifier*/) const { return false; }

void ActivityWrapper::initView(const std::string& configuration, bool disableTopBar) const {
    reported("initView", [&] {
        // Printed before the screen is built, so the log names the host even when building throws.
        platform::printLine("#### ActivityWrapper initView  reference -> {}",
                            platform::shown(describe(viewController_)));
        const auto screen = getVFC(configuration, disableTopBar);
        viewController_->view()->addSubview(screen->view());
        platform::printLine(
            "#### ActivityWrapper initView getViewFrameViewController reference -> {}",
            platform::shown(screen->description()));
    });
}

// Called directly, it lets a failure reach the caller; through initView the same failure becomes
// an error line.
std::shared_ptr<ViewController> ActivityWrapper::getVFC(const std::string& configuration,
                                                        bool disableTopBar) const {
    return getViewFrameViewControllerLibrary(configuration, kClassicInstanceId, viewController_,
                                             disableTopBar);
}

void ActivityWrapper::showOCR(const std::string& tarvoId) const {
    reported("showOCR", [&] {
        platform::printLine("-----------showOCR 7-------------");
        if (!viewController_) throw Failure("IllegalArgumentException", "No host view controller");
        const auto coder = viewframe::createEmptyNSEncoder();
        auto screen =
            std::make_shared<camera::IFEScanController>(*coder, screenEnvironmentFor(*viewController_));
        // The host and the id are set before the push, so the screen has them by the time
        // navigation takes it over.
        screen->setupConfiguration(viewController_, tarvoId);
        if (const auto navigation = viewController_->navigationController()) {
            navigation->pushViewController(screen, true);
        }
    });
}

// Both preconditions, a host and its navigation controller, are checked by throwing inside the
// wrapper, so a missing one ends as an error line with nothing pushed.
void ActivityWrapper::showScreen(const std::string& className) const {
    reported("showScreen", [&] {
        if (!viewController_) throw Failure("IllegalArgumentException", "No host view controller");
        const auto navigation = viewController_->navigationController();
        if (!navigation) {
            throw Failure("IllegalStateException", "The host controller has no navigation controller");
        }
        const auto environment = screenEnvironmentFor(*viewController_);
        // One environment both supplies the registry that creates the screen and is passed to the
        // new screen.
        auto screen = environment->screens->create(className, *viewframe::createEmptyNSEncoder(),
                                                   environment);
        navigation->pushViewController(screen, true);
    });
}

}  // namespace tarvo::facade
