#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.hpp"

namespace tarvo::platform::ui {

enum class Axis { Horizontal, Vertical };
enum class StackAlignment { Fill, Leading, Center, Trailing };
enum class StackDistribution { Fill, FillEqually, EqualCentering };

// Lines its arranged views up along an axis. The layout pass turns the arrangement into
// constraints; hidden arranged views take no place.
class StackView : public View {
  public:
    std::string_view kindName() const override { return "StackView"; }

    Axis axis = Axis::Horizontal;
    StackAlignment alignment = StackAlignment::Fill;
    StackDistribution distribution = StackDistribution::Fill;
    double spacing = 0.0;

    // Adds `view` as a subview and as the last arranged view; its frame is then the stack's.
    void addArrangedSubview(const std::shared_ptr<View>& view);
    // The arranged views that are still subviews, in order.
    std::vector<std::shared_ptr<View>> arrangedSubviews() const;

    // Along the axis: the visible items' sizes and the spacing between them.
    IntrinsicSize intrinsicContentSize(const TextMeasurer& measurer) const override;

  private:
    std::vector<std::weak_ptr<View>> arranged_;
};

}  // namespace tarvo::platform::ui
