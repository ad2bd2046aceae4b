#include "platform/linux/ui/GtkWindowHost.hpp"

#include <gtk/gtk.h>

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

void forgetAlive(gpointer data, GClosure* /*closure*/) {
    delete static_cast<Alive*>(data);
}
void forgetAlive(gpointer data) {
    delete static_cast<Alive*>(data);
}

// Runs `work` on the host if it still exists; nothing thrown leaves a GTK callback.
template <class Work>
void onHost(gpointer data, const char* what, Work work) {
    auto host = static_cast<Alive*>(data)->lock();
    if (!host) return;
    try {
        work(**host);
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
        onHost(data, "drawing", [cr](GtkWindowHost& host) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            for (const auto& layer : host.model_.layers()) paintLayer(cr, *layer, {}, false);
        });
    }

    static void released(GtkGestureClick* /*gesture*/, int /*presses*/, double x, double y,
                         gpointer data) {
        onHost(data, "a click", [x, y](GtkWindowHost& host) { host.click({x, y}); });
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
    const ui::Size size = model_.bounds().size;
    if (ownWindow) {
        window_ = GTK_WINDOW(gtk_window_new());
        g_object_ref_sink(window_);
        gtk_window_set_default_size(window_, static_cast<int>(std::lround(size.width)),
                                    static_cast<int>(std::lround(size.height)));
        gtk_window_set_resizable(window_, FALSE);
    }
    overlay_ = gtk_overlay_new();
    g_object_ref_sink(overlay_);
    canvas_ = gtk_drawing_area_new();
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(canvas_),
                                       static_cast<int>(std::lround(size.width)));
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(canvas_),
                                        static_cast<int>(std::lround(size.height)));
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(canvas_), &Signals::draw, new Alive(alive_),
                                   forgetAlive);
    GtkGesture* gesture = gtk_gesture_click_new();
    g_signal_connect_data(gesture, "released", G_CALLBACK(&Signals::released), new Alive(alive_),
                          forgetAlive, GConnectFlags{});
    gtk_widget_add_controller(canvas_, GTK_EVENT_CONTROLLER(gesture));
    gtk_overlay_set_child(GTK_OVERLAY(overlay_), canvas_);
    if (window_) gtk_window_set_child(window_, overlay_);
}

GtkWindowHost::~GtkWindowHost() {
    alive_.reset();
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
    gtk_widget_queue_draw(canvas_);
    placeWebViews();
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

void GtkWindowHost::placeWebViews() {
    if (!widgetOf_) return;
    std::vector<PlacedWebView> webViews;
    for (const auto& layer : model_.layers()) collectWebViews(*layer, {0.0, 0.0}, true, webViews);
    std::set<GtkWidget*> seen;
    for (const auto& placed : webViews) {
        if (!placed.host->webView()) continue;
        GtkWidget* widget = widgetOf_(*placed.host->webView());
        if (!widget) continue;
        seen.insert(widget);
        if (!placed_.count(widget)) {
            gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), widget);
            gtk_widget_set_halign(widget, GTK_ALIGN_START);
            gtk_widget_set_valign(widget, GTK_ALIGN_START);
            placed_[widget] = true;
        }
        const ui::Rect& f = placed.frame;
        const int width = static_cast<int>(std::lround(f.width()));
        const int height = static_cast<int>(std::lround(f.height()));
        gtk_widget_set_margin_start(widget, std::max(0, static_cast<int>(std::lround(f.minX()))));
        gtk_widget_set_margin_top(widget, std::max(0, static_cast<int>(std::lround(f.minY()))));
        gtk_widget_set_size_request(widget, std::max(width, 0), std::max(height, 0));
        gtk_widget_set_visible(widget, placed.shown && width > 0 && height > 0);
    }
    for (auto it = placed_.begin(); it != placed_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        gtk_overlay_remove_overlay(GTK_OVERLAY(overlay_), it->first);
        it = placed_.erase(it);
    }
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
