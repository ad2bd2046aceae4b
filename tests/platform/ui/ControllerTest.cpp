// Controllers, controls and what keeps screens alive.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenFixture.hpp"

namespace tarvo::platform::ui {
namespace {

using namespace testing;

// A screen that writes down what happens to it.
class Screen : public ViewController {
  public:
    // The event list is borrowed as a raw pointer, so it must outlive the screen. Null is allowed
    // and makes the screen record nothing. Tests that share one list between screens tell them
    // apart by the tag.
    Screen(std::shared_ptr<const ScreenEnvironment> env, std::vector<std::string>* events,
           std::string tag)
        : ViewController(*Coder::empty(), std::move(env)), events_(events), tag_(std::move(tag)) {
        // The note carries the sender's name, so one action can serve several controls: a tap on a
        // button named "ok" is recorded by screen "a" as "a tapped ok".
        registerAction("tapped:", [this](View& sender) { note("tapped " + sender.name); });
        // Throws on purpose, to check that a failing action neither escapes from the control nor
        // stops the targets after it.
        registerAction("fails:", [](View&) { throw std::runtime_error("boom"); });
    }
    std::string_view className() const override { return "Screen"; }
    void viewDidLoad() override { note("load"); }
    // The animated flag is not recorded, so a test expects the same entries for animated and plain
    // transitions.
    void viewDidAppear(bool) override { note("appear"); }
    void viewDidDisappear(bool) override { note("disappear"); }

