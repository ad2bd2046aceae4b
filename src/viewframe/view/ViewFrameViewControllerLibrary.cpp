/*
 * Runs the classic frame's screen. Construction makes the web view and registers the two actions
 * by name. customInit then builds the chrome, the bridge and the timer in that order, and only for
 * a non-empty payload, so an initialized vFrame_ stands for all three once it has returned. Page
 * messages and the go-back tap check for the chrome first, while the close tap works without it.
 * The keyboard handlers share scrollY_, written when the keyboard comes and read when it goes.
 */
#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"

#include <functional>

#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "viewframe/view/Described.hpp"
#include "viewframe/view/FrameScreenSupport.hpp"
#include "viewframe/view/Guarded.hpp"
#include "viewframe/view/WebViewImpl.hpp"

namespace tarvo::viewframe {

namespace ui = platform::ui;
using platform::printLine;
using platform::shown;

void ViewFrameViewControllerLibrary::registerClass(ui::ScreenRegistry& registry) {
    registry.registerScreen(std::string(kClassName), nullptr);
}

ViewFrameViewControllerLibrary::ViewFrameViewControllerLibrary(
    const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> env)
    : ViewController(coder, std::move(env)),
      webView_(std::make_shared<ui::WebViewHost>(environment().makeWebView())) {
    // Both actions capture the bare `this`, so they may run only while the screen exists.
    registerAction("viewFrameGoBackAction:", [this](ui::View&) { viewFrameGoBackAction(); });
    registerAction("viewFrameCloseAction:", [this](ui::View&) { viewFrameCloseAction(); });
}

ViewFrameViewControllerLibrary::~ViewFrameViewControllerLibrary() {
    // The keyboard callbacks also capture `this`, so they go first. The message names come from
    // the same list that WebViewImpl registers with, so a name added there is removed here too.
    stopObservingKeyboard(*this, keyboardObservers_);
    const auto& page = webView_->webView();
    for (const char* name : WebViewImpl::kMessageNames) page->removeScriptMessageHandler(name);
    // The members then go in reverse order: the timer stops, the bridge ends its bus
    // subscription, and the web view it evaluates in goes last.
}

void ViewFrameViewControllerLibrary::customInit(const std::string& data, const std::string& type,
                                                const std::shared_ptr<ui::ViewController>& uiVC,
                                                bool disableTopBar) {
    payload_.set(data);
    uiViewController_.set(uiVC);
    printLine("#### customInit ViewFrameViewController reference 1..., {}",
              shown(describedOrNull(uiVC)));
    printLine("#### customInit ViewFrameViewController reference 2..., {}",
              shown(describedOrNull(uiViewController())));

    // shared_from_this needs a shared_ptr that already owns the screen, so this method cannot run
    // from the constructor.
    const auto self = std::static_pointer_cast<ViewFrameViewControllerLibrary>(shared_from_this());
    if (payload().empty()) {
        printLine("#### payload is null or empty");
    } else {
        // The presenter runs inside create, so vFrame_ stays unset until the page has been
        // started. If create throws, the exception leaves customInit with no bridge and no timer
        // made.
        vFrame_.set(ViewFrame::create(self, webView_, payload(), disableTopBar));
        printLine(
            "#### customInit ViewFrameViewController reference, payload is not null or empty {}",
            shown(description()));
    }
    // The bridge and the timer depend on the chrome's existence, and the timer takes the chrome
    // itself, so neither is made after an empty payload.
    if (vFrame_.isInitialized()) {
        jsInjector_.set(std::make_unique<JavascriptInjector>(*webView_->webView(), type));
        vFrame()->switchGoBackButton(true);
        timer_.set(std::make_unique<TimerLoopImpl>(webView_->webView(), vFrame(),
                                                   *environment().timers));
        timer().startWith(500);
    } else {
        // Without a chrome there is no button to show and nothing for the timer to switch.
        printLine("#### vFrame is null");
    }
    printLine("#### customInit ViewFrameViewController, reference {}", shown(description()));
}

bool ViewFrameViewControllerLibrary::hasChrome() const {
    if (vFrame_.isInitialized()) return true;
    printLine("#### vFrame is null");
    return false;
}

void ViewFrameViewControllerLibrary::didReceiveScriptMessage(
    const platform::ScriptMessage& message) {
    const std::string& name = message.name;
    // Names are filtered before the chrome is checked, so a foreign message returns without the
    // "vFrame is null" line.
    if (name != "appLoadFinish" && name != "_tarvoBridge_" && name != "switchGoBackButton") return;
    if (!hasChrome()) return;
    const std::string& body = message.body.text();
    if (name == "appLoadFinish") {
        printLine("#### ViewFrameViewController appLoadFinish");
        // The button and the timer are settled before the bridge sees the body, so a failure in
        // the bridge cannot leave the timer running.
        vFrame()->switchGoBackButton(false);
        timer().stop();
        guarded("#### ", [&] { jsInjector().appLoadFinish(body); });
    } else if (name == "_tarvoBridge_") {
        printLine("#### ViewFrameViewController jsToNative {}", platform::json(body));
        guarded("#### ", [&] { jsInjector().jsToNative(body, AskingDocument::of(message)); });
    } else {
        printLine("#### ViewFrameViewController switchGoBackButton");
        vFrame()->switchGoBackButton(goBackButtonStateOf(body));
    }
}

void ViewFrameViewControllerLibrary::viewFrameGoBackAction() {
    printLine("#### ViewFrameViewController backAction");
    if (!hasChrome()) return;
    guarded("#### ", [&] { jsInjector().goBackMicroAppAction(); });
}

void ViewFrameViewControllerLibrary::viewFrameCloseAction() {
    // The close is marked as begun before any other step, so a second tap gives up even while the
    // first is still at work.
    if (!close_.begin()) return;
    // Popping may release the host controller and with it this screen's hierarchy.
    const auto self = shared_from_this();
    // Declared outside the guarded block, so the controllers live until the function ends. They
    // are destroyed before `self`, which keeps this screen alive through their release.
    std::vector<std::shared_ptr<ui::ViewController>> popped;
    guarded("#### ", [&] {
        // Where the screen shows now: it may have moved to another window since it was made.
        popped = closeHeld(*this, heldClose(*this, uiViewController(), true));
    });
    // A screen whose payload was empty has no timer, yet it can still be closed.
    if (timer_.isInitialized()) timer().stop();
    printLine(
        "####  ViewFrameViewController viewFrameCloseAction, "
        "navigationController.popToRootViewControllerAnimated executed");
}

void ViewFrameViewControllerLibrary::viewDidLoad() {
    ViewController::viewDidLoad();
    // The observers run only while the screen lives, so they may reach it directly.
    keyboardObservers_ =
        observeKeyboard(*this, [this] { keyboardWillShow(); }, [this] { keyboardWillHide(); });
}

void ViewFrameViewControllerLibrary::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // Memory is reclaimed as ownership ends; there is nothing to collect here.
    printLine("#### ViewFrameViewControllerLibrary viewDidDisappear");
}

void ViewFrameViewControllerLibrary::keyboardWillShow() {
    printLine("--------keyboardWillShow--------");
    scrollY_ = loggedScrollOffset(*webView_->webView()).y;
}

void ViewFrameViewControllerLibrary::keyboardWillHide() {
    printLine("------keyboardWillHide----------3");
    const auto offset = loggedScrollOffset(*webView_->webView());
    // Only the vertical position is restored. A page at 120 when the keyboard came and at 300 when
    // it leaves goes back to 120, with its current horizontal offset kept. A page already at 0 is
    // left there.
    if (offset.y != 0.0) webView_->webView()->setScrollOffset({offset.x, scrollY_});
}

}  // namespace tarvo::viewframe
