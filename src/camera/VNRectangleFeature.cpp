#include "camera/VNRectangleFeature.hpp"

#include "foundation/json/NumberText.hpp"
#include "foundation/Failure.hpp"

namespace tarvo::camera {

void VNRectangleFeature::set(Corner& slot, Corner corner) {
    if (sealed())
        throw foundation::Failure("IllegalStateException", "VNRectangleFeature is sealed");
    slot = corner;
}

void VNRectangleFeature::setTopLeft(Corner corner) { set(topLeft_, corner); }
void VNRectangleFeature::setTopRight(Corner corner) { set(topRight_, corner); }
void VNRectangleFeature::setBottomRight(Corner corner) { set(bottomRight_, corner); }
void VNRectangleFeature::setBottomLeft(Corner corner) { set(bottomLeft_, corner); }

namespace {
void appendCorner(std::string& out, const VNRectangleFeature::Corner& corner) {
    if (!corner) {
        out += "null,null";
        return;
    }
    foundation::json::appendDouble(out, corner->first);
    out += ',';
    foundation::json::appendDouble(out, corner->second);
}
}  // namespace

std::string VNRectangleFeature::print() const {
    std::string out = "VNRectangleFeature===>tl=(";
    appendCorner(out, topLeft_);
    out += "),tr=(";
    appendCorner(out, topRight_);
    out += "),bl=(";
    appendCorner(out, bottomLeft_);
    out += "),br=(";
    appendCorner(out, bottomRight_);
    out += ')';
    return out;
}

}  // namespace tarvo::camera
