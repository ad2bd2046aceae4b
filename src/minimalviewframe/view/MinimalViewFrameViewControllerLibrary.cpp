#include "minimalviewframe/view/MinimalViewFrameViewControllerLibrary.hpp"

#include <functional>
#include <vector>

#include "bus/service/Bus.hpp"
#include "foundation/record/Record.hpp"
#include "minimalviewframe/util/Location.hpp"
#include "minimalviewframe/view/WebViewImpl.hpp"
#include "platform/LogLine.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/Window.hpp"
#include "sdktarvo/viewframe/view/ViewFrameViewControllerLibraryKt.hpp"
#include "toolscreens/AlertViewController.hpp"
#include "viewframe/adapter/ConfigurationRecord.hpp"
#include "viewframe/view/FrameScreenSupport.hpp"
#include "viewframe/view/Guarded.hpp"

namespace tarvo::minimalviewframe {

namespace ui = platform::ui;
using foundation::Failure;
using platform::messageOf;
using platform::printError;
using platform::printLine;
using platform::shown;
using viewframe::guarded;

namespace {

std::string describe(const std::shared_ptr<ui::ViewController>& controller) {
    return controller ? controller->description() : std::string("null");
}

// Asks the bus to end subscription `id` of `topic` (one of the library's own) and logs what it
// answers; the answer itself is not inspected (an id already gone answers a failure, which changes nothing).
void unsubscribeLogged(const std::string& id, const std::string& topic) {
    bus::Bus::bus().unsubscribe(id).subscribe(
        [topic](const bus::ResponseMessage&) {
            printLine("SubscriptionObserver:::unsubscribe {}", shown(topic));
        },
        [topic](const Failure& failure) {
            printError("Error::::unsubscribe {}:{}", shown(topic), messageOf(failure));
        });
}

// The minimal screens set up on this thread (the bus's) and not closed, in the order they were
// set up: the last one is on top.
std::vector<const MinimalViewFrameViewControllerLibrary*>& openScreens() {
    thread_local std::vector<const MinimalViewFrameViewControllerLibrary*> screens;
    return screens;
}

void forgetScreen(const MinimalViewFrameViewControllerLibrary* screen) {
    std::erase(openScreens(), screen);
}

}  // namespace

MinimalViewFrameViewControllerLibrary::MinimalViewFrameViewControllerLibrary(
    const ui::Coder& coder, std::shared_ptr<const ui::ScreenEnvironment> env)
    : ViewController(coder, std::move(env)),
      webView_(std::make_shared<ui::WebViewHost>(environment().makeWebView())),
      alertViewController_(std::make_shared<toolscreens::AlertViewController>(
          *viewframe::createEmptyNSEncoder(), environmentPtr())),
      textField_(std::make_shared<ui::TextField>()),
      nativeOperations_(std::make_unique<NativeOperations>(*this, environmentPtr())) {
    registerAction("minimalGoBackAction:", [this](ui::View&) { minimalGoBackAction(); });
    registerAction("minimalCloseAction:", [this](ui::View&) { minimalCloseAction(); });
    registerAction("textFieldDidChange:", [this](ui::View& sender) {
        if (auto* field = dynamic_cast<ui::TextField*>(&sender)) textFieldDidChange(*field);
    });
}

MinimalViewFrameViewControllerLibrary::~MinimalViewFrameViewControllerLibrary() {
    forgetScreen(this);
    stopObservingKeyboard(*this, keyboardObservers_);
    stopListeningToThePage();
    unsubscribeQuietly();
    // The monitor goes with the members: the network watch ends, and the bridge goes before
    // the web view it evaluates in.
}

std::shared_ptr<MinimalViewFrameViewControllerLibrary> MinimalViewFrameViewControllerLibrary::self() {
    return std::static_pointer_cast<MinimalViewFrameViewControllerLibrary>(shared_from_this());
}

void MinimalViewFrameViewControllerLibrary::customInit(const std::string& data,
                                                       const std::shared_ptr<ui::ViewController>& uiVC,
                                                       bool disableTopBar,
                                                       std::optional<std::string> path) {
    payload_.set(data);
    uiViewController_.set(uiVC);
    // The newest screen is on top until it closes.
    forgetScreen(this);
    openScreens().push_back(this);
    printLine("#### customInit ViewFrameViewController reference 1..., {}", shown(describe(uiVC)));
    printLine("#### customInit ViewFrameViewController reference 2..., {}",
              shown(describe(uiViewController())));
    guarded("#### viewDidAppear customInit ", [&] { executeFunctionalView(); });

    if (payload().empty()) {
        printLine("#### payload is null or empty");
    } else {
        // The chrome reads the root view first, so viewDidLoad runs here, before the web view
        // is laid over the code field.
        vFrame_.set(MinimalViewFrame::create(self(), webView_, payload(), disableTopBar));
        printLine(
            "#### customInit ViewFrameViewController reference, payload is not null or empty {}",
            shown(description()));
    }
    if (vFrame_.isInitialized()) {
        JavascriptInjector::Ports ports;
        ports.mapDirections =
            std::make_shared<Location>(environment().urlOpener, environment().mapOrigins);
        ports.closeScreen = [weak = std::weak_ptr(self())](const std::function<void()>& takeOff) {
            if (const auto screen = weak.lock()) screen->closeScreen(takeOff);
        };
        ports.holder = [weak = std::weak_ptr(self()), withBar = !disableTopBar] {
            const auto screen = weak.lock();
            return screen ? viewframe::heldClose(*screen, screen->hostController(), withBar)
                          : viewframe::HeldClose{};
        };
        jsInjector_.set(std::make_unique<JavascriptInjector>(
            *webView_->webView(), uiVC, disableTopBar, std::move(path), std::move(ports)));
    } else {
        printLine("#### vFrame is null");
    }
    guarded("#### executeOTPConfirmationResponse customInit ",
            [&] { executeOTPConfirmationResponse(); });
    printLine("#### customInit ViewFrameViewController, reference {}", shown(description()));
}

void MinimalViewFrameViewControllerLibrary::didReceiveScriptMessage(
    const platform::ScriptMessage& message) {
    // Closing may let go of the screen while its page's message is being handled.
    const auto keep = shared_from_this();
    printLine("#### userContentController");
    // A closed screen's page no longer speaks for anyone.
    if (close_.closed()) return;
    const std::string& name = message.name;
    const auto asked = viewframe::AskingDocument::of(message);
    if (name == "getpaymentServicesConfig") {
        paymentServicesConfig(message.body.text(), asked);
    } else if (name == "_tarvoBridge_") {
        guarded("##### _tarvoBridge_ -> ",
                [&] { jsInjector().manager(message.body.text(), asked); });
    } else if (name == "appLoadFinish") {
        guarded("##### appLoadFinish -> ", [&] { jsInjector().appLoadFinish(message.body.text()); });
    } else if (name == "minimal") {
        guarded("##### minimal -> ", [&] { jsInjector().manager(message.body.text(), asked); });
    } else if (name == "switchGoBackButton") {
        bool buttonState = true;
        guarded("##### switchGoBackButton -> ",
                [&] { buttonState = viewframe::goBackButtonStateOf(message.body.text()); });
        guarded([&] { vFrame()->switchGoBackButton(buttonState); });
    }
}

void MinimalViewFrameViewControllerLibrary::paymentServicesConfig(const std::string& operationId,
                                                                  viewframe::AskingDocument asked) {
    // The launch configuration carries the session token: the line shows its shape only.
    printLine("#### getpaymentServicesConfig 1, {}", platform::json(payload()));
    if (payload().empty()) return;
    viewframe::ConfigurationImpl config;
    try {
        config = foundation::record::read<viewframe::ConfigurationImpl>(
            payload(), foundation::record::Mode::Lenient);
    } catch (...) {
        printError("{}", messageOf(Failure::fromCurrentException()));
        return;
    }
    guarded("##### getpaymentServicesConfig 3, ", [&] {
        printLine("#### getpaymentServicesConfig 2, {}", config.dataPayment);
        jsInjector().getpaymentServicesConfig(operationId, config.dataPayment, asked);
    });
}

void MinimalViewFrameViewControllerLibrary::minimalGoBackAction() {
    printLine("#### ViewFrameViewController backAction");
    guarded([&] { jsInjector().goBackMicroAppAction(); });
}

void MinimalViewFrameViewControllerLibrary::executeFunctionalView() {
    nativeOperations_->executeFunctionalView();
}

std::shared_ptr<ui::ViewController> MinimalViewFrameViewControllerLibrary::hostController() {
    return uiViewController_.isInitialized() ? uiViewController() : nullptr;
}

void MinimalViewFrameViewControllerLibrary::minimalCloseAction() {
    if (!close_.begin()) return;
    // Popping and letting go may release the host controller and with it this screen.
    const auto keep = shared_from_this();
    printLine("#### ViewFrameViewController closeAction");
    // What the close pops goes after the screen has let go.
    std::vector<std::shared_ptr<ui::ViewController>> popped;
    finishClose([&] { popped = takeOffByCross(); });
    printLine(
        "####  ViewFrameViewController buttonDidTap, "
        "navigationController.popToRootViewControllerAnimated executed");
}

std::vector<std::shared_ptr<ui::ViewController>>
MinimalViewFrameViewControllerLibrary::takeOffByCross() {
    std::vector<std::shared_ptr<ui::ViewController>> popped;
    guarded("#### ", [&] {
        // Where the screen shows now: it may have moved to another window since it was made.
        const auto held = viewframe::heldClose(*this, hostController(), true);
        const auto& host = held.holder;
        if (!host) {
            printLine("#### uiViewController is null");
            return;
        }
        printLine("{}", host->hash());
        printLine("{}", hash());
        // Which controller shows on top; nothing depends on it, so a failure is silent.
        try {
            printLine("------------validacion  del controller----------");
            ui::Window* window = view()->window();
            if (!window || !window->rootViewController()) throw Failure("no root controller");
            std::shared_ptr<ui::ViewController> top = window->rootViewController();
            printLine("{}", top->hash());
            if (const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(top)) {
                top = navigation->visibleViewController();
                if (!top) throw Failure("no visible controller");
            }
            printLine("{}", top->hash());
            if (std::dynamic_pointer_cast<MinimalViewFrameViewControllerLibrary>(top)) {
                printLine("------------si es el controller----------");
            }
        } catch (...) {
        }
        popped = viewframe::closeHeld(*this, held);
    });
    return popped;
}

void MinimalViewFrameViewControllerLibrary::closeScreen(const std::function<void()>& takeOff) {
    if (!close_.begin()) return;
    // Taking the screen off may release the host controller and with it this screen.
    const auto keep = shared_from_this();
    finishClose(takeOff);
    // The page that closed the screen is still inside its own message: the screen, and with it
    // the web view, goes on a later turn rather than inside the web view's callback.
    if (const auto& queue = environment().mainQueue) queue->post([keep] {});
}

void MinimalViewFrameViewControllerLibrary::finishClose(const std::function<void()>& takeOff) {
    unsubscribeTopics();
    takeOff();
    letGo();
}

void MinimalViewFrameViewControllerLibrary::unsubscribeTopics() {
    printLine(" ----Se va a hacer unsubscribe de topicos ---");
    try {
        const std::string executeId = nativeOperations_->subscriptionId();
        if (!executeId.empty()) {
            printLine("-----------------subscriptionId==={}", shown(executeId));
            unsubscribeLogged(executeId, std::string(NativeOperations::kTopic));
        } else {
            printLine("-----------------subscriptionId=== null or empty");
        }
        const std::string otpId = subscriptionIdOTPResponse_.isInitialized()
                                      ? subscriptionIdOTPResponse()
                                      : std::string();
        if (!otpId.empty()) {
            unsubscribeLogged(otpId, kOtpTopic);
        } else {
            printLine("-----------------subscriptionIdOTPResponse=== null or empty");
        }
    } catch (...) {
        printError("Exception haciendo unsuscribe: {}", Failure::fromCurrentException());
    }
}

void MinimalViewFrameViewControllerLibrary::letGo() {
    forgetScreen(this);
    stopListeningToThePage();
    if (jsInjector_.isInitialized()) jsInjector().stopAnswering();
    stopObservingKeyboard(*this, keyboardObservers_);
    keyboardObservers_.clear();
    monitor_.reset();
    // The host's view no longer holds the screen: nothing of it stays behind a later one.
    if (isViewLoaded()) view()->removeFromSuperview();
}

void MinimalViewFrameViewControllerLibrary::stopListeningToThePage() {
    const auto& page = webView_->webView();
    for (const char* name : WebViewImpl::kMessageNames) page->removeScriptMessageHandler(name);
}

bool MinimalViewFrameViewControllerLibrary::answersRequests() {
    const auto& open = openScreens();
    return !close_.closed() && !open.empty() && open.back() == this;
}

void MinimalViewFrameViewControllerLibrary::unsubscribeQuietly() {
    if (close_.closed()) return;
    if (subscriptionIdOTPResponse_.isInitialized() && !subscriptionIdOTPResponse().empty()) {
        bus::Bus::bus().unsubscribe(subscriptionIdOTPResponse());
    }
}

void MinimalViewFrameViewControllerLibrary::viewDidLoad() {
    ViewController::viewDidLoad();
    // The observers run only while the screen lives, so they may reach it directly.
    keyboardObservers_ = viewframe::observeKeyboard(
        *this, [this] { keyboardWillShow(); }, [this] { keyboardWillHide(); });
    checkInternetConnection();
    view()->addSubview(textField_);
}

void MinimalViewFrameViewControllerLibrary::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    printLine("#### MinimalViewFrameViewControllerLibrary viewDidAppear....");
}

