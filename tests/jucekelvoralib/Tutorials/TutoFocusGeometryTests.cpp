// The overlays' geometry without a window: the holes, rings and dark region of the focus
// overlay, the rounded outlines, the zones under a change of UI scale, and the zone
// selection's hit areas and edits.
#include "jucekelvoralib/src/Tutorials/TutoFocusGeometry.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace Geometry = JuceKelvoraLib::TutoFocusGeometry;
namespace Zone = JuceKelvoraLib::TutoZoneGeometry;
using Rect = juce::Rectangle<int>;

// One input with its expected result. The holes are compared as vectors, so their order counts,
// and mRings holds for the inner and the outer outlines alike.
struct SHoleCase
{
    const char* mWhat;
    Geometry::SInput mInput;
    std::vector<Rect> mHoles;
    size_t mRings;
    bool mHighlightRing;
};

// A 900 x 540 overlay with targets only. Zones, scroll, margins, highlight and panel keep their
// defaults until a case sets them.
Geometry::SInput Input(std::vector<Rect> targets, bool split = false)
{
    Geometry::SInput input;
    input.mWidth = 900;
    input.mHeight = 540;
    input.mTargets = std::move(targets);
    input.mSplit = split;
    return input;
}

TEST(TutoFocusGeometry, HolesFollowTargetsMarginsZonesTheHighlightAndThePanel)
{
    std::vector<SHoleCase> cases;
    {
        Geometry::SInput input = Input({{10, 20, 30, 40}});
        // Top, bottom, left, right: the left margin 4 moves x from 10 to 6, and left plus right
        // widen 30 to 39.
        input.mMargins = {2, 3, 4, 5};
        cases.push_back({"margins grow the target", input, {{6, 18, 39, 45}}, 1, false});
    }
    {
        Geometry::SInput input = Input({});
        input.mZones.add(100, 200, 50, 50);
        // The scroll is subtracted from the zone's y: 200 - 80 = 120.
        input.mScroll = 80;
        cases.push_back({"a zone moves up with the scroll", input, {{100, 120, 50, 50}}, 1, false});
    }
    cases.push_back({"without split one box spans the targets", Input({{0, 0, 10, 10}, {100, 100, 10, 10}}),
                     {{0, 0, 110, 110}}, 1, false});
    cases.push_back({"with split each target has its hole", Input({{0, 0, 10, 10}, {100, 100, 10, 10}}, true),
                     {{0, 0, 10, 10}, {100, 100, 10, 10}}, 2, false});
    {
        // The component leaves the highlighted target out of the split list.
        Geometry::SInput input = Input({{0, 0, 10, 10}}, true);
        // The highlight's outline counts among the rings, so one target and one highlight make 2;
        // the flag tells that the last is the white one.
        input.mHighlight = Rect(100, 100, 10, 10);
        cases.push_back({"the highlight comes last, with the white ring", input,
                         {{0, 0, 10, 10}, {100, 100, 10, 10}}, 2, true});
    }
    // A height of 10 does not help: a target needs both dimensions to make a hole.
    cases.push_back({"a target without width makes no hole", Input({{5, 5, 0, 10}}, true), {}, 0, false});
    {
        Geometry::SInput input = Input({});
        input.mPanel = Rect(679, 272, 205, 244);
        cases.push_back({"the panel alone, without a ring", input, {{679, 272, 205, 244}}, 0, false});
    }
    for (const SHoleCase& c : cases)
    {
        const Geometry::SGeometry geometry = Geometry::Compute(c.mInput);
        EXPECT_EQ(geometry.mHoles, c.mHoles) << c.mWhat;
        EXPECT_EQ(geometry.mInnerOutlines.size(), c.mRings) << c.mWhat;
        EXPECT_EQ(geometry.mOuterOutlines.size(), c.mRings) << c.mWhat;
        EXPECT_EQ(geometry.mHighlightRing, c.mHighlightRing) << c.mWhat;
        // A rectangle list can cut the same region in different ways, so the lists are not
        // compared piece by piece. The checks are equal bounds, no overlap with a hole, and a
        // corner pixel that lies outside the holes of every case.
        juce::RectangleList<int> expectedDark(Rect(0, 0, 900, 540));
        for (const Rect& hole : c.mHoles)
            expectedDark.subtract(hole);
        EXPECT_EQ(geometry.mDarkRegion.getBounds(), expectedDark.getBounds()) << c.mWhat;
        for (const Rect& hole : c.mHoles)
            EXPECT_FALSE(geometry.mDarkRegion.intersects(hole)) << c.mWhat;
        EXPECT_TRUE(geometry.mDarkRegion.containsPoint(juce::Point<int>(899, 0))) << c.mWhat;
    }
}

