#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Coder.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/View.hpp"

namespace tarvo::platform::ui {

struct ScreenEnvironment;
class NavigationController;
class Window;

enum class ModalPresentationStyle { FullScreen, OverCurrentContext };
enum class ModalTransitionStyle { CoverVertical, CrossDissolve };
// Dark status-bar text for light screens, light text for dark ones.
enum class StatusBarStyle { Default, LightContent };

// A screen: it owns a root view, made when first asked for, and answers the actions its
// controls send. Controllers are always held by shared_ptr (make them with std::make_shared).
// What keeps one alive: its window, the controller that presents it, its navigation
// controller, or its root view while that view is in a hierarchy. Main thread only.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
  public:
    ViewController(const Coder& coder, std::shared_ptr<const ScreenEnvironment> environment);
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
    ~ViewController() override;

    // The name the class is registered under; shows in descriptions.
    virtual std::string_view className() const { return "ViewController"; }

    // The root view: made by `loadView` on first use, then `viewDidLoad` runs.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }

    const ScreenEnvironment& environment() const { return *environment_; }
    const std::shared_ptr<const ScreenEnvironment>& environmentPtr() const { return environment_; }

    // Life cycle, called by the platform; overrides call the base first.
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }

    // Whether the screen has closed itself for good: its own close has begun, which runs once,
    // so shown again it could not close (and a frame screen's page may be let go of already).
    // A window does not show such a screen again. A plain screen never is: closed, it may be
    // shown again.
    virtual bool closedForGood() const { return false; }

    // Presentation. Presenting goes to the outermost container (a navigation controller
    // holding this one presents instead). A container already presenting refuses a second
    // presentation, as does a controller that is already presented: the refusal is logged and
    // answered false, and the completion does not run. The presented screen shows in whatever
    // window shows its presenter's view, above it, and goes with it to another window; it
    // appears when its presenter has appeared or a window holds it.
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    bool present(const std::shared_ptr<ViewController>& controller, bool animated,
                 const std::function<void()>& completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, this controller
    // from its presenter. Nothing to dismiss: nothing happens.
    void dismiss(bool animated, const std::function<void()>& completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }

    // The window that holds this screen now, shown or covered (View::holdingWindow): none
    // when no window does, or its view was never made.
    Window* holdingWindow() const;

    // The navigation controller whose stack holds this controller, if any.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }

    // "<ClassName: 0x...>", and the number logs print for this object.
    std::string description() const;
    std::uint64_t hash() const;

    bool performAction(std::string_view selector, View& sender) override;
    bool hasAppeared() const { return appeared_; }

  protected:
    // Makes the root view; the default is a plain view the size of the screen.
    virtual std::shared_ptr<View> loadView();
    // Names an action that controls may send to this controller.
    void registerAction(std::string selector, std::function<void(View& sender)> action);

  private:
    friend class NavigationController;
    friend class View;
    friend class Window;

    void appear(bool animated);
    void disappear(bool animated);
    std::shared_ptr<ViewController> outermostContainer();

    std::shared_ptr<const ScreenEnvironment> environment_;
    std::shared_ptr<View> view_;
    std::map<std::string, std::function<void(View&)>, std::less<>> actions_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    // The number of this controller's presentation, in the order presentations were made; 0
    // while not presented.
    std::uint64_t presentation_ = 0;
    std::weak_ptr<ViewController> parent_;
    bool appeared_ = false;
    bool loading_ = false;
};

}  // namespace tarvo::platform::ui
