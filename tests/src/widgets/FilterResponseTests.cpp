// The filter screens' models without OpenGL: the multimode and comb responses at their
// characteristic points, the type table, the decibel axis, the frequency table, the curve and
// its area, and the four-wide response against the plain formulas.

#include "ProductWidgetTestSupport.h"

#include "src/widgets/CombFilterScreen.h"
#include "src/widgets/FilterResponses.h"
#include "src/widgets/MultiModeBiquadScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ProductWidgetTest
{
namespace
{
using JuceKelvoraLib::Vexo::CombFilterScreen;
using JuceKelvoraLib::Vexo::ComputeMultiModeResponse;
using JuceKelvoraLib::Vexo::ComputeMultiModeResponseScalar;
using JuceKelvoraLib::Vexo::IFilterScreen;
using JuceKelvoraLib::Vexo::MultiModeBiquadScreen;
using JuceKelvoraLib::Vexo::SMultiModeResponse;

// Cutoff of every filter made by Filter(), so expected values depend only on the ratio of
// frequency to cutoff.
constexpr float kFc = 1000.0f;

// Evaluates one frequency. With a count of 1 the four-wide function has to cope with fewer samples
// than it handles at once.
float Response(const SMultiModeResponse& filter, float frequency, bool fourWide = true)
{
    float out[1];
    (fourWide ? ComputeMultiModeResponse : ComputeMultiModeResponseScalar)(filter, &frequency, out, 1);
    return out[0];
}

// Type, family and slope are set independently here, so a test can pair them freely; the screen
// instead derives family and slope from the type.
SMultiModeResponse Filter(int type, int family, int slope, float q = 1.0f)
{
    SMultiModeResponse filter;
    filter.mType = type;
    filter.mFamily = family;
    filter.mSlope = slope;
    filter.mCutoff = kFc;
    filter.mQ = q;
    return filter;
}

class FilterResponseTest : public UiTest::JuceUiTest
{
protected:
    // Cutoff 0..2000 Hz, resonance 0..10 and comb frequency 0..1000 Hz as plain values; 14
    // filter types.
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        // With a linear 0..2000 range the normalised value 0.5 stands for 1000 Hz. The resonance
        // range below turns 0.0707 into 0.707.
        mGenerator.mParams[kCutoff].mMapping = MappingTools::PotardMapping(1, -1, 0.0f, 2000.0f, 1.0f, 0.5f);
        mGenerator.mParams[kResonance].mMapping = MappingTools::PotardMapping(1, -1, 0.0f, 10.0f, 1.0f, 0.5f);
        // The continuous twins share their parameter's mapping, which the screen takes.
        mGenerator.mParams[kCutoffCont].mMapping = mGenerator.mParams[kCutoff].mMapping;
        mGenerator.mParams[kResonanceCont].mMapping = mGenerator.mParams[kResonance].mMapping;
        // Item counts are the divisors in SetItem(), so they must match the number of choices the
        // screen expects.
        mGenerator.mParams[kType].mItemCount = 14;
        mGenerator.mParams[kFamily].mItemCount = 4;
        mGenerator.mParams[kSlope].mItemCount = 3;
        mGenerator.mParams[kFreq].mMapping = MappingTools::PotardMapping(1, -1, 0.0f, 1000.0f, 1.0f, 0.5f);
    }

    // Ids and role names are matched by position, so the two lists must keep the same length and
    // order.
    std::unique_ptr<MultiModeBiquadScreen> MultiMode(bool withQ)
    {
        return std::make_unique<MultiModeBiquadScreen>(
            "filter", &mGenerator,
            std::vector<uint32_t>{kCutoff, kResonance, kCutoffCont, kResonanceCont, kType, kFamily, kSlope},
            std::vector<std::string>{"Cutoff", "Resonance", "Cutoff_Cont", "Resonance_Cont", "Type", "Family", "Slope"},
            withQ);
    }
    // Freq and Gain are the parameters the tests move. Until kFreq is set the comb frequency is 0,
    // which one test relies on.
    std::unique_ptr<CombFilterScreen> Comb(bool withQ)
    {
        return std::make_unique<CombFilterScreen>(
            "comb", &mGenerator, std::vector<uint32_t>{kCutoff, kFreq, kGain, kFeedFwd},
            std::vector<std::string>{"Cutoff", "Freq", "Gain", "FeedFwd"}, withQ);
    }
    // A parameter change as the parameter's controller reports it.
    void Set(IFilterScreen& screen, uint32_t id, float value)
    {
        // The value is stored before the call because the callback passes only the id, leaving the
        // screen to fetch the value itself.
        mGenerator.mParams[id].mValue = value;
        screen.OnParamValueChanged(id);
    }
    void SetItem(IFilterScreen& screen, uint32_t id, int index)
    {
        // Spreads the items evenly over 0..1: type 3 of 14 becomes 3/13, about 0.231, and the last
        // item becomes exactly 1. The parameter needs at least two items, or the divisor is zero.
        Set(screen, id, static_cast<float>(index) / static_cast<float>(mGenerator.mParams[id].mItemCount - 1));
    }

    Generator mGenerator;
};

TEST_F(FilterResponseTest, OnePoleTypesAreThreeDecibelsDownAtTheCutoff)
{
    // At the cutoff a one-pole filter passes half the power, for low-pass and high-pass alike: 10
    // log10(1/2) = -3.0103 dB.
    for (int type : {0, 4})
        for (bool fourWide : {true, false})
            EXPECT_NEAR(Response(Filter(type, 3, 0), kFc, fourWide), -3.0103f, 1e-4f) << "type " << type;
    // Ten times the cutoff gives a squared ratio of 100, so the low-pass passes 1/101 of the power
    // (about -20.04 dB) and the high-pass 100/101 (about -0.04 dB).
    EXPECT_NEAR(Response(Filter(0, 3, 0), 10.0f * kFc), 10.0f * std::log10(1.0f / 101.0f), 1e-4f) << "low-pass falls";
    EXPECT_NEAR(Response(Filter(4, 3, 0), 10.0f * kFc), 10.0f * std::log10(100.0f / 101.0f), 1e-4f);
}

TEST_F(FilterResponseTest, TheTwoPoleSectionAtTheCutoffFollowsItsQualityAndPower)
{
    // Decibel factors for slopes 0, 1 and 2: each slope raises the section's power response to the
    // next power. With Q 2 and slope 1 the band-pass gives 20 log10(2), about 6.02 dB, and the
    // high-pass 20 log10(4), about 12.04 dB.
    const float powers[3] = {10.0f, 20.0f, 30.0f};
    for (int slope = 0; slope < 3; ++slope)
    {
        // At Q 1 the section has unit gain at the cutoff, and raising 1 to any power leaves 0 dB.
        EXPECT_NEAR(Response(Filter(1, 0, slope, 1.0f), kFc), 0.0f, 1e-4f) << "low-pass, Q 1, slope " << slope;
        for (float q : {0.5f, 2.0f, 7.0f})
        {
            // y = X / (Q D) = 1 / (Q / Q^2) = Q at X = 1.
            EXPECT_NEAR(Response(Filter(8, 2, slope, q), kFc), powers[slope] * std::log10(q), 1e-4f)
                << "band-pass, Q " << q << ", slope " << slope;
            EXPECT_NEAR(Response(Filter(5, 1, slope, q), kFc), powers[slope] * std::log10(q * q), 1e-4f)
                << "high-pass peak";
        }
    }
    // Zero power has a logarithm of minus infinity, so the response is passed on unclamped and
    // later code must accept it.
    EXPECT_TRUE(std::isinf(Response(Filter(11, 3, 0, 1.0f), kFc))) << "the notch is a zero at fc";
}

TEST_F(FilterResponseTest, TheCombPeaksAtFortyDecibelsAndIsFlatWithoutGain)
{
    auto comb = Comb(true);
    Set(*comb, kFreq, 0.1f); // 100 Hz
    // The top of the gain range stops at 0.99. At 1 the feedback denominator (1 - g)^2 would be
    // zero at a peak; at 0.99 it is 0.0001, which gives 40 dB.
    Set(*comb, kGain, 1.0f); // with-q: 0.99
    EXPECT_FLOAT_EQ(comb->GetGain(), 0.99f);
    EXPECT_FLOAT_EQ(comb->GetCombFrequency(), 100.0f);
    EXPECT_FALSE(comb->IsFeedForward());
    std::vector<float> db;
    // 100 and 200 Hz are whole multiples of the comb frequency and are peaks; 50 and 150 Hz lie
    // halfway between multiples. The trough is 1/1.99^2, about -5.98 dB.
    comb->ComputeResponse({100.0f, 200.0f, 50.0f, 150.0f}, db);
    EXPECT_NEAR(db[0], 40.0f, 0.02f) << "cos phi = 1";
    EXPECT_NEAR(db[1], 40.0f, 0.02f);
    EXPECT_NEAR(db[2], 10.0f * std::log10(1.0f / (1.99f * 1.99f)), 1e-3f) << "cos phi = -1: the trough";
    EXPECT_LT(db[3], db[0]);

    // Feed-forward turns the shape over: the peak is only 1.99^2, about +5.98 dB, and the deep
    // point is the notch at half the comb frequency.
    Set(*comb, kFeedFwd, 1.0f);
    EXPECT_TRUE(comb->IsFeedForward());
    comb->ComputeResponse({100.0f, 50.0f}, db);
    EXPECT_NEAR(db[0], 10.0f * std::log10(1.99f * 1.99f), 1e-3f);
    EXPECT_LT(db[1], -30.0f) << "feed-forward notch";

    // Without gain the delayed path contributes nothing, so both structures must give 0 dB at any
    // frequency.
    Set(*comb, kGain, 0.0f);
    for (bool feedForward : {true, false})
    {
        Set(*comb, kFeedFwd, feedForward ? 1.0f : 0.0f);
        comb->ComputeResponse({20.0f, 77.0f, 100.0f, 5000.0f}, db);
        for (float value : db)
            EXPECT_NEAR(value, 0.0f, 1e-6f) << (feedForward ? "feed-forward" : "feedback");
    }
}

TEST_F(FilterResponseTest, ACombWithoutFrequencyLiesBelowTheScreen)
{
    // kFreq is left untouched on purpose: a comb frequency of 0 leaves the phase undefined, and
    // the response becomes NaN.
    auto comb = Comb(false);
    EXPECT_EQ(comb->GetCombFrequency(), 0.0f);
    comb->setSize(50, 40);
    ASSERT_TRUE(comb->UpdateCurveIfNeeded());
    // Two samples per pixel on a width of 50 make 100 points. DecibelsToY() sends each NaN to -10,
    // outside the visible height, so there is still a complete curve to draw.
    ASSERT_EQ(comb->GetCurvePoints().size(), 100u);
    for (const juce::Point<float>& point : comb->GetCurvePoints())
        EXPECT_EQ(point.y, -10.0f);
    std::vector<float> db;
    comb->ComputeResponse({20.0f}, db);
    EXPECT_TRUE(std::isnan(db[0]));
}

TEST_F(FilterResponseTest, TheDecibelAxisRunsFromMinusEightyToSixtyWithMarginsOutside)
{
    auto screen = MultiMode(false);
    const float h = 100.0f;
    // Heights are measured from the bottom: y = (dB + 80) / 140 * h. Values off the scale are not
    // clamped to the edge but moved 10 units beyond it, so they do not show as a line along the
    // border.
    EXPECT_FLOAT_EQ(screen->DecibelsToY(-80.0f, h), 0.0f);
    EXPECT_FLOAT_EQ(screen->DecibelsToY(-80.01f, h), -10.0f);
    EXPECT_FLOAT_EQ(screen->DecibelsToY(60.0f, h), h);
    EXPECT_FLOAT_EQ(screen->DecibelsToY(60.01f, h), h + 10.0f);
    // NaN has to be caught as well, since it would otherwise spread into the curve's vertices.
    EXPECT_FLOAT_EQ(screen->DecibelsToY(std::nanf(""), h), -10.0f);
    EXPECT_NEAR(screen->DecibelsToY(0.0f, 140.0f), 80.0f, 1e-4f) << "0 dB at 4/7 of the height";
}

TEST_F(FilterResponseTest, TheTypePicksFamilyAndSlopeAndTheOnePoleTypesKeepTheSlope)
{
    auto screen = MultiMode(true);
    // Type 1 is the state before any parameter has been reported.
    EXPECT_EQ(screen->GetType(), 1);
    struct SStep
    {
        int mType, mFamily, mSlope;
    };
    // The order of the steps matters, because one-pole types 0 and 4 keep the slope of the step
    // before. Type 0 is expected with slope 0 after type 11 and with slope 1 after type 6. The
    // other types set both values: type 3 gives family 0 and slope 2.
    const SStep steps[] = {{3, 0, 2}, {4, 3, 2}, {11, 3, 0}, {0, 3, 0}, {6, 1, 1}, {0, 3, 1},
                           {10, 2, 2}, {13, 3, 2}, {2, 0, 1}};
    for (const SStep& step : steps)
    {
        SetItem(*screen, kType, step.mType);
        EXPECT_EQ(screen->GetType(), step.mType);
        EXPECT_EQ(screen->GetFamily(), step.mFamily) << "type " << step.mType;
        EXPECT_EQ(screen->GetSlope(), step.mSlope) << "type " << step.mType;
    }
    // Family and slope driven directly.
    SetItem(*screen, kFamily, 2);
    // Slope index 0 differs from the 1 left by the last step, so the check proves that the
    // parameter itself was taken up.
    SetItem(*screen, kSlope, 0);
    EXPECT_EQ(screen->GetFamily(), 2);
    EXPECT_EQ(screen->GetSlope(), 0);
    EXPECT_TRUE(screen->NeedsUpdate());
}

TEST_F(FilterResponseTest, ContinuousRolesAloneNeverChangeTheDrawingAndTheShownValuesStartAtOne)
{
    auto screen = MultiMode(true);
    // The shown values are 1, not the parameters' current values, until the first change is
    // reported.
    EXPECT_EQ(screen->GetCutoff(), 1.0f);
    EXPECT_EQ(screen->GetResonance(), 1.0f);
    // The continuous twins are what a drag writes; the drawing follows the plain Cutoff and
    // Resonance, so these two calls must not request a redraw.
    Set(*screen, kCutoffCont, 0.9f);
    Set(*screen, kResonanceCont, 0.9f);
    EXPECT_FALSE(screen->NeedsUpdate());
    EXPECT_EQ(screen->GetCutoff(), 1.0f);
    Set(*screen, kCutoff, 0.5f);
    Set(*screen, kResonance, 0.0707f);
    EXPECT_TRUE(screen->NeedsUpdate());
    EXPECT_FLOAT_EQ(screen->GetCutoff(), 1000.0f);
    EXPECT_NEAR(screen->GetResponseSettings().mQ, 0.707f, 1e-5f) << "with-q: the plain resonance is Q";

    // Without with-q the resonance v runs through 0.1 + 14.9 (e^(5v) - 1) / (e^5 - 1): 15 at v =
    // 1, but only about 1.23 at v = 0.5.
    auto mapped = MultiMode(false);
    Set(*mapped, kResonance, 1.0f);
    EXPECT_NEAR(mapped->GetResponseSettings().mQ, 15.0f, 1e-3f) << "the exponential curve's top";
    Set(*mapped, kResonance, 0.5f);
    const float expected = 0.1f + 14.9f * (std::exp(2.5f) - 1.0f) / (std::exp(5.0f) - 1.0f);
    EXPECT_NEAR(mapped->GetResponseSettings().mQ, expected, 1e-3f);
}

TEST_F(FilterResponseTest, TheFrequencyTableHasTwoSamplesPerPixelUpToJustBelowTwentyKilohertz)
{
    auto screen = MultiMode(true);
    screen->setSize(300, 100);
    const std::vector<float>& table = screen->GetFrequencies();
    ASSERT_EQ(table.size(), 600u);
    EXPECT_FLOAT_EQ(table.front(), 20.0f);
    EXPECT_LT(table.back(), 20000.0f);
    // 1.30103 is log10(20), and the table covers three decades in 600 steps. The last sample is
    // step 599, about 19.77 kHz, so 20 kHz itself is not reached.
    EXPECT_NEAR(table.back(), std::pow(10.0f, 1.30103f + 3.0f * 599.0f / 600.0f), 1.0f);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
    ASSERT_TRUE(screen->UpdateCurveIfNeeded());
    // One strip of (x, y) floats: four vertices per segment of the open curve, three more at
    // each sharp turn.
    const size_t stripFloats = screen->GetCurveStrip().size();
    // 600 points make 599 segments and at least 4792 floats. Three extra vertices are six floats,
    // which is why the surplus must divide by 6.
    EXPECT_GE(stripFloats, 2u * 4u * 599u);
    EXPECT_EQ((stripFloats - 2u * 4u * 599u) % 6u, 0u);
    const std::vector<float>& fill = screen->GetFillPolygon();
    // 600 curve points plus three closing ones, two floats each. The closing ones begin at (600,
    // 0), the bottom right corner; x counts samples, so it reaches 600 on a width of 300.
    ASSERT_EQ(fill.size(), 1206u);
    EXPECT_EQ(fill[1200], 600.0f);
    EXPECT_EQ(fill[1201], 0.0f);
    EXPECT_EQ(fill[1205], fill[1]) << "closed at the first point's height";
    EXPECT_FALSE(screen->UpdateCurveIfNeeded()) << "nothing changed";

    // A width of zero must still count as a change, or the old curve would remain. The strip
    // becomes empty, while the fill keeps its three closing points.
    screen->setSize(0, 100);
    EXPECT_TRUE(screen->GetFrequencies().empty());
    ASSERT_TRUE(screen->UpdateCurveIfNeeded());
    EXPECT_TRUE(screen->GetCurveStrip().empty());
    EXPECT_EQ(screen->GetFillPolygon(), (std::vector<float>{0, 0, 0, 0, 0, 0})) << "three points at the origin";
}

TEST_F(FilterResponseTest, FourWideAndScalarResponsesAgree)
{
    std::vector<float> frequencies;
    // 1603 is 4 * 400 + 3, so the four-wide loop is left with three samples and its remainder is
    // compared too.
    for (int i = 0; i < 1603; ++i)
        frequencies.push_back(std::pow(10.0f, 1.30103f + 3.0f * static_cast<float>(i) / 1603.0f));
    std::vector<float> fast(frequencies.size());
    std::vector<float> plain(frequencies.size());
    int compared = 0;
    // 4 types, 5 families, 3 slopes and 4 Q values make 240 filters. Family 4 lies past the four
    // the parameter offers, so both versions must also agree on an unlisted family.
    for (int type : {0, 1, 4, 5})
        for (int family = 0; family < 5; ++family)
            for (int slope = 0; slope < 3; ++slope)
                for (float q : {0.1f, 0.707f, 3.0f, 15.0f})
                {
                    const SMultiModeResponse filter = Filter(type, family, slope, q);
                    ComputeMultiModeResponse(filter, frequencies.data(), fast.data(), frequencies.size());
                    ComputeMultiModeResponseScalar(filter, frequencies.data(), plain.data(), frequencies.size());
                    for (size_t i = 0; i < frequencies.size(); ++i)
                    {
                        // Differences of infinities or NaNs mean nothing, so for those samples the
                        // two versions need only agree on whether the result is NaN.
                        if (std::isfinite(plain[i]))
                        {
                            ASSERT_NEAR(fast[i], plain[i], 1e-4f)
                                << "type " << type << " family " << family << " slope " << slope << " Q " << q
                                << " f " << frequencies[i];
                            ++compared;
                        }
                        else
                            ASSERT_EQ(std::isnan(fast[i]), std::isnan(plain[i])) << frequencies[i];
                    }
                }
    // Guards against passing with nothing compared, as would happen if the plain formula gave no
    // finite values.
    EXPECT_GT(compared, 1000);
}
} // namespace
} // namespace ProductWidgetTest

