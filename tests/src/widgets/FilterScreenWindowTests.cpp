// A multimode filter screen drawn in a real OpenGL context (Mesa under Xvfb), its pixels read
// back before the swap: the 0 dB line, the curve, the glow and the area under it, the edge
// shading, a frame unchanged by a continuous role, and drawing again after the context's
// resources were released.

#include "FilterScreenGLHost.h"
#include "ProductWidgetTestSupport.h"

#include "src/widgets/MultiModeBiquadScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace ProductWidgetTest
{
namespace
{
using JuceKelvoraLib::Vexo::MultiModeBiquadScreen;
using Screen = HostedScreen<MultiModeBiquadScreen>;

constexpr int kWidth = 400;
constexpr int kHeight = 200;
const juce::Colour kBackground(0xff606060u);
const juce::Colour kLine(0xff20c040u);
const juce::Colour kCurve(0xffff9020u);

int Red(juce::uint32 argb)
{
    return static_cast<int>((argb >> 16) & 0xff);
}
int Brightness(juce::uint32 argb)
{
    return static_cast<int>(((argb >> 16) & 0xff) + ((argb >> 8) & 0xff) + (argb & 0xff));
}

class FilterScreenWindowTest : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        // Cutoff 0..2000 Hz, resonance 0..10, both with their continuous twins; 14 types.
        const MappingTools::PotardMapping cutoff(1, -1, 0.0f, 2000.0f, 1.0f, 0.5f);
        const MappingTools::PotardMapping resonance(1, -1, 0.0f, 10.0f, 1.0f, 0.5f);
        mGenerator.mParams[kCutoff].mMapping = cutoff;
        mGenerator.mParams[kCutoffCont].mMapping = cutoff;
        mGenerator.mParams[kResonance].mMapping = resonance;
        mGenerator.mParams[kResonanceCont].mMapping = resonance;
        mGenerator.mParams[kType].mItemCount = 14;
        mScreen = std::make_unique<Screen>(
            "filter", &mGenerator, std::vector<uint32_t>{kCutoff, kResonance, kCutoffCont, kResonanceCont, kType},
            std::vector<std::string>{"Cutoff", "Resonance", "Cutoff_Cont", "Resonance_Cont", "Type"}, true);
        mScreen->SetForegroundColour(kCurve);
        mScreen->SetBgColour(kLine);
        mScreen->setSize(kWidth, kHeight);
        // Low-pass once (type 1), 1 kHz, Q 0.707.
        Set(kType, 1.0f / 13.0f);
        Set(kCutoff, 0.5f);
        Set(kResonance, 0.0707f);
        mDisplay.emplace();
        mHost = std::make_unique<FilterScreenGLHost>(*mScreen, kBackground);
        mScreen->Attach(&mHost->mState);
        mHost->Open();
    }
    void TearDown() override
    {
        mHost.reset();
        mScreen.reset();
        mDisplay.reset();
        UiTest::JuceUiTest::TearDown();
    }
    void Set(uint32_t id, float value)
    {
        mGenerator.mParams[id].mValue = value;
        mScreen->OnParamValueChanged(id);
    }
    juce::uint32 At(int x, int yFromBottom) const { return mHost->Pixel(x, yFromBottom); }
    // The curve's height in pixels from the bottom at a pixel column.
    int CurveRowAt(int x) const
    {
        return static_cast<int>(mScreen->GetCurvePoints().at(static_cast<size_t>(2 * x)).y);
    }

    Generator mGenerator;
    std::unique_ptr<Screen> mScreen;
    std::optional<UiTest::DisplayLock> mDisplay;
    std::unique_ptr<FilterScreenGLHost> mHost;
};

