/*
 * Checks the viewer that loads its own file, from a path notice to painted columns. A notice just
 * starts the load timer; the load tick reads the file, emits the zoom and length signals and
 * starts the grow timer, whose ticks raise the amplitude to 1. The tests call the timer callbacks
 * themselves, so results do not depend on how fast a message loop runs. Geometry heights are
 * relative to the centre and count downwards, so a sample of 0.5 appears as -0.5.
 */
#include "SampleViewerTestSupport.h"

#include <dirent.h>

#include <cmath>

using namespace SampleViewerTest;
using ButtonTest::CallSlot;
using JuceKelvoraLib::BuildWaveformGeometry;
using JuceKelvoraLib::SWaveformGeometry;

namespace
{
class SampleWaveformViewerTest : public SampleViewerFixture
{
};

// The count includes the "." and ".." entries and the descriptor opendir itself uses, so it is
// good for comparing two calls, not as an absolute number. It is 0 if the folder cannot be opened.
size_t OpenDescriptors()
{
    size_t count = 0;
    if (DIR* folder = opendir("/proc/self/fd"))
    {
        while (readdir(folder) != nullptr)
            ++count;
        closedir(folder);
    }
    return count;
}

TEST_F(SampleWaveformViewerTest, ABurstOfPathsLoadsOnceAtTheTick)
{
    SampleWaveformViewer* viewer = WaveformViewer();
    // Three different lengths, so the reported sample length tells which file was loaded.
    const std::string a = Wav("a.wav", 441), b = Wav("b.wav", 882), c = Wav("c.wav", 4410, 1, Dc);
    SetPath(*viewer, 0, a);
    SetPath(*viewer, 0, b);
    SetPath(*viewer, 0, c);
    EXPECT_TRUE(viewer->isTimerRunning(SampleWaveformViewer::kLoadTimer));
    // Each notice emits at once, with 0 because a path is set; the file is not read until the
    // tick.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"EmptySample 0", "EmptySample 0", "EmptySample 0"}));
    viewer->timerCallback(SampleWaveformViewer::kLoadTimer);
    EXPECT_FALSE(viewer->isTimerRunning(SampleWaveformViewer::kLoadTimer));
    // 4410 frames at 44100 Hz are 0.1 seconds. The lengths 441 and 882 never appear, so the first
    // two paths were skipped.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ZoomChanged 1 0", "LengthChanged 0.1", "SampleLength 4410"}));
    EXPECT_EQ(viewer->GetSamples().size(), 4410u);
    EXPECT_TRUE(viewer->isTimerRunning(SampleWaveformViewer::kGrowTimer));
    SetPath(*viewer, 0, c);
    viewer->timerCallback(SampleWaveformViewer::kLoadTimer);
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"EmptySample 0"}) << "the same path is not loaded again";
}

TEST_F(SampleWaveformViewerTest, AnEmptyPathEmptiesTheViewerAndAClickAsksForASample)
{
    SampleWaveformViewer* viewer = WaveformViewer();
    Load(*viewer, Wav("a.wav", 4410, 1, Dc));
    mSignals.Take();
    Load(*viewer, "");
    // The argument is 1 for an empty path and 0 for a path still to be loaded. Load() runs both
    // the notice and the tick, and the tick adds no signal here.
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"EmptySample 1"});
    EXPECT_TRUE(viewer->GetSamples().empty());
    viewer->mouseDown(ButtonTest::MouseAt(*viewer, ButtonTest::LeftButton()));
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"ClickOnEmptyWaveform"});
}

