#include "platform/linux/ui/GtkWindowHost.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/DurableFiles.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/LogLine.hpp"
#include "platform/linux/ui/CairoPainter.hpp"
#include "platform/linux/ui/PngRenderer.hpp"
#include "platform/linux/ui/WebSnapshots.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::linux_impl {
namespace {

using Alive = std::weak_ptr<GtkWindowHost*>;

// Names, on a window host's overlay, the host that places pages on it: a page whose screen
// moved to another window is taken from it there.
constexpr char kPlacingHost[] = "tarvo-window-host";

// What a canvas's callbacks reach: the host, weakly, and which of the window's layers the
// canvas draws.
struct CanvasTarget {
    Alive host;
    std::size_t layer;
};

void forgetTarget(gpointer data, GClosure* /*closure*/) {
    delete static_cast<CanvasTarget*>(data);
}
void forgetTarget(gpointer data) {
    delete static_cast<CanvasTarget*>(data);
}

// Runs `work` on the host if it still exists; nothing thrown leaves a GTK callback.
template <class Work>
void onHost(gpointer data, const char* what, Work work) {
    const auto& target = *static_cast<CanvasTarget*>(data);
    auto host = target.host.lock();
    if (!host) return;
    try {
        work(**host, target.layer);
    } catch (...) {
        printError("Window host: {} failed: {}", shown(what), foundation::Failure::fromCurrentException());
    }
}

// The topmost shown button at `point` (in the coordinates of `view`'s superview).
std::shared_ptr<ui::Button> buttonAt(const std::shared_ptr<ui::View>& view, ui::Point point) {
    if (view->hidden || !view->userInteractionEnabled || view->alpha <= 0.0) return nullptr;
    const ui::Point local{point.x - view->frame.minX(), point.y - view->frame.minY()};
    const auto& children = view->subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto hit = buttonAt(*it, local)) return hit;
    }
    auto button = std::dynamic_pointer_cast<ui::Button>(view);
    const bool inside = local.x >= 0 && local.y >= 0 && local.x < view->frame.width() &&
                        local.y < view->frame.height();
    return button && inside ? button : nullptr;
}

struct PlacedWebView {
    const ui::WebViewHost* host;
    ui::Rect frame;  // window coordinates
    bool shown;
};

void collectWebViews(const ui::View& view, ui::Point origin, bool shown,
                     std::vector<PlacedWebView>& out) {
    const ui::Point here{origin.x + view.frame.minX(), origin.y + view.frame.minY()};
    shown = shown && !view.hidden && view.alpha > 0.0;
    if (const auto* web = dynamic_cast<const ui::WebViewHost*>(&view)) {
        out.push_back({web, {here, view.frame.size}, shown});
    }
    for (const auto& child : view.subviews()) collectWebViews(*child, here, shown, out);
}

}  // namespace

struct GtkWindowHost::Signals {
    static void draw(GtkDrawingArea* /*area*/, cairo_t* cr, int /*w*/, int /*h*/, gpointer data) {
        onHost(data, "drawing", [cr](GtkWindowHost& host, std::size_t layer) {
            if (layer == 0) {
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
            }
            const auto layers = host.model_.layers();
            if (layer < layers.size()) paintLayer(cr, *layers[layer], {}, false);
        });
    }

    static void released(GtkGestureClick* /*gesture*/, int /*presses*/, double x, double y,
                         gpointer data) {
        onHost(data, "a click", [x, y](GtkWindowHost& host, std::size_t /*layer*/) {
            host.click({x, y});
        });
    }
};

// The web views' pictures for captures: collections are numbered as they start; a capture
// uses the newest one complete that started after the last placement.
struct GtkWindowHost::Pictures {
    std::uint64_t started = 0;
    std::uint64_t validFrom = 1;
    std::map<std::uint64_t, std::shared_ptr<WebSnapshots>> inFlight;
    std::uint64_t readyNumber = 0;
    std::shared_ptr<WebSnapshots> ready;
};

