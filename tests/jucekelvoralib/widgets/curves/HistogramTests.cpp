// The harmonic bar editor: its geometry, the five tools and their modifiers, the lock patterns,
// the shift and the discrete mapping, the spectrum slots, the hover text, the animation, its
// pixels and the layouts it refuses.
#include "../controls/ButtonTestSupport.h"
#include "../DisplayWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/curves/Histogram.h"

#include <boost/any.hpp>

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::Histogram;

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

const juce::ModifierKeys kLeftButton(juce::ModifierKeys::leftButtonModifier);

class HistogramTest : public DisplayFixture
{
protected:
    // Bar i is bound to the parameter of id i + 1, named "H" + (i + 1).
    std::unique_ptr<Histogram> Bars(int count, const std::string& attributes = "", int width = 320, int height = 100)
    {
        std::string xml = "<histogram bars-count=\"" + std::to_string(count) + "\" " + attributes + ">";
        for (int i = 1; i <= count; ++i)
        {
            Param(static_cast<uint32_t>(i)).mName = "H" + std::to_string(i);
            xml += "<multiple_params param=\"H" + std::to_string(i) + "\"/>";
        }
        auto histogram = Make<Histogram>(xml + "</histogram>", &Histogram::Create, width, height);
        // The parameter model tells the widget of every write with notification.
        for (int i = 1; i <= count; ++i)
        {
            const auto id = static_cast<uint32_t>(i);
            Param(id).mOnNotify = [widget = histogram.get(), id] { widget->OnParamValueChanged(id); };
        }
        return histogram;
    }
    void Show(Histogram& histogram, uint32_t id, float value)
    {
        Param(id).mValue = value;
        histogram.OnParamValueChanged(id);
    }
    static void Press(Histogram& histogram, float x, float y, juce::ModifierKeys mods = kLeftButton)
    {
        histogram.mouseDown(ButtonTest::MouseAt(histogram, mods, x, y));
    }
    static void Drag(Histogram& histogram, float x, float y, juce::ModifierKeys mods = kLeftButton)
    {
        histogram.mouseDrag(ButtonTest::MouseAt(histogram, mods, x, y));
    }
    static void Release(Histogram& histogram)
    {
        histogram.mouseUp(ButtonTest::MouseAt(histogram, kLeftButton, 0, 0));
    }
    static std::string Refusal(const std::function<void()>& make)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>(make));
    }
    static void ExpectBars(const Histogram& histogram, const std::vector<float>& expected, size_t first = 0)
    {
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(histogram.GetBarValues()[first + i], expected[i], 1e-5) << "bar " << first + i;
    }
};
} // namespace

