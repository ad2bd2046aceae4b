#include "platform/linux/ui/GtkWindowHost.hpp"

#include <gtk/gtk.h>

#include <cmath>
#include <fstream>
#include <set>
#include <vector>

#include "foundation/Failure.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/Log.hpp"
#include "platform/linux/ui/CairoPainter.hpp"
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
        printError(std::string("Window host: ") + what +
                   " failed: " + foundation::Failure::fromCurrentException().text());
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

GtkWindowHost::GtkWindowHost(ui::Window& window, WidgetOf widgetOf)
    : model_(window),
      widgetOf_(std::move(widgetOf)),
      alive_(std::make_shared<GtkWindowHost*>(this)) {
    const ui::Size size = model_.bounds().size;
    window_ = GTK_WINDOW(gtk_window_new());
    g_object_ref_sink(window_);
    gtk_window_set_default_size(window_, static_cast<int>(std::lround(size.width)),
                                static_cast<int>(std::lround(size.height)));
    gtk_window_set_resizable(window_, FALSE);
    overlay_ = gtk_overlay_new();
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
    gtk_window_set_child(window_, overlay_);
}

GtkWindowHost::~GtkWindowHost() {
    alive_.reset();
    for (auto& [widget, unused] : placed_)
        gtk_overlay_remove_overlay(GTK_OVERLAY(overlay_), widget);
    gtk_window_destroy(window_);
    g_object_unref(window_);
}

void GtkWindowHost::show() {
    refresh();
    gtk_window_present(window_);
}

void GtkWindowHost::refresh() {
    model_.layoutIfNeeded();
    gtk_widget_queue_draw(canvas_);
    placeWebViews();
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
    const int width = gtk_widget_get_width(overlay_);
    const int height = gtk_widget_get_height(overlay_);
    GtkNative* native = gtk_widget_get_native(overlay_);
    GskRenderer* renderer = native ? gtk_native_get_renderer(native) : nullptr;
    if (width <= 0 || height <= 0 || !renderer) return std::nullopt;
    GdkPaintable* paintable = gtk_widget_paintable_new(overlay_);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), width, height);
    g_object_unref(paintable);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (!node) return std::nullopt;
    const graphene_rect_t bounds =
        GRAPHENE_RECT_INIT(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
    gsk_render_node_unref(node);
    if (!texture) return std::nullopt;
    // Cairo's premultiplied native-endian ARGB, turned into the straight RGBA of our images.
    ui::Image image{gdk_texture_get_width(texture), gdk_texture_get_height(texture), 1.0, {}};
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight);
    gdk_texture_download(texture, reinterpret_cast<guchar*>(argb.data()),
                         static_cast<gsize>(image.pixelWidth) * 4);
    image.rgba.reserve(argb.size() * 4);
    for (const std::uint32_t p : argb) {
        const std::uint32_t a = p >> 24;
        auto straight = [a](std::uint32_t c) {
            return static_cast<std::uint8_t>(a == 0 ? 0
                                                    : std::min<std::uint32_t>(255, c * 255 / a));
        };
        image.rgba.insert(image.rgba.end(), {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff),
                                             straight(p & 0xff), static_cast<std::uint8_t>(a)});
    }
    g_object_unref(texture);
    return image;
}

bool GtkWindowHost::screenshot(const std::string& path) {
    auto image = capture();
    if (!image) return false;
    const std::string png = makePlatformImageCodec()->encodePng(*image);
    std::ofstream out(path, std::ios::binary);
    out << png;
    return !png.empty() && static_cast<bool>(out.flush());
}

}  // namespace tarvo::platform::linux_impl
