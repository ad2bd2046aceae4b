#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/ui/PngRenderer.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScreenEnvironment.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::ui::testing {

// Screen sizes of the phones the layouts are checked on: size, safe-area insets.
inline ScreenMetrics phone(double width, double height, EdgeInsets insets) {
    ScreenMetrics m;
    m.size = {width, height};
    m.safeAreaInsets = insets;
    m.applicationFrame = {{0.0, insets.top}, {width, height - insets.top}};
    return m;
}
inline ScreenMetrics phoneWithNotch() {
    return phone(375, 812, {44, 0, 34, 0});
}
inline ScreenMetrics classicPhone() {
    return phone(375, 667, {20, 0, 0, 0});
}
inline ScreenMetrics smallPhone() {
    return phone(320, 568, {20, 0, 0, 0});
}

inline std::shared_ptr<ScreenEnvironment> environmentFor(const ScreenMetrics& metrics) {
    auto env = std::make_shared<ScreenEnvironment>();
    env->screen = metrics;
    return env;
}

// A window showing a host screen, as a host application has one.
struct HostWindow {
    explicit HostWindow(const ScreenMetrics& metrics)
        : env(environmentFor(metrics)),
          window(env),
          host(std::make_shared<ViewController>(*Coder::empty(), env)) {
        window.setRootViewController(host);
    }

    std::shared_ptr<ScreenEnvironment> env;
    Window window;
    std::shared_ptr<ViewController> host;
};

// A host screen pushed over a root screen on a navigation stack, in a window: how hosts show
// the frames' screens, so that closing one pops back to the root.
struct NavigationHostWindow {
    explicit NavigationHostWindow(const std::shared_ptr<ScreenEnvironment>& env)
        : window(env),
          host(std::make_shared<ViewController>(*Coder::empty(), env)),
          navigation(NavigationController::make(
              std::make_shared<ViewController>(*Coder::empty(), env), env)) {
        window.setRootViewController(navigation);
        navigation->pushViewController(host, false);
    }

    Window window;
    std::shared_ptr<ViewController> host;
    std::shared_ptr<NavigationController> navigation;
};

// Makes and activates `first` = `second` + `constant`, one at a time as screens do.
inline std::shared_ptr<LayoutConstraint> pin(const Anchor& first, const Anchor& second,
                                             double constant = 0.0) {
    auto c = first.constraintEqualTo(second, constant);
    c->setActive(true);
    return c;
}
inline std::shared_ptr<LayoutConstraint> pin(const Anchor& size, double constant) {
    auto c = size.constraintEqualToConstant(constant);
    c->setActive(true);
    return c;
}

template <class T = View>
std::shared_ptr<T> make(const std::string& name, bool autoLayout = true) {
    auto view = std::make_shared<T>();
    view->name = name;
    view->translatesAutoresizingMaskIntoConstraints = !autoLayout;
    return view;
}

// Writes the window as a PNG under screens/ in the test's working directory (the build tree)
// and answers the path, for a person to look at.
inline std::string writePng(const Window& window, const std::string& name) {
    std::filesystem::create_directories("screens");
    const std::string path = "screens/" + name + ".png";
    if (!linux_impl::PngRenderer().render(window, path)) return {};
    return path;
}

}  // namespace tarvo::platform::ui::testing