TEST_F(FilterScreenWindowTest, TheLineTheCurveItsGlowAndAreaAndTheEdgesNeedsDisplay)
{
    ASSERT_TRUE(mHost->Frame()) << "no OpenGL frame came (needs scripts/xvfb-run-with-atoms)";
    const int line = static_cast<int>(std::floor(kHeight * 4.0f / 7.0f)) - 1; // the row under y0 - 1 .. y0
    // At x 320 (5 kHz) the curve lies far below the 0 dB line, which shows alone.
    ASSERT_LT(CurveRowAt(320), line - 30);
    EXPECT_EQ(At(320, line), kLine.getARGB());
    EXPECT_EQ(At(320, line + 2), kBackground.getARGB()) << "one pixel high";

    // At x 134 (fc / 5) the curve lies on the line.
    const int curve = CurveRowAt(134);
    EXPECT_NEAR(curve, line, 1);
    EXPECT_EQ(At(134, curve), kCurve.getARGB()) << juce::Colour(At(134, curve)).toString();
    const juce::uint32 below = At(134, curve - 14);
    EXPECT_TRUE(Red(below) > Red(kBackground.getARGB()) || Brightness(below) > Brightness(kBackground.getARGB()))
        << "glow and area under the curve: " << juce::Colour(below).toString();
    EXPECT_EQ(At(134, curve + 36), kBackground.getARGB()) << "nothing far above the curve";
    // Far under the curve, beyond the glow, only the stencil-masked area tints.
    EXPECT_GT(Red(At(134, curve - 50)), Red(kBackground.getARGB())) << "the area under the curve";
    EXPECT_EQ(At(200, 150), kBackground.getARGB()) << "the area does not reach above the curve";

    // The edge shading darkens towards the sides.
    EXPECT_LT(Brightness(At(5, 150)), Brightness(At(200, 150)));
    EXPECT_LT(Brightness(At(200, 195)), Brightness(At(200, 150))) << "and towards the top";

    JuceKelvoraLib::DeclarativeUI::OpenGLRenderState& state = mHost->mState;
    mHost->OnGLThread([&] {
        EXPECT_NE(state.GetShaderProgram(4), nullptr) << "the horizontal glow compiled";
        EXPECT_NE(state.GetShaderProgram(5), nullptr) << "the vertical glow compiled";
    });
}

// The screen's colour fills it first: above the curve it shows alone where the window's
// backdrop showed, and the 0 dB line and the area are drawn over it.
TEST_F(FilterScreenWindowTest, TheScreenColourFillsTheScreenUnderTheLineAndTheCurveNeedsDisplay)
{
    const juce::Colour screen(0xff4a5360u);
    mScreen->SetScreenColour(screen);
    ASSERT_TRUE(mHost->Frame());
    const int line = static_cast<int>(std::floor(kHeight * 4.0f / 7.0f)) - 1;
    ASSERT_LT(CurveRowAt(300) + 40, 150) << "the curve lies higher than this test expects";
    EXPECT_EQ(At(300, 150), screen.getARGB()) << juce::Colour(At(300, 150)).toString();
    EXPECT_EQ(At(320, line + 2), screen.getARGB()) << "beside the line";
    EXPECT_EQ(At(320, line), kLine.getARGB()) << "the line over the screen";
    // Far under the curve the area tints the screen's colour.
    const int curve = CurveRowAt(134);
    EXPECT_GT(Red(At(134, curve - 50)), screen.getRed());
}

// Under the curve, beyond its glow and the edge shading, the area's colour at each row is the
// curve's colour blended over the backdrop with an alpha rising linearly from 0 at 15 % of the
// height to 0.4 at the top.
TEST_F(FilterScreenWindowTest, TheAreaUnderTheCurveFadesLinearlyFromItsFootToTheTopNeedsDisplay)
{
    ASSERT_TRUE(mHost->Frame());
    const float foot = 0.15f * kHeight;
    int checked = 0;
    for (const int x : {100, 134, 200, 250})
        for (const int row : {32, 40, 52, 64, 76})
        {
            if (row > CurveRowAt(x) - 50)
                continue;
            const float alpha = 0.4f * (static_cast<float>(row) + 0.5f - foot) / (kHeight - foot);
            const juce::Colour expected = kBackground.interpolatedWith(kCurve, alpha);
            const juce::Colour seen(At(x, row));
            for (const auto& [s, e] : {std::pair{seen.getRed(), expected.getRed()},
                                       std::pair{seen.getGreen(), expected.getGreen()},
                                       std::pair{seen.getBlue(), expected.getBlue()}})
                EXPECT_NEAR(s, e, 2) << "at " << x << ", " << row << ": " << seen.toString() << " for "
                                     << expected.toString();
            ++checked;
        }
    EXPECT_GE(checked, 6) << "the curve lies lower than this test expects";
    // Below the foot nothing tints the backdrop but the bottom's shading, which is the same
    // under the curve and beside it.
    EXPECT_EQ(At(134, 20), At(300, 20));
}

