#pragma once

#include <memory>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/MainQueue.hpp"
#include "sdktarvo/platform/ui/Image.hpp"

namespace tarvo::platform::ui {
class ViewController;
}

namespace tarvo::platform::linux_impl {

// A Linux host's window for the library's screens: a GTK 4 window of the given size whose
// content is a navigation controller holding one empty host controller. Screens the host
// opens through an ActivityWrapper on viewController() show in it, their web views in
// WebKitGTK, their timers on GLib's default main context and their work on `mainQueue` (the
// host's GLibMainQueue). GTK is initialised by the first window; it needs a display (under
// Xvfb too). Main thread only; the window closes when this object goes.
class SDKT_EXPORT HostWindow {
  public:
    struct Settings {
        int width = 375;
        int height = 667;
        std::string title = "SDKTarvo";
        // Required: the queue the library was started with.
        std::shared_ptr<MainQueue> mainQueue;
    };

    // Throws a foundation::Failure without a main queue or when GTK finds no display.
    explicit HostWindow(Settings settings);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // The host controller to hand to an ActivityWrapper; its view fills the window and it sits
    // in a navigation controller, so screens may be pushed on it.
    std::shared_ptr<ui::ViewController> viewController() const;

    // Lays the screens out again and redraws; call once after opening a screen.
    void refresh();
    // What the window shows now, web pages included, at one pixel a point; none while the
    // window has not been drawn since the last refresh (keep the main context running and ask
    // again: a refresh before every capture would never let one through).
    std::optional<ui::Image> capture();
    // The capture as a PNG file; false when there is none or the file could not be written.
    bool screenshot(const std::string& path);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tarvo::platform::linux_impl