void MinimalViewFrameViewControllerLibrary::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    printLine("#### MinimalViewFrameViewControllerLibrary viewDidDisappear....");
    // Memory is reclaimed as ownership ends; there is nothing to collect here.
    printLine("#### MinimalViewFrameViewControllerLibrary viewDidDisappear");
}

void MinimalViewFrameViewControllerLibrary::keyboardWillShow() {
    printLine("--------keyboardWillShow--------");
    viewframe::loggedScrollOffset(*webView_->webView());
}

void MinimalViewFrameViewControllerLibrary::keyboardWillHide() {
    printLine("------keyboardWillHide----------2");
    const auto& page = webView_->webView();
    const auto offset = viewframe::loggedScrollOffset(*page);
    page->setScrollOffset({offset.x, 0.0});
}

void MinimalViewFrameViewControllerLibrary::checkInternetConnection() {
    if (monitor_) return;
    std::weak_ptr<MinimalViewFrameViewControllerLibrary> weak = self();
    monitor_ = toolscreens::watchForNoInternet(environment(), [weak] {
        if (const auto screen = weak.lock()) screen->showAlertView();
    });
}

void MinimalViewFrameViewControllerLibrary::showAlertView() {
    toolscreens::presentNoInternetDialog(*this, alertViewController_);
}

}  // namespace tarvo::minimalviewframe
