/*
 * Guards changes to a rectangle's corners and turns the four corners into one line of text. The
 * string from print() and the line from printRectangleLine() take the same eight values from
 * coordinates() and the same format, so they share order and wording. Setters work until the
 * feature is sealed; after that they throw.
 */
#include "camera/VNRectangleFeature.hpp"

#include <optional>
#include <tuple>
#include <utility>

#include "camera/RectangleLine.hpp"
#include "foundation/Failure.hpp"
#include "foundation/json/NumberText.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::camera {

// The setters all pass through here. The sealed check comes before the write, so a refused call
// leaves the slot as it was.
void VNRectangleFeature::set(Corner& slot, Corner corner) {
    if (sealed())
        throw foundation::Failure("IllegalStateException", "VNRectangleFeature is sealed");
    slot = corner;
}

void VNRectangleFeature::setTopLeft(Corner corner) { set(topLeft_, corner); }
void VNRectangleFeature::setTopRight(Corner corner) { set(topRight_, corner); }
void VNRectangleFeature::setBottomRight(Corner corner) { set(bottomRight_, corner); }
void VNRectangleFeature::setBottomLeft(Corner corner) { set(bottomLeft_, corner); }

void appendShown(foundation::text::LineText& line, Measured measured) {
    std::string number;
    foundation::json::appendDouble(number, measured.value);
    line.words(number);
}

void appendPlain(std::string& text, Measured measured) {
    foundation::json::appendDouble(text, measured.value);
}

namespace {

// An absent corner shows null for both of its numbers.
using Coordinate = std::optional<Measured>;

constexpr foundation::text::Format<Coordinate, Coordinate, Coordinate, Coordinate, Coordinate,
                                   Coordinate, Coordinate, Coordinate>
    kRectangleWords{"VNRectangleFeature===>tl=({},{}),tr=({},{}),bl=({},{}),br=({},{})"};

// An absent corner gives two empty coordinates, so x and y are absent together, never one alone.
std::pair<Coordinate, Coordinate> coordinates(const VNRectangleFeature::Corner& corner) {
    if (!corner) return {};
    return {Measured{corner->first}, Measured{corner->second}};
}

// The corners in the text's order, each x then y.
auto coordinates(const VNRectangleFeature& feature) {
    // Bottom left goes before bottom right, as in the format. All eight values have one type, so
    // the compiler would not notice a swap.
    return std::tuple_cat(coordinates(feature.topLeft()), coordinates(feature.topRight()),
                          coordinates(feature.bottomLeft()), coordinates(feature.bottomRight()));
}

}  // namespace

std::string VNRectangleFeature::print() const {
    return std::apply(
        [](const auto&... c) { return foundation::text::plainText(kRectangleWords, c...); },
        coordinates(*this));
}

void printRectangleLine(const VNRectangleFeature& feature) {
    std::apply([](const auto&... c) { platform::printLine(kRectangleWords, c...); },
               coordinates(feature));
}

}  // namespace tarvo::camera
