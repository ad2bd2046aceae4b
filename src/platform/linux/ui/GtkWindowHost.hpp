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
class View;
class Window;
}  // namespace tarvo::platform::ui

namespace tarvo::platform::linux_impl {

struct PaintRun;

// Shows a `ui::Window` in a GTK 4 widget of the screen's size, stacked in the window's paint
// order (layers bottom first, each tree depth first, a later view over an earlier one): each
// shown web view's own widget at its host view's frame, and between them canvases on which the
// cairo painter draws the views that come between those pages in that order. A canvas takes
// the clicks where it draws, on its buttons and, for a presented screen, everywhere; they go
// to the topmost shown button there in the top layer, one that no page covers. The widget goes
// into a GTK window of its own, or into the host's tree (`widget()`). GTK must be initialised
// on the calling thread (the main thread). Main thread only.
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
    // Lays out again, redraws, and stacks the canvases and the web views' widgets as the tree
    // has them: a web view that entered the tree enters the window, one that left it
    // leaves the window (the window lets go of its widget), one whose screen moved here from
    // another window host is taken from that one, and each is moved, shown or hidden with its
    // view. Call after the tree changed.
    void place();
    // What `place` does, and asks every web view for a picture of what its page shows now,
    // for `capture`. A click refreshes by itself.
    void refresh();
    // A person's click at `point` (window coordinates): the topmost button shown there in the
    // topmost screen, unless a page lies over it there, is tapped, then the window refreshes
    // (unless the button's action let go of this host). Answers the button, if any.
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
    struct TouchAreas;
    // The canvas that draws run `run` of the paint order, made and put on the overlay when
    // there is none yet.
    GtkWidget* canvas(std::size_t run);
    // Stacks, bottom first, a canvas, then each shown web view's widget followed by the canvas
    // of what comes after it; each widget moved, shown or hidden with its view; a web view that
    // left the tree leaves the widget, canvases not needed now are hidden.
    void stackWidgets();
    // Places a web view's widget; answers whether it shows.
    bool placeWebView(GtkWidget* widget, const ui::Rect& frame, bool shown, double opacity);
    // The run of the paint order that canvas `run` shows, as last stacked; none when it shows
    // nothing now.
    std::optional<PaintRun> paintRun(std::size_t run) const;
    // Whether canvas `run` takes a click at `point`.
    bool touches(std::size_t run, ui::Point point);
    // Asks the web views for their pictures now.
    void collectPictures();

    ui::Window& model_;
    WidgetOf widgetOf_;
    GtkWindow* window_ = nullptr;
    GtkWidget* overlay_ = nullptr;
    std::vector<GtkWidget*> canvases_;       // bottom first; those beyond the runs hidden
    std::vector<std::weak_ptr<const ui::View>> pages_;  // the shown pages between the runs
    std::map<GtkWidget*, bool> placed_;      // web view widgets on the overlay
    std::shared_ptr<GtkWindowHost*> alive_;  // what GTK callbacks reach; none once gone
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<TouchAreas> touchAreas_;
};

}  // namespace tarvo::platform::linux_impl
