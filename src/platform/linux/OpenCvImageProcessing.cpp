// Pixel work on camera frames: the filters and fills here, the edge pass of detection through
// OpenCV in the imaging module (LoadableModule.hpp), loaded on the first detection.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "platform/ImageLimits.hpp"
#include "platform/ImageProcessing.hpp"
#include "platform/linux/LoadableModule.hpp"

namespace tarvo::platform::linux_impl {
namespace {

// Detection constants, tuned on 1280x720 frames of an ID-1 card (the edge pass's are the
// module's).
constexpr double kMinAreaShare = 0.02;      // smallest candidate, share of the frame's area
constexpr double kRatioTolerance = 0.35;    // side ratio within this share of the hint
constexpr double kDuplicateDistance = 8.0;  // corners this close name the same outline

// A candidate's corners in pixels, rows downwards, in the order its outline runs.
using Outline = std::array<ui::Point, 4>;

// A frame past the installed image limits is not worked on, as one the library cannot read.
bool workable(const ui::Image& image) {
    return !image.empty() &&
           image.rgba.size() == static_cast<std::size_t>(image.pixelWidth) * image.pixelHeight * 4 &&
           installedImageLimits().allows(image.pixelWidth, image.pixelHeight);
}

double distance(ui::Point a, ui::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Names the corners by position in y-up space: the two with the larger y are the top pair.
Quadrilateral named(const Outline& corners, int height) {
    std::array<ui::Point, 4> p;
    for (int i = 0; i < 4; ++i) p[i] = {corners[i].x, height - corners[i].y};
    std::sort(p.begin(), p.end(), [](const ui::Point& a, const ui::Point& b) { return a.y > b.y; });
    const auto [tl, tr] = std::minmax(p[0], p[1], [](auto& a, auto& b) { return a.x < b.x; });
    const auto [bl, br] = std::minmax(p[2], p[3], [](auto& a, auto& b) { return a.x < b.x; });
    return {tl, tr, br, bl};
}

bool nearRatio(const Outline& q, double hint) {
    const double a = (distance(q[0], q[1]) + distance(q[2], q[3])) / 2.0;
    const double b = (distance(q[1], q[2]) + distance(q[3], q[0])) / 2.0;
    if (a <= 0.0 || b <= 0.0) return false;
    const double ratio = std::max(a, b) / std::min(a, b);
    return std::abs(ratio - hint) <= kRatioTolerance * hint;
}

bool sameOutline(const Outline& a, const Outline& b) {
    for (const auto& p : a) {
        double nearest = 1e300;
        for (const auto& q : b) nearest = std::min(nearest, distance(p, q));
        if (nearest > kDuplicateDistance) return false;
    }
    return true;
}

// Where the row of pixel centres at `y` crosses the outline, ascending. An edge counts when
// it runs from one side of the row to the other (one end strictly below, one at or above), so
// a vertex on the row is counted once and the number of crossings is even.
int rowCrossings(const Outline& poly, double y, std::array<double, 4>& xs) {
    int n = 0;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const auto& a = poly[i];
        const auto& b = poly[j];
        if ((a.y > y) != (b.y > y)) xs[n++] = (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
    }
    // At most four: an insertion sort. (std::sort's inlined threshold of sixteen draws a false
    // out-of-bounds warning from GCC 12 on this four-element array at -O2.)
    for (int k = 1; k < n; ++k) {
        for (int m = k; m > 0 && xs[m - 1] > xs[m]; --m) std::swap(xs[m - 1], xs[m]);
    }
    return n;
}

// The first column in [first, last + 1] whose centre lies at or right of `x`.
int firstColumnFrom(double x, int first, int last) {
    if (!(x > first + 0.5)) return first;
    if (x > last + 0.5) return last + 1;
    int col = static_cast<int>(std::ceil(x - 0.5));
    while (col + 0.5 < x) ++col;
    while (col > first && col - 0.5 >= x) --col;
    return col;
}

// Source-over of straight `src` with alpha `a` on one straight RGBA pixel.
void blendOver(std::uint8_t* px, double a, const std::array<double, 3>& src) {
    const double da = px[3] / 255.0;
    const double oa = a + da * (1.0 - a);
    for (int i = 0; i < 3; ++i) {
        const double blended =
            oa > 0.0 ? (a * src[i] + (1.0 - a) * da * (px[i] / 255.0)) / oa : 0.0;
        px[i] = static_cast<std::uint8_t>(std::lround(blended * 255.0));
    }
    px[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0));
}

// The colour rule on one channel when saturation is 1: each channel depends on itself alone.
std::array<std::uint8_t, 256> toneTable(double brightness, double contrast) {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        const double c = (v / 255.0 + brightness - 0.5) * contrast + 0.5;
        table[v] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
    }
    return table;
}

// What the module's edge pass hands back: the outlines large enough and near the side ratio,
// with their areas, in the order found.
struct Candidates {
    double minArea;
    double aspectRatio;
    std::vector<std::pair<double, Outline>> found;
    bool failed;

