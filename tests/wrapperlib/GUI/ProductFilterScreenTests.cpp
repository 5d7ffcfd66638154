// The filter's response in the Filter panel of "Vexo V_gui.xml", built by the plug-in's UI
// builder against the real controller: where the layout's constants put it, bound to Cutoff
// and Resonance and drawing the processor's low-pass; a drag on it reaches the host as one
// gesture on Cutoff (horizontally) or Resonance (vertically), and host automation moves its
// curve.
#include "ProductLayoutFixture.h"

#include "src/widgets/MultiModeBiquadScreen.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::Vexo::MultiModeBiquadScreen;

juce::MouseEvent ScreenEvent(juce::Component& screen, juce::Point<float> at, juce::Point<float> down)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &screen, &screen, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1,
                            true);
}

// The cutoff in hertz of a normalised Cutoff (20 Hz to 20 kHz, exponential), as the processor
// takes it.
float CutoffHz(float normalised)
{
    return 20.0f * std::pow(1000.0f, normalised);
}

class ProductFilterScreenTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithHostAndLayout(); }

    MultiModeBiquadScreen* Screen()
    {
        auto* screen = dynamic_cast<MultiModeBiquadScreen*>(mBuilder->FindComponent("FilterScreen"));
        // A release would put the shared pointer back where the drag began.
        if (screen != nullptr)
            screen->SetPointerMover([](juce::Point<int>) {});
        return screen;
    }

    void Automate(const char* parameter, float value)
    {
        mController->SetParamValue(WrapperLib::kSourceHost, IdOf(parameter), WrapperLib::ParamValue(value));
        // The screen follows through what the change queued.
        ASSERT_TRUE(TestWaits::PumpQueued());
    }

    // The screen's response in decibels at these frequencies.
    static std::vector<float> Response(MultiModeBiquadScreen& screen, const std::vector<float>& hertz)
    {
        std::vector<float> decibels;
        screen.ComputeResponse(hertz, decibels);
        return decibels;
    }
};

TEST_F(ProductFilterScreenTest, TheFilterPanelShowsTheLowPassOfCutoffAndResonanceBelowItsRows)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    MultiModeBiquadScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParentComponent(), mBuilder->FindComponent("Panel_Filter"));
    EXPECT_EQ(screen->getBounds(), juce::Rectangle<int>(Pixels("SCREEN_LEFT"), Pixels("SCREEN_TOP"),
                                                         Pixels("SCREEN_W"), Pixels("SCREEN_H")));
    // Below the panel's last row, inside the panel, and clear of the fill the layout tests
    // check a gap above the panel's bottom.
    EXPECT_GE(screen->getY(), mBuilder->FindComponent("Row_Resonance")->getBottom());
    EXPECT_LE(screen->getRight(), Pixels("PANEL_W"));
    EXPECT_LT(screen->getBottom(), Pixels("PANEL_H") - Pixels("GAP"));
    EXPECT_EQ(screen->GetForegroundColour(), Colour("ACCENT"));
    // The screen in the scope's colour, its 0 dB line apart from it.
    EXPECT_EQ(screen->GetScreenColour(), Colour("KNOB_TRACK"));
    EXPECT_NE(screen->GetBgColour(), screen->GetScreenColour());

    std::vector<uint32_t> bound;
    for (const auto& controlled : screen->GetControlledParams())
        bound.push_back(controlled.mParamId);
    const std::vector<uint32_t> cutoffAndResonance = {IdOf("Cutoff"), IdOf("Cutoff"), IdOf("Resonance"),
                                                      IdOf("Resonance")};
    EXPECT_EQ(bound, cutoffAndResonance);

    // The processor's one filter: a two-pole low-pass at the Cutoff's frequency, whose
    // resonance is a percentage the screen maps to its own quality factor.
    EXPECT_FALSE(screen->GetWithQ());
    EXPECT_EQ(screen->GetFamily(), JuceKelvoraLib::Vexo::kFamilyLowPass);
    EXPECT_EQ(screen->GetSlope(), 0);
    Automate("Cutoff", 0.5f);
    Automate("Resonance", 0.5f);
    EXPECT_NEAR(screen->GetCutoff(), CutoffHz(0.5f), 1.0f);
    const std::vector<float> lowPass = Response(*screen, {20.0f, CutoffHz(0.5f) * 10.0f});
    EXPECT_NEAR(lowPass[0], 0.0f, 0.5f) << "passes the lows";
    EXPECT_NEAR(lowPass[1], -40.0f, 2.0f) << "12 dB per octave above the cutoff";
}

