/*
 * Checks the viewer that draws outlines from a shared memory, from the point list up to painted
 * pixels. The usual path is to make the memory, then a viewer listening to slot 0, then set the
 * path, whose notice gives the viewer its outline. Outline heights count upwards from the bottom
 * while image rows count downwards, so a height h is looked for at row 100 - h. Signals are taken
 * before the step under test, which leaves just that step's emissions to compare.
 */
#include "SampleViewerTestSupport.h"

#include "jucekelvoralib/src/widgets/samples/SampleOutline.h"

#include <cmath>

using namespace SampleViewerTest;
using ButtonTest::CallSlot;
using JuceKelvoraLib::BuildSampleOutline;
using JuceKelvoraLib::SSampleOutlineArea;

namespace
{
class SampleViewerTest : public SampleViewerFixture
{
};

bool AllFinite(const std::vector<float>& values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The outline is one closed run of x, y pairs: 200 top points from left to right, then 200 bottom
// points from right to left. Column k therefore has its top at point k and its bottom at point 399
// - k; for column 0 the bottom is point 399, floats 798 and 799. A constant signal has no height
// of its own, so the 4 units between the edges, 72.5 and 68.5 here, are the minimum thickness.
TEST_F(SampleViewerTest, ADcSampleGivesOneTopAndOneBottomPerColumn)
{
    MultiSampleMemory& memory = Memory();
    SampleViewer* viewer = Viewer("listen-slot=\"0\"");
    SetPath(memory, 0, Wav("dc.wav", 44100, 1, Dc));
    const std::vector<float>& outline = viewer->GetOutline(0);
    // marginY 0.05 x 100, half range (100 - 10) / 2, centre 50.
    const float top = 0.5f * 45.0f + 50.0f;
    ASSERT_EQ(outline.size(), 2u * 400u);
    for (size_t k = 0; k < 200; ++k)
    {
        EXPECT_FLOAT_EQ(outline[2 * k], static_cast<float>(k));
        EXPECT_FLOAT_EQ(outline[2 * k + 1], top) << k;
        const size_t back = 2 * (399 - k);
        EXPECT_FLOAT_EQ(outline[back], static_cast<float>(k));
        EXPECT_FLOAT_EQ(outline[back + 1], top - 4.0f) << k;
    }
    // A mono file leaves the second channel's outline empty.
    EXPECT_TRUE(viewer->GetOutline(1).empty());
}

TEST_F(SampleViewerTest, BelowOneFramePerColumnTheOutlineFollowsTheCurveAtItsThickness)
{
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 100.0f;
    SSampleOutlineArea area;
    area.mDrawWidth = 200.0f;
    area.mHeight = 100.0f;
    area.mDrawHeight = 90.0f;
    area.mScale = 2.0f;
    std::vector<float> outline;
    // 10 frames over 200 columns.
    BuildSampleOutline(ramp, 0.4, 0.5, area, outline);
    ASSERT_EQ(outline.size(), 800u);
    // Column 77 sits at frame 40 + 77 x 0.05 = 43.85, so the value is 0.4385 and the top is 0.4385
    // x 45 + 50 = 69.7325.
    for (size_t k : {0u, 77u, 199u})
    {
        const float pos = 40.0f + static_cast<float>(k) * 0.05f;
        const float value = JuceKelvoraLib::InterpolateSample(ramp, pos);
        EXPECT_NEAR(value, pos / 100.0f, 1e-4f) << "a straight line stays straight";
        EXPECT_NEAR(outline[2 * k + 1], value * 45.0f + 50.0f, 1e-3f);
        EXPECT_FLOAT_EQ(outline[2 * k + 1] - outline[2 * (399 - k) + 1], 8.0f) << "4 x scale thick";
    }
    // Far into a long sample a float position no longer moves by one frame: the columns find
    // no frames and repeat the extremes before them (0 for the first), finite.
    const size_t frames = (size_t(1) << 24) + 5;
    // Above 2^24 neighbouring floats are 2 apart, so adding one frame to a float position can be
    // lost. The zoom covers the last 5 frames over 5 columns, one frame for a column.
    std::vector<float> longSample(frames, 0.5f);
    area.mDrawWidth = 5.0f;
    area.mScale = 1.0f;
    const double start = double(size_t(1) << 24) / double(frames);
    BuildSampleOutline(longSample, start, 1.0, area, outline);
    ASSERT_EQ(outline.size(), 20u);
    EXPECT_TRUE(AllFinite(outline));
    // Height 50 is the centre, that is value 0, although the sample is 0.5 throughout.
    EXPECT_FLOAT_EQ(outline[1], 50.0f);
    EXPECT_FLOAT_EQ(outline[2 * 4 + 1], 50.0f);
}

TEST_F(SampleViewerTest, NewZoomIsKeptInsideTheSampleAndEmitsNothing)
{
    MultiSampleMemory& memory = Memory();
    SampleViewer* viewer = Viewer("listen-slot=\"0\"");
    SetPath(memory, 0, Wav("dc.wav", 4410, 1, Dc));
    mSignals.Take();
    struct SCase
    {
        double mLength, mStart, mZoomStart, mZoomEnd;
    };
    // A negative length becomes 0 and a start of 2 becomes 1, giving an empty range at the end. A
    // length of 2 from -0.5 becomes the whole sample.
    const SCase cases[] = {{0.5, 0.25, 0.25, 0.75}, {-0.5, 2.0, 1.0, 1.0}, {2.0, -0.5, 0.0, 1.0},
                           {0.5, NAN, 0.0, 1.0},     {INFINITY, 0.0, 0.0, 1.0}};
    for (const SCase& c : cases)
    {
        // Puts the zoom back to 0 to 1 before each case, so an earlier case's range cannot pass
        // for this one's result.
        CallSlot<void(double, double)>(*viewer, "NewZoom", 2.0, -0.5);
        CallSlot<void(double, double)>(*viewer, "NewZoom", c.mLength, c.mStart);
        EXPECT_EQ(viewer->GetZoomStart(), c.mZoomStart) << c.mLength << " " << c.mStart;
        EXPECT_EQ(viewer->GetZoomEnd(), c.mZoomEnd);
        EXPECT_TRUE(AllFinite(viewer->GetOutline(0)));
    }
    EXPECT_TRUE(mSignals.Take().empty());
    SetPath(memory, 0, Wav("dc.wav", 4410, 1, Dc));
    EXPECT_EQ(viewer->GetZoomStart(), 0.0) << "the next notice shows the whole sample again";
    EXPECT_EQ(viewer->GetZoomEnd(), 1.0);
}

TEST_F(SampleViewerTest, AClickOnTheEmptyViewerIsAnnounced)
{
    MultiSampleMemory& memory = Memory();
    SampleViewer* viewer = Viewer("listen-slot=\"0\"");
    viewer->mouseDown(ButtonTest::MouseAt(*viewer, ButtonTest::LeftButton()));
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"ClickOnEmptyWaveform"});
    SetPath(memory, 0, Wav("dc.wav", 4410, 1, Dc));
    // Drops what the load emitted, so the check below sees the click alone.
    mSignals.Take();
    viewer->mouseDown(ButtonTest::MouseAt(*viewer, ButtonTest::LeftButton()));
    EXPECT_TRUE(mSignals.Take().empty());
}

