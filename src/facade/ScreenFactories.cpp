#include "facade/ScreenFactories.hpp"

#include "facade/MinimalViewFrameViewControllerLibraryKt.hpp"
#include "facade/ScreenSettings.hpp"
#include "platform/ui/ViewController.hpp"
#include "foundation/Failure.hpp"
#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"
#include "platform/Log.hpp"
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"
#include "viewframe/view/ViewFrameViewControllerLibraryKt.hpp"

namespace tarvo::facade {

namespace {

using platform::ui::ViewController;

// Builds a screen of the frames the way both factories do: the first line, the screen from an
// empty coder in the host's environment, its configuration, the second line.
template <class Screen, class Configure>
std::shared_ptr<ViewController> buildFrameScreen(const std::shared_ptr<ViewController>& uiVC,
                                                 Configure&& configure) {
    if (!uiVC) {
        throw foundation::Failure("IllegalArgumentException", "No host view controller");
    }
    platform::printLine("#### getViewFrameViewController viewFrameViewController 1  reference " +
                        uiVC->description());
    const auto coder = viewframe::createEmptyNSEncoder();
    auto screen = std::make_shared<Screen>(*coder, screenEnvironmentFor(*uiVC));
    configure(*screen);
    platform::printLine("#### getViewFrameViewController viewFrameViewController 2  reference " +
                        screen->description());
    return screen;
}

}  // namespace

std::shared_ptr<ViewController> getViewFrameViewControllerLibrary(
    const std::string& data, const std::string& type, const std::shared_ptr<ViewController>& uiVC,
    bool disableTopBar) {
    return buildFrameScreen<viewframe::ViewFrameViewControllerLibrary>(
        uiVC, [&](viewframe::ViewFrameViewControllerLibrary& screen) {
            screen.customInit(data, type, uiVC, disableTopBar);
        });
}

std::shared_ptr<ViewController> MinimalViewFrameViewControllerLibraryKt::
    getMinimalViewFrameViewControllerLibrary(const std::string& url, const std::string& data,
                                             const std::shared_ptr<ViewController>& uiVC,
                                             bool disableTopBar, std::optional<std::string> path) {
    return facade::getMinimalViewFrameViewControllerLibrary(url, data, uiVC, disableTopBar,
                                                            std::move(path));
}

std::shared_ptr<ViewController> getMinimalViewFrameViewControllerLibrary(
    const std::string& url, const std::string& data, const std::shared_ptr<ViewController>& uiVC,
    bool disableTopBar, std::optional<std::string> path) {
    return buildFrameScreen<minimalviewframe::MinimalViewFrameViewControllerLibrary>(
        uiVC, [&](minimalviewframe::MinimalViewFrameViewControllerLibrary& screen) {
            screen.customInit(buildXonfigData(url, data), uiVC, disableTopBar, std::move(path));
        });
}

}  // namespace tarvo::facade

namespace tarvo::viewframe {

// The frame's class member forwards to the facade's factory, which knows the start-up's
// settings the screen's environment is filled from.
std::shared_ptr<platform::ui::ViewController>
ViewFrameViewControllerLibraryKt::getViewFrameViewControllerLibrary(
    const std::string& data, const std::string& type,
    const std::shared_ptr<platform::ui::ViewController>& uiVC, bool disableTopBar) {
    return facade::getViewFrameViewControllerLibrary(data, type, uiVC, disableTopBar);
}

}  // namespace tarvo::viewframe
