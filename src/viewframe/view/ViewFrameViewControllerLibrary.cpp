#include "viewframe/view/ViewFrameViewControllerLibrary.hpp"

#include <functional>

#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "viewframe/adapter/BridgeLogPrivacy.hpp"
#include "viewframe/view/FrameScreenSupport.hpp"
#include "viewframe/view/Guarded.hpp"
#include "viewframe/view/WebViewImpl.hpp"

namespace tarvo::viewframe {

namespace ui = platform::ui;
using platform::printText;


void ViewFrameViewControllerLibrary::registerClass(ui::ScreenRegistry& registry) {
    registry.registerScreen(std::string(kClassName), nullptr);
}

ViewFrameViewControllerLibrary::ViewFrameViewControllerLibrary(
    const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> env)
    : ViewController(coder, std::move(env)),
      webView_(std::make_shared<ui::WebViewHost>(environment().makeWebView())) {
    registerAction("viewFrameGoBackAction:", [this](ui::View&) { viewFrameGoBackAction(); });
    registerAction("viewFrameCloseAction:", [this](ui::View&) { viewFrameCloseAction(); });
}

ViewFrameViewControllerLibrary::~ViewFrameViewControllerLibrary() {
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
    const auto described = [](const std::shared_ptr<ui::ViewController>& controller) {
        return controller ? controller->description() : std::string("null");
    };
    printText("#### customInit ViewFrameViewController reference 1..., " + described(uiVC));
    printText("#### customInit ViewFrameViewController reference 2..., " +
              described(uiViewController()));

    const auto self = std::static_pointer_cast<ViewFrameViewControllerLibrary>(shared_from_this());
    if (payload().empty()) {
        printText("#### payload is null or empty");
    } else {
        vFrame_.set(ViewFrame::create(self, webView_, payload(), disableTopBar));
        printText(
            "#### customInit ViewFrameViewController reference, payload is not null or empty " +
            description());
    }
    if (vFrame_.isInitialized()) {
        jsInjector_.set(std::make_unique<JavascriptInjector>(*webView_->webView(), type));
        vFrame()->switchGoBackButton(true);
        timer_.set(std::make_unique<TimerLoopImpl>(webView_->webView(), vFrame(),
                                                   *environment().timers));
        timer().startWith(500);
    } else {
        // Without a chrome there is no button to show and nothing for the timer to switch.
        printText("#### vFrame is null");
    }
    printText("#### customInit ViewFrameViewController, reference " + description());
}

bool ViewFrameViewControllerLibrary::hasChrome() const {
    if (vFrame_.isInitialized()) return true;
    printText("#### vFrame is null");
    return false;
}

void ViewFrameViewControllerLibrary::didReceiveScriptMessage(
    const platform::ScriptMessage& message) {
    const std::string& name = message.name;
    if (name != "appLoadFinish" && name != "_tarvoBridge_" && name != "switchGoBackButton") return;
    if (!hasChrome()) return;
    const std::string& body = message.body.text();
    if (name == "appLoadFinish") {
        printText("#### ViewFrameViewController appLoadFinish");
        vFrame()->switchGoBackButton(false);
        timer().stop();
        guarded("#### ", [&] { jsInjector().appLoadFinish(body); });
    } else if (name == "_tarvoBridge_") {
        printText([&] {
            return "#### ViewFrameViewController jsToNative " +
                   BridgeLogPrivacy::shownPageEnvelope(body);
        });
        guarded("#### ", [&] { jsInjector().jsToNative(body); });
    } else {
        printText("#### ViewFrameViewController switchGoBackButton");
        vFrame()->switchGoBackButton(goBackButtonStateOf(body));
    }
}

void ViewFrameViewControllerLibrary::viewFrameGoBackAction() {
    printText("#### ViewFrameViewController backAction");
    if (!hasChrome()) return;
    guarded("#### ", [&] { jsInjector().goBackMicroAppAction(); });
}

void ViewFrameViewControllerLibrary::viewFrameCloseAction() {
    // Popping may release the host controller and with it this screen's hierarchy.
    const auto self = shared_from_this();
    std::vector<std::shared_ptr<ui::ViewController>> popped;
    guarded("#### ", [&] {
        const auto host = uiViewController();
        if (!host) return;
        if (const auto navigation = host->navigationController()) {
            popped = navigation->popToRootViewController(true);
        }
    });
    if (timer_.isInitialized()) timer().stop();
    printText(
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
    printText("#### ViewFrameViewControllerLibrary viewDidDisappear");
}

void ViewFrameViewControllerLibrary::keyboardWillShow() {
    printText("--------keyboardWillShow--------");
    scrollY_ = loggedScrollOffset(*webView_->webView()).y;
}

void ViewFrameViewControllerLibrary::keyboardWillHide() {
    printText("------keyboardWillHide----------3");
    const auto offset = loggedScrollOffset(*webView_->webView());
    if (offset.y != 0.0) webView_->webView()->setScrollOffset({offset.x, scrollY_});
}

}  // namespace tarvo::viewframe
