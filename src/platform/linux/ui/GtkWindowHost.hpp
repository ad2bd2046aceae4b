#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace tarvo::platform {
class WebView;
}

namespace tarvo::platform::ui {
class Button;
class Window;
}  // namespace tarvo::platform::ui

namespace tarvo::platform::linux_impl {

// Shows a `ui::Window` in a GTK 4 window of the screen's size: the view tree drawn by the
// cairo painter, each web view's own widget placed over it at its host view's frame, and
// clicks passed to the button under the pointer. GTK must be initialised on the calling
// thread (the main thread). Main thread only.
class GtkWindowHost {
  public:
    // The engine widget of a web view (for WebKitGTK: gtkWidgetOf); without it web views show
    // as empty places.
    using WidgetOf = std::function<GtkWidget*(platform::WebView&)>;

    explicit GtkWindowHost(ui::Window& window, WidgetOf widgetOf = {});
    ~GtkWindowHost();
    GtkWindowHost(const GtkWindowHost&) = delete;
    GtkWindowHost& operator=(const GtkWindowHost&) = delete;

    // Lays the window out and presents the GTK window.
    void show();
    // Lays out again, redraws, and moves, shows or hides the web views' widgets; call after
    // the tree changed. A click refreshes by itself.
    void refresh();
    // A person's click at `point` (window coordinates): the topmost button shown there, in
    // the topmost screen, is tapped, then the window refreshes. Answers the button, if any.
    std::shared_ptr<ui::Button> click(ui::Point point);

    // What the window shows now, web views included, at one pixel a point; none while the
    // window has not been drawn.
    std::optional<ui::Image> capture();
    // The capture as a PNG file. Answers false when there is none or the file could not be
    // written.
    bool screenshot(const std::string& path);

    GtkWindow* gtkWindow() const { return window_; }

  private:
    struct Signals;
    void placeWebViews();

    ui::Window& model_;
    WidgetOf widgetOf_;
    GtkWindow* window_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    GtkWidget* canvas_ = nullptr;
    std::map<GtkWidget*, bool> placed_;      // web view widgets on the overlay
    std::shared_ptr<GtkWindowHost*> alive_;  // what GTK callbacks reach, weakly
};

}  // namespace tarvo::platform::linux_impl