    // Called from the module, so nothing may be thrown through it.
    static void take(void* context, const int* corners, double area) noexcept {
        auto& self = *static_cast<Candidates*>(context);
        const Outline outline{ui::Point{double(corners[0]), double(corners[1])},
                              ui::Point{double(corners[2]), double(corners[3])},
                              ui::Point{double(corners[4]), double(corners[5])},
                              ui::Point{double(corners[6]), double(corners[7])}};
        if (area < self.minArea || !nearRatio(outline, self.aspectRatio)) return;
        try {
            self.found.emplace_back(area, outline);
        } catch (...) {
            self.failed = true;
        }
    }
};

class OpenCvImageProcessing final : public ImageProcessing {
  public:
    ui::Image colorControls(ui::Image image, ColorControls c) const override {
        if (!workable(image)) return image;
        std::uint8_t* px = image.rgba.data();
        const std::size_t size = image.rgba.size();
        if (c.saturation == 1.0) {
            // Channels do not mix: one table lookup per channel is the rule exactly.
            const auto table = toneTable(c.brightness, c.contrast);
            for (std::size_t i = 0; i < size; i += 4) {
                px[i] = table[px[i]];
                px[i + 1] = table[px[i + 1]];
                px[i + 2] = table[px[i + 2]];
            }
            return image;
        }
        // The rule is linear in the colour before the clamp: out = k * s * c + (k * (1 - s) * L
        // + offset) on the 0..255 scale. Single precision keeps it well within half a level.
        const float k = static_cast<float>(c.contrast);
        const float s = static_cast<float>(c.saturation);
        const float own = k * s;
        const float lumaR = k * (1.0f - s) * 0.2126f, lumaG = k * (1.0f - s) * 0.7152f,
                    lumaB = k * (1.0f - s) * 0.0722f;
        const float offset = static_cast<float>(255.0 * ((c.brightness - 0.5) * c.contrast + 0.5));
        const auto level = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
        };
        for (std::size_t i = 0; i < size; i += 4) {
            const float r = px[i], g = px[i + 1], b = px[i + 2];
            const float base = lumaR * r + lumaG * g + lumaB * b + offset;
            px[i] = level(base + own * r);
            px[i + 1] = level(base + own * g);
            px[i + 2] = level(base + own * b);
        }
        return image;
    }