TEST_F(SampleViewerTest, TheSoftwarePaintFillsTheOutlinesAndAnnouncesTheZoomOnce)
{
    MultiSampleMemory& memory = Memory();
    SampleViewer* viewer = Viewer("listen-slot=\"0\" curve-color=\"0xFFFF0000\"");
    SetPath(memory, 0, Wav("dc.wav", 4410, 1, Dc));
    mSignals.Take();
    // Rows from the top: the outline spans 100 - 72.5 to 100 - 68.5.
    juce::Image image = OnBlack(*viewer);
    // Height 72.5 to 68.5 is row 27.5 to 31.5, so row 29 lies fully inside the band and has the
    // exact colour without edge blending.
    EXPECT_EQ(PixelAt(image, 100, 29), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(PixelAt(image, 100, 50), juce::Colour(0xFF000000u));
    EXPECT_EQ(PixelAt(image, 100, 90), juce::Colour(0xFF000000u));
    // The paint itself emits this, as length 1 and start 0.
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"ZoomChanged 1 0"});
    OnBlack(*viewer);
    EXPECT_TRUE(mSignals.Take().empty()) << "announced once per notice";

    SetPath(memory, 0, Wav("stereo.wav", 4410, 2, LeftUpRightDown));
    image = OnBlack(*viewer);
    EXPECT_EQ(PixelAt(image, 100, 29), juce::Colour(0xFFFF0000u));
    // The right channel's top is -0.5 x 45 + 50 = 27.5 and its bottom 23.5, which is row 72.5 to
    // 76.5. Row 50 stays black because the channels are two separate outlines with nothing filled
    // between them.
    EXPECT_EQ(PixelAt(image, 100, 74), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(PixelAt(image, 100, 50), juce::Colour(0xFF000000u));
}

TEST_F(SampleViewerTest, AnEmptyViewerShowsItsText)
{
    Memory();
    SampleViewer* viewer = Viewer("listen-slot=\"0\" text=\"MMMMMMMM\" text-color=\"0xFFFFFFFF\"");
    const juce::Image image = OnBlack(*viewer);
    // Counts bright pixels across the middle row; the background is black, so any such pixel
    // belongs to the text.
    int lit = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        lit += image.getPixelAt(x, 50).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT(lit, 0) << "the text crosses the middle row";
}
} // namespace