TEST_F(HistogramTest, BarsSplitTheWidthIntoEqualSlots)
{
    auto histogram = Bars(16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(histogram->BarX(i), 1 + 20 * i);
    EXPECT_EQ(histogram->BarWidth(), 18);
    EXPECT_EQ(histogram->BarUnder(330.0f), 15);
    EXPECT_EQ(histogram->BarUnder(-4.0f), 0);
    EXPECT_EQ(histogram->BarUnder(39.0f), 1);
    EXPECT_FLOAT_EQ(histogram->ValueUnder(80.0f), 0.2f);
    EXPECT_FLOAT_EQ(histogram->ValueUnder(-10.0f), 1.0f);
}

TEST_F(HistogramTest, TheLineToolRampsFromThePressPointBothWays)
{
    auto histogram = Bars(16);
    ButtonTest::CallSlot<void(int)>(*histogram, "SwitchTool", 1);
    Press(*histogram, 50, 80);
    Drag(*histogram, 130, 40);
    ExpectBars(*histogram, {0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 2);
    EXPECT_NEAR(Param(5).mValue, 0.4f, 1e-5);
    EXPECT_FALSE(Param(5).mWrites.back().second);
    // Back left of the press bar: the ramp from the press point to the mouse.
    Drag(*histogram, 10, 100);
    ExpectBars(*histogram, {0.0f, 0.1f, 0.2f}, 0);
    Release(*histogram);
}

TEST_F(HistogramTest, TheModifierToolErasesDrawsLinesOrScales)
{
    auto histogram = Bars(16);
    ButtonTest::CallSlot<void(int)>(*histogram, "SwitchTool", 4);
    Press(*histogram, 10, 50);
    Release(*histogram);
    Press(*histogram, 30, 50);
    Release(*histogram);
    ExpectBars(*histogram, {0.5f, 0.5f});

    Press(*histogram, 30, 10, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    Release(*histogram);
    ExpectBars(*histogram, {0.5f, 0.0f});

    const juce::ModifierKeys shift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    Press(*histogram, 50, 80, shift);
    Drag(*histogram, 90, 60, shift);
    Release(*histogram);
    ExpectBars(*histogram, {0.2f, 0.3f, 0.4f}, 2);

    const juce::ModifierKeys alt(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    Press(*histogram, 200, 50, alt);
    Drag(*histogram, 200, 40, alt);
    Release(*histogram);
    ExpectBars(*histogram, {0.55f, 0.0f, 0.22f, 0.33f, 0.44f, 0.0f});
}

TEST_F(HistogramTest, RestrictionsLeaveOnlyTheirHarmonicsEditable)
{
    auto histogram = Bars(16);
    const std::pair<int, std::vector<int>> table[] = {
        {3, {0, 1, 3, 7, 15}}, {4, {2, 5, 11}}, {1, {0, 2, 4, 6, 8, 10, 12, 14}}, {2, {1, 3, 5, 7, 9, 11, 13, 15}}};
    for (const auto& [restriction, editable] : table)
    {
        ButtonTest::CallSlot<void(int)>(*histogram, "SwitchRestriction", restriction);
        std::vector<int> found;
        for (int i = 0; i < 16; ++i)
            if (!histogram->IsLocked(i))
                found.push_back(i);
        EXPECT_EQ(found, editable) << restriction;
    }
    // A locked bar is not drawn.
    ButtonTest::CallSlot<void(int)>(*histogram, "SwitchRestriction", 4);
    Press(*histogram, 10, 50);
    EXPECT_TRUE(Param(1).mWrites.empty());
}

TEST_F(HistogramTest, AShiftedContinuousBarDoesNotFlipWhenFull)
{
    auto histogram = Bars(16, R"(shift="0.5")");
    Show(*histogram, 1, 0.5f);
    EXPECT_FLOAT_EQ(histogram->GetBarValues()[0], 0.0f);
    Show(*histogram, 1, 0.3f);
    EXPECT_NEAR(histogram->GetBarValues()[0], 0.8f, 1e-6);
    Show(*histogram, 1, 0.5f);
    EXPECT_FLOAT_EQ(histogram->GetBarValues()[0], 1.0f);
    // Drawn, the bar shows the drawn value and the parameter holds it shifted.
    Press(*histogram, 10, 70);
    EXPECT_NEAR(Param(1).mValue, 0.8f, 1e-6);
    EXPECT_NEAR(histogram->GetBarValues()[0], 0.3f, 1e-6);
}

TEST_F(HistogramTest, DiscreteParametersWriteTheirMappedIndex)
{
    auto four = Bars(4, R"(shift="0.5")", 80);
    Param(1).mItems = {"a", "b", "c", "d"};
    Press(*four, 10, 100);
    EXPECT_NEAR(Param(1).mWrites.back().first, 2.0f / 3.0f, 1e-6);
    EXPECT_TRUE(Param(1).mWrites.back().second);
    EXPECT_FLOAT_EQ(four->GetBarValues()[0], 0.0f);
    Press(*four, 10, 70);
    EXPECT_FLOAT_EQ(Param(1).mWrites.back().first, 1.0f);
    EXPECT_NEAR(four->GetBarValues()[0], 1.0f / 3.0f, 1e-6);

    // The middle index of an odd count would write 3 / 2.
    auto three = Bars(4, "", 80);
    Param(2).mItems = {"a", "b", "c"};
    Press(*three, 30, 50);
    EXPECT_FLOAT_EQ(Param(2).mWrites.back().first, 1.0f);
}

TEST_F(HistogramTest, OnlyTheIntegerOneSwitchesFlagsOn)
{
    EXPECT_FALSE(Bars(2, R"(signed="true")")->IsSigned());
    auto signedBars = Bars(2, R"(signed="1" feedback-mode="1")");
    EXPECT_TRUE(signedBars->IsSigned());
    EXPECT_TRUE(signedBars->IsFeedbackMode());
    EXPECT_FLOAT_EQ(signedBars->GetBaseValue(), 0.5f);
}

TEST_F(HistogramTest, AWidgetWithoutSizeEditsNothing)
{
    auto histogram = Bars(16);
    histogram->setSize(0, 100);
    Press(*histogram, 0, 50);
    Drag(*histogram, 10, 50);
    histogram->mouseMove(ButtonTest::MouseAt(*histogram, {}, 0, 50));
    EXPECT_TRUE(Param(1).mWrites.empty());
    EXPECT_EQ(histogram->BarUnder(0.0f), -1);
    histogram->setSize(320, 0);
    Press(*histogram, 10, 0);
    EXPECT_TRUE(Param(1).mWrites.empty());
}

TEST_F(HistogramTest, SpectrumSlotsWriteEveryBarWithNotification)
{
    auto histogram = Bars(8);
    ButtonTest::CallSlot<void(int)>(*histogram, "SwitchRestriction", 1);
    ButtonTest::CallSlot<void()>(*histogram, "SquareHarmonics");
    const std::vector<float> square = {1.0f, 0.0f, 1.0f / 3, 0.0f, 1.0f / 5, 0.0f, 1.0f / 7, 0.0f};
    ExpectBars(*histogram, square);
    for (uint32_t id = 1; id <= 8; ++id)
    {
        ASSERT_EQ(Param(id).mWrites.size(), 1u);
        EXPECT_NEAR(Param(id).mWrites[0].first, square[id - 1], 1e-6);
        EXPECT_TRUE(Param(id).mWrites[0].second);
    }
    ButtonTest::CallSlot<void()>(*histogram, "Reset");
    ExpectBars(*histogram, std::vector<float>(8, 0.0f));
    EXPECT_FLOAT_EQ(Param(8).mWrites.back().first, 0.0f);

    // A double-click restores the default, locked or not.
    Param(2).mDefault = 0.25f;
    histogram->mouseDoubleClick(ButtonTest::MouseAt(*histogram, kLeftButton, 50, 50));
    EXPECT_FLOAT_EQ(Param(2).mValue, 0.25f);
    EXPECT_FLOAT_EQ(histogram->GetBarValues()[1], 0.25f);
}

TEST_F(HistogramTest, TheHoverTextNamesTheHarmonicAndItsValue)
{
    auto histogram = Bars(16);
    Show(*histogram, 3, 0.5f);
    histogram->mouseMove(ButtonTest::MouseAt(*histogram, {}, 50, 10));
    EXPECT_EQ(histogram->GetTooltipText(), "Harmonic 3 Level: 0.500");
    Param(4).mItems = {"Off", "Half", "Full"};
    Show(*histogram, 4, 0.9f);
    histogram->mouseMove(ButtonTest::MouseAt(*histogram, {}, 70, 10));
    EXPECT_EQ(histogram->GetTooltipText(), "Harmonic 4 Level: Full");

    auto labelled = Bars(16, R"(tooltip-text="Phase")");
    labelled->mouseMove(ButtonTest::MouseAt(*labelled, {}, 0, 10));
    EXPECT_EQ(labelled->GetTooltipText(), "Harmonic 1 Phase: 0.000");
}

TEST_F(HistogramTest, TheAnimationEasesEveryBarToItsTargetInElevenTicks)
{
    auto histogram = Bars(4, "", 80);
    const std::vector<float> targets = {1.0f, 0.5f, 0.25f, 0.0f};
    for (uint32_t id = 1; id <= 4; ++id)
        Show(*histogram, id, targets[id - 1]);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(histogram->GetSignal("AnimationTriggered", entry));
    int triggered = 0;
    boost::any_cast<UI::SignalOf<UI::e_void_void>*>(entry.object)->connect([&] { ++triggered; });

    ButtonTest::CallSlot<void()>(*histogram, "Animate");
    EXPECT_EQ(triggered, 1);
    ExpectBars(*histogram, std::vector<float>(4, 0.0f));
    for (int tick = 0; tick < 10; ++tick)
    {
        histogram->timerCallback();
        // Started again while running, it changes nothing.
        ButtonTest::CallSlot<void()>(*histogram, "Animate");
    }
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(histogram->isTimerRunning());
    EXPECT_LT(histogram->GetBarValues()[0], 1.0f);
    histogram->timerCallback();
    EXPECT_FALSE(histogram->isTimerRunning());
    ExpectBars(*histogram, targets);
}

TEST_F(HistogramTest, AValueChangeDuringTheAnimationRestartsTheEasing)
{
    auto histogram = Bars(2, "", 40);
    Show(*histogram, 1, 1.0f);
    histogram->Animate();
    for (int tick = 0; tick < 7; ++tick)
        histogram->timerCallback();
    const float halfway = histogram->GetBarValues()[0];
    EXPECT_GT(halfway, 0.5f);
    Show(*histogram, 1, 0.8f);
    EXPECT_FLOAT_EQ(histogram->GetAnimationTargets()[0], 0.8f);
    histogram->timerCallback();
    EXPECT_FLOAT_EQ(histogram->GetBarValues()[0], 0.0f);
    for (int tick = 0; tick < 10; ++tick)
        histogram->timerCallback();
    EXPECT_FALSE(histogram->isTimerRunning());
    EXPECT_FLOAT_EQ(histogram->GetBarValues()[0], 0.8f);
}

TEST_F(HistogramTest, BarsSlotsAndTheBaseLineArePainted)
{
    auto histogram = Bars(4, R"(fg-color="FF00FF00")", 80);
    for (uint32_t id = 1; id <= 4; ++id)
        Show(*histogram, id, 0.5f);
    ButtonTest::CallSlot<void(int)>(*histogram, "SwitchRestriction", 2);
    const juce::Image image = Snapshot(*histogram);
    const auto argb = [&](int x, int y) { return image.getPixelAt(x, y).getARGB(); };
    // Bar 1 (the second harmonic) is editable, bar 0 locked.
    EXPECT_EQ(argb(30, 30), 0x1900FF00u);
    EXPECT_EQ(argb(30, 49), 0x1900FF00u);
    EXPECT_EQ(argb(30, 50), 0xFF00FF00u);
    EXPECT_EQ(argb(30, 90), 0xFF00FF00u);
    // The locked bar at alpha 127 over its slot's 25.
    EXPECT_NEAR(image.getPixelAt(10, 70).getAlpha(), 127 + 25 * 128 / 255, 1);
    EXPECT_EQ(argb(10, 70) & 0x00FFFFFFu, 0x0000FF00u);
    // Between the slots only the base line.
    EXPECT_EQ(image.getPixelAt(20, 70).getAlpha(), 0);
    EXPECT_EQ(argb(20, 99), 0xFF00FF00u);
    EXPECT_EQ(argb(0, 99), 0xFF00FF00u);

    auto feedback = Bars(4, R"(fg-color="FF00FF00" feedback-mode="1")", 80);
    for (uint32_t id = 1; id <= 4; ++id)
        Show(*feedback, id, 0.5f);
    const juce::Image markers = Snapshot(*feedback);
    for (const int row : {46, 49})
        EXPECT_EQ(markers.getPixelAt(30, row).getARGB(), 0xFF00FF00u) << row;
    for (const int row : {30, 45, 50, 70, 99})
        EXPECT_EQ(markers.getPixelAt(30, row).getAlpha(), 0) << row;
}

TEST_F(HistogramTest, LayoutsWithWrongCountsOrShiftsAreRefused)
{
    EXPECT_EQ(Refusal([&] {
                  Param(1).mName = "H1";
                  Make<Histogram>(R"(<histogram><multiple_params param="H1"/></histogram>)", &Histogram::Create, 80,
                                  100);
              }),
              "Histogram: The number of bars is different from the number of parameters");
    EXPECT_EQ(Refusal([&] { Bars(2, R"(shift="half")"); }), "Histogram: shift is not a number: half");
    EXPECT_EQ(Refusal([&] { Bars(2, R"(shift="inf")"); }), "Histogram: shift is not a number: inf");
}

TEST_F(HistogramTest, SignedBarsGrowBothWaysFromTheMiddle)
{
    auto histogram = Bars(2, R"(signed="1" fg-color="FF00FF00")", 40);
    Show(*histogram, 1, 0.75f);
    Show(*histogram, 2, 0.25f);
    const juce::Image image = Snapshot(*histogram);
    const auto opaque = [&](int x, int y) { return image.getPixelAt(x, y).getARGB() == 0xFF00FF00u; };
    // Upward from row 26 to the middle, downward from the middle for 25 rows.
    EXPECT_FALSE(opaque(10, 25));
    EXPECT_TRUE(opaque(10, 26));
    EXPECT_TRUE(opaque(10, 49));
    EXPECT_FALSE(opaque(10, 51));
    EXPECT_FALSE(opaque(30, 49));
    EXPECT_TRUE(opaque(30, 51));
    EXPECT_TRUE(opaque(30, 74));
    EXPECT_FALSE(opaque(30, 75));
    // The base line crosses the middle.
    EXPECT_TRUE(opaque(20, 50));
}

TEST_F(HistogramTest, AControllerThatFailsLeavesTheBarsAsTheyWere)
{
    auto histogram = Bars(2, "", 40);
    Show(*histogram, 1, 0.4f);
    Param(1).mThrows = true;
    EXPECT_NO_THROW(histogram->OnParamValueChanged(1));
    EXPECT_FLOAT_EQ(histogram->GetBarValues()[0], 0.4f);
}