// The two 20 x 20 squares share a 10 x 10 corner. How their union is cut up is left open; what
// counts is that no pieces overlap, since only then is the sum of their areas the area of the
// union, 700.
TEST(TutoFocusGeometry, OverlappingZonesBecomeANonOverlappingSet)
{
    Geometry::SInput input = Input({});
    input.mZones.add(0, 0, 20, 20);
    input.mZones.add(10, 10, 20, 20);
    const Geometry::SGeometry geometry = Geometry::Compute(input);
    int area = 0;
    for (size_t i = 0; i < geometry.mHoles.size(); ++i)
    {
        area += geometry.mHoles[i].getWidth() * geometry.mHoles[i].getHeight();
        for (size_t j = i + 1; j < geometry.mHoles.size(); ++j)
            EXPECT_FALSE(geometry.mHoles[i].intersects(geometry.mHoles[j]));
    }
    EXPECT_EQ(area, 400 + 400 - 100) << "the union, each pixel once";
}

TEST(TutoFocusGeometry, OutlinesHave65PointsRoundedAtTheCorners)
{
    // The 65 points are 16 for each of the four corners plus one that repeats the first. Points 0
    // to 15 run round the top-left corner, from (10, 15) on the left side to (15, 10) on the top.
    // The outer outline uses the same centre with radius 10 instead of 5.
    const Geometry::SGeometry geometry = Geometry::Compute(Input({{10, 10, 40, 20}}, true));
    ASSERT_EQ(geometry.mInnerOutlines.size(), 1u);
    const Geometry::Outline& inner = geometry.mInnerOutlines[0];
    const Geometry::Outline& outer = geometry.mOuterOutlines[0];
    ASSERT_EQ(inner.size(), 65u);
    ASSERT_EQ(outer.size(), 65u);
    // The points are floats on an arc, so they are compared with a small tolerance.
    const auto near = [](juce::Point<float> seen, float x, float y) {
        return std::abs(seen.x - x) < 1e-4f && std::abs(seen.y - y) < 1e-4f;
    };
    EXPECT_TRUE(near(inner[0], 10, 15));
    EXPECT_TRUE(near(inner[15], 15, 10));
    EXPECT_TRUE(near(inner[64], 10, 15)) << "the closing point";
    EXPECT_TRUE(near(outer[0], 5, 15)) << "radius 10 around (15, 15)";
    EXPECT_TRUE(near(outer[15], 15, 5));
}

TEST(TutoFocusGeometry, ZonesScaleOutwardAndStayInRange)
{
    // At 1.5 the position 1.5 goes down to 1 and the size 4.5 goes up to 5, so the result still
    // covers the scaled zone. A factor of 2 needs no rounding.
    EXPECT_EQ(Geometry::RescaledZone({1, 1, 3, 3}, 1.5), Rect(1, 1, 5, 5));
    EXPECT_EQ(Geometry::RescaledZone({1, 1, 3, 3}, 2.0), Rect(2, 2, 6, 6));
    // Doubling this x would leave the range of a 32-bit int. ScaledZone limits the position, while
    // the size is still scaled from 10 to 20.
    EXPECT_EQ(Geometry::ScaledZone({2000000000, 0, 10, 10}, 2.0), Rect(268435456, 0, 20, 20))
        << "a zone near the 32-bit limit is held at 2^28";
    // Unlike RescaledZone it cuts the sizes off as well: 4.5 becomes 4, 7.5 becomes 7 and 10.5
    // becomes 10.
    EXPECT_EQ(Geometry::ScaledZone({-2000000000, 3, 5, 7}, 1.5), Rect(-268435456, 4, 7, 10))
        << "truncated toward zero";
    // Four times 2^28 would still fit an int, but the limit holds all the same.
    EXPECT_EQ(Geometry::RescaledZone({268435456, 0, 10, 10}, 4.0).getX(), 268435456);
}

