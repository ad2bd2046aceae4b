#include "platform/linux/ui/PngRenderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/linux/ui/CairoPainter.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::linux_impl {
namespace {

bool paintLayers(const std::vector<const ui::View*>& layers, ui::Size size, double scale,
                 const PngRenderer::WebSnapshot& snapshot, const std::string& path) {
    const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);  // what lies behind every screen
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    for (const ui::View* layer : layers) paintLayer(cr, *layer, snapshot, true);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

bool PngRenderer::render(const ui::Window& window, const std::string& path) const {
    std::vector<const ui::View*> layers;
    const auto shown = window.layers();
    for (const auto& layer : shown) layers.push_back(layer.get());
    return paintLayers(layers, window.bounds().size, scale_, snapshot_, path);
}

bool PngRenderer::render(const ui::View& root, const std::string& path) const {
    return paintLayers({&root}, root.frame.size, scale_, snapshot_, path);
}

}  // namespace tarvo::platform::linux_impl
