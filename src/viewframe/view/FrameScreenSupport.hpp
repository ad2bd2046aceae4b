#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/KeyboardNotifications.hpp"
#include "platform/WebView.hpp"
#include "platform/ui/ViewController.hpp"

namespace tarvo::viewframe {

// What the classic and the minimal frame's screens do alike around their page.

// The state a "switchGoBackButton" message asks for: shown only for "true", in any letter case.
bool goBackButtonStateOf(std::string_view body);

// Prints the page's scroll offset as "scroll content=<y>==<x>" and answers it.
platform::ScrollOffset loggedScrollOffset(const platform::WebView& page);

// Calls `willShow` and `willHide` at the keyboard's notifications for as long as `screen`
// lives; answers the tokens that `stopObservingKeyboard` takes.
std::vector<platform::KeyboardNotifications::Token> observeKeyboard(
    platform::ui::ViewController& screen, std::function<void()> willShow,
    std::function<void()> willHide);
void stopObservingKeyboard(const platform::ui::ViewController& screen,
                           const std::vector<platform::KeyboardNotifications::Token>& tokens);

// The controller a frame screen's close acts on: what holds the screen when it closes, in
// whichever window shows it, which need not be the controller it was made for (a host may have
// shown it in another window since). A presented screen is its presenter's, a pushed one its
// own (its navigation controller pops it), one on a controller's view that controller's. A
// screen shown nowhere closes through `madeWith`, the controller it was made for.
std::shared_ptr<platform::ui::ViewController> holderOf(
    platform::ui::ViewController& screen, std::shared_ptr<platform::ui::ViewController> madeWith);

// How a frame screen's close (its page's closeActivity, its close cross) takes it off what holds
// it, with its bar or without:
// - presented: its presenter dismisses it, with what it presents;
// - pushed: its navigation controller goes back to the start;
// - on a controller's view: with its bar, that controller's navigation controller goes back to
//   the start (the window's host controller comes back empty, its screens closed); without, the
//   screen leaves that view and nothing else changes;
// - shown nowhere: `madeWith` goes back to the start with the bar, is dismissed without.
// Whatever holds it, the closed screen is then open nowhere: none stays drawn with its page let
// go, nor listed as open while drawn nowhere.
struct HeldClose {
    enum class Way { dismiss, backToStart, leaveView };
    // What the close acts on (holderOf's answer); none: nothing holds the screen.
    std::shared_ptr<platform::ui::ViewController> holder;
    Way way = Way::dismiss;
};
HeldClose heldClose(platform::ui::ViewController& screen,
                    std::shared_ptr<platform::ui::ViewController> madeWith, bool withBar);

// Closes `screen` as `close` says, for its close cross: a dismissal, a return to the start (it
// answers the screens taken off, which the caller keeps until it is done), or its view out of
// the view it lies on.
std::vector<std::shared_ptr<platform::ui::ViewController>> closeHeld(
    platform::ui::ViewController& screen, const HeldClose& close);

// A screen's close, which runs once. By the time a closed screen's close would run again (a
// second tap, its action through performAction, a page's late call), the host may have opened
// another screen in its place, which a second pop or dismissal would close and report.
class CloseOnce {
public:
    // Whether this is the screen's first close; a later one says on the log that it does
    // nothing.
    bool begin();
    bool closed() const { return closed_; }

private:
    bool closed_ = false;
};

}  // namespace tarvo::viewframe
