// The older velocity curve: its parameter list, the fading markers of played velocities, the
// writes of a user action, the point count and the curves loaded into it.
#include "KlavroCurveTestSupport.h"

namespace KlavroCurveTest
{
namespace
{
// Works on editors made from a parameter list. A test sets a value in the model and then calls
// OnParamValueChanged by hand, or makes a gesture and reads the model's journal of writes.
class VelocityFormTest : public KlavroCurveFixture
{
protected:
    // The image starts cleared, so a pixel nobody painted reads as alpha 0. Copies of a
    // juce::Image share their pixels, so the returned one holds the drawing.
    static juce::Image Paint(juce::Component& editor)
    {
        juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics graphics(image);
        editor.paintEntireComponent(graphics, false);
        return image;
    }
    std::string WriteOf(const std::string& name, float value) const { return Write(name, value); }
};
} // namespace

TEST_F(VelocityFormTest, TheListGivesTheMarkersTheCountAndWholePairs)
{
    // The list is 128 markers, one count and two ids per point: 8 pairs make 129 + 16 = 145 ids,
    // and the maximum is worked out from that length.
    EXPECT_EQ(MakeCurve(8)->GetMaxPoints(), 8);
    const std::string wrong = "Velocity curve editor - Wrong number of curve parameters";
    // Seven pairs and one extra id leave 15 after the count, an odd number that cannot be split
    // into pairs.
    EXPECT_NE(Thrown([&] { MakeCurve(7, 1); }).find(wrong), std::string::npos) << "129 + 15 ids";
    const std::vector<std::string> names = Names(8);
    const std::vector<uint32_t> all = Ids(names);
    // A list too short even for the markers has to be refused before anything is read at the
    // places of the count and the pairs.
    const std::vector<uint32_t> hundred(all.begin(), all.begin() + 100);
    EXPECT_NE(Thrown([&] {
                  DeprecatedVelocityCurveEditor editor("curve", false, false, 0, mBuilder.get(), hundred);
              }).find(wrong),
              std::string::npos)
        << "100 ids";
}

TEST_F(VelocityFormTest, APlayedVelocityShowsAMarkerThatFadesInTwentyTicks)
{
    auto editor = MakeCurve();
    // With a transparent foreground the curve and its fill leave no colour, so the pixels tested
    // belong to the marker alone.
    editor->SetForegroundColour(juce::Colours::transparentBlack);
    // The curve runs from the centre (20, 180) to (380, 20): at x 200 it is at y 100.
    const int x = static_cast<int>(360 * 0.5 + 20);
    // The parameter's number picks the countdown slot, 7, while its value picks the place across
    // the curve.
    Value("V7") = 0.5f;
    editor->OnParamValueChanged(Id("V7"));
    ASSERT_TRUE(editor->isTimerRunning());
    juce::Image image = Paint(*editor);
    EXPECT_EQ(image.getPixelAt(x, 150), juce::Colour(211, 211, 211));
    EXPECT_EQ(image.getPixelAt(x, 190).getAlpha(), 255) << "down to the bottom";
    EXPECT_EQ(image.getPixelAt(x, 90).getAlpha(), 0) << "from the curve";
    EXPECT_EQ(image.getPixelAt(x + 1, 150).getAlpha(), 0) << "one pixel wide";

    // The ticks are called by hand, so the test does not wait for the timer. One tick takes the
    // countdown from 20 to 19 and the alpha from 255 to 243.
    editor->timerCallback();
    EXPECT_EQ(editor->GetCountdown(7), 19);
    EXPECT_EQ(Paint(*editor).getPixelAt(x, 150).getAlpha(), 243);

    Value("V7") = 0.5f;
    editor->OnParamValueChanged(Id("V7"));
    EXPECT_EQ(editor->GetCountdown(7), 20) << "a new value starts again";
    for (int tick = 0; tick < 20; ++tick)
        editor->timerCallback();
    EXPECT_EQ(editor->GetCountdown(7), 0);
    EXPECT_FALSE(editor->isTimerRunning());
    EXPECT_EQ(Paint(*editor).getPixelAt(x, 150).getAlpha(), 0);

    // Zero, a negative value and one above 1 start no countdown, and the timer that stopped after
    // the last fade stays stopped.
    for (const float ignored : {0.0f, -0.5f, 1.5f})
    {
        Value("V9") = ignored;
        editor->OnParamValueChanged(Id("V9"));
        EXPECT_EQ(editor->GetCountdown(9), 0) << ignored;
    }
    EXPECT_FALSE(editor->isTimerRunning());
}

TEST_F(VelocityFormTest, EveryDragStepWritesTheCountThenEachPairInOrder)
{
    auto editor = MakeCurve();
    // The last point goes from (360, 0) to (260, 20). Drag sends a single mouseDrag, so one step
    // of five writes is expected, none from the press or the release.
    Drag(*editor->GetPoint(1), {-100, 20});
    // The count is written as 2 / (9 items - 1) = 2/8. Pixels become fractions of the travel, with
    // y turned over: 1 - 20/160 = 0.875.
    EXPECT_EQ(mModel.Writes(), (std::vector<std::string>{WriteOf("Count", 2.0f / 8.0f), WriteOf("X0", 0.0f),
                                                         WriteOf("Y0", 0.0f), WriteOf("X1", 260.0f / 360.0f),
                                                         WriteOf("Y1", 1.0f - 20.0f / 160.0f)}));
    // Emptied so that the next size counts the click alone: one count and three pairs are 7
    // writes.
    mModel.mJournal.clear();
    Click(*editor, 100, 100);
    EXPECT_EQ(mModel.Writes().size(), 7u) << "a click-add writes the three points";
}

TEST_F(VelocityFormTest, ThePointCountRebuildsTheCurveWithinItsPairs)
{
    auto editor = MakeCurve();
    Click(*editor, 200, 100);
    ASSERT_EQ(editor->GetNbPoints(), 3);
    // A count is read by cutting value x items: 4.5/9 x 9 = 4.5 gives 4. The added half keeps
    // float rounding from slipping to 3.
    Value("Count") = 4.5f / 9.0f;
    editor->OnParamValueChanged(Id("Count"));
    ASSERT_EQ(editor->GetNbPoints(), 4);
    EXPECT_EQ(PositionOf(*editor, 0), juce::Point<int>(0, 160));
    EXPECT_EQ(PositionOf(*editor, 2), juce::Point<int>(360, 160));
    EXPECT_EQ(PositionOf(*editor, 3), juce::Point<int>(360, 160));

    // With 41 items the parameter can ask for 40 points, far beyond the eight pairs there are to
    // hold them.
    mModel.mParams[Id("Count")].mItems = 41;
    Value("Count") = 40.5f / 41.0f;
    editor->OnParamValueChanged(Id("Count"));
    ASSERT_EQ(editor->GetNbPoints(), 8) << "no more points than pairs";
    mModel.mJournal.clear();
    Drag(*editor->GetPoint(0), {0, -10});
    EXPECT_EQ(mModel.Writes().size(), 17u) << "the count and eight pairs, nothing beyond";
}

TEST_F(VelocityFormTest, LoadedCurvesReplaceThePointsOrAreRefusedWhole)
{
    auto editor = MakeCurve(4);
    // These values are exact in binary and fall on whole pixels (0.5 x 360 = 180, 0.25 x 160 =
    // 40), so the curve can be compared with == after loading.
    const DeprecatedVelocityCurveEditor::Points curve{{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}};
    editor->LoadNormalisedPoints(curve);
    EXPECT_EQ(editor->GetNormalisedPoints(), curve);
    EXPECT_FALSE(editor->mModified);
    EXPECT_FLOAT_EQ(Value("Y1"), 0.75f) << "written like every change";

    struct SCase
    {
        DeprecatedVelocityCurveEditor::Points mPoints;
        const char* mText;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four pairs hold at most four points, so five are too many. The NaN follows a good point,
    // which would show if a refusal came after part of the curve had been applied.
    const SCase refused[] = {
        {{{0, 0}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.6f, 0.6f}, {1, 1}},
         "Velocity curve editor - Trying to load too many points"},
        {{{0.5f, 0.5f}}, "Velocity curve editor - Trying to load too few points"},
        {{{0, 0}, {nan, 0.5f}, {1, 1}}, "Velocity curve editor - Invalid point value"},
    };
    for (const SCase& each : refused)
    {
        EXPECT_NE(Thrown([&] { editor->LoadNormalisedPoints(each.mPoints); }).find(each.mText), std::string::npos)
            << each.mText;
        EXPECT_EQ(editor->GetNormalisedPoints(), curve) << each.mText;
    }

    // mModified follows additions: loading and dragging leave it false, and the click that adds a
    // point sets it.
    Drag(*editor->GetPoint(1), {5, 5});
    EXPECT_FALSE(editor->mModified) << "a drag is no addition";
    Click(*editor, 100, 100);
    EXPECT_TRUE(editor->mModified);
}

TEST_F(VelocityFormTest, ParametersMoveThePoints)
{
    auto editor = MakeCurve();
    // Y1 at 0.5 puts the point at (1 - 0.5) x 160 = 80, while X1 keeps the 1 it was given when the
    // list was made.
    Value("Y1") = 0.5f;
    editor->OnParamValueChanged(Id("Y1"));
    EXPECT_EQ(PositionOf(*editor, 1), juce::Point<int>(360, 80));
    Value("X0") = std::numeric_limits<float>::infinity();
    editor->OnParamValueChanged(Id("X0"));
    EXPECT_EQ(PositionOf(*editor, 0), juce::Point<int>(0, 160)) << "a value that is no number reads as 0";
}
} // namespace KlavroCurveTest
