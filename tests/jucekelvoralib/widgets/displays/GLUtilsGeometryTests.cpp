// The geometry builders of the OpenGL helpers, without a context: rounded outlines, Bézier
// samples, the thick polyline's strip with its miter and bevel joins, flattening and the
// point-in-triangles test.

#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace GLUtilsGeometryTest
{
namespace
{
namespace GL = JuceKelvoraLib::GLUtils;
using Point = juce::Point<float>;

constexpr float kTolerance = 1e-4f;

void ExpectNear(Point actual, Point expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// The strip is a flat list of x, y pairs and index counts vertices, so vertex 3 reads floats 6 and
// 7. Nothing checks the range: the tests assert the strip's size before they call this.
Point VertexAt(const GL::VertexList& strip, size_t index)
{
    return {strip[2 * index], strip[2 * index + 1]};
}

GL::VertexList Stroke(const GL::PointList& points, float thickness)
{
    // The stale 99 makes each test through this helper notice a builder that keeps old content:
    // the size would turn odd and each x would be read as a y.
    GL::VertexList strip{99.0f}; // refilled, not appended to
    GL::TessellatePolyline(points, strip, thickness);
    return strip;
}

TEST(GLUtilsGeometry, ARoundedRectWithOneSegmentPerCornerIsTheArcsEndPointsClosed)
{
    const GL::PointList outline = GL::TessellateRoundedRect({0.0f, 0.0f, 100.0f, 50.0f}, 1, 10.0f);
    // Four corners of one segment give two points each, and the first point repeated closes the
    // outline: 4 * 2 + 1 = 9.
    ASSERT_EQ(outline.size(), 9u);
    const Point expected[] = {{0, 10},  {10, 0},  {90, 0},  {100, 10}, {100, 40},
                              {90, 50}, {10, 50}, {0, 40},  {0, 10}};
    for (size_t i = 0; i < outline.size(); ++i)
        ExpectNear(outline[i], expected[i], "clockwise on screen from the top of the left edge");

    // Dividing a corner's angle by a count of zero would give NaN or infinity, hence the separate
    // check that each coordinate is finite.
    const GL::PointList zero = GL::TessellateRoundedRect({0.0f, 0.0f, 100.0f, 50.0f}, 0, 10.0f);
    ASSERT_EQ(zero.size(), outline.size()) << "no segment counts as one";
    for (size_t i = 0; i < zero.size(); ++i)
    {
        EXPECT_TRUE(std::isfinite(zero[i].x) && std::isfinite(zero[i].y)) << i;
        ExpectNear(zero[i], outline[i], "as with one segment");
    }
    EXPECT_EQ(GL::TessellateRoundedRect({5.0f, 5.0f, 40.0f, 40.0f}, 8, 4.0f).size(), 4u * 9u + 1u);
}

TEST(GLUtilsGeometry, ABezierSegmentGivesTwentySamplesAndItsEndPoint)
{
    const GL::BezierSegment segment{{0, 0}, {10, 30}, {40, 30}, {50, 0}};
    // The point already in the list must be gone afterwards, or the size below would be 22.
    GL::PointList samples{{7, 7}};
    GL::SampleBezierPath({segment}, samples);
    ASSERT_EQ(samples.size(), 21u);
    ExpectNear(samples.front(), segment.mP0, "t = 0");
    // Twenty samples at steps of 1/20 put index 19 at t = 0.95. The first control point is the
    // origin, so its term drops out of the sum, as does the end point's in y. The result is about
    // (48.355, 4.275).
    const float t = 0.95f;
    const float u = 1.0f - t;
    const Point b95(3 * u * u * t * 10 + 3 * u * t * t * 40 + t * t * t * 50, 3 * u * u * t * 30 + 3 * u * t * t * 30);
    EXPECT_NEAR(samples[19].x, b95.x, 1e-3f) << "the 20th sample is B(0.95)";
    EXPECT_NEAR(samples[19].y, b95.y, 1e-3f);
    ExpectNear(samples[20], segment.mP3, "then the end point");

    // The joint is stored once, as the second segment's t = 0: 20 + 20 samples and one end point
    // make 41.
    GL::SampleBezierPath({segment, {{50, 0}, {60, -20}, {80, -20}, {90, 0}}}, samples);
    EXPECT_EQ(samples.size(), 41u);
    ExpectNear(samples[20], {50, 0}, "the second segment starts at the first's end");
    GL::SampleBezierPath({}, samples);
    EXPECT_TRUE(samples.empty());

    GL::VertexList stroke;
    GL::StrokeBezierPath({segment}, stroke, 2.0f);
    EXPECT_EQ(stroke.size() % 2, 0u);
    // 21 points make 20 segments of four vertices with two floats each, 160 in all. It is a lower
    // bound because a bevel would add vertices.
    EXPECT_GE(stroke.size(), 2u * 4u * 20u) << "the samples' strip";
}

TEST(GLUtilsGeometry, AStraightLineEndsSquareWithItsHalfWidthEitherSide)
{
    // The vertices come in pairs, start then end, with the +y side first for a line that runs to
    // the right.
    EXPECT_EQ(Stroke({{0, 0}, {10, 0}}, 2.0f), (GL::VertexList{0, 1, 0, -1, 10, 1, 10, -1}));

    const GL::VertexList three = Stroke({{0, 0}, {5, 0}, {10, 0}}, 4.0f);
    // Each segment owns four vertices, so the middle point appears twice, once for each segment
    // that touches it.
    ASSERT_EQ(three.size(), 16u) << "eight vertices";
    ExpectNear(VertexAt(three, 2), {5, 2}, "the middle point ends the first segment");
    ExpectNear(VertexAt(three, 3), {5, -2}, "");
    ExpectNear(VertexAt(three, 4), {5, 2}, "and starts the second with the same offset");
    ExpectNear(VertexAt(three, 5), {5, -2}, "");
}

TEST(GLUtilsGeometry, TooFewPointsGiveNothingAndTwoEqualPointsAreNotClosed)
{
    EXPECT_TRUE(Stroke({}, 2.0f).empty());
    EXPECT_TRUE(Stroke({{3, 3}}, 2.0f).empty());
    // Two equal points have no direction, but they make an open path of one segment.
    EXPECT_EQ(Stroke({{3, 3}, {3, 3}}, 2.0f).size(), 8u);
}

TEST(GLUtilsGeometry, ASquareWhoseLastPointMeetsItsFirstIsClosedOverItsStart)
{
    // The last point misses the first by 0.00005 and still closes the path. That gap is also below
    // kTolerance, so it doesn't disturb the comparisons. Closing adds a fifth segment that runs
    // over the first again, 5 * 4 * 2 = 40 floats.
    const GL::VertexList strip = Stroke({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.00005f}}, 2.0f);
    ASSERT_EQ(strip.size(), 40u) << "five segments of four vertices";
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(VertexAt(strip, 16 + i), VertexAt(strip, i), "the fifth segment repeats the first");
    // The joins at the first corner are miters, h·√2 from the corner.
    ExpectNear(VertexAt(strip, 0), {1, 1}, "the start joins the last side");
    ExpectNear(VertexAt(strip, 1), {-1, -1}, "");
}

TEST(GLUtilsGeometry, ARightAngleJoinsWithMitersOfHalfWidthTimesRootTwo)
{
    const GL::VertexList strip = Stroke({{0, 0}, {10, 0}, {10, 10}}, 2.0f);
    ASSERT_EQ(strip.size(), 16u);
    // Vertices 2 and 3 end the first segment and 4 and 5 start the second, all at the corner.
    for (size_t i : {2u, 3u, 4u, 5u})
        EXPECT_NEAR(VertexAt(strip, i).getDistanceFrom({10, 0}), std::sqrt(2.0f), kTolerance) << i;
    ExpectNear(VertexAt(strip, 2), {9, 1}, "the inner corner");
    ExpectNear(VertexAt(strip, 3), {11, -1}, "the outer corner");
}

TEST(GLUtilsGeometry, APathThatDoublesBackGetsABevelOfThreeVertices)
{
    // From (0, 0) to (10, 0), then back to (0, 1): cosine about -0.99.
    const GL::VertexList strip = Stroke({{0, 0}, {10, 0}, {0, 1}}, 2.0f);
    // A miter here would reach about 20 half widths past the corner, so a bevel takes its place.
    // Its three vertices, 4 to 6, sit between the four of each segment.
    ASSERT_EQ(strip.size(), 2u * (8u + 3u));
    ExpectNear(VertexAt(strip, 6), {10, 0}, "the bevel's third vertex is the corner");
    for (size_t i = 4; i < 6; ++i)
        EXPECT_NEAR(VertexAt(strip, i).getDistanceFrom({10, 0}), 1.0f, kTolerance) << "half width out";
}

TEST(GLUtilsGeometry, FlatteningCopiesCoordinatesAndFitsTheListExactly)
{
    const GL::PointList points{{1, 2}, {3, 4}};
    EXPECT_EQ(GL::FlattenPoints(points), (GL::VertexList{1, 2, 3, 4}));
    // Nine old values must shrink to four and an empty list must grow to four, with no 5 left
    // over.
    GL::VertexList longer(9, 5.0f);
    GL::FlattenPointsInto(points, longer);
    EXPECT_EQ(longer, (GL::VertexList{1, 2, 3, 4}));
    GL::VertexList shorter;
    GL::FlattenPointsInto(points, shorter);
    EXPECT_EQ(shorter, (GL::VertexList{1, 2, 3, 4}));
    GL::AddPoint(shorter, {5, 6});
    EXPECT_EQ(shorter, (GL::VertexList{1, 2, 3, 4, 5, 6}));
}

TEST(GLUtilsGeometry, APointOnAnEdgeOrCornerIsInsideATriangle)
{
    // The long sides lie on x + y = 10 and x + y = 50, so (5, 5) is on an edge and (6, 6) just
    // outside. (22, 22) is only in the second triangle, which shows that the search goes past the
    // first, and (15, 15) falls between the two.
    const std::vector<GL::Triangle> triangles{{{0, 0}, {10, 0}, {0, 10}}, {{20, 20}, {30, 20}, {20, 30}}};
    struct SCase
    {
        Point mPoint;
        bool mInside;
    } cases[] = {{{5, 0}, true},   {{5, 5}, true},   {{0, 0}, true},    {{10, 0}, true},
                 {{2, 2}, true},   {{6, 6}, false},  {{-1, 0}, false},  {{22, 22}, true},
                 {{15, 15}, false}};
    for (const SCase& each : cases)
        EXPECT_EQ(GL::IsPointInTriangles(triangles, each.mPoint), each.mInside)
            << each.mPoint.x << ", " << each.mPoint.y;
    EXPECT_FALSE(GL::IsPointInTriangles({}, {0, 0}));
}
} // namespace
} // namespace GLUtilsGeometryTest
