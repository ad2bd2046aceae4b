#pragma once

#include "platform/ui/ViewController.hpp"

namespace tarvo::minimalviewframe {

// How "closeActivity" takes the minimal frame's screen off what holds it: the presenter of a
// presented screen dismisses it, and the navigation stack of a pushed one, or of the host's
// controller a screen with its top bar lies on, is popped to its root
// (viewframe::heldClose says which). A failure is thrown.
class ScreenNavigator {
public:
    ScreenNavigator() = default;
    ScreenNavigator(const ScreenNavigator&) = delete;
    ScreenNavigator& operator=(const ScreenNavigator&) = delete;
    virtual ~ScreenNavigator() = default;

    // Not animated, without completion.
    virtual void dismiss(platform::ui::ViewController& root) = 0;
    // Animated; nothing happens when `root` is in no navigation controller.
    virtual void popToRoot(platform::ui::ViewController& root) = 0;
};

// The navigator of the platform's view controllers.
class ViewControllerNavigator final : public ScreenNavigator {
public:
    void dismiss(platform::ui::ViewController& root) override;
    void popToRoot(platform::ui::ViewController& root) override;
};

}  // namespace tarvo::minimalviewframe
