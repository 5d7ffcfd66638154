// What the soft knob draws when a feature asks, on the 120 x 120 knob (half size 60, ring 0.4,
// middle radius 48): mirrored ranges and their gap, the outline, value markers cut at the
// sweep's start, highlighted regions with and without end marks and centre layer, feedback
// trails, and the areas the repaint operations name.

#include "SliderTestSupport.h"

#include <cmath>
#include <functional>

namespace SliderTest
{
namespace KnobFeatureDrawing
{
using JuceKelvoraLib::SFeedbackStatistics;
using JuceKelvoraLib::SKnobGeometry;
using JuceKelvoraLib::SoftKnob;
// Opaque, so the alpha of a drawn pixel shows directly how far the shape covers it.
const juce::Colour kRed(0xFFFF0000u);
// Alpha 0: passed as the second colour where the test wants nothing drawn with it.
const juce::Colour kNone(0x00FFFFFFu);
// Half the sweep in radians, 153 degrees. Position 0 lies at -153 degrees and 1 at +153, which
// leaves 54 degrees open at the bottom.
constexpr float kHalfSweep = 2.6703539f;

// The tests call the knob's drawing operations one at a time on an empty image and read alpha at
// sweep positions, so the ring, the span and the rest of a normal paint cannot hide a result.
class SoftKnobFeatureDrawing : public SliderFixture
{
protected:
    // Built at the default 120 x 120, which the centre of 60 and the radii in the helpers assume.
    std::unique_ptr<SoftKnob> Knob(const std::string& attributes = "")
    {
        Param(1, "P", 0.5f);
        std::unique_ptr<ISlider> slider = Build("<softknob param=\"P\" " + attributes + "/>");
        auto* knob = dynamic_cast<SoftKnob*>(slider.release());
        EXPECT_NE(knob, nullptr);
        return std::unique_ptr<SoftKnob>(knob);
    }

