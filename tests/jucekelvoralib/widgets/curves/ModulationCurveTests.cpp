// The modulation curve: which handle a press catches, the drawn quadratic, drags limited to the
// unit square, and gestures only for a caught handle.
#include "../envelopes/FixedEnvelopeTestSupport.h"

#include "jucekelvoralib/src/widgets/curves/ModulationCurve.h"

#include <functional>

// A namespace of its own: these names meet other test files in one unity batch.
namespace ModulationCurveTests
{
using FixedEnvelopeTest::Event;
using JuceKelvoraLib::ModulationCurve;

// 220 × 120: a curve x is at pixel (x + 0.055) × 200, a value v at (1.1 − v) × 100.
class ModulationCurveTest : public FixedEnvelopeTest::Fixture
{
protected:
    // Fixture::SetUp runs first, and the name set after it is the "Curve" that both error texts
    // below begin with.
    void SetUp() override
    {
        Fixture::SetUp();
        mWidgetName = "Curve";
    }
    // The parameters are added with their values before the element is loaded, so the widget finds
    // them at creation. The list is ordered start, control x, control y, end; the widget tells
    // them apart by that order or by the short names.
    std::unique_ptr<ModulationCurve> Make(float start, float controlX, float controlY, float end)
    {
        Add("start", start);
        Add("cx", controlX);
        Add("cy", controlY);
        Add("end", end);
        return Fixture::Make<ModulationCurve>(
            R"(<modulation-curve line-color="FFFFFFFF" background-color="FF000000">)" +
                Params({{"s", "start"}, {"x", "cx"}, {"y", "cy"}, {"e", "end"}}) + "</modulation-curve>",
            &ModulationCurve::Create, 220, 120);
    }
    static juce::Point<float> At(float x, float v) { return {(x + 0.055f) * 200.0f, (1.1f - v) * 100.0f}; }
    // The press point is given twice: as the position and as the last argument, which the drags
    // below keep at the press point while the position moves on.
    void Press(ModulationCurve& curve, juce::Point<float> at) { curve.mouseDown(Event(curve, at, FixedEnvelopeTest::kLeft, at)); }
};

TEST_F(ModulationCurveTest, APressMidwayBetweenTwoHandlesCatchesTheStartAndJumpsItThere)
{
    auto curve = Make(0.5f, 0.2f, 0.5f, 0.5f);
    // The start handle is at pixel (11, 60), the control at (51, 60) and the press at (31, 65), so
    // both are 20 across and 5 down from it. The tie has to go to the start, and its value becomes
    // 0.45 before any drag.
    Press(*curve, At(0.1f, 0.45f));
    EXPECT_EQ(curve->GetDraggedHandle(), ModulationCurve::kStart);
    EXPECT_EQ(Model().Gestures(), std::vector<std::string>{"begin start"});
    EXPECT_NEAR(Value("start"), 0.45f, 1e-5f);
    curve->mouseUp(Event(*curve, At(0.1f, 0.45f)));
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin start", "end start"}));
}

TEST_F(ModulationCurveTest, TheArchOfASymmetricCurveTopsAtItsMidpoint)
{
    auto curve = Make(0.2f, 0.5f, 0.9f, 0.2f);
    const juce::Image image = Snapshot(*curve);
    // The topmost lit pixel of the line, away from the control handle's disc.
    int top = image.getHeight();
    // The first and last twentieth of the width are left out, because the end handles there could
    // be lit above the line.
    for (int x = curve->X(0.05f); x <= curve->X(0.95f); ++x)
    {
        // The control handle is drawn at 0.9, above the arch, and would be taken for its top.
        // Skipping 4 pixels each side costs little: 5 pixels from the middle the curve has dropped
        // by less than a tenth of a pixel.
        if (std::abs(x - curve->X(0.5f)) <= 4)
            continue;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getBrightness() > 0.5f)
            {
                top = std::min(top, y);
                break;
            }
    }
    // A quadratic passes its midpoint at 0.25 × 0.2 + 0.5 × 0.9 + 0.25 × 0.2 = 0.55, well below
    // the control point it is pulled towards.
    EXPECT_NEAR(top, curve->Y(0.55f), 1);
}