TEST_F(SampleWaveformViewerTest, TheGrowInRisesWithASlightOvershootAndStopsAtOne)
{
    SampleWaveformViewer* viewer = WaveformViewer();
    Load(*viewer, Wav("a.wav", 4410, 1, Dc));
    // The first tick gives 0, the eighth peaks at about 1.0135, and the eleventh lands on 1.
    const float expected[] = {0.0f,      0.3173526f, 0.5663714f, 0.7513853f, 0.8791057f, 0.9583334f,
                              0.9994038f, 1.013451f,  1.011593f,  1.00415f,   1.0f};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        ASSERT_TRUE(viewer->isTimerRunning(SampleWaveformViewer::kGrowTimer)) << i;
        viewer->timerCallback(SampleWaveformViewer::kGrowTimer);
        EXPECT_NEAR(viewer->GetAmplitude(), expected[i], 1e-5f) << "tick " << i + 1;
    }
    // The eleventh callback stops the timer by itself.
    EXPECT_FALSE(viewer->isTimerRunning(SampleWaveformViewer::kGrowTimer));
}

TEST_F(SampleWaveformViewerTest, NarrowViewersInColumnModeHaveWidthLessOneColumns)
{
    const std::vector<float> samples(1000, 0.5f);
    SWaveformGeometry geometry;
    // Width 200 comes last on purpose: the geometry object is reused, and the check after the loop
    // reads column 100, which the narrower widths do not have.
    for (const auto& [width, columns] : std::vector<std::pair<int, size_t>>{{2, 1}, {1, 0}, {0, 0}, {200, 199}})
    {
        BuildWaveformGeometry(samples, 1000.0, 0.0, 1.0, width, geometry);
        EXPECT_FALSE(geometry.mLineMode) << width;
        EXPECT_EQ(geometry.mUpperEdge.size(), columns) << width;
        EXPECT_EQ(geometry.mLowerEdge.size(), columns) << width;
    }
    EXPECT_FLOAT_EQ(geometry.mUpperEdge[100], -0.5f);
    // A viewer laid out at 0 wide rebuilds at once without failing.
    SampleWaveformViewer* viewer = WaveformViewer();
    Load(*viewer, Wav("a.wav", 4410, 1, Dc));
    // At width 0 there is no column to build, and the resize rebuilds without waiting for a timer.
    viewer->setSize(0, 100);
    EXPECT_TRUE(viewer->GetGeometry().mUpperEdge.empty());
}

TEST_F(SampleWaveformViewerTest, LineModeAndZoomFollowTheVisibleFrames)
{
    SampleWaveformViewer* viewer = WaveformViewer();
    Load(*viewer, Wav("stereo.wav", 1000, 2, LeftUpRightDown));
    EXPECT_FLOAT_EQ(viewer->GetSamples()[500], -0.5f) << "a stereo file shows its second channel";
    mSignals.Take();
    // A length of 0.125 over 1000 frames shows 125 frames, fewer than the 200 units of width, so
    // the viewer joins points instead of drawing columns. Neighbouring frames are 200 / 125 = 1.6
    // units apart.
    CallSlot<void(double, double)>(*viewer, "NewZoom", 0.125, 0.5);
    EXPECT_TRUE(mSignals.Take().empty());
    EXPECT_EQ(viewer->GetZoomStart(), 0.5);
    EXPECT_EQ(viewer->GetZoomEnd(), 0.625);
    // This refers to the viewer's own geometry, so the next "NewZoom" changes what it shows; the
    // checks on it come before that.
    const SWaveformGeometry& line = viewer->GetGeometry();
    ASSERT_TRUE(line.mLineMode) << "125 frames over 200 units";
    EXPECT_FLOAT_EQ(line.mPoints.front().x, 0.0f);
    EXPECT_FLOAT_EQ(line.mPoints.front().y, 0.5f);
    EXPECT_FLOAT_EQ(line.mPoints[1].x, 1.6f);
    // The line has to reach the right edge, or a gap would remain there.
    EXPECT_GE(line.mPoints.back().x, 200.0f);

    // 0.0005 x 1000 is half a frame, too little for two points of the curve.
    CallSlot<void(double, double)>(*viewer, "NewZoom", 0.0005, 0.5);
    ASSERT_TRUE(viewer->GetGeometry().mLineMode);
    EXPECT_EQ(viewer->GetGeometry().mPoints, (std::vector<juce::Point<float>>{{0.0f, 0.0f}, {200.0f, 0.0f}}))
        << "under one visible frame: a flat line";
    CallSlot<void(double, double)>(*viewer, "NewZoom", NAN, 0.5);
    // A zoom with NAN is ignored, so the end stays at 0.5 + 0.0005 from the call before.
    EXPECT_EQ(viewer->GetZoomEnd(), 0.5005);
}

