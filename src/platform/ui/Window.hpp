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

    // Every controller whose screen the window holds, shown or covered, each once, in the
    // order the window paints them, bottom first: the root controller's layer, then the layers
    // presented over it, as layers() has them. Within a layer a controller comes before what
    // it holds: a navigation controller's stack, bottom first, then the controllers whose root
    // views lie in its view's tree, depth first, a later sibling above an earlier one. Derived
    // from the controllers as they are at each call.
    std::vector<std::shared_ptr<ViewController>> screens() const;

    // The root views to draw, bottom first, each once: the root controller's, then, for each
    // layer, the screens presented from the controllers it holds (shown or covered), in the
    // order they were presented, each followed by what it presents in turn. A screen presented
    // again, or moved to another window, is where its presenter is.
    std::vector<std::shared_ptr<View>> layers() const;

    // Runs the layout pass over every layer.
    void layoutIfNeeded();

    // What a click reaches: the topmost shown button of the top layer that is titled `title`,
    // or that covers `point` (window coordinates, as last laid out). None when no button is.
    std::shared_ptr<Button> buttonTitled(const std::string& title) const;
    std::shared_ptr<Button> buttonAt(Point point) const;

    // Told, at once, after what the window holds changed: a view entered or left the tree of
    // one of its screens, shown or covered (a screen shown on a controller that a pushed one
    // covers, too), or a screen was presented in it or dismissed. A change made from it is
    // told in turn, from within the call (a window host queues its redraw, and tells its host
    // of a closed screen, who may open another, or let go of the window: the window may be
    // gone when the call returns).
    std::function<void()> onTreeChange;

  private:
    friend class View;
    friend class ViewController;

    void treeChanged() const {
        // The call may destroy this window, and with it the function: it runs from a copy.
        if (const auto told = onTreeChange) told();
    }

    std::shared_ptr<Button> topmostButton(const std::function<bool(const Button&)>& wanted) const;
    struct Painted {
        std::vector<std::shared_ptr<View>> layers;
        std::vector<std::shared_ptr<ViewController>> screens;
    };
    Painted painted() const;
    // Appends the layer of `top`, then the layers presented over it.
    static void addLayer(const std::shared_ptr<ViewController>& top, Painted& out);

    std::shared_ptr<const ScreenEnvironment> environment_;
    std::shared_ptr<ViewController> root_;
};

}  // namespace tarvo::platform::ui
