#pragma once

#include "platform/ui/ViewController.hpp"

namespace tarvo::minimalviewframe {

// How "closeActivity" takes the minimal frame's screen off the host: the host's controller
// `root` is dismissed (a screen without top bar was presented over it) or its navigation stack
// is popped to its root (a screen with top bar was pushed). A failure is thrown.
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
