#pragma once

#include <functional>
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

}  // namespace tarvo::viewframe
