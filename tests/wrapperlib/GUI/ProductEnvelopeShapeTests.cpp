// The Envelope panel's shape under its four knobs, built from "Vexo V_gui.xml" against the real
// controller: the whole envelope and its handles inside the box at the default stages and at
// each shipped shape, the sustain at its level; dragging a point edits its stage inside one host
// gesture per parameter, and turning a knob (host automation) moves the shape. Expectations
// come from the layout's constants.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/envelopes/ADSREnvelope.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"

#include "PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::ADSREnvelope;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using PixelChecks::NearColour;
using ProductLayoutSupport::PressEvent;

// Attack, decay, sustain and release as the shipped shapes hold them, in the order the panel's
// next step loads them (resources/envelope/Factory).
struct SShape
{
    const char* mName;
    std::array<float, 4> mStages;
};
constexpr SShape kShapes[] = {
    {"Default", {0.0f, 0.5f, 0.7f, 0.5f}},
    {"Organ", {0.0f, 0.5f, 1.0f, 0.1f}},
    {"Pad", {0.6f, 0.6f, 0.8f, 0.7f}},
    {"Pluck", {0.0f, 0.3f, 0.0f, 0.35f}},
};
constexpr const char* kStages[] = {"Attack", "Decay", "Sustain", "Release"};

class ProductEnvelopeShapeTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }

    ADSREnvelope* Shape() { return dynamic_cast<ADSREnvelope*>(mBuilder->FindComponent("Envelope_Shape")); }
    float Value(const char* parameter) { return Shape()->GetParamController(IdOf(parameter))->GetValue(); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(mHost.mCalls.begin(), mHost.mCalls.end(), call)); }

    // The box in the editor, and where the envelope is drawn in it, from the constants.
    juce::Rectangle<int> Box() const
    {
        const int top = Pixels("ENV_SHAPE_TOP");
        return {Pixels("ENV_LEFT") + Pixels("LABEL_LEFT"), Pixels("PANEL_TOP") + top,
                Pixels("PANEL_W") - 2 * Pixels("LABEL_LEFT"), Pixels("PANEL_H") - top - Pixels("LABEL_LEFT")};
    }
    juce::Rectangle<int> Area() const { return Box().reduced(Pixels("ENV_SHAPE_MARGIN")); }
    // The sustain's segment, that share of a third of the width; the widest a time stage may
    // be, a third of what it leaves.
    double SustainWidth() const { return Area().getWidth() * Constant("ENV_SUSTAIN_SIZE") / 3.0; }
    double Stage() const { return (Area().getWidth() - SustainWidth()) / 3.0; }
    juce::Point<int> InEditor(int point) { return mRoot->getLocalPoint(Shape(), Shape()->PointCentre(point)); }

    // Every handle whole inside the box, at rest and hovered; the curve in the drawing area; the
    // sustain's segment at its level, drawn in the curve's colour.
    void ExpectShapeOf(const std::array<float, 4>& stages)
    {
        ADSREnvelope& shape = *Shape();
        const juce::Rectangle<int> box = Box();
        const juce::Rectangle<int> area = Area();
        ASSERT_EQ(mRoot->getLocalArea(&shape, shape.getLocalBounds()), box);
        for (int point = 2; point <= 4; ++point)
        {
            const float radius = shape.GetPoint(point)->GetHoverDiameter() / 2.0f;
            const juce::Point<float> centre = InEditor(point).toFloat();
            EXPECT_TRUE(box.toFloat().contains(juce::Rectangle<float>(2 * radius, 2 * radius).withCentre(centre)))
                << "handle " << point << " at " << centre.toString();
        }
        const juce::Rectangle<float> curve =
            shape.BuildCurve().getBounds().translated(static_cast<float>(box.getX()), static_cast<float>(box.getY()));
        EXPECT_TRUE(area.toFloat().expanded(0.5f).contains(curve)) << curve.toString() << " in " << area.toString();

        // The stages' widths and the sustain's height.
        const juce::Point<int> attack = InEditor(2);
        const juce::Point<int> decay = InEditor(3);
        const juce::Point<int> release = InEditor(4);
        EXPECT_NEAR(attack.x, area.getX() + stages[0] * Stage(), 1.0);
        EXPECT_EQ(attack.y, area.getY()) << "an unbound peak is the top";
        EXPECT_NEAR(decay.x - attack.x, stages[1] * Stage(), 1.0);
        EXPECT_NEAR(decay.y, area.getBottom() - stages[2] * area.getHeight(), 1.0) << "the sustain's level";
        EXPECT_NEAR(release.x - decay.x, SustainWidth() + stages[3] * Stage(), 1.0);
        EXPECT_EQ(release.y, area.getBottom());
        EXPECT_LE(release.x, area.getRight());

        const juce::Image editor = mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f);
        const int middle = decay.x + static_cast<int>(SustainWidth() / 2);
        EXPECT_TRUE(NearColour(editor.getPixelAt(middle, decay.y), Colour("ACCENT"), 24))
            << "the sustain's segment at (" << middle << ", " << decay.y << ")";
    }
};

