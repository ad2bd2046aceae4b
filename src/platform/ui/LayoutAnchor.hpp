#pragma once

#include <memory>
#include <string>

namespace tarvo::platform::ui {

class View;
class LayoutConstraint;

// The edges, centres and sizes that constraints tie together. Leading and trailing are left and
// right: every screen here lays out left to right.
enum class Attribute {
    Left,
    Right,
    Top,
    Bottom,
    Leading,
    Trailing,
    CenterX,
    CenterY,
    Width,
    Height
};

// What an anchor belongs to: a view, or the safe-area guide of a view.
struct AnchorItem {
    std::weak_ptr<View> view;
    bool safeArea = false;
};

// One anchor of one item. Constraints made from anchors are equalities with multiplier 1:
// first = second + constant, or, for a size, first = constant.
class Anchor {
  public:
    Anchor(AnchorItem item, Attribute attribute) : item_(std::move(item)), attribute_(attribute) {}

    // `this` = `other` + `constant`. Mixing axes (a top with a left, an edge with a size) is a
    // programming error and throws a Failure. The constraint starts inactive.
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const Anchor& other,
                                                        double constant = 0.0) const;
    // A size equal to `constant`; only width and height anchors have one.
    std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;

    const AnchorItem& item() const { return item_; }
    Attribute attribute() const { return attribute_; }

    // "Name.top" or "Name.safeArea.top", for log lines.
    std::string description() const;

  private:
    AnchorItem item_;
    Attribute attribute_;
};

// Anything with anchors: a view or a safe-area guide.
class LayoutItem {
  public:
    virtual ~LayoutItem() = default;

    Anchor topAnchor() const { return {anchorItem(), Attribute::Top}; }
    Anchor bottomAnchor() const { return {anchorItem(), Attribute::Bottom}; }
    Anchor leftAnchor() const { return {anchorItem(), Attribute::Left}; }
    Anchor rightAnchor() const { return {anchorItem(), Attribute::Right}; }
    Anchor leadingAnchor() const { return {anchorItem(), Attribute::Leading}; }
    Anchor trailingAnchor() const { return {anchorItem(), Attribute::Trailing}; }
    Anchor centerXAnchor() const { return {anchorItem(), Attribute::CenterX}; }
    Anchor centerYAnchor() const { return {anchorItem(), Attribute::CenterY}; }
    Anchor widthAnchor() const { return {anchorItem(), Attribute::Width}; }
    Anchor heightAnchor() const { return {anchorItem(), Attribute::Height}; }

  protected:
    virtual AnchorItem anchorItem() const = 0;
};

// The part of a view that the status bar, the notch and the home indicator leave free. Only
// a view whose frame is fixed (not computed by constraints) has insets; for others the guide
// is the view's own edges.
class LayoutGuide final : public LayoutItem {
  public:
    explicit LayoutGuide(std::weak_ptr<View> owner) : owner_(std::move(owner)) {}

  protected:
    AnchorItem anchorItem() const override { return {owner_, true}; }

  private:
    std::weak_ptr<View> owner_;
};

}  // namespace tarvo::platform::ui