  private:
    // An entry is the tag, a space and the event: tag "a" and "load" give "a load".
    void note(const std::string& what) {
        if (events_) events_->push_back(tag_ + " " + what);
    }
    // Not owned, and null for a silent screen.
    std::vector<std::string>* events_;
    std::string tag_;
};

TEST(ViewController, RootViewIsMadeOnFirstUseAndKeepsItsScreenAliveOnlyWhileAttached) {
    HostWindow w(classicPhone());
    std::vector<std::string> events;
    auto screen = std::make_shared<Screen>(w.env, &events, "a");
    // Has to be asked before the first view() call, which makes the view.
    EXPECT_FALSE(screen->isViewLoaded());
    auto view = screen->view();
    EXPECT_EQ(screen->view(), view);
    // view() has been called twice by now, and the single entry shows that loading ran once.
    EXPECT_EQ(events, (std::vector<std::string>{"a load"}));
    // The view has no window yet, so its starting frame comes from the environment's screen.
    EXPECT_EQ(view->frame, w.env->screen.bounds());
    EXPECT_EQ(view->viewController(), screen);

    // Added to the host's view and dropped by its maker: the view keeps the screen.
    w.host->view()->addSubview(view);
    // Watches the screen without holding it. Both local references are dropped next, so from there
    // only the host's view tree can keep the pair alive.
    std::weak_ptr<ViewController> weak = screen;
    screen.reset();
    view.reset();
    ASSERT_FALSE(weak.expired());
    // lock() holds the screen until the end of this statement, so it cannot be destroyed in the
    // middle of its own view's removal. It is gone once the statement ends.
    weak.lock()->view()->removeFromSuperview();
    EXPECT_TRUE(weak.expired());

    // A host view that goes away lets its screens go too.
    auto host = std::make_shared<View>();
    auto other = std::make_shared<Screen>(w.env, nullptr, "b");
    host->addSubview(other->view());
    weak = other;
    other.reset();
    ASSERT_FALSE(weak.expired());
    host.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(ViewController, DescriptionAndHashNameTheObject) {
    HostWindow w(classicPhone());
    auto screen = std::make_shared<Screen>(w.env, nullptr, "a");
    char address[32];
    // How %p prints depends on the C library, so the expected address is formatted at run time
    // instead of being written out.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(screen.get()));
    EXPECT_EQ(screen->description(), std::string("<Screen: ") + address + ">");
    EXPECT_EQ(screen->hash(), reinterpret_cast<std::uintptr_t>(screen.get()));
}

TEST(Control, ActionsReachLiveTargetsOnlyAndFailuresStayInside) {
    HostWindow w(classicPhone());
    std::vector<std::string> events;
    auto screen = std::make_shared<Screen>(w.env, &events, "a");
    auto button = make<Button>("ok");
    screen->view()->addSubview(button);
    // The order matters: the throwing action and the unknown one come before the working one, so a
    // recorded tap proves that neither stopped the sending.
    button->addTarget(screen, "fails:", ControlEvent::TouchUpInside);
    button->addTarget(screen, "unknown:", ControlEvent::TouchUpInside);
    button->addTarget(screen, "tapped:", ControlEvent::TouchUpInside);
    // The same action for another event. If a tap sent this one too, "a tapped ok" would appear
    // twice.
    button->addTarget(screen, "tapped:", ControlEvent::EditingChanged);
    headless::ScopedLogCapture log;

    // A tap counts as done even though two of its three actions fail.
    EXPECT_TRUE(button->tap());
    EXPECT_EQ(events, (std::vector<std::string>{"a load", "a tapped ok"}));
    ASSERT_EQ(log->lines().size(), 2u);
    // The exception's text is looked for in the form that hidden() gives, while the unknown
    // action's name below is looked for as it stands. The lines follow the order in which the
    // targets were added.
    EXPECT_NE(log->lines()[0].find(headless::hidden("boom")), std::string::npos);
    EXPECT_NE(log->lines()[1].find("unrecognized selector unknown:"), std::string::npos);

    // A person cannot tap what is hidden, disabled or inside a view that takes no touches.
    events.clear();
    // Each condition is put back before the next is tried, so each refusal has one cause.
    button->enabled = false;
    EXPECT_FALSE(button->tap());
    button->enabled = true;
    // Set on the parent view, not on the button, so tap() has to look further up than the control
    // itself.
    screen->view()->userInteractionEnabled = false;
    EXPECT_FALSE(button->tap());
    screen->view()->userInteractionEnabled = true;
    button->hidden = true;
    EXPECT_FALSE(button->tap());
    EXPECT_TRUE(events.empty());

    // The target is held weakly: once the screen is gone nothing is sent.
    button->removeFromSuperview();
    // The button is out of the tree and held by this test, so it outlives its target.
    screen.reset();
    log.log().clear();
    // The button is still hidden, so tap() would return false whatever became of the target.
    // Sending the event directly tests the weak reference itself.
    button->sendActions(ControlEvent::TouchUpInside);
    // A target that is gone is passed over silently, unlike an action that is unknown, which was
    // logged above.
    EXPECT_TRUE(log->lines().empty());
}

TEST(TextField, OneFieldHoldsTheFocusAndEditsSendEditingChanged) {
    HostWindow w(classicPhone());
    std::vector<std::string> events;
    auto screen = std::make_shared<Screen>(w.env, &events, "a");
    auto first = make<TextField>("first");
    auto second = make<TextField>("second");
    screen->view()->addSubview(first);
    screen->view()->addSubview(second);
    // Only the second field has a target, so the entry expected below can come from no other
    // control.
    second->addTarget(screen, "tapped:", ControlEvent::EditingChanged);

    first->becomeFirstResponder();
    // Nothing asks the first field to give up the focus: it loses it because the second takes it.
    second->becomeFirstResponder();
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_TRUE(second->isFirstResponder());
    second->edit("12345");
    EXPECT_EQ(second->text, "12345");
    EXPECT_EQ(events.back(), "a tapped second");
    // Called on the parent view, not on the field, so it has to find the focused field below it.
    screen->view()->endEditing();
    EXPECT_FALSE(second->isFirstResponder());
}

TEST(ViewController, PresentingTwiceIsRefusedAndDismissingEndsThePresentation) {
    HostWindow w(classicPhone());
    std::vector<std::string> events;
    auto dialog = std::make_shared<Screen>(w.env, &events, "dialog");
    dialog->modalPresentationStyle = ModalPresentationStyle::OverCurrentContext;
    auto other = std::make_shared<Screen>(w.env, &events, "other");
    headless::ScopedLogCapture log;

    // The completion has run by the time present() returns, even when animated, so the flag can be
    // checked without waiting.
    bool completed = false;
    EXPECT_TRUE(w.host->present(dialog, true, [&] { completed = true; }));
    EXPECT_TRUE(completed);
    EXPECT_EQ(w.host->presentedViewController(), dialog);
    EXPECT_EQ(dialog->presentingViewController(), w.host);
    EXPECT_EQ(dialog->view()->window(), &w.window);
    // One layer for the host's view and one for the dialog.
    EXPECT_EQ(w.window.layers().size(), 2u);

    // The same dialog again, or another one while it shows: refused, logged, nothing runs.
    completed = false;
    // The flag was set back to false first, so a completion run by a refused call would show.
    EXPECT_FALSE(w.host->present(dialog, true, [&] { completed = true; }));
    EXPECT_FALSE(w.host->present(other, true));
    EXPECT_FALSE(completed);
    EXPECT_EQ(log->lines().size(), 2u);
    // The refusal comes before the screen's view is first asked for, so a refused screen builds
    // nothing.
    EXPECT_FALSE(other->isViewLoaded());

    // Called on the presented screen, it must clear both ends: the host's link to the dialog and
    // the dialog's link to the host.
    dialog->dismiss(true);
    EXPECT_EQ(w.host->presentedViewController(), nullptr);
    EXPECT_EQ(dialog->presentingViewController(), nullptr);
    // The refused screen writes to this list too, so the list also shows that it neither loaded
    // nor appeared.
    EXPECT_EQ(events,
              (std::vector<std::string>{"dialog load", "dialog appear", "dialog disappear"}));
    // Once dismissed, it may be presented again with the views built the first time.
    EXPECT_TRUE(w.host->present(dialog, false));
    EXPECT_EQ(events.back(), "dialog appear");
}

// The screen shown inside the host's view never appears itself, but what it presents shows,
// and appears.
TEST(ViewController, AScreenShownInsideTheHostsViewPresentsOverTheWindow) {
    HostWindow w(classicPhone());
    std::vector<std::string> events;
    auto screen = std::make_shared<Screen>(w.env, &events, "frame");
    w.host->view()->addSubview(screen->view());  // shown without being a child controller
    auto dialog = std::make_shared<Screen>(w.env, &events, "dialog");
    dialog->modalPresentationStyle = ModalPresentationStyle::OverCurrentContext;
    ASSERT_TRUE(screen->present(dialog, true));
    // The screen has no parent controller here, so it is the presenter itself, unlike a pushed
    // screen, whose navigation controller takes that place.
    EXPECT_EQ(dialog->presentingViewController(), screen);
    EXPECT_EQ(events, (std::vector<std::string>{"frame load", "dialog load", "dialog appear"}));
    // Layers run from bottom to top. The screen has none of its own because its view lies inside
    // the host's.
    EXPECT_EQ(w.window.layers(),
              (std::vector<std::shared_ptr<View>>{w.host->view(), dialog->view()}));
    dialog->dismiss(true);
    EXPECT_EQ(w.window.layers(), (std::vector<std::shared_ptr<View>>{w.host->view()}));
}

// The hooks a presentation and a dismissal call may let go of the window: nothing of it is
// used after them (the sanitizers, or valgrind, see to it).
TEST(ViewController, AHookOfAPresentationOrDismissalMayLetGoOfTheWindow) {
    class Hooked final : public ViewController {
      public:
        using ViewController::ViewController;
        // Empty until a test sets it, so only the chosen controller of a round lets go of the
        // window.
        std::function<void()> appeared;
        void viewDidAppear(bool animated) override {
            ViewController::viewDidAppear(animated);
            if (appeared) appeared();
        }
    };
    // The environment and the controllers are held apart from the window, so the hook destroys the
    // window while the controllers whose methods are still running stay alive.
    const auto env = environmentFor(classicPhone());
    for (const bool inDismissal : {false, true}) {
        SCOPED_TRACE(inDismissal ? "the presenter appearing again" : "the presented appearing");
        auto window = std::make_unique<Window>(env);
        const auto root = std::make_shared<Hooked>(*Coder::empty(), env);
        // Done before a hook is set, so the root's first appearance cannot drop the window.
        window->setRootViewController(root);
        const auto shown = std::make_shared<Hooked>(*Coder::empty(), env);
        (inDismissal ? root : shown)->appeared = [&window] { window.reset(); };
        // In the first round the window is already gone when this returns, and the call must still
        // report success. In the second it survives until the dismissal.
        ASSERT_TRUE(root->present(shown, false));
        if (inDismissal) root->dismiss(false);
        // Shows that the hook did run. Without it, a round whose hook was never called would pass
        // unnoticed.
        EXPECT_EQ(window, nullptr);
    }
}

// The layers are the presentations as they are: a dialog presented again is one layer, what a
// presented screen presents lies right above it, other presentations in the order made, and
// a presentation goes with its presenter's view to another window and out of one that goes.
TEST(Window, LayersFollowThePresentationsAsTheyAre) {
    using Layers = std::vector<std::shared_ptr<View>>;
    HostWindow first(classicPhone());
    auto screen = std::make_shared<Screen>(first.env, nullptr, "frame");
    first.host->view()->addSubview(screen->view());
    auto dialog = std::make_shared<Screen>(first.env, nullptr, "dialog");
    // Repeated so that a layer left behind by an earlier round would show as an extra entry.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(screen->present(dialog, false));
        EXPECT_EQ(first.window.layers(), (Layers{first.host->view(), dialog->view()}));
        dialog->dismiss(false);
    }
    // A tool the dialog presented before it was itself presented shows once the dialog does.
    auto tool = std::make_shared<Screen>(first.env, nullptr, "tool");
    // Presenting succeeds although the dialog is in no window. The presentation is kept and has
    // nowhere to show yet.
    ASSERT_TRUE(dialog->present(tool, false));
    EXPECT_EQ(tool->view()->window(), nullptr);
    ASSERT_TRUE(screen->present(dialog, false));
    auto later = std::make_shared<Screen>(first.env, nullptr, "later");
    // The host and the screen inside it are separate presenters, so the host may present while the
    // screen's dialog is up.
    ASSERT_TRUE(first.host->present(later, false));
    EXPECT_EQ(first.window.layers(),
              (Layers{first.host->view(), dialog->view(), tool->view(), later->view()}));
    EXPECT_EQ(tool->view()->window(), &first.window);
    // Taken away because it belongs to the first host and would stay there when the screen's view
    // moves.
    later->dismiss(false);
    {
        HostWindow second(classicPhone());
        // Adding the view to another parent takes it out of the first host. The dialog and the
        // tool follow it without being presented again.
        second.host->view()->addSubview(screen->view());
        EXPECT_EQ(first.window.layers(), Layers{first.host->view()});
        EXPECT_EQ(second.window.layers(),
                  (Layers{second.host->view(), dialog->view(), tool->view()}));
        EXPECT_EQ(tool->view()->window(), &second.window);
    }
    // The second window ended with the block above, which leaves the tool without a window but
    // still presented.
    EXPECT_EQ(tool->view()->window(), nullptr);
    // Attaching the view again is enough to bring both layers back.
    first.host->view()->addSubview(screen->view());
    EXPECT_EQ(first.window.layers(), (Layers{first.host->view(), dialog->view(), tool->view()}));
}

TEST(NavigationController, PushPopAndPopToRootMoveTheVisibleScreen) {
    HostWindow w(classicPhone());
    std::vector<std::string> events;
    auto root = std::make_shared<Screen>(w.env, &events, "root");
    auto nav = NavigationController::make(root, w.env);
    // Makes the root screen load and appear, which gives the first two entries of the list below.
    w.window.setRootViewController(nav);
    auto a = std::make_shared<Screen>(w.env, &events, "a");
    auto b = std::make_shared<Screen>(w.env, &events, "b");

    nav->pushViewController(a, true);
    nav->pushViewController(b, true);
    EXPECT_EQ(a->navigationController(), nav);
    EXPECT_EQ(nav->topViewController(), b);
    // Only the top screen's view is in the tree. The views below are taken out but kept, so
    // popping back does not load them again.
    EXPECT_EQ(nav->view()->subviews(), (std::vector<std::shared_ptr<View>>{b->view()}));

    // A screen presented from a pushed one is presented by the navigation controller.
    auto dialog = std::make_shared<Screen>(w.env, nullptr, "dialog");
    dialog->modalPresentationStyle = ModalPresentationStyle::OverCurrentContext;
    b->present(dialog, true);
    EXPECT_EQ(dialog->presentingViewController(), nav);
    // The visible screen is the one presented over the stack, while the top one is still the last
    // pushed.
    EXPECT_EQ(nav->visibleViewController(), dialog);
    dialog->dismiss(true);

    EXPECT_EQ(nav->popViewController(true), b);
    auto popped = nav->popToRootViewController(true);
    // The root is not part of the result, and the screen popped just before is no longer in the
    // stack to be returned.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{a}));
    // The root cannot be popped: the call returns null and adds no event.
    EXPECT_EQ(nav->popViewController(true), nullptr);
    EXPECT_EQ(a->navigationController(), nullptr);
    // On a push the new screen loads before the old one disappears, and appears last. The dialog
    // left no trace between "b appear" and "b disappear": a screen shown over the current one does
    // not make the screen below disappear.
    EXPECT_EQ(events,
              (std::vector<std::string>{"root load", "root appear", "a load", "root disappear",
                                        "a appear", "b load", "a disappear", "b appear",
                                        "b disappear", "a appear", "a disappear", "root appear"}));
}

TEST(AlertController, ATapDismissesTheAlertThenRunsTheHandler) {
    HostWindow w(classicPhone());
    auto alert = std::make_shared<AlertController>(
        "IMPORTANTE", "Se requiere acceso a la cámara para capturar fotos!", AlertStyle::Alert,
        w.env);
    std::vector<std::string> order;
    alert->addAction({"Cancelar", AlertActionStyle::Default, [&] { order.push_back("cancel"); }});
    // The handler looks at the host when it runs, so it records whether the alert was still up at
    // that moment: "dismissed" proves the order.
    alert->addAction(
        {"Permitir", AlertActionStyle::Cancel,
         [&] { order.push_back(w.host->presentedViewController() ? "shown" : "dismissed"); }});
    ASSERT_TRUE(w.host->present(alert, true));
    w.window.layoutIfNeeded();
    EXPECT_FALSE(writePng(w.window, "alert_375x667").empty());

    // A title that no action has is refused. The single entry expected at the end shows that it
    // ran no handler.
    EXPECT_FALSE(alert->tapAction("Otro"));
    // The buttons of its card tap the same actions.
    std::shared_ptr<Button> permitir;
    // The card is the first subview of the alert's view, and the buttons are its direct children.
    // A change to that nesting breaks this search.
    for (const auto& v : alert->view()->subviews().front()->subviews()) {
        if (auto b = std::dynamic_pointer_cast<Button>(v); b && b->title == "Permitir")
            permitir = b;
    }
    ASSERT_TRUE(permitir);
    EXPECT_TRUE(permitir->tap());
    // One entry, so the other action's handler did not run.
    EXPECT_EQ(order, (std::vector<std::string>{"dismissed"}));
    EXPECT_EQ(w.host->presentedViewController(), nullptr);
}

TEST(ScreenRegistry, ScreensByNameAndHostStoryboards) {
    HostWindow w(classicPhone());
    ScreenRegistry registry;
    // The factory ignores the coder it is given and passes on only the environment.
    registry.registerScreen("AlertViewController", [](const Coder&, auto env) {
        return std::make_shared<Screen>(std::move(env), nullptr, "alert");
    });
    // A null factory makes the name known but not creatable. Asking for such a screen fails just
    // like asking for an unknown name.
    registry.registerScreen("ViewFrameViewControllerLibrary", nullptr);
    EXPECT_TRUE(registry.isCreatable("AlertViewController"));
    EXPECT_TRUE(registry.isRegistered("ViewFrameViewControllerLibrary"));
    EXPECT_FALSE(registry.isCreatable("ViewFrameViewControllerLibrary"));

    auto made = registry.create("AlertViewController", *Coder::empty(), w.env);
    // The class name comes from the object made, not from the name it was registered under.
    EXPECT_EQ(made->className(), "Screen");
    EXPECT_THROW(registry.create("ViewFrameViewControllerLibrary", *Coder::empty(), w.env),
                 foundation::Failure);
    EXPECT_THROW(registry.create("Nope", *Coder::empty(), w.env), foundation::Failure);

    // Maps an identifier inside the storyboard to a registered screen name. The two happen to be
    // equal here.
    registry.addStoryboard("Main", {{"AlertViewController", "AlertViewController"}});
    EXPECT_NE(registry.instantiate("Main", "AlertViewController", w.env), nullptr);
    // Two separate failures: an identifier missing from a known storyboard, then a storyboard that
    // was never added.
    EXPECT_THROW(registry.instantiate("Main", "Missing", w.env), foundation::Failure);
    EXPECT_THROW(registry.instantiate("Other", "AlertViewController", w.env), foundation::Failure);
}

TEST(Coder, EveryEmptyCoderIsANewEmptyArchive) {
    auto a = Coder::empty();
    auto b = Coder::empty();
    // Compares the pointers: two calls must not share one archive.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->finished());
    EXPECT_FALSE(a->containsValue("root"));
    // A missing key gives no value at all, which is not the same as an empty string.
    EXPECT_EQ(a->decodeString("root"), std::nullopt);
}

}  // namespace
}  // namespace tarvo::platform::ui