namespace ProductWidgetTest
{
namespace
{
// Without an OpenGL frame (the editor's software mode, or a snapshot) the screen draws itself
// with the toolkit: the 0 dB line, the curve and the area under it on black.
TEST_F(FilterResponseTest, WithoutOpenGLTheScreenPaintsItsLineAndCurveWithTheToolkit)
{
    const juce::Colour curve(0xff20e040);
    const juce::Colour line(0xffc0c0c0);
    auto screen = MultiMode(true);
    screen->setSize(400, 200);
    screen->SetForegroundColour(curve);
    // SetBgColour() colours the 0 dB line, as the pixel check on lineRow shows; the area behind it
    // belongs to SetScreenColour().
    screen->SetBgColour(line);
    SetItem(*screen, kType, 1);
    Set(*screen, kCutoff, 0.5f);     // 1 kHz
    Set(*screen, kResonance, 0.0707f); // Q 0.707

    const juce::Image image = screen->createComponentSnapshot(screen->getLocalBounds(), true, 1.0f);
    // DecibelsToY() counts from the bottom and image rows from the top, hence the subtraction: 0
    // dB is at 114.3 of 200, so the line is in row 85.
    const int lineRow = static_cast<int>(std::floor(200.0f - screen->DecibelsToY(0.0f, 200.0f)));
    // Far above the cutoff the curve lies far below the line, which shows alone.
    EXPECT_EQ(image.getPixelAt(320, lineRow).getARGB(), line.getARGB());
    // A fifth of the cutoff lies on the line: the curve is drawn there.
    bool curveOnTheLine = false;
    // Column 134 of 400 is about 20 * 10^(3 * 134 / 400), or 202 Hz. A few rows on either side are
    // searched because the curve is not exactly at 0 dB there.
    for (int y = lineRow - 3; y <= lineRow + 3; ++y)
    {
        // The limits accept blended edges of the green curve and reject the grey line, whose red
        // is 192.
        const juce::Colour pixel = image.getPixelAt(134, y);
        curveOnTheLine = curveOnTheLine || (pixel.getGreen() > 150 && pixel.getRed() < 100 && pixel.getBlue() < 120);
    }
    EXPECT_TRUE(curveOnTheLine);
    // Near the top, above the curve and the area's fade, the screen is black.
    EXPECT_EQ(image.getPixelAt(5, 5).getARGB(), juce::Colours::black.getARGB());
    // Under the curve at low frequencies the area tints the black green.
    const juce::Colour area = image.getPixelAt(20, 195);
    // Only the channel order and a minimum are checked, because the area is a faded tint of the
    // curve's colour.
    EXPECT_GT(area.getGreen(), area.getRed());
    EXPECT_GT(area.getGreen(), 20);
}

// The screen's colour stands in for the black in the toolkit's drawing too.
TEST_F(FilterResponseTest, WithoutOpenGLTheScreenColourFillsTheScreen)
{
    const juce::Colour screenColour(0xff4a5360u);
    auto screen = MultiMode(true);
    screen->setSize(400, 200);
    screen->SetForegroundColour(juce::Colour(0xff20e040));
    screen->SetBgColour(juce::Colour(0xffc0c0c0));
    // Set last of the three colours, and expected where the previous test finds black.
    screen->SetScreenColour(screenColour);
    SetItem(*screen, kType, 1);
    Set(*screen, kCutoff, 0.5f);
    const juce::Image image = screen->createComponentSnapshot(screen->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(image.getPixelAt(5, 5).getARGB(), screenColour.getARGB());
    // Near the right edge the low-pass curve has fallen far down, so a pixel close to the top
    // shows the plain background.
    EXPECT_EQ(image.getPixelAt(395, 20).getARGB(), screenColour.getARGB());
}
} // namespace
} // namespace ProductWidgetTest
