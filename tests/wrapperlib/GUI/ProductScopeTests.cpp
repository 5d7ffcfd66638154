// The oscilloscope in the product's Output panel, under the real controller: bound to the
// processor's feedback stream, its period following the held notes the processor reports.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/displays/Oscilloscope.h"
#include "jucekelvoralib/src/widgets/displays/Spectrum.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/Params/IParamManager.h"

#include "tests/support/DisplayLock.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::Oscilloscope;

// Checks the oscilloscope and the spectrum that share one place in the output panel, with the real
// controller behind them. SetUp builds the layout and finds the scope; the tests then compare its
// geometry with the layout's constants, its stream with the one the controller's data manager
// hands out, and its period with the frequencies sent in as a parameter. Connection, period and
// visibility change through the message loop, so the tests pump messages until the expected state
// appears. Only the period test opens a window and takes the display lock.
class ProductScopeTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        StartWithBuiltLayout();
        // A fatal assertion inside StartWithBuiltLayout returns from that function only. Without
        // this check the lookup below would run on a layout that was not built.
        if (HasFatalFailure())
            return;
        mScope = dynamic_cast<Oscilloscope*>(mBuilder->FindComponent("Scope"));
        ASSERT_NE(mScope, nullptr);
    }
    void TearDown() override
    {
        // The scope belongs to the layout and this is a borrowed pointer, so it is dropped before
        // the base fixture tears down. The display lock goes last, because the root may still be
        // on the desktop until the base has finished.
        mScope = nullptr;
        ProductLayoutFixture::TearDown();
        mDisplay.reset();
    }

    Oscilloscope* mScope = nullptr;
    std::optional<HostFakes::DisplayLock> mDisplay;
};

TEST_F(ProductScopeTest, TheScopeSitsUnderTheOutputRowsOnTheProcessorsStream)
{
    EXPECT_EQ(mScope->getParentComponent(), mBuilder->FindComponent("Panel_Output"));
    EXPECT_EQ(mScope->getBounds(), juce::Rectangle<int>(Pixels("SCOPE_LEFT"), Pixels("SCOPE_TOP"), Pixels("SCOPE_W"),
                                                        Pixels("SCOPE_H")));
    // The panel's width less the label margin on both sides: the scope starts at the labels' left
    // edge and ends as far from the right edge.
    EXPECT_EQ(mScope->getWidth(), Pixels("PANEL_W") - 2 * Pixels("LABEL_LEFT"));
    EXPECT_EQ(mScope->GetTextColour().getARGB(), Oscilloscope::kLabelColour);
    // The rate and the period side by side in the strip over the trace, each within its half
    // with the widest numbers they show.
    EXPECT_EQ(mScope->GetInfoHeight(), Pixels("SCOPE_INFO_H"));
    EXPECT_EQ(mScope->GetTraceArea(),
              juce::Rectangle<int>(0, Pixels("SCOPE_INFO_H"), Pixels("SCOPE_W"), Pixels("SCOPE_H") - Pixels("SCOPE_INFO_H")));
    // Each text gets half the width less 4 pixels, so the two cannot run into each other even at
    // their longest.
    for (const char* label : {"192 kHz", "Period 80.00 ms"})
        EXPECT_LE(mScope->GetFont().getStringWidthFloat(label), static_cast<float>(mScope->getWidth() / 2 - 4)) << label;
    EXPECT_LE(mScope->GetFont().getHeight(), static_cast<float>(Pixels("SCOPE_INFO_H")));
    // The scope connects from the message loop, so its stream pointer is compared only after the
    // wait has succeeded.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return mScope->IsConnected(); }));
    EXPECT_EQ(mScope->GetStreamRecord(), mController->GetProcessDataManager()->GetFeedbackStream(0, 0));
    // The period is in seconds: 20 ms while no frequency has been reported.
    EXPECT_FLOAT_EQ(mScope->GetPeriod(), 0.02f);
}

TEST_F(ProductScopeTest, TheFrequenciesTheProcessorReportsSetThePeriodNeedsDisplay)
{
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "needs an X server (scripts/xvfb-run-with-atoms)";
    mDisplay.emplace();
    mRoot->addToDesktop(0);
    mRoot->setVisible(true);
    // Its ticks run, or rest on the stream after one that found nothing (no audio plays here).
    ASSERT_TRUE(TestWaits::PumpUntil(
        [&] { return mScope->IsConnected() && (mScope->isTimerRunning() || mScope->IsAwaitingSamples()); }));

    // One sounding frequency and three zeros, passed as a block of four floats, 16 bytes. The
    // zeros must not count as notes, or the period would not come from the 440.
    const float hz[4] = {440.0f, 0.0f, 0.0f, 0.0f};
    mController->SetParamValue(WrapperLib::kSourceProcessor, IdOf("ScopeFrequencies"),
                               WrapperLib::ParamValue(hz, sizeof hz));
    // 1 / 440 is 0.0022727 s. The starting period of 0.02 lies far outside the tolerance, so the
    // wait ends only when the reported frequency has been taken over.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return std::abs(mScope->GetPeriod() - 1.0f / 440.0f) < 1e-7f; }))
        << mScope->GetPeriod();
    // 2.2727 ms, shown with two decimals.
    EXPECT_EQ(mScope->GetPeriodText(), "Period 2.27 ms");
}
TEST_F(ProductScopeTest, TheFftSwitchPutsTheSpectrumOfTheSecondStreamInTheScopesPlace)
{
    auto* spectrum = dynamic_cast<JuceKelvoraLib::Spectrum*>(mBuilder->FindComponent("Spectrum"));
    auto* fft = dynamic_cast<JuceKelvoraLib::DeclarativeUI::SmartComponent*>(mBuilder->FindComponent("OutputView"));
    ASSERT_NE(spectrum, nullptr);
    ASSERT_NE(fft, nullptr);
    EXPECT_EQ(spectrum->getParentComponent(), mScope->getParentComponent());
    // Equal bounds under the same parent are what let the switch swap the two without moving
    // anything else in the panel.
    EXPECT_EQ(spectrum->getBounds(), mScope->getBounds());
    // Its own ring: each ring has one reader.
    EXPECT_EQ(spectrum->GetStreamRecord(), mController->GetProcessDataManager()->GetFeedbackStream(0, 1));
    EXPECT_NE(spectrum->GetStreamRecord(), nullptr);
    EXPECT_EQ(spectrum->GetWindowSize(), 4096u);
    EXPECT_TRUE(mScope->isVisible());
    EXPECT_FALSE(spectrum->isVisible());

    // Cleared first, so that the check after the click speaks of the click alone and not of an
    // earlier change.
    mController->GetPresetManager()->SetEditedPresetModified(false);
    ProductLayoutSupport::ClickWith(*fft, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    // Both conditions in one wait: a moment with both displays showing, or neither, does not end
    // it.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return spectrum->isVisible() && !mScope->isVisible(); }));
    EXPECT_EQ(mController->GetParamValue(IdOf("Output View")), 1.0f);
    // A way of looking, not an edit: the preset stays unmodified.
    EXPECT_FALSE(mController->GetPresetManager()->GetEditedPreset().mModified);

    // The same control switches back, so the scope's return depends on the parameter toggling and
    // not on a second button.
    ProductLayoutSupport::ClickWith(*fft, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !spectrum->isVisible() && mScope->isVisible(); }));
}
} // namespace
#endif