TEST_F(SampleWaveformViewerTest, AFileOfThreeChannelsIsLoggedAndLeavesNothingOpen)
{
    SampleWaveformViewer* viewer = WaveformViewer();
    // Loads a good file first, so the empty samples and geometry below show that the failed load
    // cleared them.
    Load(*viewer, Wav("a.wav", 4410, 1, Dc));
    const std::string path = Wav("three.wav", 4410, 3);
    // Counted once the WAV is written and closed, so a difference can come from the load alone.
    const size_t descriptors = OpenDescriptors();
    Load(*viewer, path);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_TRUE(viewer->GetSamples().empty());
    EXPECT_TRUE(viewer->GetGeometry().mUpperEdge.empty() && viewer->GetGeometry().mPoints.empty());
    EXPECT_EQ(viewer->GetLoadedPath(), path) << "not tried again until another path came";
    EXPECT_EQ(WarningsWith("Failed to read file " + path + " with error: "), 1u);
}

TEST_F(SampleWaveformViewerTest, AfterTheBuildItTellsTheCurrentLength)
{
    SampleWaveformViewer* viewer = WaveformViewer();
    Load(*viewer, Wav("a.wav", 22050, 1, Dc));
    mSignals.Take();
    // Adopt already ran this phase before the signals were watched and before a file was loaded;
    // running it again shows what it emits with a sample present: 22050 / 44100 = 0.5 seconds.
    viewer->InitAfterAllGUILoaded(mRoot.get());
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"LengthChanged 0.5", "SampleLength 22050"}));
}

TEST_F(SampleWaveformViewerTest, TheSoftwarePaintStrokesTheColumnsAndTheCentreLine)
{
    SampleWaveformViewer* viewer = WaveformViewer("curve-color=\"0xFFFFFFFF\"");
    juce::Image image = OnBlack(*viewer);
    const juce::Colour centre = PixelAt(image, 100, 50);
    // White at about half strength over black gives 0x80; the tolerance allows for blending, and
    // equal red and blue show that no tint was added.
    EXPECT_NEAR(centre.getRed(), 0x80, 8);
    EXPECT_EQ(centre.getRed(), centre.getBlue());
    EXPECT_EQ(PixelAt(image, 100, 45), juce::Colour(0xFF000000u)) << "only the centre line";
    EXPECT_EQ(PixelAt(image, 100, 55), juce::Colour(0xFF000000u));

    Load(*viewer, Wav("square.wav", 20000, 1, Square));
    // Eleven ticks finish the grow-in, so the rows below can be worked out with amplitude 1.
    for (int tick = 0; tick < 11; ++tick)
        viewer->timerCallback(SampleWaveformViewer::kGrowTimer);
    // The load tick has already emitted "ZoomChanged 1 0", so it is dropped here; the one expected
    // at the end comes from the paint.
    mSignals.Take();
    image = OnBlack(*viewer);
    // Scale 0.4 x 100 around the centre 50, one unit beyond the extremes.
    for (int row : {10, 30, 50, 70, 90})
        EXPECT_EQ(PixelAt(image, 100, row), juce::Colour(0xFFFFFFFFu)) << row;
    // The strokes run from about row 9 to row 91, which leaves rows 5 and 95 untouched.
    for (int row : {5, 95})
        EXPECT_EQ(PixelAt(image, 100, row), juce::Colour(0xFF000000u)) << row;
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"ZoomChanged 1 0"});
}
} // namespace
