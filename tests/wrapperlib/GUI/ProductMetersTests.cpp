// The output peak beside the Volume knob in the product's editor: the processor's "Meter"
// drawn as an upright bar on the meter's scale, and the clip light under it.
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/widgets/meters/VuMeterClip.h"
#include "jucekelvoralib/src/widgets/meters/VuMeterViews.h"
#include "basictools/math/mapping/VuMeterMapping.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using ProductLayoutSupport::ProductEditorTest;

class ProductMetersTest : public ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        mMeter = dynamic_cast<JuceKelvoraLib::SoftVuMeter*>(Find("OutputMeter"));
        mClip = dynamic_cast<JuceKelvoraLib::VuMeterClip*>(Find("OutputClip"));
        ASSERT_NE(mMeter, nullptr);
        ASSERT_NE(mClip, nullptr);
        mMeterId = IdOf("Meter");
    }
    // As the audio side queues the processor's output peak for the message thread.
    void Publish(float amplitude)
    {
        ASSERT_TRUE(mController->GetProcessDataManager()->AddParameterPacketOnOutputQueue(
            0, {static_cast<int32_t>(mMeterId), 0, amplitude}));
        const float target = MappingTools::PpmPosition(amplitude);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return std::abs(mMeter->GetTarget() - target) < 1e-5f; })) << amplitude;
    }
    int Pixels(const char* name)
    {
        return static_cast<int>(mController->GetEditor().GetUIBuilder(0)->GetShared().mConstants.at(name));
    }
    uint32_t Colour(const char* name)
    {
        return mController->GetEditor().GetUIBuilder(0)->GetShared().mColourConstants.at(name).getARGB();
    }
    // The Output panel's pixel at a fraction of the meter's height from its bottom, in its
    // middle column.
    uint32_t MeterPixel(double fromBottom)
    {
        juce::Component* panel = Find("Panel_Output");
        const juce::Rectangle<int> area = panel->getLocalArea(mMeter, mMeter->getLocalBounds());
        const juce::Image image = panel->createComponentSnapshot(panel->getLocalBounds(), true, 1.0f);
        const int y = area.getBottom() - 1 - static_cast<int>(fromBottom * area.getHeight());
        return image.getPixelAt(area.getCentreX(), y).getARGB();
    }

    JuceKelvoraLib::SoftVuMeter* mMeter = nullptr;
    JuceKelvoraLib::VuMeterClip* mClip = nullptr;
    uint32_t mMeterId = 0;
};

TEST_F(ProductMetersTest, TheMeterSitsBesideTheVolumeKnobWithTheClipLightUnderIt)
{
    EXPECT_EQ(mMeter->getParentComponent(), Find("Row_Volume"));
    EXPECT_EQ(mMeter->getBounds(),
              juce::Rectangle<int>(Pixels("METER_LEFT"), Pixels("METER_TOP"), Pixels("METER_W"), Pixels("METER_H")));
    EXPECT_EQ(mClip->getBounds().getY(), Pixels("METER_TOP") + Pixels("METER_H") + 2);
    EXPECT_EQ(mClip->getHeight(), Pixels("CLIP_SIDE"));
    EXPECT_TRUE(mMeter->IsVertical());
    EXPECT_EQ(mMeter->GetReleaseSteps(), 10);
    EXPECT_EQ(mMeter->GetPeakHoldSteps(), 25);
    EXPECT_FALSE(mMeter->isTimerRunning()) << "silent, the meter does not tick";
    EXPECT_EQ(MeterPixel(0.5), Colour("METER_TRACK")) << "no bar while silent";
}

TEST_F(ProductMetersTest, TheProcessorsPeakShowsAsABar)
{
    Publish(0.630957f);
    EXPECT_EQ(MeterPixel(0.8), Colour("ACCENT"));
    EXPECT_EQ(MeterPixel(0.95), Colour("METER_TRACK"));
}

TEST_F(ProductMetersTest, ARiseFromRestShowsBeforeAnyTickAndTheFallStepsOncePerTick)
{
    ASSERT_FALSE(mMeter->isTimerRunning()) << "at rest";
    // 0 dB fills the bar to its top row at once.
    Publish(1.0f);
    EXPECT_NE(MeterPixel(0.99), Colour("METER_TRACK")) << "the top row lit before any tick";
    EXPECT_EQ(mMeter->GetLevel(), 1.0f);

    // Silence: the change itself takes the fall's first tenth; then each tick fired by hand
    // one more. (A tick the loop may have fired meanwhile only lowers the start.)
    Publish(0.0f);
    mMeter->stopTimer();
    float level = mMeter->GetLevel();
    EXPECT_LE(level, 0.9f + 1e-5f) << "the first step at the change";
    for (int tick = 0; tick < 10 && level > 0.0f; ++tick)
    {
        mMeter->timerCallback();
        EXPECT_NEAR(mMeter->GetLevel(), std::max(level - 0.1f, 0.0f), 1e-5) << tick;
        level = mMeter->GetLevel();
    }
    EXPECT_EQ(level, 0.0f);
    EXPECT_EQ(MeterPixel(0.5), Colour("METER_TRACK")) << "no bar once fallen";
}

TEST_F(ProductMetersTest, FullScaleLightsTheClipLightForOneAndAHalfSeconds)
{
    const uint32_t off = Colour("CLIP_OFF");
    const uint32_t on = Colour("CLIP_ON");
    auto clipPixel = [&] {
        return mClip->createComponentSnapshot(mClip->getLocalBounds(), true, 1.0f)
            .getPixelAt(mClip->getWidth() / 2, mClip->getHeight() / 2)
            .getARGB();
    };
    EXPECT_EQ(clipPixel(), off);
    Publish(1.0f);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mClip->GetToggleState(); }));
    EXPECT_EQ(clipPixel(), on);
    Publish(0.1f);
    ASSERT_TRUE(mClip->isTimerRunning());
    EXPECT_EQ(mClip->getTimerInterval(), 1500);
    mClip->timerCallback();
    EXPECT_FALSE(mClip->GetToggleState());
    EXPECT_EQ(clipPixel(), off);
}
} // namespace
#endif