TEST_F(ProductEnvelopeShapeTest, TheWholeEnvelopeFitsItsBoxAtTheDefaultStagesAndAtEachShippedShape)
{
    ADSREnvelope* shape = Shape();
    ASSERT_NE(shape, nullptr);
    for (const char* parameter : kStages)
        EXPECT_NE(shape->GetParamIdxFromId(IdOf(parameter)), -1) << parameter;
    EXPECT_EQ(Box(), juce::Rectangle<int>(600, 416, 246, 128));
    EXPECT_EQ(shape->GetMargin(), Pixels("ENV_SHAPE_MARGIN"));

    for (const SShape& expected : kShapes)
    {
        SCOPED_TRACE(expected.mName);
        if (&expected != &kShapes[0])
        {
            SmartComponent* next = mBuilder->FindComponent("EnvNext");
            ASSERT_NE(next, nullptr);
            ProductLayoutSupport::ClickWith(*next, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        }
        ASSERT_TRUE(TestWaits::PumpUntil([&] {
            for (size_t i = 0; i < 4; ++i)
                if (std::abs(Value(kStages[i]) - expected.mStages[i]) > 1e-4f)
                    return false;
            return true;
        })) << "the shape's stages were not loaded";
        ExpectShapeOf(expected.mStages);
    }
}

// The extremes no shipped shape reaches: every stage at its longest, every one at nothing.
TEST_F(ProductEnvelopeShapeTest, TheLongestAndTheShortestStagesStayInsideTheBox)
{
    for (const float value : {1.0f, 0.0f})
    {
        SCOPED_TRACE(value);
        for (const char* parameter : kStages)
            mController->SetParamValue(WrapperLib::kSourceHost, IdOf(parameter), WrapperLib::ParamValue(value));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Value("Release") == value && Value("Sustain") == value; }));
        ExpectShapeOf({value, value, value, value});
    }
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
    const juce::Point<int> before = InEditor(3);
    const juce::Point<int> attack = InEditor(2);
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
    // The decay as long as the point's distance from the attack's end; the level its height.
    const juce::Point<int> dropped = before + juce::Point<int>(15, -10);
    EXPECT_NEAR(Value("Decay"), (dropped.x - attack.x) / Stage(), 1e-4);
    EXPECT_NEAR(Value("Sustain"), static_cast<double>(Area().getBottom() - dropped.y) / Area().getHeight(), 1e-4);
    EXPECT_NEAR(InEditor(3).x, dropped.x, 1.0);
    EXPECT_EQ(InEditor(3).y, dropped.y);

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

TEST_F(ProductEnvelopeShapeTest, TurningTheReleaseAndSustainMovesTheirPoints)
{
    ADSREnvelope* shape = Shape();
    ASSERT_NE(shape, nullptr);
    mController->SetParamValue(WrapperLib::kSourceHost, IdOf("Release"), WrapperLib::ParamValue(1.0f));
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        return std::abs(InEditor(4).x - InEditor(3).x - (SustainWidth() + Stage())) <= 1.0;
    })) << InEditor(4).x;
    mController->SetParamValue(WrapperLib::kSourceHost, IdOf("Sustain"), WrapperLib::ParamValue(0.25f));
    EXPECT_TRUE(TestWaits::PumpUntil(
        [&] { return std::abs(InEditor(3).y - (Area().getBottom() - 0.25 * Area().getHeight())) <= 1.0; }))
        << InEditor(3).y;
}
// A drag names the dragged point's stages in the message line, each with its knob's text (the
// decay's point also moves the sustain).
TEST_F(ProductEnvelopeShapeTest, DraggingAPointNamesItsStagesWithTheirKnobsTextsInTheMessageLine)
{
    ADSREnvelope* shape = Shape();
    ASSERT_NE(shape, nullptr);
    JuceKelvoraLib::MessageManager* messages = mBuilder->GetMessageManager();
    ASSERT_NE(messages, nullptr);
    const auto knobLine = [&](const std::string& stage) {
        auto* knob = dynamic_cast<JuceKelvoraLib::ISlider*>(mBuilder->FindComponent("Knob_" + stage));
        if (knob == nullptr)
            throw std::runtime_error("no knob " + stage);
        std::vector<JuceKelvoraLib::DeclarativeUI::SParamInfo> lines;
        knob->GetParamInfos(lines);
        return lines.empty() ? std::string() : lines[0].mName + ": " + lines[0].mValueText;
    };
    struct SCase
    {
        int mPoint;
        std::vector<std::string> mStages;
    };
    for (const SCase& row : {SCase{2, {"Attack"}}, SCase{3, {"Decay", "Sustain"}}, SCase{4, {"Release"}}})
    {
        SCOPED_TRACE(row.mStages[0]);
        messages->HideNotificationAndPopup();
        JuceKelvoraLib::DraggablePoint& point = *shape->GetPoint(row.mPoint);
        const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
        point.mouseDown(PressEvent(point, centre, centre));
        point.mouseDrag(PressEvent(point, centre + juce::Point<float>(4, -3), centre));
        std::string expected;
        for (const std::string& stage : row.mStages)
            expected += (expected.empty() ? "" : ", ") + knobLine(stage);
        EXPECT_EQ(expected.find("0.000000"), std::string::npos) << expected;
        EXPECT_TRUE(TestWaits::PumpUntil(
            [&] { return messages->GetNotification().GetText().rfind(expected, 0) == 0; }))
            << "shown \"" << messages->GetNotification().GetText() << "\", expected \"" << expected << "\"";
        point.mouseUp(PressEvent(point, centre + juce::Point<float>(4, -3), centre));
    }
}
} // namespace
#endif