    std::vector<Quadrilateral> detectRectangles(const ui::Image& image, double aspectRatio,
                                                int maxCount) const override {
        if (!workable(image) || maxCount <= 0) return {};
        const ImagingModule* module = imagingModule();
        if (!module) return {};
        try {
            Candidates candidates{kMinAreaShare * image.pixelWidth * image.pixelHeight,
                                  aspectRatio, {}, false};
            if (module->findQuadrilaterals(image.rgba.data(), image.pixelWidth,
                                           image.pixelHeight, &Candidates::take,
                                           &candidates) != 0 ||
                candidates.failed) {
                return {};
            }
            auto& found = candidates.found;
            std::stable_sort(found.begin(), found.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            // The dilated edge has an outer and an inner outline; the larger one is kept.
            std::vector<Outline> kept;
            for (auto& [area, poly] : found) {
                if (static_cast<int>(kept.size()) == maxCount) break;
                const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const auto& k) {
                    return sameOutline(poly, k);
                });
                if (!duplicate) kept.push_back(std::move(poly));
            }
            std::vector<Quadrilateral> result;
            for (const auto& poly : kept) result.push_back(named(poly, image.pixelHeight));
            return result;
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    std::optional<foundation::Failure> cannotDetect() const override {
        return imagingModuleFailure();
    }

    ui::Image fillQuadrilateral(ui::Image image, const Quadrilateral& quad,
                                ui::Color colour) const override {
        if (!workable(image)) return image;
        const double h = image.pixelHeight;
        // Rows run downwards: row = height - y.
        const Outline poly{ui::Point{quad.topLeft.x, h - quad.topLeft.y},
                           ui::Point{quad.topRight.x, h - quad.topRight.y},
                           ui::Point{quad.bottomRight.x, h - quad.bottomRight.y},
                           ui::Point{quad.bottomLeft.x, h - quad.bottomLeft.y}};
        double minX = poly[0].x, maxX = poly[0].x, minY = poly[0].y, maxY = poly[0].y;
        for (const auto& p : poly) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return image;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // Corners may lie anywhere, beyond an int too: the box is clamped to the frame before
        // any conversion.
        const auto within = [](double v, int last) {
            return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(last)));
        };
        const int x0 = within(std::floor(minX), image.pixelWidth - 1);
        const int x1 = within(std::ceil(maxX), image.pixelWidth - 1);
        const int y0 = within(std::floor(minY), image.pixelHeight - 1);
        const int y1 = within(std::ceil(maxY), image.pixelHeight - 1);
        if (maxX < 0.0 || maxY < 0.0 || minX > image.pixelWidth || minY > image.pixelHeight) {
            return image;  // wholly outside the frame
        }
        const double a = std::clamp(colour.alpha, 0.0, 1.0);
        const std::array<double, 3> src{std::clamp(colour.red, 0.0, 1.0),
                                        std::clamp(colour.green, 0.0, 1.0),
                                        std::clamp(colour.blue, 0.0, 1.0)};
        // Opaque pixels, the camera's, blend through a table per channel built with the same
        // arithmetic as any other pixel.
        std::array<std::array<std::uint8_t, 256>, 3> opaque{};
        std::uint8_t opaqueAlpha = 255;
        for (int v = 0; v < 256; ++v) {
            std::uint8_t px[4] = {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 255};
            blendOver(px, a, src);
            for (int i = 0; i < 3; ++i) opaque[i][v] = px[i];
            opaqueAlpha = px[3];
        }
        std::array<double, 4> xs{};
        for (int row = y0; row <= y1; ++row) {
            const int n = rowCrossings(poly, row + 0.5, xs);
            // A centre is inside when an odd number of crossings lie right of it, that is in
            // [xs[0], xs[1]) or [xs[2], xs[3]).
            for (int k = 0; k + 1 < n; k += 2) {
                const int from = firstColumnFrom(xs[k], x0, x1);
                const int to = firstColumnFrom(xs[k + 1], x0, x1);
                std::uint8_t* px =
                    &image.rgba[(static_cast<std::size_t>(row) * image.pixelWidth + from) * 4];
                for (int col = from; col < to; ++col, px += 4) {
                    if (px[3] == 255) {
                        px[0] = opaque[0][px[0]];
                        px[1] = opaque[1][px[1]];
                        px[2] = opaque[2][px[2]];
                        px[3] = opaqueAlpha;
                    } else {
                        blendOver(px, a, src);
                    }
                }
            }
        }
        return image;
    }
};

}  // namespace
}  // namespace tarvo::platform::linux_impl

namespace tarvo::platform {

std::shared_ptr<ImageProcessing> makePlatformImageProcessing() {
    return std::make_shared<linux_impl::OpenCvImageProcessing>();
}

}  // namespace tarvo::platform