TEST(TutoFocusGeometry, HugeMarginsFromAFileStayInRange)
{
    Geometry::SInput input = Input({{10, 20, 30, 40}});
    // The width plus two such margins would overflow an int if simply added up.
    input.mMargins = {2147483647, 2147483647, 2147483647, 2147483647};
    const Geometry::SGeometry geometry = Geometry::Compute(input);
    ASSERT_EQ(geometry.mHoles.size(), 1u);
    EXPECT_EQ(geometry.mHoles[0].getX(), -Geometry::kCoordinateLimit);
    EXPECT_TRUE(geometry.mDarkRegion.isEmpty()) << "the hole covers the overlay";
}

TEST(TutoZoneGeometry, PressAndHoverFindTheEdgesInTheirOrder)
{
    // The zone spans 100 to 150 both ways. The edge bands reach to both sides of the border: 103
    // is 3 inside the top, 97 is 3 outside the left and 152 is 2 beyond the right.
    const Rect zone(100, 100, 50, 50);
    const struct
    {
        juce::Point<int> mAt;
        Zone::EArea mPress;
        Zone::EArea mHover;
    } cases[] = {
        {{125, 103}, Zone::kTopEdge, Zone::kTopEdge},
        {{125, 147}, Zone::kBottomEdge, Zone::kBottomEdge},
        {{125, 125}, Zone::kInside, Zone::kInside},
        {{152, 125}, Zone::kRightEdge, Zone::kRightEdge},
        {{97, 125}, Zone::kLeftEdge, Zone::kLeftEdge},
        // The inner top-left corner: hovering says left, pressing takes the top.
        {{102, 102}, Zone::kTopEdge, Zone::kLeftEdge},
        {{90, 90}, Zone::kNoArea, Zone::kNoArea},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Zone::PressArea(zone, 0, c.mAt), c.mPress) << c.mAt.toString();
        EXPECT_EQ(Zone::HoverArea(zone, 0, c.mAt), c.mHover) << c.mAt.toString();
    }
    // With a scroll of 100 the zone is drawn from y = 0 to 50, so a press at y = 25 means y = 125
    // in the zone's own coordinates.
    EXPECT_EQ(Zone::PressArea(zone, 100, {125, 25}), Zone::kInside) << "drawn 100 higher";
}

TEST(TutoZoneGeometry, DragsMoveOrResizeAndFlipPastTheOppositeSide)
{
    const Rect zone(100, 100, 50, 50);
    EXPECT_EQ(Zone::Dragged(zone, Zone::kTopEdge, 0, 10), Rect(100, 110, 50, 40));
    EXPECT_EQ(Zone::Dragged(zone, Zone::kBottomEdge, 0, 10), Rect(100, 100, 50, 60));
    EXPECT_EQ(Zone::Dragged(zone, Zone::kInside, 8, -3), Rect(108, 97, 50, 50));
    // The right edge goes from 150 to 70, past the left side at 100. The result spans 70 to 100,
    // so its width stays positive; the next two cases do the same for the left and the top edge.
    EXPECT_EQ(Zone::Dragged(zone, Zone::kRightEdge, -80, 0), Rect(70, 100, 30, 50));
    EXPECT_EQ(Zone::Dragged(zone, Zone::kLeftEdge, 70, 0), Rect(150, 100, 20, 50));
    EXPECT_EQ(Zone::Dragged(zone, Zone::kTopEdge, 0, 60), Rect(100, 150, 50, 10));
    // The two corners may come in any order; the rectangle runs from the smaller to the larger
    // coordinates.
    EXPECT_EQ(Zone::Spanned({60, 40}, {10, 10}), Rect(10, 10, 50, 30));
}
} // namespace
