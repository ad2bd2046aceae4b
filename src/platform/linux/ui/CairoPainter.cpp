#include "platform/linux/ui/CairoPainter.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/linux/ui/PangoText.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/WebViewHost.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::linux_impl {
namespace {

using ui::Color;
using ui::Rect;

double unit(double v) {
    return std::clamp(v, 0.0, 1.0);
}

void setColor(cairo_t* cr, const Color& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha) * alpha);
}

void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    const double w = std::abs(r.width());
    const double h = std::abs(r.height());
    radius = std::clamp(radius, 0.0, std::min(w, h) / 2.0);
    if (radius <= 0.0) {
        cairo_rectangle(cr, r.minX(), r.minY(), w, h);
        return;
    }
    const double x = r.minX();
    const double y = r.minY();
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Cairo wants premultiplied native-endian ARGB.
std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surfaceOf(
    const ui::Image& image) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth, image.pixelHeight);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.pixelHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.pixelWidth; ++x) {
            const std::uint8_t* p =
                &image.rgba[(static_cast<std::size_t>(y) * image.pixelWidth + x) * 4];
            const std::uint32_t a = p[3];
            row[x] =
                (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    return {surface, cairo_surface_destroy};
}

// Draws `image` into `box` as `mode` says.
void drawImage(cairo_t* cr, const ui::Image& image, const Rect& box, ui::ContentMode mode) {
    if (image.empty() ||
        image.rgba.size() < static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight * 4) {
        return;
    }
    const ui::Size size = image.size();
    double sx = box.width() / size.width;
    double sy = box.height() / size.height;
    switch (mode) {
        case ui::ContentMode::ScaleToFill:
            break;
        case ui::ContentMode::ScaleAspectFit:
            sx = sy = std::min(sx, sy);
            break;
        case ui::ContentMode::ScaleAspectFill:
            sx = sy = std::max(sx, sy);
            break;
        default:
            sx = sy = 1.0;
            break;
    }
    const double w = size.width * sx;
    const double h = size.height * sy;
    double x = box.minX() + (box.width() - w) / 2.0;
    double y = box.minY() + (box.height() - h) / 2.0;
    if (mode == ui::ContentMode::Top) y = box.minY();
    if (mode == ui::ContentMode::Left) x = box.minX();
    auto surface = surfaceOf(image);
    cairo_save(cr);
    cairo_rectangle(cr, box.minX(), box.minY(), box.width(), box.height());
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / image.pixelWidth, h / image.pixelHeight);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // Scaled up, edge pixels stay opaque instead of fading into nothing.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

struct TextStyle {
    ui::Font font;
    Color color = Color::black();
    ui::TextAlignment alignment = ui::TextAlignment::Natural;
    int lines = 1;
    bool shrinkToFit = false;
};

// Text centred vertically in `box`, as labels and buttons place it.
void drawText(cairo_t* cr, const std::string& text, const Rect& box, TextStyle style) {
    if (text.empty() || box.width() <= 0.0) return;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    setUpLayout(layout, text, style.font, box.width(), style.lines);
    if (style.shrinkToFit) {
        // Shrinks the font, down to half its size, until the text fits its lines whole: nothing
        // cut off at an ellipsis, and no more lines in all than the label allows (Pango counts
        // its limit per paragraph).
        const double smallest = style.font.pointSize / 2.0;
        const auto overflows = [&] {
            return pango_layout_is_ellipsized(layout) ||
                   (style.lines > 0 && pango_layout_get_line_count(layout) > style.lines);
        };
        while (overflows() && style.font.pointSize > smallest) {
            style.font.pointSize -= 0.5;
            setUpLayout(layout, text, style.font, box.width(), style.lines);
        }
    }
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    if (style.alignment == ui::TextAlignment::Center) alignment = PANGO_ALIGN_CENTER;
    if (style.alignment == ui::TextAlignment::Right) alignment = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout, alignment);
    const ui::Size size = layoutSize(layout);
    setColor(cr, style.color);
    cairo_move_to(cr, box.minX(), box.minY() + (box.height() - size.height) / 2.0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

Rect inset(const Rect& r, const ui::EdgeInsets& in) {
    return {{r.minX() + in.left, r.minY() + in.top},
            {r.width() - in.left - in.right, r.height() - in.top - in.bottom}};
}

// The opacity of a switched-off button's title and picture.
constexpr double kSwitchedOffContent = 0.35;

// Draws the views of one run of a window's paint order, in that order; or, for touches, where
// they take a click.
class Painter {
  public:
    Painter(cairo_t* cr, const WebSnapshot& snapshot, bool drawWebViews, const PaintRun& run,
            bool touches)
        : cr_(cr),
          snapshot_(snapshot),
          drawWebViews_(drawWebViews),
          run_(run),
          touches_(touches),
          inRun_(run.after == nullptr) {}

    // Paints the window's `layers`, bottom first, each at the window's origin.
    void paintLayers(const std::vector<const ui::View*>& layers) {
        if (inRun_) {
            // What lies behind every screen; it takes the clicks nothing above takes.
            cairo_set_source_rgb(cr_, 1, 1, 1);
            cairo_paint(cr_);
        }
        for (std::size_t i = 0; i < layers.size() && !past_; ++i) {
            cairo_save(cr_);
            cairo_translate(cr_, -layers[i]->frame.minX(), -layers[i]->frame.minY());
            presented_ = i > 0 ? layers[i] : nullptr;
            paint(*layers[i]);
            cairo_restore(cr_);
        }
    }

  private:
    void paint(const ui::View& view) {
        if (past_ || view.hidden || view.alpha <= 0.0) return;
        if (&view == run_.until) {
            past_ = true;
            return;
        }
        cairo_save(cr_);
        cairo_translate(cr_, view.frame.minX(), view.frame.minY());
        const Rect bounds = view.bounds();
        const double radius = view.layer.cornerRadius;
        if (view.layer.mask) {
            for (const Rect& r : *view.layer.mask) {
                cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
            }
            cairo_clip(cr_);
        }
        if (view.alpha < 1.0) cairo_push_group(cr_);
        if (inRun_) {
            if (touches_) takesTouches(view, bounds);
            shadow(view, bounds);
            if (auto fill =
                    view.layer.backgroundColor ? view.layer.backgroundColor : view.backgroundColor) {
                roundedRect(cr_, bounds, radius);
                setColor(cr_, *fill);
                cairo_fill(cr_);
            }
            content(view, bounds);
        }
        if (&view == run_.after) inRun_ = true;
        cairo_save(cr_);
        if (view.clipsToBounds || view.layer.masksToBounds) {
            roundedRect(cr_, bounds, radius);
            cairo_clip(cr_);
        }
        for (const auto& child : view.subviews()) paint(*child);
        cairo_restore(cr_);
        // A border lies inside the bounds: a view without area shows none. It is drawn over the
        // subviews, so it belongs to the run that ends after them.
        if (inRun_ && !past_ && view.layer.borderWidth > 0.0 && bounds.width() > 0.0 &&
            bounds.height() > 0.0) {
            const double w = view.layer.borderWidth;
            roundedRect(cr_, inset(bounds, {w / 2, w / 2, w / 2, w / 2}), radius - w / 2);
            cairo_set_line_width(cr_, w);
            setColor(cr_, view.layer.borderColor);
            cairo_stroke(cr_);
        }
        if (view.alpha < 1.0) {
            cairo_pop_group_to_source(cr_);
            cairo_paint_with_alpha(cr_, unit(view.alpha));
        }
        cairo_restore(cr_);
    }

    // For touches: a presented screen's view takes every click in the window, a button every
    // click on it, between the strokes of its title too.
    void takesTouches(const ui::View& view, const Rect& bounds) {
        const bool button = dynamic_cast<const ui::Button*>(&view) && view.userInteractionEnabled;
        if (&view != presented_ && !button) return;
        cairo_rectangle(cr_, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_fill(cr_);
    }

  private:
    // A soft shadow: rings of falling opacity around the offset shape.
    void shadow(const ui::View& view, const Rect& bounds) {
        if (view.layer.shadowOpacity <= 0.0 || !view.layer.shadowColor) return;
        const double spread = std::max(view.layer.shadowRadius, 1.0);
        const int steps = 6;
        for (int i = steps; i >= 1; --i) {
            const double grow = spread * i / steps;
            const Rect r{{bounds.minX() + view.layer.shadowOffset.width - grow,
                          bounds.minY() + view.layer.shadowOffset.height - grow},
                         {bounds.width() + 2 * grow, bounds.height() + 2 * grow}};
            roundedRect(cr_, r, view.layer.cornerRadius + grow);
            setColor(cr_, *view.layer.shadowColor, view.layer.shadowOpacity / steps);
            cairo_fill(cr_);
        }
    }

    void content(const ui::View& view, const Rect& bounds) {
        if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
            drawText(cr_, label->text, bounds,
                     {label->font, label->textColor, label->textAlignment, label->numberOfLines,
                      label->adjustsFontSizeToFitWidth});
        } else if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
            cairo_save(cr_);
            cairo_translate(cr_, button->translation.x, button->translation.y);
            // A switched-off button shows its title and picture dimmed, as the platform's
            // buttons do, so a person sees it cannot be tapped.
            const bool dimmed = !button->enabled;
            if (dimmed) cairo_push_group(cr_);
            const Rect inner = inset(bounds, button->contentEdgeInsets);
            // Content aligned to fill both ways stretches the picture over the button.
            const bool fills =
                button->contentHorizontalAlignment == ui::ContentHorizontalAlignment::Fill &&
                button->contentVerticalAlignment == ui::ContentVerticalAlignment::Fill;
            if (button->image)
                drawImage(cr_, *button->image, inner,
                          fills ? ui::ContentMode::ScaleToFill : ui::ContentMode::ScaleAspectFit);
            // The screens size their buttons for a phone's system font; where the fallback
            // font, a tenth wider, draws them, a title shrinks to fit rather than losing its
            // end to an ellipsis.
            drawText(cr_, button->title, inner,
                     {button->titleFont, button->titleColor.value_or(Color::white()),
                      ui::TextAlignment::Center, 1, true});
            if (dimmed) {
                cairo_pop_group_to_source(cr_);
                cairo_paint_with_alpha(cr_, kSwitchedOffContent);
            }
            cairo_restore(cr_);
        } else if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) {
            const bool empty = field->text.empty();
            drawText(cr_, empty ? field->placeholder : field->text, bounds,
                     {field->font, empty ? Color::gray() : Color::black(),
                      ui::TextAlignment::Natural, 1, false});
        } else if (const auto* spinner = dynamic_cast<const ui::ActivityIndicatorView*>(&view)) {
            spokes(*spinner, bounds);
        } else if (const auto* imageView = dynamic_cast<const ui::ImageView*>(&view)) {
            if (imageView->image) drawImage(cr_, *imageView->image, bounds, view.contentMode);
        } else if (const auto* web = dynamic_cast<const ui::WebViewHost*>(&view);
                   web && drawWebViews_) {
            std::optional<ui::Image> shot;
            if (snapshot_) shot = snapshot_(*web);
            if (shot) {
                drawImage(cr_, *shot, bounds, ui::ContentMode::ScaleToFill);
            } else {
                cairo_rectangle(cr_, 0, 0, bounds.width(), bounds.height());
                setColor(cr_, {0.9, 0.9, 0.9, 1.0});
                cairo_fill(cr_);
                drawText(
                    cr_, "web view", bounds,
                    {ui::Font::system(14.0), Color::gray(), ui::TextAlignment::Center, 1, false});
            }
        }
    }

    // Twelve spokes around the centre, fading clockwise, as a still of the spinning wheel.
    void spokes(const ui::ActivityIndicatorView& spinner, const Rect& bounds) {
        const bool large = spinner.activityIndicatorViewStyle ==
                           ui::ActivityIndicatorViewStyle::WhiteLarge;
        const Color colour = spinner.activityIndicatorViewStyle == ui::ActivityIndicatorViewStyle::Gray
                                 ? Color::gray()
                                 : Color::white();
        const double outer = large ? 18.5 : 10.0;
        const double inner = outer * 0.45;
        const double cx = bounds.width() / 2.0;
        const double cy = bounds.height() / 2.0;
        cairo_save(cr_);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr_, large ? 3.5 : 2.0);
        for (int i = 0; i < 12; ++i) {
            const double angle = -M_PI / 2 + i * M_PI / 6;
            setColor(cr_, colour, 1.0 - i / 13.0);
            cairo_move_to(cr_, cx + inner * std::cos(angle), cy + inner * std::sin(angle));
            cairo_line_to(cr_, cx + outer * std::cos(angle), cy + outer * std::sin(angle));
            cairo_stroke(cr_);
        }
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    const WebSnapshot& snapshot_;
    bool drawWebViews_;
    const PaintRun& run_;
    bool touches_;
    bool inRun_;          // the views painted now are in the run
    bool past_ = false;   // the run has ended
    const ui::View* presented_ = nullptr;  // the root of the presented screen painted now
};

}  // namespace

std::vector<const ui::View*> layersOf(const ui::Window& window) {
    std::vector<const ui::View*> layers;
    for (const auto& layer : window.layers()) layers.push_back(layer.get());
    return layers;
}

void paintWindow(cairo_t* cr, const std::vector<const ui::View*>& layers,
                 const WebSnapshot& snapshot, bool drawWebViews, const PaintRun& run) {
    cairo_save(cr);
    Painter(cr, snapshot, drawWebViews, run, false).paintLayers(layers);
    cairo_restore(cr);
}

void paintTouchAreas(cairo_t* cr, const std::vector<const ui::View*>& layers,
                     const PaintRun& run) {
    cairo_save(cr);
    const WebSnapshot none;
    Painter(cr, none, false, run, true).paintLayers(layers);
    cairo_restore(cr);
}

}  // namespace tarvo::platform::linux_impl
