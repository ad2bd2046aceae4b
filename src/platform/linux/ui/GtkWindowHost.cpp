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

// What a canvas's callbacks reach: the host, weakly, and which run of the paint order the
// canvas draws.
struct CanvasTarget {
    Alive host;
    std::size_t run;
};

// Names, on a canvas, its CanvasTarget.
constexpr char kCanvasTarget[] = "tarvo-canvas-target";

void forgetTarget(gpointer data, GClosure* /*closure*/) {
    delete static_cast<CanvasTarget*>(data);
}
void forgetTarget(gpointer data) {
    delete static_cast<CanvasTarget*>(data);
}

// Runs `work` on the host if it still exists, and answers what it answers (`otherwise` when
// the host is gone or the work threw); nothing thrown leaves a GTK callback. The work may let go
// of the host.
template <class Result, class Work>
Result onHost(gpointer data, const char* what, Result otherwise, Work work) {
    const auto& target = *static_cast<CanvasTarget*>(data);
    GtkWindowHost* host = nullptr;
    if (const auto alive = target.host.lock()) host = *alive;
    if (!host) return otherwise;
    try {
        return work(*host, target.run);
    } catch (...) {
        printError("Window host: {} failed: {}", shown(what), foundation::Failure::fromCurrentException());
        return otherwise;
    }
}

// Where a click at `point` (in the coordinates of `view`'s superview) lands in `view`'s tree,
// the topmost view first: on a shown button that takes touches, or on a page, which covers
// what lies beneath it. `interactive`: whether `view`'s superviews take touches.
struct Landing {
    std::shared_ptr<ui::Button> button;
    bool landed = false;
};

Landing landingIn(const std::shared_ptr<ui::View>& view, ui::Point point, bool interactive) {
    if (view->hidden || view->alpha <= 0.0) return {};
    interactive = interactive && view->userInteractionEnabled;
    const ui::Point local{point.x - view->frame.minX(), point.y - view->frame.minY()};
    const auto& children = view->subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto landing = landingIn(*it, local, interactive); landing.landed) return landing;
    }
    const bool inside = local.x >= 0 && local.y >= 0 && local.x < view->frame.width() &&
                        local.y < view->frame.height();
    if (!inside) return {};
    if (dynamic_cast<const ui::WebViewHost*>(view.get())) return {nullptr, true};
    auto button = interactive ? std::dynamic_pointer_cast<ui::Button>(view) : nullptr;
    return {button, button != nullptr};
}

struct PlacedWebView {
    const ui::WebViewHost* host;
    ui::Rect frame;  // window coordinates
    bool shown;
    double opacity;  // the views' over it, multiplied
};

// The web views of `view`'s tree in paint order.
void collectWebViews(const ui::View& view, ui::Point origin, bool shown, double opacity,
                     std::vector<PlacedWebView>& out) {
    const ui::Point here{origin.x + view.frame.minX(), origin.y + view.frame.minY()};
    shown = shown && !view.hidden && view.alpha > 0.0;
    opacity *= std::clamp(view.alpha, 0.0, 1.0);
    if (const auto* web = dynamic_cast<const ui::WebViewHost*>(&view)) {
        out.push_back({web, {here, view.frame.size}, shown, opacity});
    }
    for (const auto& child : view.subviews()) {
        collectWebViews(*child, here, shown, opacity, out);
    }
}

}  // namespace

struct GtkWindowHost::Signals {
    static void draw(GtkDrawingArea* /*area*/, cairo_t* cr, int /*w*/, int /*h*/, gpointer data) {
        onHost(data, "drawing", true, [cr](GtkWindowHost& host, std::size_t run) {
            if (const auto part = host.paintRun(run)) {
                paintWindow(cr, layersOf(host.model_), {}, false, *part);
            }
            return true;
        });
    }

    // GTK's pick asks a widget without children whether it contains the point: a canvas says
    // where it takes clicks, so pages beneath it take them where they show through.
    static gboolean contains(GtkWidget* canvas, double x, double y) {
        gpointer target = g_object_get_data(G_OBJECT(canvas), kCanvasTarget);
        if (!target) return FALSE;
        return onHost(target, "hit-testing", false, [x, y](GtkWindowHost& host, std::size_t run) {
            return host.touches(run, {x, y});
        });
    }

    // The canvases' class: drawing areas that answer `contains` so.
    static GType canvasType() {
        static const GType type = g_type_register_static_simple(
            GTK_TYPE_DRAWING_AREA, "TarvoWindowCanvas", sizeof(GtkDrawingAreaClass),
            [](gpointer type, gpointer) { GTK_WIDGET_CLASS(type)->contains = &contains; },
            sizeof(GtkDrawingArea), nullptr, GTypeFlags{});
        return type;
    }

    static void released(GtkGestureClick* /*gesture*/, int /*presses*/, double x, double y,
                         gpointer data) {
        onHost(data, "a click", true, [x, y](GtkWindowHost& host, std::size_t /*run*/) {
            host.click({x, y});
            return true;
        });
    }
};