TEST_F(ProductFilterScreenTest, ADragOnEitherAxisIsOneHostGestureOnItsParameterAndOneUndoStep)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    MultiModeBiquadScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    struct SCase
    {
        const char* mParameter;
        // One pixel of the drag's direction on the screen (y downwards).
        juce::Point<float> mStep;
        // The other axis's jitter, under the lock's hysteresis.
        juce::Point<float> mJitter;
    };
    // Right raises Cutoff, up raises Resonance.
    const SCase cases[] = {{"Cutoff", {1.0f, 0.0f}, {0.0f, 3.0f}}, {"Resonance", {0.0f, -1.0f}, {3.0f, 0.0f}}};
    const float threshold = static_cast<float>(MultiModeBiquadScreen::kDragThreshold);
    for (const SCase& c : cases)
    {
        const uint32_t id = IdOf(c.mParameter);
        Automate(c.mParameter, 0.5f);
        // Changes closer together than the undo's merge window join one step: the second
        // gesture starts after it.
        TestWaits::PumpFor(static_cast<int>(WrapperLib::UndoSystem::kMergeWindowNs / 1.0e6f) + 1);
        const uint64_t transactions = mController->GetUndoSystem()->GetNumberOfTransactions();
        mHost.mCalls.clear();

        const juce::Point<float> down(90.0f, 90.0f);
        screen->mouseDown(ScreenEvent(*screen, down, down));
        // Past the threshold it locks to the axis; then 30 pixels on, with a little jitter.
        for (const float pixels : {threshold, threshold + 15.0f, threshold + 30.0f})
            screen->mouseDrag(ScreenEvent(*screen, down + c.mStep * pixels + c.mJitter, down));
        screen->mouseUp(ScreenEvent(*screen, down + c.mStep * (threshold + 30.0f), down));
        // The gesture's undo step is closed on the message thread after the release.
        EXPECT_TRUE(TestWaits::PumpUntil(
            [&] { return mController->GetUndoSystem()->GetNumberOfTransactions() == transactions + 1; }))
            << c.mParameter;

        ASSERT_GE(mHost.mCalls.size(), 3u) << c.mParameter;
        EXPECT_EQ(mHost.mCalls.front(), "begin " + std::to_string(id));
        EXPECT_EQ(mHost.mCalls.back(), "end " + std::to_string(id));
        const std::string perform = "perform " + std::to_string(id) + " ";
        for (size_t i = 1; i + 1 < mHost.mCalls.size(); ++i)
            ASSERT_EQ(mHost.mCalls[i].rfind(perform, 0), 0u) << mHost.mCalls[i] << ": only " << c.mParameter;
        const float last = std::stof(mHost.mCalls[mHost.mCalls.size() - 2].substr(perform.size()));
        EXPECT_NEAR(last, 0.5f + 30.0f * MultiModeBiquadScreen::kDragSensitivity, 1e-4f) << c.mParameter;
        EXPECT_EQ(mController->GetUndoSystem()->GetNumberOfTransactions(), transactions + 1) << c.mParameter;
    }
    EXPECT_NEAR(screen->GetCutoff(), CutoffHz(0.5f + 30.0f * MultiModeBiquadScreen::kDragSensitivity), 1.0f)
        << "the curve follows its own drag";
}

TEST_F(ProductFilterScreenTest, HostAutomationOfCutoffAndResonanceMovesTheCurve)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    MultiModeBiquadScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    Automate("Cutoff", 0.5f);
    Automate("Resonance", 0.0f);
    screen->UpdateCurveIfNeeded();
    const std::vector<juce::Point<float>> before = screen->GetCurvePoints();
    ASSERT_FALSE(before.empty());
    const float probe = CutoffHz(0.7f);
    const float low = Response(*screen, {probe})[0];

    Automate("Cutoff", 0.9f);
    EXPECT_NEAR(screen->GetCutoff(), CutoffHz(0.9f), 1.0f);
    EXPECT_GT(Response(*screen, {probe})[0], low + 12.0f) << "the cutoff moved above the probe";
    EXPECT_TRUE(screen->UpdateCurveIfNeeded());
    EXPECT_NE(screen->GetCurvePoints(), before);

    // More resonance raises the peak at the cutoff.
    const float flat = Response(*screen, {CutoffHz(0.9f)})[0];
    Automate("Resonance", 1.0f);
    EXPECT_GT(Response(*screen, {CutoffHz(0.9f)})[0], flat + 12.0f);
}
} // namespace
#endif