GtkWindowHost::GtkWindowHost(ui::Window& window, WidgetOf widgetOf, bool ownWindow)
    : model_(window),
      widgetOf_(std::move(widgetOf)),
      alive_(std::make_shared<GtkWindowHost*>(this)),
      pictures_(std::make_unique<Pictures>()) {
    if (ownWindow) {
        const ui::Size size = model_.bounds().size;
        window_ = GTK_WINDOW(gtk_window_new());
        g_object_ref_sink(window_);
        gtk_window_set_default_size(window_, static_cast<int>(std::lround(size.width)),
                                    static_cast<int>(std::lround(size.height)));
        gtk_window_set_resizable(window_, FALSE);
    }
    overlay_ = gtk_overlay_new();
    g_object_ref_sink(overlay_);
    g_object_set_data(G_OBJECT(overlay_), kPlacingHost, this);
    // The bottom canvas gives the widget its size; the canvases of presented layers fill it.
    gtk_overlay_set_child(GTK_OVERLAY(overlay_), makeCanvas(0));
    if (window_) gtk_window_set_child(window_, overlay_);
}

GtkWidget* GtkWindowHost::makeCanvas(std::size_t layer) {
    const ui::Size size = model_.bounds().size;
    GtkWidget* canvas = gtk_drawing_area_new();
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(canvas),
                                       static_cast<int>(std::lround(size.width)));
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(canvas),
                                        static_cast<int>(std::lround(size.height)));
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(canvas), &Signals::draw,
                                   new CanvasTarget{alive_, layer}, forgetTarget);
    GtkGesture* gesture = gtk_gesture_click_new();
    g_signal_connect_data(gesture, "released", G_CALLBACK(&Signals::released),
                          new CanvasTarget{alive_, layer}, forgetTarget, GConnectFlags{});
    gtk_widget_add_controller(canvas, GTK_EVENT_CONTROLLER(gesture));
    canvases_.push_back(canvas);
    return canvas;
}

GtkWindowHost::~GtkWindowHost() {
    alive_.reset();
    g_object_set_data(G_OBJECT(overlay_), kPlacingHost, nullptr);
    for (auto& [widget, unused] : placed_)
        gtk_overlay_remove_overlay(GTK_OVERLAY(overlay_), widget);
    if (window_) {
        gtk_window_destroy(window_);
        g_object_unref(window_);
    }
    // In a host's tree the widget stays until the host removes it; it draws nothing then.
    g_object_unref(overlay_);
}

void GtkWindowHost::show() {
    refresh();
    if (window_) gtk_window_present(window_);
}

void GtkWindowHost::place() {
    model_.layoutIfNeeded();
    stackWidgets();
    for (GtkWidget* canvas : canvases_) gtk_widget_queue_draw(canvas);
    // Pictures asked for before show the tree as it was: a capture waits for newer ones.
    pictures_->validFrom = pictures_->started + 1;
}

void GtkWindowHost::refresh() {
    place();
    collectPictures();
}

void GtkWindowHost::collectPictures() {
    auto& pictures = *pictures_;
    const std::uint64_t number = ++pictures.started;
    auto snapshots = std::make_shared<WebSnapshots>(makePlatformImageCodec());
    pictures.inFlight[number] = snapshots;
    Alive alive = alive_;
    snapshots->collect(model_, [alive, number, snapshots]() mutable {
        const auto host = alive.lock();
        if (!host) return;
        auto& done = *(*host)->pictures_;
        done.inFlight.erase(number);
        if (number > done.readyNumber) {
            done.readyNumber = number;
            done.ready = std::move(snapshots);
        }
    });
}

