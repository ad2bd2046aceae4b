#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <atomic>
#include <optional>
#include <string>
#include <utility>

#include "sdktarvo/Export.hpp"

namespace tarvo::camera {

// A rectangle with corners named by position, in the image space of the frame it was found in
// (y growing upwards). Corners start absent; once sealed the feature never changes and may be
// read from any thread.
class SDKT_EXPORT VNRectangleFeature {
  public:
    // (x, y)
    using Corner = std::optional<std::pair<double, double>>;

    VNRectangleFeature() = default;
    VNRectangleFeature(const VNRectangleFeature&) = delete;
    VNRectangleFeature& operator=(const VNRectangleFeature&) = delete;

    const Corner& topLeft() const { return topLeft_; }
    const Corner& topRight() const { return topRight_; }
    const Corner& bottomRight() const { return bottomRight_; }
    const Corner& bottomLeft() const { return bottomLeft_; }

    // Each throws a foundation::Failure once the feature is sealed.
    void setTopLeft(Corner corner);
    void setTopRight(Corner corner);
    void setBottomRight(Corner corner);
    void setBottomLeft(Corner corner);

    void seal() { sealed_.store(true, std::memory_order_release); }
    bool sealed() const { return sealed_.load(std::memory_order_acquire); }
    bool hasAllCorners() const { return topLeft_ && topRight_ && bottomRight_ && bottomLeft_; }

    // "VNRectangleFeature===>tl=(x,y),tr=(x,y),bl=(x,y),br=(x,y)", numbers in the records'
    // number text, an absent corner as null,null.
    std::string print() const;

  private:
    void set(Corner& slot, Corner corner);

    Corner topLeft_;
    Corner topRight_;
    Corner bottomRight_;
    Corner bottomLeft_;
    std::atomic<bool> sealed_{false};
};

}  // namespace tarvo::camera
