/*
 * Turns a view tree's given frames, constraints, stack arrangements and content sizes into linear
 * equalities over view edges, solves them and writes the frames back. layoutTree collects the tree
 * into a Pass and solves twice, because safe-area insets and wrapped label heights depend on
 * positions and widths that only a first solve provides. Within a solve, order is priority:
 * LinearSystem leaves out an equality that contradicts the ones before it, so given frames beat
 * constraints, constraints beat stacks, and content sizes and defaults fill what is still open.
 */
#include "platform/ui/Layout.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/LogLine.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/TextMeasurer.hpp"
#include "platform/ui/View.hpp"

namespace tarvo::platform::ui {
namespace {

// Each view has four unknowns, its edges in the root's coordinates.
enum Edge { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

// sum(coefficient * variable) + constant
struct Expression {
    std::vector<std::pair<int, double>> terms;
    double constant = 0.0;

    void add(int variable, double coefficient) { terms.emplace_back(variable, coefficient); }
    Expression minus(const Expression& other) const {
        Expression out = *this;
        for (auto [v, c] : other.terms) out.add(v, -c);
        out.constant -= other.constant;
        return out;
    }
};

// Redundant means the earlier equalities already imply the new one; Contradiction means they rule
// it out. In both cases the system stays unchanged.
enum class Outcome { Added, Redundant, Contradiction };

// Equalities kept in reduced row echelon form, so that each new one is tested against all the
// ones before it as it comes.
class LinearSystem {
  public:
    explicit LinearSystem(int variables) : size_(variables) {}

    // Adds `expression` = 0.
    Outcome add(const Expression& expression) {
        // A row holds one coefficient per variable and then the right-hand side, hence the
        // constant's change of sign. Terms that repeat a variable are summed.
        std::vector<double> row(size_ + 1, 0.0);
        for (auto [v, c] : expression.terms) row[v] += c;
        row[size_] = -expression.constant;
        // One pass in any order is enough: an existing row has 1 at its own pivot and 0 at the
        // pivots of the others, so clearing one pivot cannot bring another back.
        for (const auto& [pivot, existing] : rows_) {
            const double factor = row[pivot];
            if (factor == 0.0) continue;
            for (int j = 0; j <= size_; ++j) row[j] -= factor * existing[j];
        }
        int pivot = -1;
        double largest = 0.0;
        for (int j = 0; j < size_; ++j) {
            if (std::abs(row[j]) > largest) {
                largest = std::abs(row[j]);
                pivot = j;
            }
        }
        // Nothing is left on the variable side, so the remainder decides. With right - left = 100
        // stored, a new right - left = 120 leaves 20 and contradicts, while a repeated 100 leaves
        // 0. The tolerances absorb rounding.
        if (largest < 1e-9) {
            return std::abs(row[size_]) > 1e-6 ? Outcome::Contradiction : Outcome::Redundant;
        }
        // A copy, since the loop below changes row[pivot] itself.
        const double scale = row[pivot];
        for (double& x : row) x /= scale;
        row[pivot] = 1.0;
        // Clears the new pivot from the older rows. Without it the form would no longer be
        // reduced, and the single pass above, valueOf and solution would give wrong results.
        for (auto& [p, existing] : rows_) {
            const double factor = existing[pivot];
            if (factor == 0.0) continue;
            for (int j = 0; j <= size_; ++j) existing[j] -= factor * row[j];
        }
        rows_.emplace(pivot, std::move(row));
        return Outcome::Added;
    }

    // The value of `expression` (its terms; the constant is ignored) when the equalities so far
    // fix it, none when they leave it open.
    std::optional<double> valueOf(const Expression& expression) const {
        // The expression is reduced like a new equality, but with a right-hand side of 0. If every
        // coefficient vanishes, the right side holds the value with its sign turned: with right -
        // left = 100 stored, asking for right - left leaves -100 there, and 100 is returned.
        std::vector<double> row(size_ + 1, 0.0);
        for (auto [v, c] : expression.terms) row[v] += c;
        for (const auto& [pivot, existing] : rows_) {
            const double factor = row[pivot];
            if (factor == 0.0) continue;
            for (int j = 0; j <= size_; ++j) row[j] -= factor * existing[j];
        }
        for (int j = 0; j < size_; ++j) {
            if (std::abs(row[j]) >= 1e-9) return std::nullopt;
        }
        return -row[size_];
    }