void GtkWindowHost::stackWidgets() {
    const auto layers = model_.layers();
    const std::size_t canvases = std::max<std::size_t>(layers.size(), 1);
    while (canvases_.size() < canvases) {
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), makeCanvas(canvases_.size()));
    }
    while (canvases_.size() > canvases) {
        gtk_overlay_remove_overlay(GTK_OVERLAY(overlay_), canvases_.back());
        canvases_.pop_back();
    }
    // Bottom first: each layer's canvas, then the pages of that layer's screens.
    std::vector<GtkWidget*> stack;
    std::set<GtkWidget*> seen;
    for (std::size_t layer = 0; layer < canvases; ++layer) {
        stack.push_back(canvases_[layer]);
        if (!widgetOf_ || layer >= layers.size()) continue;
        std::vector<PlacedWebView> webViews;
        collectWebViews(*layers[layer], {0.0, 0.0}, true, webViews);
        for (const auto& placed : webViews) {
            const auto& webView = placed.host->webView();
            GtkWidget* widget = webView ? widgetOf_(*webView) : nullptr;
            if (!widget || !seen.insert(widget).second) continue;
            placeWebView(widget, placed.frame, placed.shown);
            stack.push_back(widget);
        }
    }
    for (auto it = placed_.begin(); it != placed_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        gtk_overlay_remove_overlay(GTK_OVERLAY(overlay_), it->first);
        it = placed_.erase(it);
    }
    // GTK draws a container's children first to last and picks the last one first: a screen
    // presented over a page covers it, and takes the clicks there.
    GtkWidget* below = nullptr;
    for (GtkWidget* widget : stack) {
        if (gtk_widget_get_prev_sibling(widget) != below) {
            gtk_widget_insert_after(widget, overlay_, below);
        }
        below = widget;
    }
}

void GtkWindowHost::placeWebView(GtkWidget* widget, const ui::Rect& frame, bool shown) {
    if (!placed_.count(widget)) {
        // The page of a screen that moved here may still be in its former window, which has
        // not placed its pages since: it leaves that one first.
        if (GtkWidget* parent = gtk_widget_get_parent(widget)) {
            auto* former =
                static_cast<GtkWindowHost*>(g_object_get_data(G_OBJECT(parent), kPlacingHost));
            if (former && former != this && former->placed_.erase(widget)) {
                gtk_overlay_remove_overlay(GTK_OVERLAY(parent), widget);
            }
        }
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), widget);
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        gtk_widget_set_valign(widget, GTK_ALIGN_START);
        placed_[widget] = true;
    }
    const int width = static_cast<int>(std::lround(frame.width()));
    const int height = static_cast<int>(std::lround(frame.height()));
    gtk_widget_set_margin_start(widget, std::max(0, static_cast<int>(std::lround(frame.minX()))));
    gtk_widget_set_margin_top(widget, std::max(0, static_cast<int>(std::lround(frame.minY()))));
    gtk_widget_set_size_request(widget, std::max(width, 0), std::max(height, 0));
    gtk_widget_set_visible(widget, shown && width > 0 && height > 0);
}

std::shared_ptr<ui::Button> GtkWindowHost::click(ui::Point point) {
    const auto layers = model_.layers();
    if (layers.empty()) return nullptr;
    // The topmost screen takes every click: a presented screen covers what lies beneath.
    auto button = buttonAt(layers.back(), point);
    if (button) button->tap();
    refresh();
    return button;
}

std::optional<ui::Image> GtkWindowHost::capture() {
    auto& pictures = *pictures_;
    const auto ready = pictures.ready;
    // A web view that gave no picture (its page not painted yet) makes none: the pictures
    // asked for below, or later ones, will have it.
    const bool current = ready && pictures.readyNumber >= pictures.validFrom && ready->complete();
    // A collection that waits for a web view let go since will never finish.
    std::erase_if(pictures.inFlight, [](const auto& entry) { return entry.second->abandoned(); });
    if (pictures.inFlight.empty()) collectPictures();
    if (!current) return std::nullopt;
    return PngRenderer(1.0, ready->lookup()).image(model_);
}

bool GtkWindowHost::screenshot(const std::string& path) {
    auto image = capture();
    if (!image) return false;
    const std::string png = makePlatformImageCodec()->encodePng(*image);
    // The picture shows whatever the page shows: the user's alone, as the stores are.
    return writePrivateFile(path, png) && !png.empty();
}

}  // namespace tarvo::platform::linux_impl
