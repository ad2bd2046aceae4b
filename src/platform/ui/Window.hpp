#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace tarvo::platform::ui {

// The screen's content: a root controller and what it presents, laid out for the
// environment's screen metrics.
class Window {
  public:
    explicit Window(std::shared_ptr<const ScreenEnvironment> environment);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // The root controller's view fills the window; the controller appears.
    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }

    Rect bounds() const;
    const ScreenEnvironment& environment() const { return *environment_; }

    // The root views to draw, bottom first: the root controller's, then the view of each
    // screen presented from a view of this window, in the order they were presented (also
    // from a screen whose view was only added to the window's tree).
    std::vector<std::shared_ptr<View>> layers() const;

    // Runs the layout pass over every layer.
    void layoutIfNeeded();

    // What a click reaches: the topmost shown button of the top layer that is titled `title`,
    // or that covers `point` (window coordinates, as last laid out). None when no button is.
    std::shared_ptr<Button> buttonTitled(const std::string& title) const;
    std::shared_ptr<Button> buttonAt(Point point) const;

    // Told, at once, after what the window shows changed: a view entered or left its tree, or
    // a screen was presented in it or dismissed. It must not change the tree itself (a window
    // host queues its redraw).
    std::function<void()> onTreeChange;

  private:
    friend class View;
    friend class ViewController;

    void treeChanged() const {
        if (onTreeChange) onTreeChange();
    }

    std::shared_ptr<Button> topmostButton(const std::function<bool(const Button&)>& wanted) const;

    std::shared_ptr<const ScreenEnvironment> environment_;
    std::shared_ptr<ViewController> root_;
    // Presented screens, held by their presenters; dismissed ones are skipped.
    std::vector<std::weak_ptr<ViewController>> presented_;
};

}  // namespace tarvo::platform::ui