// The glow is drawn only near the curve: around a resonant peak it still reaches above the
// peak and to both sides of it, and beyond its reach the screen shows what lies under it.
TEST_F(FilterScreenWindowTest, TheGlowSurroundsAResonantPeakNeedsDisplay)
{
    Set(kResonance, 1.0f);
    ASSERT_TRUE(mHost->Frame());
    int peakX = 0;
    for (int x = 60; x < 340; ++x)
        if (CurveRowAt(x) > CurveRowAt(peakX))
            peakX = x;
    const int peak = CurveRowAt(peakX);
    ASSERT_LT(peak + 40, kHeight) << "the peak lies too high for this test";
    // The glow is faint there: any tint over the backdrop of the same row far from the peak.
    for (const auto& [dx, dy] : {std::pair{0, 6}, std::pair{0, 10}, std::pair{-6, 6}, std::pair{6, 6}})
        EXPECT_GT(Red(At(peakX + dx, peak + dy)), Red(At(300, peak + dy)))
            << "no glow at " << dx << ", " << dy << " from the peak: " << juce::Colour(At(peakX + dx, peak + dy)).toString();
    EXPECT_EQ(At(peakX, peak + 40), At(300, peak + 40)) << "the glow's reach ends";
}

TEST_F(FilterScreenWindowTest, AContinuousRoleAloneLeavesTheFrameAndReleasedResourcesAreMadeAgainNeedsDisplay)
{
    ASSERT_TRUE(mHost->Frame());
    const std::vector<uint8_t> first = mHost->Pixels();
    const int rebuilds = mScreen->GetCurveRebuildCount();
    Set(kCutoffCont, 0.9f);
    Set(kResonanceCont, 0.1f);
    ASSERT_TRUE(mHost->Frame());
    EXPECT_EQ(mScreen->GetCurveRebuildCount(), rebuilds) << "no recompute";
    EXPECT_TRUE(mHost->Pixels() == first) << "the frame is identical";

    // Released with another program current, as other work on the context may leave it.
    JuceKelvoraLib::DeclarativeUI::OpenGLRenderState& state = mHost->mState;
    mHost->OnGLThread([&] {
        mScreen->ReleaseOpenGLResources();
        state.UseShaderProgram(5);
    });
    ASSERT_TRUE(mHost->Frame());
    EXPECT_TRUE(mHost->Pixels() == first) << "drawn again with new frame buffers";

    Set(kCutoff, 0.25f);
    ASSERT_TRUE(mHost->Frame());
    EXPECT_EQ(mScreen->GetCurveRebuildCount(), rebuilds + 1);
    const std::vector<uint8_t> moved = mHost->Pixels();
    EXPECT_FALSE(moved == first) << "a new cutoff moves the curve";
    ASSERT_TRUE(mHost->Frame());
    EXPECT_TRUE(mHost->Pixels() == moved) << "the kept glow is the new curve's";
    Set(kCutoff, 0.5f);
    ASSERT_TRUE(mHost->Frame());
    EXPECT_TRUE(mHost->Pixels() == first) << "and back";

    // A new colour alone redraws the glow in it.
    mScreen->SetForegroundColour(juce::Colour(0xff2080ffu));
    ASSERT_TRUE(mHost->Frame());
    const int curve = CurveRowAt(134);
    EXPECT_EQ(mHost->Pixel(134, curve), 0xff2080ffu);
    const juce::uint32 glow = mHost->Pixel(134, curve + 8);
    EXPECT_GT(glow & 0xff, kBackground.getARGB() & 0xff) << "a blue glow: " << juce::Colour(glow).toString();
}

TEST_F(FilterScreenWindowTest, DetachingTheContextReleasesTheScreensResourcesNeedsDisplay)
{
    ASSERT_TRUE(mHost->Frame());
    mHost->Close();
    // A resize without a context, then a context again: drawn at the new size.
    mScreen->setSize(kWidth / 2, kHeight);
    mHost->setSize(kWidth / 2, kHeight);
    mHost->Open();
    ASSERT_TRUE(mHost->Frame());
    EXPECT_EQ(mScreen->GetFrequencies().size(), static_cast<size_t>(kWidth));
    EXPECT_EQ(At(160, static_cast<int>(std::floor(kHeight * 4.0f / 7.0f)) - 1), kLine.getARGB());
}
} // namespace
} // namespace ProductWidgetTest

