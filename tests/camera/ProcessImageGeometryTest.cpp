/*
 * Checks how ProcessImage picks one quadrilateral out of several, names its corners and bounds a
 * run of points, and how the resulting feature prints and locks. The first test covers the choice
 * by edge proportion, the second the naming by position whatever order the corners come in. In the
 * rectangle tests y grows upwards, so a top corner has the larger y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "camera/ProcessImage.hpp"
#include "foundation/Failure.hpp"

namespace tarvo::camera {
namespace {

using platform::Quadrilateral;
using platform::ui::Point;
using platform::ui::Rect;

// A candidate of which only top-left, top-right and bottom-left matter to the choice.
Quadrilateral candidate(Point tl, Point tr, Point bl) { return {tl, tr, {tr.x, bl.y}, bl}; }

TEST(BiggestRectangleChoiceTest, PicksTheCandidateClosestToTheCardProportion) {
    const Quadrilateral a = candidate({0, 160}, {100, 160}, {0, 0});  // left / top = 1.6
    const Quadrilateral b = candidate({0, 100}, {160, 100}, {0, 0});  // 0.625
    const Quadrilateral zeroTop = candidate({5, 5}, {5, 5}, {5, 0});  // 1.6 - inf
    // 16 / 10 and 160 / 100 round to the same value, so this ties exactly with `a` on the
    // difference and the edge sums decide: 10 + 16 = 26 against 100 + 160 = 260.
    const Quadrilateral small = candidate({0, 16}, {10, 16}, {0, 0});  // 1.6, smaller sum
    const Quadrilateral far1 = candidate({0, 10000}, {1, 10000}, {0, 0});  // 9998.4
    const Quadrilateral far2 = candidate({0, 20000}, {1, 20000}, {0, 0});
    struct Case {
        const char* name;
        std::vector<Quadrilateral> list;
        std::optional<Quadrilateral> chosen;
    };
    // Pairs appear in both orders so that a choice made by list position would show. The full tie
    // is `a` moved 50 to the right, with the same ratio and the same sum of 260, so only the order
    // is left to decide.
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"one with a zero top edge", {zeroTop}, zeroTop},
        {"A then B", {a, b}, a},
        {"B then A", {b, a}, a},
        {"zero top never wins", {b, zeroTop}, b},
        {"equal differences, larger sum later", {small, a}, a},
        {"equal differences, larger sum first", {a, small}, a},
        {"full tie keeps the first", {a, candidate({50, 160}, {150, 160}, {50, 0})}, a},
        {"every difference 100 or more", {far1, far2}, far1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessImage::_biggestRectangle(c.list), c.chosen) << c.name;
}

TEST(BiggestRectangleNamingTest, NamesCornersByPositionInEveryInputOrder) {
    std::array<Point, 4> points{Point{0, 0}, Point{10, 0}, Point{0, 16}, Point{10, 16}};
    // next_permutation stops when it wraps round to the sorted order, so the walk has to start
    // there; from the order written above it would end before all 4! = 24 arrangements.
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    int orders = 0;
    do {
        const Quadrilateral q{points[0], points[1], points[3], points[2]};
        const auto feature = ProcessImage::biggestRectangle({q});
        ASSERT_TRUE(feature);
        EXPECT_TRUE(feature->sealed());
        EXPECT_EQ(feature->bottomLeft(), std::make_pair(0.0, 0.0));
        EXPECT_EQ(feature->bottomRight(), std::make_pair(10.0, 0.0));
        EXPECT_EQ(feature->topRight(), std::make_pair(10.0, 16.0));
        EXPECT_EQ(feature->topLeft(), std::make_pair(0.0, 16.0));
        ++orders;
    } while (std::next_permutation(points.begin(), points.end(), [](Point a, Point b) {
        return std::tie(a.x, a.y) < std::tie(b.x, b.y);
    }));
    EXPECT_EQ(orders, 24);
    EXPECT_EQ(ProcessImage::biggestRectangle({}), nullptr);

    // The angles that order them, around the bounding box's centre (5, 8).
    const auto angle = [](Point p) {
        // Computed here without calling ProcessImage. For (0, 0), atan2(-8, -5) is -2.129 and
        // adding 3 pi / 4 = 2.356 gives 0.227; the rising angles run bottom-left, bottom-right,
        // top-right, top-left.
        return std::fmod(3 * std::numbers::pi / 4 + std::atan2(p.y - 8, p.x - 5),
                         2 * std::numbers::pi);
    };
    EXPECT_NEAR(angle({0, 0}), 0.227, 1e-3);
    EXPECT_NEAR(angle({10, 0}), 1.344, 1e-3);
    EXPECT_NEAR(angle({10, 16}), 3.368, 1e-3);
    EXPECT_NEAR(angle({0, 16}), 4.486, 1e-3);
}

TEST(CGRectSmallestTest, BoundsTheCountedPointsOnly) {
    // The fourth point lies far outside the others, so reading one point too many changes the
    // rectangle. With three points x runs from -1 to 7 and y from 2 to 9, which gives the size 8
    // by 7.
    const std::array<Point, 4> pts{Point{3, 4}, Point{-1, 9}, Point{7, 2}, Point{100, -50}};
    struct Case {
        std::span<const Point> points;
        std::int32_t count;
        Rect rect;
    };
    const Case cases[] = {
        {pts, 0, {{3, 4}, {0, 0}}},
        {pts, 1, {{3, 4}, {0, 0}}},
        {pts, 3, {{-1, 2}, {8, 7}}},
        {pts, 4, {{-1, -50}, {101, 59}}},
        {pts, 9, {{-1, -50}, {101, 59}}},  // clamped to the array
        {{}, 4, {{0, 0}, {0, 0}}},         // nothing to bound
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessImage::cGRectSmallestWithCGPoints(c.points, c.count), c.rect)
            << "count " << c.count;
}

TEST(VNRectangleFeatureTest, PrintsCornersAndRefusesChangesOnceSealed) {
    VNRectangleFeature feature;
    EXPECT_EQ(feature.print(),
              "VNRectangleFeature===>tl=(null,null),tr=(null,null),bl=(null,null),br=(null,null)");
    feature.setTopLeft(std::make_pair(0.0, 16.0));
    feature.setTopRight(std::make_pair(10.0, 16.0));
    feature.setBottomLeft(std::make_pair(0.0, 0.0));
    EXPECT_EQ(feature.print(),
              "VNRectangleFeature===>tl=(0.0,16.0),tr=(10.0,16.0),bl=(0.0,0.0),br=(null,null)");
    feature.setBottomRight(std::make_pair(10.0, 0.0));
    EXPECT_EQ(feature.print(),
              "VNRectangleFeature===>tl=(0.0,16.0),tr=(10.0,16.0),bl=(0.0,0.0),br=(10.0,0.0)");
    feature.seal();
    // The refused value is empty, so a setter that wrote before throwing would leave no corner for
    // the next check to find.
    EXPECT_THROW(feature.setTopLeft(std::nullopt), foundation::Failure);
    EXPECT_EQ(feature.topLeft(), std::make_pair(0.0, 16.0));
}

}  // namespace
}  // namespace tarvo::camera
