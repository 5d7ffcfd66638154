// The Envelope panel's shape under its four knobs, built from "Vexo V_gui.xml" against the
// real controller: dragging a point edits its stage inside one host gesture per parameter,
// and host automation moves the shape.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/ADSREnvelope.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::ADSREnvelope;
using ProductLayoutSupport::PressEvent;

class ProductEnvelopeShapeTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }

    ADSREnvelope* Shape() { return dynamic_cast<ADSREnvelope*>(mBuilder->FindComponent("Envelope_Shape")); }
    float Value(const char* parameter)
    {
        return Shape()->GetParamController(IdOf(parameter))->GetValue();
    }
    int Count(const std::string& call) const { return static_cast<int>(std::count(mHost.mCalls.begin(), mHost.mCalls.end(), call)); }
};

TEST_F(ProductEnvelopeShapeTest, TheShapeSitsUnderTheKnobsWithTheDefaultStages)
{
    ADSREnvelope* shape = Shape();
    ASSERT_NE(shape, nullptr);
    const juce::Rectangle<int> bounds = mRoot->getLocalArea(shape, shape->getLocalBounds());
    EXPECT_EQ(bounds, juce::Rectangle<int>(Pixels("ENV_LEFT") + Pixels("LABEL_LEFT"),
                                           Pixels("PANEL_TOP") + Pixels("ROW_TOP") + 4 * Pixels("ROW_H") + 8, 181, 96));
    EXPECT_EQ(bounds.getPosition(), juce::Point<int>(470, 416));
    for (const char* parameter : {"Attack", "Decay", "Sustain", "Release"})
        EXPECT_NE(shape->GetParamIdxFromId(IdOf(parameter)), -1) << parameter;
    EXPECT_EQ(shape->PointCentre(2), juce::Point<int>(0, 32));
    EXPECT_EQ(shape->PointCentre(3), juce::Point<int>(30, 52));
    EXPECT_EQ(shape->PointCentre(4), juce::Point<int>(60, 96));
}

TEST_F(ProductEnvelopeShapeTest, DraggingTheDecayPointIsOneHostGesturePerParameterAndMovesTheKnobs)
{
    ADSREnvelope* shape = Shape();
    ASSERT_NE(shape, nullptr);
    auto* decayKnob = dynamic_cast<JuceKelvoraLib::ISlider*>(mBuilder->FindComponent("Knob_Decay"));
    auto* sustainKnob = dynamic_cast<JuceKelvoraLib::ISlider*>(mBuilder->FindComponent("Knob_Sustain"));
    ASSERT_NE(decayKnob, nullptr);
    ASSERT_NE(sustainKnob, nullptr);
    const juce::Image decayBefore = decayKnob->createComponentSnapshot(decayKnob->getLocalBounds(), true, 1.0f);
    const juce::Image sustainBefore = sustainKnob->createComponentSnapshot(sustainKnob->getLocalBounds(), true, 1.0f);

    JuceKelvoraLib::DraggablePoint& point = *shape->GetPoint(3);
    const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
    mHost.mCalls.clear();
    point.mouseDown(PressEvent(point, centre, centre));
    point.mouseDrag(PressEvent(point, centre + juce::Point<float>(15, -10), centre));
    point.mouseUp(PressEvent(point, centre + juce::Point<float>(15, -10), centre));

    const std::string decay = std::to_string(IdOf("Decay"));
    const std::string sustain = std::to_string(IdOf("Sustain"));
    EXPECT_EQ(Count("begin " + decay), 1);
    EXPECT_EQ(Count("end " + decay), 1);
    EXPECT_EQ(Count("begin " + sustain), 1);
    EXPECT_EQ(Count("end " + sustain), 1);
    ASSERT_FALSE(mHost.mCalls.empty());
    EXPECT_EQ(mHost.mCalls.front().rfind("begin ", 0), 0u);
    EXPECT_EQ(mHost.mCalls.back().rfind("end ", 0), 0u);
    EXPECT_NEAR(Value("Decay"), 135.0f / 181.0f, 1e-5f);
    EXPECT_NEAR(Value("Sustain"), 54.0f / 64.0f, 1e-5f);
    EXPECT_EQ(shape->PointCentre(3), juce::Point<int>(45, 42));

    // The knobs show the new values once the change reaches them.
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        return decayKnob->GetParamController(IdOf("Decay"))->GetValue() == Value("Decay") &&
               sustainKnob->GetParamController(IdOf("Sustain"))->GetValue() == Value("Sustain");
    }));
    auto differs = [](const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        return differs(decayBefore, decayKnob->createComponentSnapshot(decayKnob->getLocalBounds(), true, 1.0f)) &&
               differs(sustainBefore, sustainKnob->createComponentSnapshot(sustainKnob->getLocalBounds(), true, 1.0f));
    })) << "the knobs' spans follow";
}

TEST_F(ProductEnvelopeShapeTest, HostAutomationOfTheReleaseMovesTheLastPoint)
{
    ADSREnvelope* shape = Shape();
    ASSERT_NE(shape, nullptr);
    mController->SetParamValue(WrapperLib::kSourceHost, IdOf("Release"), WrapperLib::ParamValue(1.0f));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return shape->PointCentre(4).x == 30 + 60; }))
        << shape->PointCentre(4).x;
}
} // namespace
#endif