    // Only what the call draws, on a transparent image of the knob's size.
    static juce::Image Drawn(SoftKnob& knob, const std::function<void(juce::Graphics&)>& draw)
    {
        // Cleared on creation: without that, the checks for alpha 0 would read whatever the memory
        // held.
        juce::Image image(juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
        juce::Graphics graphics(image);
        draw(graphics);
        return image;
    }

    // The alpha at a position of the sweep, r pixels from the centre.
    static int AlphaAt(const juce::Image& image, float position, float r = 48.0f)
    {
        // Maps 0 to 1 onto -153 to +153 degrees with 0 at the top: 0.25 gives -0.5 x 153 = -76.5
        // degrees. Positions slightly below 0 or above 1 fall into the open bottom.
        const float theta = (2.0f * position - 1.0f) * kHalfSweep;
        return image
            .getPixelAt(static_cast<int>(std::lround(60.0f + r * std::sin(theta))),
                        static_cast<int>(std::lround(60.0f - r * std::cos(theta))))
            .getAlpha();
    }

    // How many of the positions from a to b, in steps of 0.001, are drawn at radius r.
    static int DrawnSamples(const juce::Image& image, float a, float b, float r = 48.0f)
    {
        // A step of 0.001 is about a quarter pixel at radius 48, so one pixel is counted several
        // times. The count is meant for comparing two stretches, not as a size.
        int count = 0;
        for (float x = a; x <= b; x += 0.001f)
            count += AlphaAt(image, x, r) > 127 ? 1 : 0;
        return count;
    }

    // The radial thickness drawn at the top of the knob, from r0 to r1 in quarter pixels.
    static float ThicknessAtTop(const juce::Image& image, float r0, float r1)
    {
        // Four quarter steps read the same pixel, so the count times 0.25 is a thickness in
        // pixels. Pixels covered less than half are left out.
        int count = 0;
        for (float r = r0; r <= r1; r += 0.25f)
            count += image.getPixelAt(60, static_cast<int>(std::lround(60.0f - r))).getAlpha() > 127 ? 1 : 0;
        return static_cast<float>(count) * 0.25f;
    }
};

TEST_F(SoftKnobFeatureDrawing, MirroredRangeLeavesItsGapAndNeverShrinksBelowItsMinimum)
{
    auto knob = Knob();
    // An amount of 0.005 is less than the shortest arc, so each side is drawn 0.01 long instead,
    // starting 0.0125 away from 0.5.
    const juce::Image image =
        Drawn(*knob, [&](juce::Graphics& g) { knob->PaintRange(g, kRed, kNone, true, 0.5f, 0.005f); });
    EXPECT_GT(AlphaAt(image, 0.5175f), 200) << "the arc after the start, 0.5125 to 0.5225";
    EXPECT_GT(AlphaAt(image, 0.4825f), 200) << "its mirror, 0.4775 to 0.4875";
    // All three lie between 0.4875 and 0.5125, the start itself and a point to either side of it.
    for (float free : {0.5f, 0.497f, 0.503f})
        EXPECT_EQ(AlphaAt(image, free), 0) << free << " lies in the gap";
    for (float beyond : {0.53f, 0.47f})
        EXPECT_EQ(AlphaAt(image, beyond), 0) << beyond << " lies past the 0.01 arcs";
    // The ring runs from radius 36 to 60. Radius 45 is in its inner part and 56 near the rim, so a
    // range drawn over the full ring would fail the second check.
    EXPECT_GT(AlphaAt(image, 0.5175f, 45.0f), 0) << "the inner band";
    EXPECT_EQ(AlphaAt(image, 0.5175f, 56.0f), 0) << "outside the inner band";
}

TEST_F(SoftKnobFeatureDrawing, EmptyRangeWithOutlineDrawsOnlyTheOutline)
{
    auto knob = Knob("show-span-outline=\"1\"");
    // With an amount of 0 there is no arc to draw, and it is the outline attribute alone that
    // leaves something on the image.
    const juce::Image image =
        Drawn(*knob, [&](juce::Graphics& g) { knob->PaintRange(g, kRed, kNone, false, 0.5f, 0.0f); });
    // Samples on both sides of the start, as the outline runs along the sweep in two parts with
    // the gap between them.
    EXPECT_GT(AlphaAt(image, 0.2f), 0);
    EXPECT_GT(AlphaAt(image, 0.8f), 0);
    EXPECT_EQ(AlphaAt(image, 0.5f), 0) << "the gap around the start";
    EXPECT_EQ(AlphaAt(image, 0.503f), 0);
    EXPECT_EQ(AlphaAt(image, 0.2f, 44.0f), 0) << "one pixel on the middle of the ring, no band";
}

TEST_F(SoftKnobFeatureDrawing, ValueMarkerAtTheStartIsCutByTheSweep)
{
    auto knob = Knob();
    // A marker centred on position 0 has half its width before the sweep, and that half must be
    // cut off.
    const juce::Image atStart =
        Drawn(*knob, [&](juce::Graphics& g) { knob->PaintValueMarker(g, kRed, kNone, 1, 0.0f); });
    const juce::Image atMiddle =
        Drawn(*knob, [&](juce::Graphics& g) { knob->PaintValueMarker(g, kRed, kNone, 1, 0.5f); });
    // Both windows are 0.1 wide and centred on their marker, so the counts can be compared. The
    // first reaches back to about -168 degrees, still within the open bottom and short of wrapping
    // round.
    const int start = DrawnSamples(atStart, -0.05f, 0.05f);
    const int middle = DrawnSamples(atMiddle, 0.45f, 0.55f);
    // The ratio is loose because a marker is only a few pixels wide and one edge pixel shifts it
    // noticeably.
    EXPECT_NEAR(static_cast<float>(start) / static_cast<float>(middle), 0.5f, 0.15f) << start << " / " << middle;
    EXPECT_EQ(AlphaAt(atStart, -0.01f), 0) << "nothing before the sweep";
    // The ring spans radius 36 to 60: these three sample its inner edge, middle and outer edge,
    // and 33 below lies just inside it.
    for (float r : {38.0f, 48.0f, 58.0f})
        EXPECT_GT(AlphaAt(atMiddle, 0.5f, r), 200) << "across the whole ring at " << r;
    EXPECT_EQ(AlphaAt(atMiddle, 0.5f, 33.0f), 0);
}

TEST_F(SoftKnobFeatureDrawing, RegionEndMarksOnlyOnAReducedKnob)
{
    struct SCase
    {
        const char* mRadius;
        float mKnobRadius;
        bool mMarks;
    };
    // The radius attribute scales the knob within the same 120 pixels: 0.9 x 60 = 54. At 1 the
    // knob fills its component and the marks are left out.
    for (const SCase& each : {SCase{"1", 60.0f, false}, SCase{"0.9", 54.0f, true}})
    {
        auto knob = Knob(std::string("radius=\"") + each.mRadius + "\"");
        // The ends 0.353 and 0.647 are at -45 and +45 degrees, toward the image's corners. Only
        // there does the square image have room for marks beyond the circle: at radius 67.5 they
        // fall near x = 12 and x = 108.
        const juce::Image image = Drawn(*knob, [&](juce::Graphics& g) {
            knob->PaintHighlightedRegion(g, kRed, kNone, {true, false}, 0.353f, 0.647f);
        });
        // The region itself: radius factors 0.38 to 0.58.
        EXPECT_GT(AlphaAt(image, 0.5f, 0.48f * each.mKnobRadius), 200) << each.mRadius;
        // The marks: radius factors 1.1 to 1.4, at the two ends only.
        const float marks = 1.25f * each.mKnobRadius;
        // Comparing with the flag lets one line check both outcomes: present on the reduced knob,
        // missing on the full one.
        EXPECT_EQ(AlphaAt(image, 0.353f, marks) > 127, each.mMarks) << each.mRadius;
        EXPECT_EQ(AlphaAt(image, 0.647f, marks) > 127, each.mMarks) << each.mRadius;
        EXPECT_EQ(AlphaAt(image, 0.5f, marks), 0) << "no mark between the ends";
    }
}

TEST_F(SoftKnobFeatureDrawing, RegionOnACentreLayerTakesHalfTheFreeBand)
{
    struct SCase
    {
        const char* mAttributes;
        float mThickness;
    };
    // Half of the ring (0.4) without a centre layer; half of 1 - 0.4 - 0.3 with one.
    for (const SCase& each : {SCase{"", 0.2f * 60.0f},
                              SCase{"center-size=\"0.3\" center-color=\"FF0000FF\"", 0.15f * 60.0f}})
    {
        // The centre colour matters only to the space left for the region. The disc is not painted
        // here, because the image holds just what the region call draws.
        auto knob = Knob(each.mAttributes);
        const juce::Image image = Drawn(*knob, [&](juce::Graphics& g) {
            knob->PaintHighlightedRegion(g, kRed, kNone, {false, false}, 0.4f, 0.6f);
        });
        // The region straddles the top, so the column at x = 60 crosses its full depth. It reaches
        // inward from radius 34.8, to 22.8 or to 25.8, and the search from 10 to 45 holds both.
        // The margin of 1.5 absorbs half-covered edge pixels.
        EXPECT_NEAR(ThicknessAtTop(image, 10.0f, 45.0f), each.mThickness, 1.5f) << each.mAttributes;
        EXPECT_EQ(image.getPixelAt(60, static_cast<int>(60.0f - 0.58f * 60.0f) - 2).getAlpha(), 0)
            << "the region's outer edge is at 0.58";
    }
}

TEST_F(SoftKnobFeatureDrawing, TrailRunsBetweenItsEndsOrIsOnlyTheMarker)
{
    auto knob = Knob();
    // The start, 0.6, lies after the end, 0.4: such a range has no trail, and only the marker at
    // 0.5 remains.
    const SFeedbackStatistics backwards{0.6f, 0.4f, 0.5f, 1.0f, 1.0f};
    juce::Image image =
        Drawn(*knob, [&](juce::Graphics& g) { knob->PaintFeedbackTrail(g, backwards, kRed, kNone, 1); });
    EXPECT_GT(AlphaAt(image, 0.5f), 200) << "the marker at the position";
    EXPECT_EQ(AlphaAt(image, 0.45f), 0);
    EXPECT_EQ(AlphaAt(image, 0.55f), 0);

    // The trail runs from 0.3 to 0.7, starting at a quarter of the colour's alpha and ending at
    // all of it.
    const SFeedbackStatistics forwards{0.3f, 0.7f, 0.5f, 0.25f, 1.0f};
    image = Drawn(*knob, [&](juce::Graphics& g) { knob->PaintFeedbackTrail(g, forwards, kRed, kNone, 1); });
    // 63 is the alpha at the very start, so at 0.35 the gradient has to have risen above it
    // without being full yet.
    EXPECT_GT(AlphaAt(image, 0.35f), 63) << "from the start colour toward the colour";
    EXPECT_LT(AlphaAt(image, 0.35f), 255);
    EXPECT_EQ(AlphaAt(image, 0.68f), 255);
    EXPECT_EQ(AlphaAt(image, 0.25f), 0) << "only the ring between from and to shows the gradient";
    EXPECT_EQ(AlphaAt(image, 0.75f), 0);
}

TEST_F(SoftKnobFeatureDrawing, TrailImageHoldsTheEndColoursOutsideTheRange)
{
    auto knob = Knob();
    const SKnobGeometry geometry = knob->Geometry();
    juce::Image trail(juce::Image::ARGB, 120, 120, true);
    // Called with a bare image and the geometry, so the computed pixels are seen before the ring's
    // shape cuts them.
    SoftKnob::RenderTrail(trail, geometry, {0.3f, 0.7f, 0.5f, 0.25f, 1.0f}, kRed);
    // 34 pixels left and down is radius 48 at -135 degrees, position 0.06, well before the range's
    // start at 0.3. The mirrored point below is position 0.94, past its end at 0.7.
    const juce::Colour start = trail.getPixelAt(60 - 34, 60 + 34);
    EXPECT_EQ(start.getAlpha(), 63) << "floor(255.996 x 0.25)";
    // The fade is in the alpha alone: the red read back is still 255.
    EXPECT_EQ(start.getRed(), 255);
    EXPECT_EQ(trail.getPixelAt(60 + 34, 60 + 34).getAlpha(), 255);
    // The centre is at radius 0 and the corner at about 85, on either side of the ring's 36 to 60.
    EXPECT_EQ(trail.getPixelAt(60, 60).getAlpha(), 0) << "inside the ring nothing is computed";
    EXPECT_EQ(trail.getPixelAt(0, 0).getAlpha(), 0) << "nor outside it";
}

TEST_F(SoftKnobFeatureDrawing, MarkerRepaintsCoverTheTwoMarkersOnly)
{
    auto knob = Knob();
    RepaintRecorder recorder(*knob);
    knob->RepaintValueMarkers(0.2f, 0.8f);
    // Ends the test on a different count, since the loop indexes both areas. It also shows that
    // the two markers are not merged into one large area.
    ASSERT_EQ(recorder.mAreas.size(), 2u);
    // The marker's arc ends on the middle radius, grown by the ring's 24 pixels.
    const float ends[2] = {0.2f, 0.8f};
    for (size_t i = 0; i < 2; ++i)
    {
        // The box starts inside out, so the first point replaces all four limits.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        // The box is built from the arc's two ends only. The marker at 0.2 also passes the
        // leftmost point of the circle, which lies less than a tenth of a pixel further out, well
        // within the margin of 1 below.
        for (float x : {ends[i] - 0.015f, ends[i] + 0.015f})
        {
            const float theta = (2.0f * x - 1.0f) * kHalfSweep;
            left = std::min(left, 60.0f + 48.0f * std::sin(theta));
            right = std::max(right, 60.0f + 48.0f * std::sin(theta));
            top = std::min(top, 60.0f - 48.0f * std::cos(theta));
            bottom = std::max(bottom, 60.0f - 48.0f * std::cos(theta));
        }
        // The box grows by 24 on each side, hence 48 in width and height, is rounded outward to
        // whole pixels and clipped to the knob.
        const juce::Rectangle<int> expected =
            juce::Rectangle<float>(left - 24.0f, top - 24.0f, right - left + 48.0f, bottom - top + 48.0f)
                .getSmallestIntegerContainer()
                .getIntersection(knob->getLocalBounds());
        const juce::Rectangle<int> area = recorder.mAreas[i];
        EXPECT_NEAR(area.getX(), expected.getX(), 1) << i;
        EXPECT_NEAR(area.getY(), expected.getY(), 1) << i;
        EXPECT_NEAR(area.getRight(), expected.getRight(), 1) << i;
        EXPECT_NEAR(area.getBottom(), expected.getBottom(), 1) << i;
        // Repainting the whole knob would also cover the markers, so it is ruled out separately.
        EXPECT_NE(area, knob->getLocalBounds());
    }
}

TEST_F(SoftKnobFeatureDrawing, ArcBoundsTakeTheCircleExtremesTheRangePasses)
{
    auto knob = Knob();
    const SKnobGeometry geometry = knob->Geometry();
    // From 0.4 to 0.6 the arc passes the top, so its highest point is 60 - 48 = 12 and not one of
    // its ends. From 0.6 on it starts at 30.6 degrees, where the highest point is about 18.7.
    EXPECT_NEAR(SoftKnob::GetArcBounds(geometry, 0.4f, 0.6f).getY(), 12.0f, 0.01f) << "the top of the circle";
    EXPECT_GT(SoftKnob::GetArcBounds(geometry, 0.6f, 0.8f).getY(), 13.0f) << "past the top";
    // The full sweep passes both sides of the circle, so it reaches 60 - 48 = 12 on the left and
    // 60 + 48 = 108 on the right, although its ends lie near the bottom.
    const juce::Rectangle<float> whole = SoftKnob::GetArcBounds(geometry, 0.0f, 1.0f);
    EXPECT_NEAR(whole.getX(), 12.0f, 0.01f);
    EXPECT_NEAR(whole.getRight(), 108.0f, 0.01f);

    RepaintRecorder recorder(*knob);
    // The old and the new range go out as one area: the old one has to be erased where the new one
    // does not cover it.
    knob->RepaintRanges({0.4f, 0.6f, 0.5f, 0.0f, 0.0f}, {0.6f, 0.8f, 0.7f, 0.0f, 0.0f});
    ASSERT_EQ(recorder.mAreas.size(), 1u) << "one repaint of the union";
    EXPECT_EQ(recorder.mAreas[0], SoftKnob::RangeRepaintArea(geometry, 0.4f, 0.6f)
                                      .getUnion(SoftKnob::RangeRepaintArea(geometry, 0.6f, 0.8f))
                                      .getIntersection(knob->getLocalBounds()));
}
} // namespace KnobFeatureDrawing
} // namespace SliderTest
