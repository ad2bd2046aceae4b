#pragma once

#include <string>

#include "foundation/text/LineText.hpp"
#include "sdktarvo/camera/VNRectangleFeature.hpp"

namespace tarvo::camera {

// A coordinate the camera measured (a detected corner's x or y): a line shows it as a number,
// written as records write numbers ("16.0").
struct Measured {
    double value;
};
void appendShown(foundation::text::LineText& line, Measured measured);
void appendPlain(std::string& text, Measured measured);

// Prints the rectangle's line: the text print() gives, its corners shown as measured.
void printRectangleLine(const VNRectangleFeature& feature);

}  // namespace tarvo::camera
