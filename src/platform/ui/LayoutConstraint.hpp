#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/LayoutAnchor.hpp"

namespace tarvo::platform::ui {

// One required equality between two anchors (first = second + constant) or between a size
// and a constant. Constraints are data: the layout pass reads the active ones in the order in
// which they were made. An active constraint is held by the view of its first anchor, so it
// lives as long as that view.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
  public:
    LayoutConstraint(Anchor first, std::optional<Anchor> second, double constant);
    LayoutConstraint(const LayoutConstraint&) = delete;
    LayoutConstraint& operator=(const LayoutConstraint&) = delete;

    const Anchor& firstAnchor() const { return first_; }
    const std::optional<Anchor>& secondAnchor() const { return second_; }
    double constant() const { return constant_; }
    void setConstant(double constant) { constant_ = constant; }
    double multiplier() const { return 1.0; }
    // Rank of creation: earlier constraints win a conflict.
    std::uint64_t sequence() const { return sequence_; }

    bool isActive() const { return active_; }
    void setActive(bool active);

    // Activates or deactivates a batch, in order.
    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    // "A.top == B.bottom + 20.0", for log lines.
    std::string description() const;

  private:
    Anchor first_;
    std::optional<Anchor> second_;
    double constant_;
    std::uint64_t sequence_;
    bool active_ = false;
};

}  // namespace tarvo::platform::ui
