/*
 * Prepares Pango layouts for the text of the screens and measures them in points. setUpLayout puts
 * font, wrapping and line limit on a layout; layoutSize later reads the limit and the ellipsis
 * mode back from that layout, so it has to run second. The measurer joins the two, making a new
 * layout for each call on the one context it keeps.
 */
#include "platform/linux/ui/PangoText.hpp"

#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "platform/ui/TextMeasurer.hpp"

namespace tarvo::platform::linux_impl {

void setUpLayout(PangoLayout* layout, std::string_view text, const ui::Font& font,
                 std::optional<double> maxWidth, int maxLines) {
    // Unhinted metrics and unrounded glyph positions: a text is as wide drawn at any scale as
    // it was measured, so a label sized by its text never ends in an ellipsis on a 2x picture.
    PangoContext* context = pango_layout_get_context(layout);
    // The options belong to the context, not to the layout, so they reach other layouts made from
    // it too. Pango keeps its own copy, which is why ours can be destroyed right after.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    // The context changed after the layout was made, so the layout is told to recompute whatever
    // it derived from the old options.
    pango_layout_context_changed(layout);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, kSystemFontFamilies);
    pango_font_description_set_weight(description,
                                      font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Absolute size: one point of the screen is one unit of the layout, whatever the dpi.
    pango_font_description_set_absolute_size(description,
                                             std::max(font.pointSize, 0.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // The length is passed because a string_view need not end in a zero byte.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (maxWidth) {
        // Widths are in Pango units, 1024 to a point: 238 points become 243712. Negative widths
        // are raised to 0, since -1 would mean no width limit at all.
        pango_layout_set_width(layout, static_cast<int>(std::max(*maxWidth, 0.0) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    } else {
        pango_layout_set_width(layout, -1);
    }
    // A negative height is a number of lines to Pango, not a distance. With `maxLines` of 0 or
    // less, height and ellipsizing stay as the layout had them.
    if (maxLines > 0) {
        pango_layout_set_height(layout, -maxLines);
        pango_layout_set_ellipsize(layout, maxWidth ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    }
}

ui::Size layoutSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    ui::Size size{static_cast<double>(logical.width) / PANGO_SCALE,
                  static_cast<double>(logical.height) / PANGO_SCALE};
    // Without ellipsizing, Pango ignores the line limit: count the kept lines ourselves.
    const int height = pango_layout_get_height(layout);
    // With a limit of 2, no `maxWidth` and a text of three lines, the height is -2 and nothing is
    // ellipsized: the loop stops after the second line, the height is that line's bottom and the
    // width is the wider of the first two.
    if (height < 0 && pango_layout_get_ellipsize(layout) == PANGO_ELLIPSIZE_NONE) {
        const int keep = -height;
        if (pango_layout_get_line_count(layout) > keep) {
            PangoLayoutIter* iter = pango_layout_get_iter(layout);
            int line = 0;
            int bottom = 0;
            double width = 0;
            do {
                int y0 = 0;
                int y1 = 0;
                pango_layout_iter_get_line_yrange(iter, &y0, &y1);
                PangoRectangle extent;
                pango_layout_iter_get_line_extents(iter, nullptr, &extent);
                bottom = y1;
                width = std::max(width, static_cast<double>(extent.width) / PANGO_SCALE);
            } while (++line < keep && pango_layout_iter_next_line(iter));
            pango_layout_iter_free(iter);
            size = {width, static_cast<double>(bottom) / PANGO_SCALE};
        }
    }
    return size;
}

namespace {

// Measures with one Pango context of its own. Main thread.
class PangoTextMeasurer final : public ui::TextMeasurer {
  public:
    PangoTextMeasurer()
        : context_(pango_font_map_create_context(pango_cairo_font_map_get_default()),
                   g_object_unref) {}

    ui::Size measure(std::string_view text, const ui::Font& font, std::optional<double> maxWidth,
                     int maxLines) const override {
        PangoLayout* layout = pango_layout_new(context_.get());
        setUpLayout(layout, text, font, maxWidth, maxLines);
        const ui::Size size = layoutSize(layout);
        g_object_unref(layout);
        return size;
    }

  private:
    // setUpLayout writes font options into this context even though `measure` is const, so calls
    // must not overlap.
    std::unique_ptr<PangoContext, decltype(&g_object_unref)> context_;
};

}  // namespace
}  // namespace tarvo::platform::linux_impl

namespace tarvo::platform::ui {

std::shared_ptr<TextMeasurer> makePlatformTextMeasurer() {
    return std::make_shared<linux_impl::PangoTextMeasurer>();
}

}  // namespace tarvo::platform::ui
