/*
 * Carries out both ways of closing by calling straight into the platform's controllers and keeps
 * no state; choosing the way that fits is the caller's part.
 */
#include "minimalviewframe/core/ScreenNavigator.hpp"

#include "platform/ui/NavigationController.hpp"

namespace tarvo::minimalviewframe {

void ViewControllerNavigator::dismiss(platform::ui::ViewController& root) {
    root.dismiss(false);
}

void ViewControllerNavigator::popToRoot(platform::ui::ViewController& root) {
    if (const auto navigation = root.navigationController()) {
        navigation->popToRootViewController(true);
    }
}

}  // namespace tarvo::minimalviewframe
