/*
 * Small helpers for frame screens: the back button's state, the scroll offset's log line, keyboard
 * observers and closing. For a close, heldClose records who holds the screen and which way it has
 * to go, without changing anything, and closeHeld then acts on that record. CloseOnce lets a
 * caller admit the first close and refuse later ones.
 */
#include "viewframe/view/FrameScreenSupport.hpp"

#include <string>

#include "foundation/json/NumberText.hpp"
#include "platform/LogLine.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::viewframe {

bool goBackButtonStateOf(std::string_view body) {
    constexpr std::string_view kTrue = "true";
    // Equal lengths keep the index valid in both texts and reject "true " for its fifth character.
    // Only ASCII capitals are folded, so "TrUe" gives true whatever the locale.
    if (body.size() != kTrue.size()) return false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kTrue[i]) {
            return false;
        }
    }
    return true;
}

platform::ScrollOffset loggedScrollOffset(const platform::WebView& page) {
    const auto offset = page.scrollOffset();
    // The offsets are the library's measurements, in the number text of records ("250.0").
    std::string y;
    std::string x;
    foundation::json::appendDouble(y, offset.y);
    foundation::json::appendDouble(x, offset.x);
    platform::printLine("scroll content={}=={}", platform::shown(y), platform::shown(x));
    return offset;
}

std::vector<platform::KeyboardNotifications::Token> observeKeyboard(
    platform::ui::ViewController& screen, std::function<void()> willShow,
    std::function<void()> willHide) {
    const auto& keyboard = screen.environment().keyboard;
    // A weak owner, so it doesn't keep the screen alive. It is empty until a shared_ptr owns the
    // screen, so the screen's constructor is too early for this call.
    const std::weak_ptr<const void> owner = screen.weak_from_this();
    return {keyboard->addObserver(platform::KeyboardEvent::WillShow, owner, std::move(willShow)),
            keyboard->addObserver(platform::KeyboardEvent::WillHide, owner, std::move(willHide))};
}

void stopObservingKeyboard(const platform::ui::ViewController& screen,
                           const std::vector<platform::KeyboardNotifications::Token>& tokens) {
    for (const auto token : tokens) screen.environment().keyboard->removeObserver(token);
}

std::shared_ptr<platform::ui::ViewController> holderOf(
    platform::ui::ViewController& screen, std::shared_ptr<platform::ui::ViewController> madeWith) {
    // Presenter first, then parent, then enclosing view. heldClose tests in the same order, so
    // holder and way belong together; change both or neither.
    if (auto presenter = screen.presentingViewController()) return presenter;
    if (screen.parentViewController()) return screen.shared_from_this();
    if (screen.isViewLoaded()) {
        // The walk starts above the screen's own view, and the nearest enclosing view with a
        // controller wins.
        for (const auto* up = screen.view()->superview(); up; up = up->superview()) {
            if (auto controller = up->viewController()) return controller;
        }
    }
    return madeWith;
}

HeldClose heldClose(platform::ui::ViewController& screen,
                    std::shared_ptr<platform::ui::ViewController> madeWith, bool withBar) {
    const bool presented = screen.presentingViewController() != nullptr;
    const bool pushed = !presented && screen.parentViewController() != nullptr;
    HeldClose close{holderOf(screen, std::move(madeWith))};
    if (presented) {
        close.way = HeldClose::Way::dismiss;
    } else if (pushed || withBar) {
        // A pushed screen goes back to the start even without a bar; withBar decides only for one
        // neither presented nor pushed.
        close.way = HeldClose::Way::backToStart;
    } else {
        const bool onAView = screen.isViewLoaded() && screen.view()->superview();
        close.way = onAView ? HeldClose::Way::leaveView : HeldClose::Way::dismiss;
    }
    return close;
}

std::vector<std::shared_ptr<platform::ui::ViewController>> closeHeld(
    platform::ui::ViewController& screen, const HeldClose& close) {
    if (!close.holder) return {};
    switch (close.way) {
        case HeldClose::Way::dismiss:
            close.holder->dismiss(false);
            return {};
        case HeldClose::Way::backToStart:
            if (const auto navigation = close.holder->navigationController()) {
                return navigation->popToRootViewController(true);
            }
            // A controller in no navigation controller has no start to go back to: the screen
            // leaves its view instead.
            break;
        case HeldClose::Way::leaveView:
            break;
    }
    if (close.holder.get() != &screen && screen.isViewLoaded())
        screen.view()->removeFromSuperview();
    return {};
}

bool CloseOnce::begin() {
    if (!closed_) {
        // Set before the caller starts closing, so a call that arrives during the close is refused
        // too.
        closed_ = true;
        return true;
    }
    platform::printLine("#### the screen is closed already: its close does nothing");
    return false;
}

}  // namespace tarvo::viewframe
