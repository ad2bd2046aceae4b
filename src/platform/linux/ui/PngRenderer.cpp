/*
 * Paints a window's layers or a single view tree into a cairo image in memory, then either writes
 * it as a PNG or converts it to an image. Each public method goes through paintLayers, so the file
 * and the image of a window come from the same painting, with the same scale and web snapshots.
 */
#include "platform/linux/ui/PngRenderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/linux/ui/CairoPainter.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace tarvo::platform::linux_impl {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Sizes come in as points and the surface is made in pixels: 100.3 points at scale 2 give 200.6,
// rounded to 201. At least one pixel is kept each way, so an empty size still gives a surface that
// can be written. The scale set on the context lets the painter go on working in points.
Surface paintLayers(const std::vector<const ui::View*>& layers, ui::Size size, double scale,
                    const PngRenderer::WebSnapshot& snapshot) {
    const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    Surface surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                    cairo_surface_destroy};
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    // The whole paint order, each page as its picture where a window host stacks its widget.
    paintWindow(cr, layers, snapshot, true);
    cairo_destroy(cr);
    // Pending drawing has to reach the memory before `image` reads the pixels directly.
    cairo_surface_flush(surface.get());
    return surface;
}

bool writePng(const Surface& surface, const std::string& path) {
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool PngRenderer::render(const ui::Window& window, const std::string& path) const {
    return writePng(paintLayers(layersOf(window), window.bounds().size, scale_, snapshot_), path);
}

bool PngRenderer::render(const ui::View& root, const std::string& path) const {
    return writePng(paintLayers({&root}, root.frame.size, scale_, snapshot_), path);
}

ui::Image PngRenderer::image(const ui::Window& window) const {
    const Surface surface = paintLayers(layersOf(window), window.bounds().size, scale_, snapshot_);
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Cairo's premultiplied native-endian ARGB, turned into the straight RGBA of our images.
    ui::Image image{width, height, scale_, {}};
    image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which may be larger than width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Undoes the premultiplying: a red of 64 under alpha 128 becomes 64 * 255 / 128 = 127.
            // Alpha 0 gives 0 instead of dividing by zero, and the cap keeps the result within a
            // byte.
            const auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, c * 255 / a));
            };
            image.rgba.insert(image.rgba.end(),
                              {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff),
                               straight(p & 0xff), static_cast<std::uint8_t>(a)});
        }
    }
    return image;
}

}  // namespace tarvo::platform::linux_impl
