#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::ui {

// The screens a host opens in a window, and which of them closed: the one record of what the
// window holds, that a window host lists and tells its host from (and draws in the same order,
// Window::layers). The window's root is a navigation controller holding `home` (where a
// screen's return to the start lands) and, above it, `host`, the controller the host opens
// screens on.
//
// The open screens are those the window holds besides these three, shown or covered, in the
// order it paints them (Window::screens): the screens on the host controller's view, those
// pushed over it, those presented, at any depth. They are derived from the controllers at each
// change of the window's tree (the window hears of changes under covered views too), and each
// screen that was open before a change and is not after it is told, once, the top first. A
// close that takes the host controller off the stack brings it back at once, empty, whatever
// is presented: the screens on its view close with it.
//
// The handler may open or close screens (what that closes is told after the closes already
// noticed) or destroy this object: nothing of it runs once it is gone. Main thread only.
class WindowScreens {
  public:
    struct Closed {
        std::string className;
        std::shared_ptr<ViewController> screen;  // none when it is gone already
    };
    using OnClosed = std::function<void(const Closed&)>;

    WindowScreens(std::shared_ptr<const ScreenEnvironment> environment, OnClosed onClosed);
    ~WindowScreens();
    WindowScreens(const WindowScreens&) = delete;
    WindowScreens& operator=(const WindowScreens&) = delete;

    Window& window() { return *window_; }
    const std::shared_ptr<ViewController>& host() const { return host_; }
    const std::shared_ptr<NavigationController>& navigation() const { return navigation_; }

    // The screens open now, bottom first, each once.
    std::vector<std::shared_ptr<ViewController>> openScreens() const;
    bool isOpen(const ViewController& screen) const;

    // Puts `screen` over the host controller's view; a screen open already (here, on a
    // navigation stack or presented), or one closed for good (a frame screen whose close has
    // begun), is refused with an error line, the window as it was. A screen shown in another
    // window moves here, unless the close handler told of its leaving shows it somewhere
    // itself: it stays there, once. True when the screen is open in this window afterwards.
    bool show(const std::shared_ptr<ViewController>& screen);
    // Closes the top screen: dismisses it when presented, pops it when pushed, else takes it
    // off the view it lies on. False when nothing is open.
    bool closeTopScreen();

    // Told after each change of what the window holds, before the closes it made are told.
    std::function<void()> onChange;

  private:
    struct Seen {
        std::weak_ptr<ViewController> screen;
        std::string className;
    };

    void changed();
    // Puts the host controller back on the stack, its view emptied of screens; answers those.
    std::vector<std::shared_ptr<ViewController>> bringHostBack();
    // Notes the screens that closed since the last look, the top first.
    void noteClosed();
    void tellClosed();

    OnClosed onClosed_;
    std::shared_ptr<NavigationController> navigation_;
    std::shared_ptr<ViewController> home_;
    std::shared_ptr<ViewController> host_;
    std::unique_ptr<Window> window_;
    std::vector<Seen> open_;
    std::deque<Closed> closing_;
    bool bringingBack_ = false;
    bool telling_ = false;
    // Expires with this object: what runs a handler looks at it after the call.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tarvo::platform::ui
