#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/LateInit.hpp"
#include "platform/KeyboardNotifications.hpp"
#include "platform/ui/ScreenRegistry.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "viewframe/configuration/JavascriptInjector.hpp"
#include "viewframe/core/userstory/ScriptMessageHandler.hpp"
#include "viewframe/view/FrameScreenSupport.hpp"
#include "viewframe/view/TimerLoopImpl.hpp"
#include "viewframe/view/ViewFrame.hpp"

namespace tarvo::viewframe {

// The classic frame's screen. It owns the micro-app's web view, the chrome around it, the
// JavaScript bridge and the history timer, and receives everything that comes from outside the
// frame: the page's script messages, the chrome's go-back and close taps and the keyboard's
// notifications.
//
// Only the library makes one (its class name is registered as not creatable): construct it
// from an empty coder with std::make_shared, then call customInit once, before anything else.
// The host controller is held weakly: the host's hierarchy keeps the screen (through its root
// view) and the screen must not keep the host in turn. Main thread only.
class ViewFrameViewControllerLibrary final : public platform::ui::ViewController,
                                             public ScriptMessageHandler {
public:
    static constexpr std::string_view kClassName = "ViewFrameViewControllerLibrary";
    // Makes the class known by name; no coder creates it.
    static void registerClass(platform::ui::ScreenRegistry& registry);

    // The web view comes from the environment's web-view factory.
    ViewFrameViewControllerLibrary(const platform::ui::Coder& coder,
                                   std::shared_ptr<const platform::ui::ScreenEnvironment> env);
    // Stops the timer and detaches the page, the keyboard and the bus: a screen that is gone
    // hears nothing more.
    ~ViewFrameViewControllerLibrary() override;

    std::string_view className() const override { return kClassName; }

    // Builds the chrome over `data` (the launch configuration), the bridge reporting `type`
    // as the open id, shows the go-back button and starts the history timer. `uiVC` is the
    // host's controller, which the close button acts on while the screen is held nowhere.
    void customInit(const std::string& data, const std::string& type,
                    const std::shared_ptr<platform::ui::ViewController>& uiVC, bool disableTopBar);

    const std::shared_ptr<platform::ui::WebViewHost>& webView() const { return webView_; }
    double scrollY() const { return scrollY_; }
    // The rest fail, naming the field, before customInit has set them.
    const std::string& payload() const { return payload_.get(); }
    // Absent once the host controller is gone.
    std::shared_ptr<platform::ui::ViewController> uiViewController() const {
        return uiViewController_.get().lock();
    }
    const std::shared_ptr<ViewFrame>& vFrame() const { return vFrame_.get(); }
    JavascriptInjector& jsInjector() const { return *jsInjector_.get(); }
    TimerLoopImpl& timer() const { return *timer_.get(); }

    void didReceiveScriptMessage(const platform::ScriptMessage& message) override;
    void viewFrameGoBackAction();
    // Closes the screen however it is held now, in whichever window shows it (heldClose: its
    // presenter dismisses it, or the navigation controller that holds it, or the host's
    // controller it lies on, goes back to its root) and stops the timer, once: run again, it
    // does nothing, so the screens the host opened since stay.
    void viewFrameCloseAction();
    // From the first step of its close on: its cross does nothing any more.
    bool closedForGood() const override { return close_.closed(); }
    void keyboardWillShow();
    void keyboardWillHide();

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    // Whether customInit built the chrome (and with it the bridge and the timer); without it,
    // says so on the log.
    bool hasChrome() const;

    // Declared first: the bridge below evaluates in it until its own end.
    std::shared_ptr<platform::ui::WebViewHost> webView_;
    foundation::LateInit<std::string> payload_{"payload"};
    foundation::LateInit<std::weak_ptr<platform::ui::ViewController>> uiViewController_{
        "uiViewController"};
    foundation::LateInit<std::shared_ptr<ViewFrame>> vFrame_{"vFrame"};
    // Destroying the bridge ends its bus subscription.
    foundation::LateInit<std::unique_ptr<JavascriptInjector>> jsInjector_{"jsInjector"};
    double scrollY_ = 0.0;
    // Destroying the timer stops it.
    foundation::LateInit<std::unique_ptr<TimerLoopImpl>> timer_{"timer"};
    std::vector<platform::KeyboardNotifications::Token> keyboardObservers_;
    CloseOnce close_;
};

}  // namespace tarvo::viewframe
