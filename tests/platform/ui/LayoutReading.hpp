#pragma once

// Reading a screen's view tree back in tests: its constraints in the order they were made,
// views by name, and frames compared to the last bit that matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/View.hpp"

namespace tarvo::platform::ui::testing {

// "name.attribute" of an anchor; the root's safe-area guide is "root.safeArea".
inline std::string sideOf(const Anchor& anchor) {
    const auto view = anchor.item().view.lock();
    const std::string text = anchor.description();
    return (view ? view->name : "<gone>") + (anchor.item().safeArea ? ".safeArea" : "") +
           text.substr(text.rfind('.'));
}

// One constraint: first == second + constant, or first == constant for a size.
struct Row {
    std::string first;
    std::string second;  // empty for a constant size
    double constant;
    bool operator==(const Row&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.first << " == " << r.second << " + " << r.constant;
}

// Every active constraint of the tree, in the order they were made.
inline std::vector<Row> constraintsOf(const View& root) {
    std::vector<std::shared_ptr<LayoutConstraint>> all;
    std::function<void(const View&)> walk = [&](const View& view) {
        all.insert(all.end(), view.constraints().begin(), view.constraints().end());
        for (const auto& child : view.subviews()) walk(*child);
    };
    walk(root);
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a->sequence() < b->sequence(); });
    std::vector<Row> rows;
    for (const auto& c : all) {
        rows.push_back({sideOf(c->firstAnchor()),
                        c->secondAnchor() ? sideOf(*c->secondAnchor()) : std::string(),
                        c->constant()});
    }
    return rows;
}

// Compares rows one by one, constants to a few ulps of design arithmetic.
inline void expectRows(const std::vector<Row>& rows, const std::vector<Row>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, expected[i].first) << "#" << i + 1;
        EXPECT_EQ(rows[i].second, expected[i].second) << "#" << i + 1;
        EXPECT_NEAR(rows[i].constant, expected[i].constant, 1e-9) << "#" << i + 1 << " " << rows[i];
    }
}

inline std::shared_ptr<View> find(const View& root, const std::string& name) {
    for (const auto& child : root.subviews()) {
        if (child->name == name) return child;
        if (auto inner = find(*child, name)) return inner;
    }
    return nullptr;
}
template <class T>
std::shared_ptr<T> find(const View& root, const std::string& name) {
    return std::dynamic_pointer_cast<T>(find(root, name));
}

// The view's frame in the coordinates of the tree's root.
inline Rect frameInRoot(const View& view) {
    Rect r = view.frame;
    for (const View* up = view.superview(); up && up->superview(); up = up->superview()) {
        r.origin.x += up->frame.minX();
        r.origin.y += up->frame.minY();
    }
    return r;
}

inline void expectRect(const Rect& actual, const Rect& expected, const std::string& what,
                       double tolerance = 1e-9) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance) << what;
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << what;
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << what;
}

}  // namespace tarvo::platform::ui::testing
