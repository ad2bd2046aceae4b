#pragma once

#include <memory>

#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace tarvo::platform::ui {

// Shows an image; its intrinsic size is the image's size in points.
class ImageView : public View {
  public:
    ImageView() = default;
    // Takes the image's size as its frame's size, as a view made from an image does.
    explicit ImageView(std::shared_ptr<const Image> image);

    std::string_view kindName() const override { return "ImageView"; }

    std::shared_ptr<const Image> image;

    IntrinsicSize intrinsicContentSize(const TextMeasurer& measurer) const override;
};

}  // namespace tarvo::platform::ui
