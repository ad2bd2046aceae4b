#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace tarvo::platform::ui {

// A stack of screens; the top one's view fills the navigation controller's view.
class NavigationController : public ViewController {
  public:
    // An empty stack; push its root next. `make` does both.
    explicit NavigationController(std::shared_ptr<const ScreenEnvironment> environment);
    static std::shared_ptr<NavigationController> make(
        const std::shared_ptr<ViewController>& root,
        std::shared_ptr<const ScreenEnvironment> environment);

    std::string_view className() const override { return "NavigationController"; }

    // A controller that already has a parent is not pushed.
    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Answers the controller taken off, or none when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // Answers the controllers taken off, lowest first.
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;
    // What shows: the top controller, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  protected:
    std::shared_ptr<View> loadView() override;

  private:
    // Puts the top controller's view in place of `previous`'s.
    void show(const std::shared_ptr<ViewController>& previous);

    std::vector<std::shared_ptr<ViewController>> stack_;
};

}  // namespace tarvo::platform::ui
