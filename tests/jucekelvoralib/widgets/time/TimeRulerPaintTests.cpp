// The plain ruler's graduations: the steps and labels that fit the zoomed width, the texts
// under a decimal-comma locale, one tick per column whatever the maximum time, and the band
// alone for a maximum of 0.
#include "TimeRulerTestSupport.h"

// A namespace of its own: the unity batches share one anonymous namespace.
namespace RulerPaintTests
{
using namespace RulerTest;
using UI::e_void_double;

// Band 40, so ticks are 10 pixels long and half ticks 6; the font makes "10.250000" 50 to 74
// pixels wide.
constexpr const char* kTen =
    R"(<timeruler max_time="10" ruler_height="40" fontsize="12" fg-color="0xFFFF0000" bg-color="0xFF0000FF"/>)";

// Each TenAt call builds a new ruler and destroys the one before, so a pointer from an earlier
// call must not be used afterwards.
class TimeRulerPaint : public RulerFixture
{
protected:
    // The ten-unit ruler at a reference width of 1000 zoomed to that width.
    TimeRuler* TenAt(int width)
    {
        TimeRuler* ruler = Build(kTen, 1000, 40);
        if (ruler == nullptr)
            return nullptr;
        // The layout spans 10 units over 1000 pixels, so a width of 3000 is zoom 3 and 300 pixels
        // per unit. The new width is checked after ApplyZoom, as the positions the tests expect
        // depend on it.
        ruler->SetZoom(static_cast<float>(width) / 1000.0f);
        ruler->ApplyZoom();
        EXPECT_EQ(ruler->getWidth(), width);
        return ruler;
    }
    static std::vector<SLabel> FirstLabels(const TimeRuler& ruler, size_t count)
    {
        std::vector<SLabel> labels = MarksOf(ruler).mLabels;
        // Only ever shortens the list: with too few labels the comparison fails on the length
        // instead of meeting padded entries.
        labels.resize(std::min(labels.size(), count));
        return labels;
    }
    void ExpectLabelsOfZoomedWidths()
    {
        // A label is 50 to 74 pixels wide. At 300 pixels per unit, steps of 0.25 are 75 apart and
        // just have room, while the ticks between them, 37.5 apart, stay bare. At 800 per unit,
        // steps of 0.125 are 100 apart.
        TimeRuler* ruler = TenAt(3000);
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(FirstLabels(*ruler, 5),
                  (std::vector<SLabel>{{0, "0"}, {75, "0.25"}, {150, "0.50"}, {225, "0.75"}, {300, "1"}}))
            << "every second tick labelled";
        ruler = TenAt(8000);
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(FirstLabels(*ruler, 4), (std::vector<SLabel>{{0, "0"}, {100, "0.125"}, {200, "0.25"}, {300, "0.375"}}))
            << "every tick labelled";
    }
};

TEST_F(TimeRulerPaint, TheStepsFollowThePixelsPerTimeUnit)
{
    TimeRuler* ruler = TenAt(1000);
    ASSERT_NE(ruler, nullptr);
    ASSERT_GE(ruler->GetLabelWidth(), 50);
    ASSERT_LE(ruler->GetLabelWidth(), 74);
    const TimeMarks marks = MarksOf(*ruler);
    std::vector<SLabel> expected;
    for (int t = 0; t <= 10; ++t)
        expected.push_back({100 * t, std::to_string(t)});
    EXPECT_EQ(marks.mLabels, expected);
    // Both ends count: 0 to 10 in steps of 0.5 are 21 ticks. The last one, at x 1000, is reported
    // though it lies just past the right edge.
    ASSERT_EQ(marks.mTicks.size(), 21u) << "a tick every 0.5";
    EXPECT_EQ(marks.mTicks[1], std::make_pair(50, 6));
    EXPECT_EQ(marks.mTicks[2], std::make_pair(100, 10));

    const juce::Image shot = Snapshot(*ruler);
    // A tick of length 10 fills rows 0 to 9 and one of length 6 rows 0 to 5, so these read the
    // last row of each, and row 7 shows that the half tick has ended.
    EXPECT_EQ(shot.getPixelAt(100, 9).getARGB(), kFgPixel) << "a labelled tick, 10 long";
    EXPECT_EQ(shot.getPixelAt(50, 5).getARGB(), kFgPixel) << "a half tick, 6 long";
    EXPECT_EQ(shot.getPixelAt(50, 7).getARGB(), kBgPixel);
    EXPECT_EQ(shot.getPixelAt(75, 3).getARGB(), kBgPixel) << "no tick between";

    ExpectLabelsOfZoomedWidths();
}

TEST_F(TimeRulerPaint, TheLabelsReadTheSameUnderADecimalCommaLocale)
{
    // Held until the test ends, so the layout's numbers are parsed, the labels written and their
    // width measured under this locale. Without such a locale the test would prove nothing, hence
    // the skip.
    const UiTest::ScopedCommaLocale comma(mDir.Path());
    if (!comma.Active())
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    ExpectLabelsOfZoomedWidths();
    TimeRuler* ruler = TenAt(1000);
    ASSERT_NE(ruler, nullptr);
    EXPECT_GE(ruler->GetLabelWidth(), 50) << "the widest label is measured as \"10.250000\" too";
}

TEST_F(TimeRulerPaint, ThePaintOfAClipIsThePaintOfTheWholeRulerThere)
{
    TimeRuler* ruler = TenAt(3000);
    ASSERT_NE(ruler, nullptr);
    const juce::Image whole = Snapshot(*ruler);
    // The clip starts between the labels at 975 and 1050, not on a step, so a paint that counted
    // its steps from the clip's edge would come out shifted.
    const juce::Rectangle<int> area(1010, 0, 400, 40);
    const juce::Image part = ruler->createComponentSnapshot(area, true, 1.0f);
    int differences = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            differences += part.getPixelAt(x, y) != whole.getPixelAt(area.getX() + x, y) ? 1 : 0;
    EXPECT_EQ(differences, 0);
}

TEST_F(TimeRulerPaint, AHugeMaximumTimeDrawsAtMostOneTickPerColumn)
{
    // At zoom 1 the whole range lies on 400 pixels; at 256 the ruler is far wider than its parent
    // and only a part of it is painted.
    for (const float zoom : {1.0f, 256.0f})
    {
        TimeRuler* ruler = Build(kTen, 400, 40);
        ASSERT_NE(ruler, nullptr);
        CallSlot<e_void_double>(*ruler, "SetMaxValue", 1e12);
        ruler->SetZoom(zoom);
        ruler->ApplyZoom();
        ruler->ScrollBy(-5000);
        juce::Image image(juce::Image::ARGB, 400, 40, true);
        TickCountingContext context(image);
        {
            juce::Graphics graphics(context);
            // The parent's view of the ruler: its visible part only.
            graphics.setOrigin(ruler->getPosition());
            // The clip is given in the ruler's own coordinates, after the origin has moved to its
            // position: with the ruler at x -5000 the visible part starts at 5000.
            graphics.reduceClipRegion(-ruler->getX(), 0, 400, 40);
            ruler->paintEntireComponent(graphics, false);
        }
        EXPECT_GT(context.mTicksPerColumn.size(), 10u) << zoom;
        // One here, against two for the synced ruler, as the plain ruler has no grid line under
        // its ticks.
        EXPECT_LE(context.MostInOneColumn(), 1) << zoom;
    }
}

TEST_F(TimeRulerPaint, AMaximumTimeOfZeroPaintsTheBandOnly)
{
    TimeRuler* ruler = Build(
        R"(<timeruler max_time="0" ruler_height="20" fontsize="12" fg-color="0xFFFF0000" bg-color="0xFF0000FF"/>)",
        400, 40);
    ASSERT_NE(ruler, nullptr);
    // With a range of 0 there is no scale to place marks on. A tick or label would take pixels
    // from the band's 8000, and anything drawn below row 20 would no longer read as 0, fully
    // transparent.
    const juce::Image shot = Snapshot(*ruler);
    int band = 0;
    int other = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
        {
            const uint32_t pixel = shot.getPixelAt(x, y).getARGB();
            band += y < 20 && pixel == kBgPixel ? 1 : 0;
            other += y >= 20 && pixel != 0 ? 1 : 0;
        }
    EXPECT_EQ(band, 400 * 20);
    EXPECT_EQ(other, 0);
}
} // namespace RulerPaintTests
