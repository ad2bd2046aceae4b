#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/linux/ui/CairoPainter.hpp"

namespace tarvo::platform::ui {
class View;
class WebViewHost;
class Window;
}  // namespace tarvo::platform::ui

namespace tarvo::platform::linux_impl {

// Draws view trees to PNG files with cairo and Pango, for people to look at: backgrounds,
// corner radii, borders, shadows, masks, texts, images and buttons, as the frames place them.
// A web view shows its snapshot when one is given, else a grey placeholder.
class PngRenderer {
  public:
    using WebSnapshot = linux_impl::WebSnapshot;

    explicit PngRenderer(double scale = 2.0, WebSnapshot snapshot = {})
        : scale_(scale), snapshot_(std::move(snapshot)) {}

    // The window's root screen and every presented screen over it. Answers false when the
    // file could not be written.
    bool render(const ui::Window& window, const std::string& path) const;
    // One tree, drawn at its root's bounds.
    bool render(const ui::View& root, const std::string& path) const;
    // What `render` writes for the window, as an image.
    ui::Image image(const ui::Window& window) const;

  private:
    double scale_;
    WebSnapshot snapshot_;
};

}  // namespace tarvo::platform::linux_impl