// Where each canvas takes clicks, as painted for the runs last stacked (none yet: painted
// when first asked).
struct GtkWindowHost::TouchAreas {
    struct Free {
        void operator()(cairo_surface_t* mask) const { cairo_surface_destroy(mask); }
    };
    using Mask = std::unique_ptr<cairo_surface_t, Free>;
    std::vector<Mask> masks;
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
      pictures_(std::make_unique<Pictures>()),
      touchAreas_(std::make_unique<TouchAreas>()) {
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
    // The bottom canvas gives the widget its size; the others fill it.
    canvas(0);
    if (window_) gtk_window_set_child(window_, overlay_);
}

GtkWidget* GtkWindowHost::canvas(std::size_t run) {
    if (run < canvases_.size()) return canvases_[run];
    const ui::Size size = model_.bounds().size;
    GtkWidget* canvas = GTK_WIDGET(g_object_new(Signals::canvasType(), nullptr));
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(canvas),
                                       static_cast<int>(std::lround(size.width)));
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(canvas),
                                        static_cast<int>(std::lround(size.height)));
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(canvas), &Signals::draw,
                                   new CanvasTarget{alive_, run}, forgetTarget);
    g_object_set_data_full(G_OBJECT(canvas), kCanvasTarget, new CanvasTarget{alive_, run},
                           forgetTarget);
    GtkGesture* gesture = gtk_gesture_click_new();
    g_signal_connect_data(gesture, "released", G_CALLBACK(&Signals::released),
                          new CanvasTarget{alive_, run}, forgetTarget, GConnectFlags{});
    gtk_widget_add_controller(canvas, GTK_EVENT_CONTROLLER(gesture));
    if (canvases_.empty()) {
        gtk_overlay_set_child(GTK_OVERLAY(overlay_), canvas);
    } else {
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), canvas);
    }
    canvases_.push_back(canvas);
    return canvas;
}

GtkWindowHost::~GtkWindowHost() {
    // A callback running now (a click whose button's action let go of this host) sees it gone.
    *alive_ = nullptr;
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
    touchAreas_->masks.clear();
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
        if (!host || !*host) return;
        auto& done = *(*host)->pictures_;
        done.inFlight.erase(number);
        if (number > done.readyNumber) {
            done.readyNumber = number;
            done.ready = std::move(snapshots);
        }
    });
}

void GtkWindowHost::stackWidgets() {
    std::vector<PlacedWebView> webViews;
    if (widgetOf_) {
        for (const auto& layer : model_.layers()) {
            collectWebViews(*layer, {0.0, 0.0}, true, 1.0, webViews);
        }
    }
    // Bottom first: a canvas, then each page in paint order followed by a canvas for what is
    // painted after it, up to the next page. A hidden page draws nothing: it ends no run.
    std::vector<GtkWidget*> stack{canvas(0)};
    std::set<GtkWidget*> seen;
    pages_.clear();
    for (const auto& placed : webViews) {
        const auto& webView = placed.host->webView();
        GtkWidget* widget = webView ? widgetOf_(*webView) : nullptr;
        if (!widget || !seen.insert(widget).second) continue;
        stack.push_back(widget);
        if (!placeWebView(widget, placed.frame, placed.shown, placed.opacity)) continue;
        pages_.push_back(placed.host->weak_from_this());
        stack.push_back(canvas(pages_.size()));
    }
    // Canvases beyond the runs stay for later ones, hidden.
    for (std::size_t run = 0; run < canvases_.size(); ++run) {
        gtk_widget_set_visible(canvases_[run], run <= pages_.size());
    }
    for (auto it = placed_.begin(); it != placed_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        gtk_overlay_remove_overlay(GTK_OVERLAY(overlay_), it->first);
        it = placed_.erase(it);
    }
    // GTK draws a container's children first to last and picks the last one first: what is
    // painted later covers the pages beneath it, and takes the clicks where it draws.
    GtkWidget* below = nullptr;
    for (GtkWidget* widget : stack) {
        if (gtk_widget_get_prev_sibling(widget) != below) {
            gtk_widget_insert_after(widget, overlay_, below);
        }
        below = widget;
    }
}

std::optional<PaintRun> GtkWindowHost::paintRun(std::size_t run) const {
    if (run > pages_.size()) return std::nullopt;
    PaintRun part;
    // A page let go since (its placement is on its way) still bounds the runs: the run after
    // it shows nothing until then, the one before it everything above.
    std::shared_ptr<const ui::View> after;
    if (run > 0 && !(after = pages_[run - 1].lock())) return std::nullopt;
    part.after = after.get();
    if (run < pages_.size()) part.until = pages_[run].lock().get();
    return part;
}

bool GtkWindowHost::touches(std::size_t run, ui::Point point) {
    const ui::Size size = model_.bounds().size;
    const int width = static_cast<int>(std::lround(size.width));
    const int height = static_cast<int>(std::lround(size.height));
    const auto x = static_cast<int>(std::floor(point.x));
    const auto y = static_cast<int>(std::floor(point.y));
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    auto& masks = touchAreas_->masks;
    if (masks.size() <= run) masks.resize(run + 1);
    if (!masks[run]) {
        const auto part = paintRun(run);
        if (!part) return false;
        TouchAreas::Mask mask{cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)};
        cairo_t* cr = cairo_create(mask.get());
        paintTouchAreas(cr, layersOf(model_), *part);
        cairo_destroy(cr);
        cairo_surface_flush(mask.get());
        masks[run] = std::move(mask);
    }
    const unsigned char* data = cairo_image_surface_get_data(masks[run].get());
    return data[y * cairo_image_surface_get_stride(masks[run].get()) + x] != 0;
}

bool GtkWindowHost::placeWebView(GtkWidget* widget, const ui::Rect& frame, bool shown,
                                 double opacity) {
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
    gtk_widget_set_opacity(widget, opacity);
    const bool visible = shown && width > 0 && height > 0;
    gtk_widget_set_visible(widget, visible);
    return visible;
}

std::shared_ptr<ui::Button> GtkWindowHost::click(ui::Point point) {
    const auto layers = model_.layers();
    if (layers.empty()) return nullptr;
    // The topmost screen takes every click: a presented screen covers what lies beneath.
    auto button = landingIn(layers.back(), point, true).button;
    if (button) {
        const auto host = alive_;  // the button's action may let go of this host
        button->tap();
        if (!*host) return button;
    }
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
