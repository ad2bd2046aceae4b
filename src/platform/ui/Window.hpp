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

    // The root views to draw, bottom first, each once: the root controller's, then, for each
    // layer, the screens presented from the screens its tree shows (also from a screen whose
    // view was only added to the tree), in the order they were presented, each followed by
    // what it presents in turn. Derived from the screens as they are at each call, so a
    // screen presented again, or moved to another window, is where its presenter is.
    std::vector<std::shared_ptr<View>> layers() const;

    // Runs the layout pass over every layer.
    void layoutIfNeeded();

    // What a click reaches: the topmost shown button of the top layer that is titled `title`,
    // or that covers `point` (window coordinates, as last laid out). None when no button is.
    std::shared_ptr<Button> buttonTitled(const std::string& title) const;
    std::shared_ptr<Button> buttonAt(Point point) const;

    // Told, at once, after what the window shows changed: a view entered or left its tree, or
    // a screen was presented in it or dismissed. A change made from it is told in turn, from
    // within the call (a window host queues its redraw, and tells its host of a closed screen,
    // who may open another).
    std::function<void()> onTreeChange;

  private:
    friend class View;
    friend class ViewController;

    void treeChanged() const {
        if (onTreeChange) onTreeChange();
    }

    std::shared_ptr<Button> topmostButton(const std::function<bool(const Button&)>& wanted) const;
    // Appends `layer`, then the layers presented over it.
    void addLayer(const std::shared_ptr<View>& layer,
                  std::vector<std::shared_ptr<View>>& out) const;

    std::shared_ptr<const ScreenEnvironment> environment_;
    std::shared_ptr<ViewController> root_;
};

}  // namespace tarvo::platform::ui