TEST_F(ModulationCurveTest, DragsStayInTheUnitSquareWhileThePressItselfIsUnclamped)
{
    auto curve = Make(0.0f, 0.5f, 0.5f, 0.2f);
    Press(*curve, At(1.0f, 0.2f));
    // Pixel y -500 would be the value 1.1 + 5 = 6.1, which the drag limits to exactly 1.
    curve->mouseDrag(Event(*curve, {At(1.0f, 0.2f).x, -500.0f}, FixedEnvelopeTest::kLeft, At(1.0f, 0.2f)));
    EXPECT_EQ(Value("end"), 1.0f);
    curve->mouseUp(Event(*curve, {At(1.0f, 0.2f).x, -500.0f}));

    Press(*curve, At(0.5f, 0.5f));
    // Pixel x -400 would be the curve x -2 - 0.055 = -2.055, limited to 0. Only the control handle
    // has an x to write.
    curve->mouseDrag(Event(*curve, {-400.0f, At(0.5f, 0.5f).y}, FixedEnvelopeTest::kLeft, At(0.5f, 0.5f)));
    EXPECT_EQ(Value("cx"), 0.0f);
    curve->mouseUp(Event(*curve, {-400.0f, At(0.5f, 0.5f).y}));

    // The earlier gestures are dropped so that the count below covers this press alone.
    Model().mLog.clear();
    // The start handle is at 0, 5 pixels above the press, so it is caught and takes the value
    // under the pointer, outside the unit square as it is.
    Press(*curve, At(0.0f, -0.05f));
    ASSERT_EQ(Model().Writes().size(), 1u);
    EXPECT_NEAR(Value("start"), -0.05f, 1e-6f) << "the first value is not clamped";
}

TEST_F(ModulationCurveTest, AReleaseAfterAPressThatCaughtNothingEndsNoGesture)
{
    auto curve = Make(0.0f, 0.5f, 0.5f, 0.0f);
    // The nearest handle, the control, is 50 pixels below this press, too far to be caught.
    Press(*curve, At(0.5f, 1.0f));
    EXPECT_EQ(curve->GetDraggedHandle(), ModulationCurve::kNone);
    curve->mouseDrag(Event(*curve, At(0.6f, 0.9f), FixedEnvelopeTest::kLeft, At(0.5f, 1.0f)));
    curve->mouseUp(Event(*curve, At(0.6f, 0.9f)));
    // The log has to be empty, not just free of an end: a begin or a write from the drag would
    // fail here too.
    EXPECT_TRUE(Model().mLog.empty());
}

TEST_F(ModulationCurveTest, AFailedWriteAtThePressIsLoggedAndEndsTheGesture)
{
    auto curve = Make(0.0f, 0.5f, 0.5f, 0.0f);
    Param("start").mThrows = true;
    EXPECT_NO_THROW(Press(*curve, At(0.0f, 0.1f)));
    // The gesture was already open when the write threw, so it has to be closed at once: with no
    // handle held, the later release would end nothing.
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin start", "end start"}));
    EXPECT_EQ(GuiErrorsWith("Curve mouseDown: write refused"), 1);
    EXPECT_EQ(curve->GetDraggedHandle(), ModulationCurve::kNone);
}

TEST_F(ModulationCurveTest, AListOfFewerThanFourParametersIsRefused)
{
    Add("start", 0.0f);
    Add("cx", 0.0f);
    Add("cy", 0.0f);
    std::string error = "no error";
    try
    {
        // The fixture's own Make is called by name because the helper above hides it and adds all
        // four parameters.
        Fixture::Make<ModulationCurve>("<modulation-curve>" + Params({{"s", "start"}, {"x", "cx"}, {"y", "cy"}}) +
                                           "</modulation-curve>",
                                       &ModulationCurve::Create, 220, 120);
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    EXPECT_NE(error.find("Curve: Modulation curve - Wrong number of parameters"), std::string::npos) << error;
}
} // namespace ModulationCurveTests
