#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WebKitHarness.hpp"
#include "platform/ImageCodec.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

// What a person sees of a widget and where a click on it lands, as GTK itself has it: the
// frame GTK last drew of the widget (web pages as WebKit's widgets drew them), and GTK's own
// hit-testing. A window's tests look at these rather than at a picture composed from the
// library's view tree.
namespace tarvo::e2e {

// GTK's render of `region` of `widget` (in its coordinates, whole points) as last drawn, at one
// pixel a point, drawn by GSK's cairo renderer; empty before the widget has been drawn.
inline platform::ui::Image gtkRender(GtkWidget* widget, const platform::ui::Rect& region) {
    platform::ui::Image image;
    const int widgetWidth = gtk_widget_get_width(widget);
    const int widgetHeight = gtk_widget_get_height(widget);
    const int width = static_cast<int>(region.width());
    const int height = static_cast<int>(region.height());
    if (widgetWidth <= 0 || widgetHeight <= 0 || width <= 0 || height <= 0) return image;
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), widgetWidth, widgetHeight);
    g_object_unref(paintable);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (!node) return image;
    GskRenderer* renderer = gsk_cairo_renderer_new();
    if (gsk_renderer_realize(renderer, nullptr, nullptr)) {
        const graphene_rect_t viewport = GRAPHENE_RECT_INIT(
            static_cast<float>(region.minX()), static_cast<float>(region.minY()),
            static_cast<float>(width), static_cast<float>(height));
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
        // Downloaded as cairo keeps it: B, G, R, A in memory, the colours premultiplied.
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> bgra(stride * static_cast<std::size_t>(height));
        gdk_texture_download(texture, bgra.data(), stride);
        g_object_unref(texture);
        gsk_renderer_unrealize(renderer);
        image.pixelWidth = width;
        image.pixelHeight = height;
        image.rgba.resize(bgra.size());
        for (std::size_t i = 0; i < bgra.size(); i += 4) {
            const unsigned alpha = bgra[i + 3];
            const auto straight = [alpha](unsigned premultiplied) {
                return static_cast<std::uint8_t>(
                    alpha == 0 ? 0 : std::min(255u, (premultiplied * 255 + alpha / 2) / alpha));
            };
            image.rgba[i] = straight(bgra[i + 2]);
            image.rgba[i + 1] = straight(bgra[i + 1]);
            image.rgba[i + 2] = straight(bgra[i]);
            image.rgba[i + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    g_object_unref(renderer);
    gsk_render_node_unref(node);
    return image;
}

// GTK's render of the whole of `widget`.
inline platform::ui::Image gtkRender(GtkWidget* widget) {
    return gtkRender(widget, {{0.0, 0.0},
                              {static_cast<double>(gtk_widget_get_width(widget)),
                               static_cast<double>(gtk_widget_get_height(widget))}});
}

// The red, green and blue GTK draws at `point` of `widget`, rendering that pixel alone; none
// before the widget has been drawn.
inline std::vector<int> gtkColourAt(GtkWidget* widget, platform::ui::Point point) {
    const auto pixel = gtkRender(widget, {{point.x, point.y}, {1.0, 1.0}});
    if (pixel.rgba.size() < 3) return {};
    return {pixel.rgba[0], pixel.rgba[1], pixel.rgba[2]};
}

// The red, green and blue of `image` at `point`; none outside it.
inline std::vector<int> colourAt(const platform::ui::Image& image, platform::ui::Point point) {
    const auto x = static_cast<int>(point.x);
    const auto y = static_cast<int>(point.y);
    if (x < 0 || y < 0 || x >= image.pixelWidth || y >= image.pixelHeight) return {};
    const auto* px =
        &image.rgba[(static_cast<std::size_t>(y) * image.pixelWidth + static_cast<std::size_t>(x)) *
                    4];
    return {px[0], px[1], px[2]};
}

// Whether two colours differ by no more than rounding does (a channel by 3 at most): GTK's
// render and the library's capture of one screen agree so.
inline bool nearColour(const std::vector<int>& a, const std::vector<int>& b) {
    if (a.size() != 3 || b.size() != 3) return false;
    for (std::size_t c = 0; c < 3; ++c) {
        if (a[c] - b[c] > 3 || b[c] - a[c] > 3) return false;
    }
    return true;
}

// Writes GTK's render as the PNG `name` next to the test binaries, for a person to look at.
inline void writeGtkRender(const platform::ui::Image& render, const std::string& name) {
    writePng(name, platform::makePlatformImageCodec()->encodePng(render));
}

// Where GTK's hit-testing sends a click at `point` of `widget`: the widget picked, and the
// WebKitWebView it is or lies in (none when the click reaches no page).
struct GtkPick {
    GtkWidget* widget = nullptr;
    GtkWidget* webView = nullptr;
};

inline GtkPick gtkPick(GtkWidget* widget, platform::ui::Point point) {
    GtkPick pick;
    pick.widget = gtk_widget_pick(widget, point.x, point.y, GTK_PICK_DEFAULT);
    for (GtkWidget* up = pick.widget; up != nullptr; up = gtk_widget_get_parent(up)) {
        if (WEBKIT_IS_WEB_VIEW(up)) {
            pick.webView = up;
            break;
        }
    }
    return pick;
}

// The click gesture of the widget GTK's hit-testing picks at `point` of `widget`; none when
// that widget has none (a page, or a container whose children are not laid out yet).
inline GtkGesture* gtkClickGestureAt(GtkWidget* widget, platform::ui::Point point) {
    GtkWidget* picked = gtkPick(widget, point).widget;
    if (!picked) return nullptr;
    GListModel* controllers = gtk_widget_observe_controllers(picked);
    GtkGesture* click = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(controllers) && !click; ++i) {
        auto* controller = static_cast<GObject*>(g_list_model_get_item(controllers, i));
        if (GTK_IS_GESTURE_CLICK(controller)) click = GTK_GESTURE(controller);
        g_object_unref(controller);
    }
    g_object_unref(controllers);
    return click;
}

// A click as GTK delivers one at `point` of `widget`: to the click gesture of the widget
// its hit-testing picks there; false when that widget has none (a page).
inline bool gtkClick(GtkWidget* widget, platform::ui::Point point) {
    GtkGesture* click = gtkClickGestureAt(widget, point);
    if (!click) return false;
    // GTK holds the widget an event goes to while it delivers the event.
    GtkWidget* picked = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(click));
    g_object_ref(picked);
    g_signal_emit_by_name(click, "released", 1, point.x, point.y);
    g_object_unref(picked);
    return true;
}

}  // namespace tarvo::e2e
