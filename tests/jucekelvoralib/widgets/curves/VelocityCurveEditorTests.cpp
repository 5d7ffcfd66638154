// The velocity curve editor: points read from their parameter pairs and the count, every user
// action written back quantised to 127 steps, and the fading bars of the played velocities.
#include "CurveWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/curves/VelocityCurveEditor.h"

namespace CurveTest
{
namespace
{
using JuceKelvoraLib::VelocityCurveEditor;

class VelocityCurveTest : public CurveFixture
{
protected:
    static constexpr int kPairs = 10;

    // 128 markers, the count (its step index is the number of points), then the pairs.
    std::string Element(int pairs = kPairs, int countItems = kPairs + 1)
    {
        std::vector<std::string> names;
        for (int k = 0; k < 128; ++k)
            names.push_back("V" + std::to_string(k));
        names.push_back("Count");
        for (int i = 0; i < pairs; ++i)
        {
            names.push_back("X" + std::to_string(i));
            names.push_back("Y" + std::to_string(i));
        }
        for (const std::string& name : names)
            if (Id(name) == 0)
                Add(name);
        // The number of steps has to be set before a count value means anything: with 11 steps the
        // indices run from 0 to 10, one for each possible number of points.
        mModel.mParams[Id("Count")].mItems = countItems;
        return "<velocitycurveeditor>" + Params(names) + "</velocitycurveeditor>";
    }
    // Pair i at (i / 9, i / 9), the count at two points.
    std::unique_ptr<VelocityCurveEditor> Make(int countItems = kPairs + 1)
    {
        // As the element adds the parameters, it has to come before their values are set.
        const std::string element = Element(kPairs, countItems);
        for (int i = 0; i < kPairs; ++i)
        {
            Value("X" + std::to_string(i)) = static_cast<float>(i) / 9.0f;
            Value("Y" + std::to_string(i)) = static_cast<float>(i) / 9.0f;
        }
        SetCount(2, countItems);
        return Load<VelocityCurveEditor>(element, &VelocityCurveEditor::Create, 200, 100);
    }
    void SetCount(int count, int items = kPairs + 1)
    {
        // The half puts the value in the middle of its step, so rounding cannot tip it into a
        // neighbour: 2 of 11 is 2.5 / 11 = 0.227, and 0.227 × 11 is cut to 2.
        Value("Count") = (static_cast<float>(count) + 0.5f) / static_cast<float>(items);
    }
    // Every write of one user action: the count and each point's pair.
    void ExpectAllWritten(const VelocityCurveEditor& editor)
    {
        // The count comes first, then x and y of each point in order, so three points give exactly
        // 7 writes. A second round of writes or a missing pair fails on the size.
        const std::vector<std::string> writes = mModel.Writes();
        ASSERT_EQ(writes.size(), static_cast<size_t>(1 + 2 * editor.GetNbPoints()));
        EXPECT_EQ(writes[0], Write("Count", static_cast<float>(editor.GetNbPoints()) / kPairs));
        for (int i = 0; i < editor.GetNbPoints(); ++i)
        {
            const juce::Point<int> c = editor.GetPointCentre(i);
            // A position is rounded to the nearest 1/127 of the editor's size: x 60 of 200 is 38.1
            // steps and is written as 38/127. The y is turned over first, since pixels run
            // downwards and values upwards.
            const float x = std::round(static_cast<float>(c.x) / 200.0f * 127.0f) * (1.0f / 127.0f);
            const float y = std::round((1.0f - static_cast<float>(c.y) / 100.0f) * 127.0f) * (1.0f / 127.0f);
            EXPECT_EQ(writes[static_cast<size_t>(1 + 2 * i)], Write("X" + std::to_string(i), x)) << i;
            EXPECT_EQ(writes[static_cast<size_t>(2 + 2 * i)], Write("Y" + std::to_string(i), y)) << i;
        }
        // Clearing the journal lets the next call see only the action after this one.
        mModel.mJournal.clear();
    }
    // The point handles are child components drawn over the bars, and would be found in the pixel
    // checks instead of them.
    static void HideTheirPoints(VelocityCurveEditor& editor)
    {
        for (int i = 0; i < editor.GetNbPoints(); ++i)
            editor.GetPoint(i)->setVisible(false);
    }
    // The first row from the top where the bar at x shows.
    static int BarTop(const juce::Image& image, int x)
    {
        // The snapshot is transparent where nothing is drawn, so the first pixel with any alpha is
        // the top; -1 means the column is empty.
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                return y;
        return -1;
    }
};
} // namespace

TEST_F(VelocityCurveTest, EveryUserActionWritesTheCountAndEveryPairQuantised)
{
    auto editor = Make();
    ASSERT_EQ(editor->GetNbPoints(), 2);
    // X1 holds 1/9, but at loading the last point is set to the right edge. Its y does come from
    // the pair: 100 × 8/9 = 88.9, cut to 88.
    EXPECT_EQ(editor->GetPointCentre(1), juce::Point<int>(200, 88)) << "the last point at x 1, y from its pair";

    // A press between the two points adds a third, which becomes point 1, and the press alone
    // already writes everything.
    editor->mouseDown(At(*editor, 60, 50, kLeft, {60, 50}));
    ExpectAllWritten(*editor);
    editor->mouseDrag(At(*editor, 100, 50, kLeft, {60, 50}));
    editor->mouseUp(At(*editor, 100, 50, kLeft, {60, 50}));
    ASSERT_EQ(editor->GetPointCentre(1).x, 100);
    EXPECT_FLOAT_EQ(Value("X1"), 64.0f / 127.0f) << "63.5 rounds away from zero";
    // The drag and the release are checked together and may give only one full set of writes
    // between them.
    ExpectAllWritten(*editor);

    JuceKelvoraLib::DraggablePoint& first = *editor->GetPoint(0);
    // A right press on the first point does not remove it, yet it still counts as a user action
    // and writes the full set.
    first.mouseDown(At(*editor, 0, 100, kRight, {0, 100}));
    EXPECT_EQ(editor->GetNbPoints(), 3) << "the first point stays";
    ExpectAllWritten(*editor);
}

TEST_F(VelocityCurveTest, TheCountRebuildsThePointsFromTheFirstPairs)
{
    auto editor = Make();
    // A count of 1 is below the minimum of two points, and 2 is the count the editor already has.
    for (const int ignored : {1, 2})
    {
        SetCount(ignored);
        editor->OnParamValueChanged(Id("Count"));
        EXPECT_EQ(editor->GetNbPoints(), 2) << ignored;
    }
    SetCount(5);
    editor->OnParamValueChanged(Id("Count"));
    ASSERT_EQ(editor->GetNbPoints(), 5);
    for (int j = 0; j < 5; ++j)
    {
        const float value = static_cast<float>(j) / 9.0f;
        // Here the last point is not moved to the right edge: point 4 stays at int(200 × 4/9) =
        // 88, unlike the last point at loading.
        EXPECT_EQ(editor->GetPointCentre(j),
                  juce::Point<int>(static_cast<int>(200.0f * value), static_cast<int>(100.0f * (1.0f - value))))
            << j;
    }
    // Taking over a changed parameter must not write it back, or the quantised values would
    // replace the ones just received.
    EXPECT_TRUE(mModel.Writes().empty()) << "nothing written back";

    mModel.mParams.clear();
    auto wide = Make(50);
    // 40.5 / 50 is step 40, a valid index of this parameter, but only ten pairs exist to read
    // points from.
    SetCount(40, 50);
    wide->OnParamValueChanged(Id("Count"));
    EXPECT_EQ(wide->GetNbPoints(), kPairs) << "no more points than pairs";
}

TEST_F(VelocityCurveTest, APairMovesItsPointUnconstrainedAndAFullEditorAddsNone)
{
    auto editor = Make();
    SetCount(4);
    editor->OnParamValueChanged(Id("Count"));
    // Point 2 goes to 200 × 0.05 = 10 while point 1 is at 22. A value from a parameter is taken as
    // it is, even if it breaks the order from left to right.
    Value("X2") = 0.05f;
    editor->OnParamValueChanged(Id("X2"));
    EXPECT_EQ(editor->GetPointCentre(2).x, 10) << "left of its left neighbour";
    EXPECT_LT(editor->GetPointCentre(2).x, editor->GetPointCentre(1).x);

    SetCount(10);
    editor->OnParamValueChanged(Id("Count"));
    ASSERT_EQ(editor->GetNbPoints(), 10);
    editor->mouseDown(At(*editor, 150, 50, kLeft, {150, 50}));
    editor->mouseUp(At(*editor, 150, 50, kLeft, {150, 50}));
    EXPECT_EQ(editor->GetNbPoints(), 10);
    // No point was added, but the press and release still write one full set, the count and ten
    // pairs.
    ExpectAllWritten(*editor);
}

TEST_F(VelocityCurveTest, PlayedVelocitiesLightBarsThatFadeInTwentyTicks)
{
    auto editor = Make();
    HideTheirPoints(*editor);
    // Only velocities above 0 and up to 1 light a bar; 1.0 itself is accepted below.
    for (const float refused : {0.0f, 1.5f})
    {
        Value("V3") = refused;
        editor->OnParamValueChanged(Id("V3"));
        EXPECT_EQ(editor->GetMarkerCounter(3), 0) << refused;
    }
    Value("V3") = 1.0f;
    editor->OnParamValueChanged(Id("V3"));
    EXPECT_EQ(editor->GetMarkerCounter(3), 20);
    Value("V3") = 0.0f;
    editor->OnParamValueChanged(Id("V3"));
    // The bar of V3 is run out first, so that the one of V5 is measured alone.
    for (int tick = 0; tick < 20; ++tick)
        editor->timerCallback();

    Value("V5") = 0.5f;
    editor->OnParamValueChanged(Id("V5"));
    EXPECT_TRUE(editor->isTimerRunning());
    // x = int((200 - 50) * 0.5 + 25)
    EXPECT_EQ(Snapshot(*editor).getPixelAt(100, 95), juce::Colour(0xFFD3D3D3u));
    for (int tick = 0; tick < 10; ++tick)
        editor->timerCallback();
    const juce::Colour faded = Snapshot(*editor).getPixelAt(100, 95);
    // After 10 of 20 ticks half the opacity is left, 127.5 cut to 127.
    EXPECT_EQ(faded.getAlpha(), 127);
    // The red of the light grey stays at 211 while only the alpha falls. The tolerance covers the
    // rounding of colours stored multiplied by their alpha.
    EXPECT_NEAR(faded.getRed(), 211, 2);
    for (int tick = 0; tick < 10; ++tick)
        editor->timerCallback();
    EXPECT_EQ(Snapshot(*editor).getPixelAt(100, 95).getAlpha(), 0);
    EXPECT_FALSE(editor->isTimerRunning());

    editor->OnParamValueChanged(Id("V5"));
    EXPECT_EQ(editor->GetMarkerCounter(5), 20) << "the same velocity again starts afresh";
    EXPECT_TRUE(editor->isTimerRunning());
}

TEST_F(VelocityCurveTest, ABarRisesToTheCurveOrToTheLineThroughTheLastTwoPoints)
{
    auto editor = Make();
    Value("X2") = 1.0f;
    Value("Y2") = 1.0f;
    SetCount(3);
    editor->OnParamValueChanged(Id("Count"));
    Value("X1") = 0.5f;
    Value("Y1") = 0.5f;
    // Only X1 is announced, yet the point also takes its new y: one parameter of a pair makes the
    // editor read both.
    editor->OnParamValueChanged(Id("X1"));
    ASSERT_EQ(editor->GetPointCentre(1), juce::Point<int>(100, 50));
    ASSERT_EQ(editor->GetPointCentre(2), juce::Point<int>(200, 0));
    Value("V0") = 0.5f;
    editor->OnParamValueChanged(Id("V0"));
    HideTheirPoints(*editor);
    EXPECT_EQ(BarTop(Snapshot(*editor), 100), 50) << "on a point's x: that point's y";

    // The last point dragged left: x = int(150 × 1 + 25) lies past it.
    JuceKelvoraLib::DraggablePoint& last = *editor->GetPoint(2);
    last.mouseDown(At(*editor, 200, 0, kLeft, {200, 0}));
    last.mouseDrag(At(*editor, 150, 30, kLeft, {200, 0}));
    ASSERT_EQ(editor->GetPointCentre(2), juce::Point<int>(150, 30));
    // A velocity of 1 puts the bar at x 175, right of the last point at 150, where the curve has
    // no value of its own.
    Value("V1") = 1.0f;
    editor->OnParamValueChanged(Id("V1"));
    HideTheirPoints(*editor);
    // Through (100, 50) and (150, 30): y = 50 - 20 × 75 / 50 = 20.
    EXPECT_EQ(BarTop(Snapshot(*editor), 175), 20);
}

TEST_F(VelocityCurveTest, AListWithoutTwoWholePairsIsRefused)
{
    // With no pairs the list ends at the count, and the X0 inserted before the closing tag is half
    // a pair.
    std::string one = Element(0);
    one.insert(one.find("</velocitycurveeditor>"), Params({"X0"}));
    Add("X0");
    EXPECT_NE(BuildError(one, &VelocityCurveEditor::Create).find("Velocity curve editor - Wrong number of curve parameters"),
              std::string::npos);
}
} // namespace CurveTest