    // Every variable that is a pivot has its value; the others are zero.
    std::vector<double> solution() const {
        // With free variables at zero, a reduced row says simply pivot = right-hand side. The last
        // step of solve pins every view, so it leaves no variable free.
        std::vector<double> values(size_, 0.0);
        for (const auto& [pivot, row] : rows_) values[pivot] = row[size_];
        return values;
    }

  private:
    int size_;
    std::map<int, std::vector<double>> rows_;
};

// State shared by the two solves of layoutTree. `insets` runs parallel to `views`, and the raw
// pointers rely on the tree keeping its views for the length of that one call.
struct Pass {
    std::vector<View*> views;               // depth first, root first
    std::map<const View*, int> index;       // view -> position in `views`
    std::vector<EdgeInsets> insets;         // safe-area insets of each view
    std::map<const Label*, double> wrapAt;  // labels whose width constraints fixed
};

// Four consecutive numbers per view: the top edge of view 2 is variable 2 * 4 + 2 = 10.
int variable(int view, Edge edge) {
    return view * 4 + edge;
}

// A parent gets its index before its children; layoutTree relies on this when it derives fixed
// frames from the parent's.
void collect(View& view, Pass& pass) {
    pass.index[&view] = static_cast<int>(pass.views.size());
    pass.views.push_back(&view);
    for (const auto& child : view.subviews()) collect(*child, pass);
}

// Writes the anchor as a sum over edges; the result is none when its view is gone or outside the
// tree being laid out.
std::optional<Expression> expressionOf(const Anchor& anchor, const Pass& pass) {
    auto view = anchor.item().view.lock();
    if (!view) return std::nullopt;
    auto found = pass.index.find(view.get());
    if (found == pass.index.end()) return std::nullopt;
    const int i = found->second;
    // For a safe-area anchor the insets draw the edges inwards; for a plain one they are zero.
    // With a top inset of 20 and a bottom of 0, Top moves down 20, CenterY moves down 10, and
    // Height shrinks by 20.
    const EdgeInsets in = anchor.item().safeArea ? pass.insets[i] : EdgeInsets{};
    Expression e;
    switch (anchor.attribute()) {
        case Attribute::Left:
        case Attribute::Leading:
            e.add(variable(i, kLeft), 1.0);
            e.constant = in.left;
            break;
        case Attribute::Right:
        case Attribute::Trailing:
            e.add(variable(i, kRight), 1.0);
            e.constant = -in.right;
            break;
        case Attribute::Top:
            e.add(variable(i, kTop), 1.0);
            e.constant = in.top;
            break;
        case Attribute::Bottom:
            e.add(variable(i, kBottom), 1.0);
            e.constant = -in.bottom;
            break;
        case Attribute::CenterX:
            e.add(variable(i, kLeft), 0.5);
            e.add(variable(i, kRight), 0.5);
            e.constant = (in.left - in.right) / 2.0;
            break;
        case Attribute::CenterY:
            e.add(variable(i, kTop), 0.5);
            e.add(variable(i, kBottom), 0.5);
            e.constant = (in.top - in.bottom) / 2.0;
            break;
        case Attribute::Width:
            e.add(variable(i, kRight), 1.0);
            e.add(variable(i, kLeft), -1.0);
            e.constant = -(in.left + in.right);
            break;
        case Attribute::Height:
            e.add(variable(i, kBottom), 1.0);
            e.add(variable(i, kTop), -1.0);
            e.constant = -(in.top + in.bottom);
            break;
    }
    return e;
}

Expression edge(int view, Edge which) {
    Expression e;
    e.add(variable(view, which), 1.0);
    return e;
}

Expression extent(int view, bool horizontal) {
    return horizontal ? edge(view, kRight).minus(edge(view, kLeft))
                      : edge(view, kBottom).minus(edge(view, kTop));
}

Expression centre(int view, bool horizontal) {
    Expression e;
    e.add(variable(view, horizontal ? kLeft : kTop), 0.5);
    e.add(variable(view, horizontal ? kRight : kBottom), 0.5);
    return e;
}

Expression constant(double value) {
    Expression e;
    e.constant = value;
    return e;
}

// The equalities a stack view's arrangement stands for, as (expression, text for the log).
void stackEqualities(const StackView& stack, const Pass& pass,
                     std::vector<std::pair<Expression, std::string>>& out) {
    const int s = pass.index.at(&stack);
    std::vector<int> items;
    for (const auto& view : stack.arrangedSubviews()) {
        // Hidden items take no part in the arrangement, so no gap is left for them.
        if (!view->hidden) items.push_back(pass.index.at(view.get()));
    }
    if (items.empty()) return;
    const bool along = stack.axis == Axis::Horizontal;
    const Edge start = along ? kLeft : kTop;
    const Edge end = along ? kRight : kBottom;
    const Edge crossStart = along ? kTop : kLeft;
    const Edge crossEnd = along ? kBottom : kRight;
    const std::string name = stack.description();
    // Both ends are pinned in every distribution, so a single item fills the stack along its axis.
    out.emplace_back(edge(items.front(), start).minus(edge(s, start)), name + " first item");
    out.emplace_back(edge(items.back(), end).minus(edge(s, end)), name + " last item");
    for (std::size_t k = 0; k + 1 < items.size(); ++k) {
        const int a = items[k];
        const int b = items[k + 1];
        switch (stack.distribution) {
            // Only the gaps are fixed here; lengths come from constraints and content. In a stack
            // set to 100 with a spacing of 10, two plain items asking for 30 get 30 and 60: the
            // first takes its size, and the second's is then already settled.
            case StackDistribution::Fill:
                out.emplace_back(edge(b, start).minus(edge(a, end)).minus(constant(stack.spacing)),
                                 name + " spacing");
                break;
            // Neighbours are set equal pair by pair: three items in 100 with a spacing of 5 get
            // (100 - 10) / 3 = 30 each.
            case StackDistribution::FillEqually:
                out.emplace_back(edge(b, start).minus(edge(a, end)).minus(constant(stack.spacing)),
                                 name + " spacing");
                out.emplace_back(extent(b, along).minus(extent(a, along)), name + " equal sizes");
                break;
            case StackDistribution::EqualCentering:
                // With two items the pinned ends say it all. Items 20, 40 and 60 long in 200 have
                // outer centres at 10 and 170, so the middle one is centred at 90. The stack's
                // spacing is not enforced here.
                if (k + 2 < items.size()) {
                    // c(k+1) - c(k) = c(k+2) - c(k+1)
                    const int c = items[k + 2];
                    out.emplace_back(centre(b, along)
                                         .minus(centre(a, along))
                                         .minus(centre(c, along).minus(centre(b, along))),
                                     name + " equal centering");
                }
                break;
        }
    }
    for (int item : items) {
        switch (stack.alignment) {
            case StackAlignment::Fill:
                out.emplace_back(edge(item, crossStart).minus(edge(s, crossStart)),
                                 name + " alignment");
                out.emplace_back(edge(item, crossEnd).minus(edge(s, crossEnd)),
                                 name + " alignment");
                break;
            case StackAlignment::Leading:
                out.emplace_back(edge(item, crossStart).minus(edge(s, crossStart)),
                                 name + " alignment");
                break;
            case StackAlignment::Trailing:
                out.emplace_back(edge(item, crossEnd).minus(edge(s, crossEnd)),
                                 name + " alignment");
                break;
            case StackAlignment::Center:
                out.emplace_back(centre(item, !along).minus(centre(s, !along)),
                                 name + " alignment");
                break;
        }
    }
}

// The size a view's content asks for; a wrapping label whose width the constraints fix is
// measured at that width.
IntrinsicSize intrinsicOf(const View& view, const Pass& pass, const TextMeasurer& measurer) {
    if (const auto* label = dynamic_cast<const Label*>(&view)) {
        auto wrap = pass.wrapAt.find(label);
        if (wrap != pass.wrapAt.end() && label->numberOfLines != 1 && !label->text.empty()) {
            const Size size =
                measurer.measure(label->text, label->font, wrap->second, label->numberOfLines);
            return {size.width, size.height};
        }
    }
    return view.intrinsicContentSize(measurer);
}

// One solve. Logs conflicts when `report`. Answers each view's edges.
std::vector<double> solve(Pass& pass, const TextMeasurer& measurer, bool report) {
    const int count = static_cast<int>(pass.views.size());
    LinearSystem system(count * 4);
    // For equalities whose loss is worth a log line. Content sizes and defaults go to system.add
    // directly, since yielding to an earlier equality is normal for them.
    auto required = [&](const Expression& e, const std::string& text) {
        if (system.add(e) == Outcome::Contradiction && report) {
            printError("Layout: unable to satisfy {}; the constraint is broken", shown(text));
        }
    };

    // 1. The root and the views that keep the frames they were given.
    for (int i = 0; i < count; ++i) {
        const View& view = *pass.views[i];
        const bool root = i == 0;
        // These equalities come first and each view brings its own variables, so they cannot
        // contradict one another; a constraint at odds with a given frame loses.
        if (!root && !view.translatesAutoresizingMaskIntoConstraints) continue;
        const int parent = root ? -1 : pass.index.at(view.superview());
        // The root's edges start at 0 whatever its frame's origin; other views are placed relative
        // to their parent.
        Expression left = edge(i, kLeft);
        Expression top = edge(i, kTop);
        if (parent >= 0) {
            left = left.minus(edge(parent, kLeft)).minus(constant(view.frame.minX()));
            top = top.minus(edge(parent, kTop)).minus(constant(view.frame.minY()));
        }
        required(left, view.description() + " frame");
        required(top, view.description() + " frame");
        required(extent(i, true).minus(constant(view.frame.width())),
                 view.description() + " frame");
        required(extent(i, false).minus(constant(view.frame.height())),
                 view.description() + " frame");
    }

    // 2. Active constraints, oldest first.
    std::vector<std::shared_ptr<LayoutConstraint>> active;
    for (View* view : pass.views) {
        for (const auto& c : view->constraints()) {
            if (c->isActive()) active.push_back(c);
        }
    }
    // Constraints were gathered view by view. Since the earlier equality wins, without this sort a
    // conflict would be decided by where in the tree a constraint is held.
    std::sort(active.begin(), active.end(),
              [](const auto& a, const auto& b) { return a->sequence() < b->sequence(); });
    for (const auto& c : active) {
        auto first = expressionOf(c->firstAnchor(), pass);
        if (!first) continue;
        Expression right = constant(c->constant());
        if (c->secondAnchor()) {
            auto second = expressionOf(*c->secondAnchor(), pass);
            if (!second) continue;  // the other view is not in this tree
            // The equality is first = second + constant: a top set 24 below another view's bottom
            // becomes top - bottom - 24 = 0.
            second->constant += c->constant();
            right = *second;
        }
        required(first->minus(right), c->description());
    }

    // 3. Stack arrangements.
    std::vector<std::pair<Expression, std::string>> stacks;
    for (View* view : pass.views) {
        if (const auto* stack = dynamic_cast<const StackView*>(view)) {
            stackEqualities(*stack, pass, stacks);
        }
    }
    for (const auto& [e, text] : stacks) required(e, text);

    // A stack's content size: its items' sizes where the equalities so far fix them (a button
    // of a set width), else what their content asks for.
    auto stackContent = [&](const StackView& stack) {
        double along = 0.0;
        double across = 0.0;
        int shown = 0;
        const bool horizontal = stack.axis == Axis::Horizontal;
        for (const auto& item : stack.arrangedSubviews()) {
            if (item->hidden) continue;
            const int k = pass.index.at(item.get());
            const IntrinsicSize wants = intrinsicOf(*item, pass, measurer);
            // The content sizes of plain views are in the system by now, which is why
            // intrinsic(false) must run before intrinsic(true): an item that was stretched counts
            // at its settled size, not at the one it asked for.
            const auto width = system.valueOf(extent(k, true));
            const auto height = system.valueOf(extent(k, false));
            const double w = width ? *width : wants.width.value_or(0.0);
            const double h = height ? *height : wants.height.value_or(0.0);
            along += horizontal ? w : h;
            across = std::max(across, horizontal ? h : w);
            ++shown;
        }
        if (shown > 1) along += stack.spacing * (shown - 1);
        return horizontal ? IntrinsicSize{along, across} : IntrinsicSize{across, along};
    };

    // What stays open: content sizes (stacks after their items), then origin and zero size.
    auto intrinsic = [&](bool stacksOnly) {
        for (int i = 0; i < count; ++i) {
            const View& view = *pass.views[i];
            const auto* stack = dynamic_cast<const StackView*>(&view);
            if ((stack != nullptr) != stacksOnly) continue;
            const IntrinsicSize size = stack ? stackContent(*stack) : intrinsicOf(view, pass, measurer);
            if (size.width) {
                const Outcome o = system.add(extent(i, true).minus(constant(*size.width)));
                if (o != Outcome::Added) {
                    if (const auto* label = dynamic_cast<const Label*>(&view)) {
                        // emplace leaves an existing entry alone: the first solve stores 0 as a
                        // marker, layoutTree replaces it with the solved width, and the second
                        // solve keeps that.
                        pass.wrapAt.emplace(label, 0.0);  // width set by constraints
                    }
                }
            }
            if (size.height) system.add(extent(i, false).minus(constant(*size.height)));
        }
    };
    intrinsic(false);
    intrinsic(true);
    for (int i = 1; i < count; ++i) {
        const int parent = pass.index.at(pass.views[i]->superview());
        // Origins go before zero sizes. A view with only its right edge set, 200 from the parent's
        // left, thus becomes 200 wide rather than empty.
        system.add(edge(i, kLeft).minus(edge(parent, kLeft)));
        system.add(edge(i, kTop).minus(edge(parent, kTop)));
        system.add(extent(i, true));
        system.add(extent(i, false));
    }
    return system.solution();
}

// The screen's insets as they fall on a view placed at `frame` (root coordinates).
EdgeInsets insetsAt(const Rect& frame, const Rect& screen, const EdgeInsets& safe) {
    auto clamp = [](double v) { return std::max(0.0, v); };
    // An inset is how far the view reaches into the band outside the safe area on that side, and
    // at least 0. With a top inset of 20 on a screen starting at 0, a view at y = 12 gets 8 and
    // one at y = 64 gets 0.
    return {clamp(screen.minY() + safe.top - frame.minY()),
            clamp(screen.minX() + safe.left - frame.minX()),
            clamp(frame.maxY() - (screen.maxY() - safe.bottom)),
            clamp(frame.maxX() - (screen.maxX() - safe.right))};
}

}  // namespace

void layoutTree(View& root, EdgeInsets safeAreaInsets, const TextMeasurer& measurer) {
    Pass pass;
    collect(root, pass);
    const int count = static_cast<int>(pass.views.size());
    const Rect screen = root.bounds();

    // First solve: insets only where frames are known beforehand (the root and the views that
    // keep their frames below it).
    pass.insets.assign(count, EdgeInsets{});
    std::vector<std::optional<Rect>> fixed(count);
    fixed[0] = screen;
    for (int i = 1; i < count; ++i) {
        const View& view = *pass.views[i];
        // A frame is known only if the whole chain of parents up to the root keeps given frames;
        // below a constrained view nothing is known yet.
        const auto& parent = fixed[pass.index.at(view.superview())];
        if (!parent || !view.translatesAutoresizingMaskIntoConstraints) continue;
        fixed[i] = Rect{{parent->minX() + view.frame.minX(), parent->minY() + view.frame.minY()},
                        view.frame.size};
    }
    for (int i = 0; i < count; ++i) {
        if (fixed[i]) pass.insets[i] = insetsAt(*fixed[i], screen, safeAreaInsets);
    }
    // Conflicts stay silent, since this solve still works with provisional insets and label sizes.
    std::vector<double> edges = solve(pass, measurer, false);

    // Second solve: every view's insets from where the first put it, and wrapping labels
    // measured at the widths the first gave them. Conflicts are reported here only.
    for (int i = 0; i < count; ++i) {
        const Rect frame{{edges[variable(i, kLeft)], edges[variable(i, kTop)]},
                         {edges[variable(i, kRight)] - edges[variable(i, kLeft)],
                          edges[variable(i, kBottom)] - edges[variable(i, kTop)]}};
        pass.insets[i] = insetsAt(frame, screen, safeAreaInsets);
    }
    for (auto& [label, width] : pass.wrapAt) {
        const int i = pass.index.at(label);
        width = edges[variable(i, kRight)] - edges[variable(i, kLeft)];
    }
    edges = solve(pass, measurer, true);

    // The root keeps its frame. Edges are in root coordinates and frames in the parent's: a left
    // edge at 50 in a parent at 30 gives x = 20.
    for (int i = 1; i < count; ++i) {
        View& view = *pass.views[i];
        const int parent = pass.index.at(view.superview());
        view.frame = Rect{{edges[variable(i, kLeft)] - edges[variable(parent, kLeft)],
                           edges[variable(i, kTop)] - edges[variable(parent, kTop)]},
                          {edges[variable(i, kRight)] - edges[variable(i, kLeft)],
                           edges[variable(i, kBottom)] - edges[variable(i, kTop)]}};
    }
}

}  // namespace tarvo::platform::ui
