#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Shows a `ui::Window` in a GTK 4 widget of the screen's size: each layer (the root view, then
// each presented screen's) drawn by the cairo painter on a canvas of its own, each web view's
// own widget placed over its layer's canvas at its host view's frame and under the layers
// presented later, and clicks on a canvas passed to the button under the pointer in the top
// layer. The widget goes into a GTK window of its own, or into the host's tree (`widget()`).
// GTK must be initialised on the calling thread (the main thread). Main thread only.
class GtkWindowHost {
  public:
    // The engine widget of a web view (for WebKitGTK: gtkWidgetOf); without it web views show
    // as empty places.
    using WidgetOf = std::function<GtkWidget*(platform::WebView&)>;

    explicit GtkWindowHost(ui::Window& window, WidgetOf widgetOf = {}, bool ownWindow = true);
    ~GtkWindowHost();
    GtkWindowHost(const GtkWindowHost&) = delete;
    GtkWindowHost& operator=(const GtkWindowHost&) = delete;

    // Lays the window out and presents the GTK window (if it has one).
    void show();
    // Lays out again, redraws, and stacks the layers' canvases and the web views' widgets as
    // the tree has them: a web view that entered the tree enters the window, one that left it
    // leaves the window (the window lets go of its widget), one whose screen moved here from
    // another window host is taken from that one, and each is moved, shown or hidden with its
    // view. Call after the tree changed.
    void place();
    // What `place` does, and asks every web view for a picture of what its page shows now,
    // for `capture`. A click refreshes by itself.
    void refresh();
    // A person's click at `point` (window coordinates): the topmost button shown there, in
    // the topmost screen, is tapped, then the window refreshes. Answers the button, if any.
    std::shared_ptr<ui::Button> click(ui::Point point);

    // What the window shows, web pages included, at one pixel a point: the views as they are
    // and each page as its web view painted it after the last placement (or refresh). None
    // until every web view has given that picture (keep the main context running and ask
    // again; refreshing before each capture asks anew). Each capture asks for newer pictures,
    // which the next ones use; pictures owed by a web view let go since are asked again.
    std::optional<ui::Image> capture();
    // The capture as a PNG file, its owner's alone (0600). Answers false when there is none or
    // the file could not be written.
    bool screenshot(const std::string& path);

    // The GTK window, none when the widget goes into the host's tree.
    GtkWindow* gtkWindow() const { return window_; }
    // The widget that shows the screens.
    GtkWidget* widget() const { return overlay_; }

  private:
    struct Signals;
    struct Pictures;
    // A canvas for the window's layer `layer`, to stack in the widget.
    GtkWidget* makeCanvas(std::size_t layer);
    // Stacks a canvas per layer, bottom first, each with its layer's web views' widgets above
    // it, each widget moved, shown or hidden with its view; a web view that left the tree
    // leaves the widget.
    void stackWidgets();
    void placeWebView(GtkWidget* widget, const ui::Rect& frame, bool shown);
    // Asks the web views for their pictures now.
    void collectPictures();

    ui::Window& model_;
    WidgetOf widgetOf_;
    GtkWindow* window_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    std::vector<GtkWidget*> canvases_;       // one per layer, bottom first
    std::map<GtkWidget*, bool> placed_;      // web view widgets on the overlay
    std::shared_ptr<GtkWindowHost*> alive_;  // what GTK callbacks reach, weakly
    std::unique_ptr<Pictures> pictures_;
};

}  // namespace tarvo::platform::linux_impl
