/*
 * Makes equalities between anchors and switches them on and off. The anchor methods refuse pairs
 * of different kinds before a constraint exists, and each new constraint draws its rank from one
 * shared counter. Activating a constraint puts it in the list of its first anchor's view, which is
 * where it is held while active. The descriptions serve log lines and error texts, so they also
 * work once a view is gone.
 */
#include "platform/ui/LayoutConstraint.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/Failure.hpp"
#include "foundation/json/NumberText.hpp"
#include "platform/ui/View.hpp"

namespace tarvo::platform::ui {
namespace {

enum class Kind { Horizontal, Vertical, Size };

// Width and height share one kind, so a width may be tied to a height, while a top and a left may
// not be tied.
Kind kindOf(Attribute a) {
    switch (a) {
        case Attribute::Left:
        case Attribute::Right:
        case Attribute::Leading:
        case Attribute::Trailing:
        case Attribute::CenterX:
            return Kind::Horizontal;
        case Attribute::Top:
        case Attribute::Bottom:
        case Attribute::CenterY:
            return Kind::Vertical;
        case Attribute::Width:
        case Attribute::Height:
            break;
    }
    return Kind::Size;
}

const char* nameOf(Attribute a) {
    switch (a) {
        case Attribute::Left:
            return "left";
        case Attribute::Right:
            return "right";
        case Attribute::Top:
            return "top";
        case Attribute::Bottom:
            return "bottom";
        case Attribute::Leading:
            return "leading";
        case Attribute::Trailing:
            return "trailing";
        case Attribute::CenterX:
            return "centerX";
        case Attribute::CenterY:
            return "centerY";
        case Attribute::Width:
            return "width";
        case Attribute::Height:
            return "height";
    }
    return "?";
}

// Shared by all constraints and atomic, so two made at the same moment on different threads still
// get different ranks.
std::atomic<std::uint64_t> nextSequence{0};

}  // namespace

std::shared_ptr<LayoutConstraint> Anchor::constraintEqualTo(const Anchor& other,
                                                            double constant) const {
    if (kindOf(attribute_) != kindOf(other.attribute_)) {
        throw foundation::Failure("LayoutFailure",
                                  "cannot tie " + description() + " to " + other.description());
    }
    return std::make_shared<LayoutConstraint>(*this, other, constant);
}

std::shared_ptr<LayoutConstraint> Anchor::constraintEqualToConstant(double constant) const {
    if (kindOf(attribute_) != Kind::Size) {
        throw foundation::Failure("LayoutFailure", description() + " has no constant size");
    }
    // An empty second anchor marks a constant size; description() tells the two forms apart by it.
    return std::make_shared<LayoutConstraint>(*this, std::nullopt, constant);
}

std::string Anchor::description() const {
    // Anchors hold their view weakly, so a destroyed view yields text such as "<gone>.top".
    auto view = item_.view.lock();
    std::string out = view ? view->description() : "<gone>";
    if (item_.safeArea) out += ".safeArea";
    return out + "." + nameOf(attribute_);
}

LayoutConstraint::LayoutConstraint(Anchor first, std::optional<Anchor> second, double constant)
    : first_(std::move(first)),
      second_(std::move(second)),
      constant_(constant),
      sequence_(nextSequence.fetch_add(1)) {}

void LayoutConstraint::setActive(bool active) {
    // Asking for the state it already has does nothing, which keeps a constraint from entering the
    // list twice.
    if (active == active_) return;
    auto owner = first_.item().view.lock();
    // With the first view destroyed there is no list to change, so the call returns and isActive()
    // keeps its old answer.
    if (!owner) return;
    auto& list = owner->constraints_;
    if (active) {
        // The list gets a shared pointer to this object, so the constraint must itself be owned by
        // a shared_ptr, as those made from anchors are.
        list.push_back(shared_from_this());
    } else {
        std::erase(list, shared_from_this());
    }
    active_ = active;
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) c->setActive(true);
}

void LayoutConstraint::deactivate(
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& c : constraints) c->setActive(false);
}

std::string LayoutConstraint::description() const {
    std::string out = first_.description() + " == ";
    if (second_) {
        out += second_->description();
        if (constant_ != 0.0) {
            // The sign is written here and the number without it: -8 gives " - " and then the text
            // of 8. A zero constant is left out.
            out += constant_ < 0 ? " - " : " + ";
            foundation::json::appendDouble(out, std::abs(constant_));
        }
    } else {
        foundation::json::appendDouble(out, constant_);
    }
    return out;
}

}  // namespace tarvo::platform::ui
