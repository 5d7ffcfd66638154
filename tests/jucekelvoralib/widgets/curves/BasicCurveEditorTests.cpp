// The basic curve editor: its two end points and line, pinned ends, points kept in x order,
// the press that adds and the popup click that removes, the gaps and the layout.
#include "CurveWidgetTestSupport.h"

#include "../../../support/PixelChecks.h"

#include "jucekelvoralib/src/widgets/curves/BasicCurveEditor.h"

#include <cmath>

namespace CurveTest
{
namespace
{
using JuceKelvoraLib::BasicCurveEditor;

// Mouse events go straight to the handlers of the editor or of a point, without JUCE's hit
// testing, so a test decides who receives a press even where points overlap. Positions are in the
// editor's coordinates, with y growing downwards.
class BasicCurveTest : public CurveFixture
{
protected:
    std::unique_ptr<BasicCurveEditor> Make(const std::string& attributes = "", int w = 200, int h = 100)
    {
        return Load<BasicCurveEditor>("<basiccurveeditor fg-color=\"FFFF8000\" " + attributes + "/>",
                                      &BasicCurveEditor::Create, w, h);
    }
    // A press on the background and its release, where no point is.
    static void Press(BasicCurveEditor& editor, float x, float y, int mods = kLeft)
    {
        editor.mouseDown(At(editor, x, y, mods, {x, y}));
        editor.mouseUp(At(editor, x, y, mods, {x, y}));
    }
    // A drag of a point from its centre by (dx, dy).
    static void DragPoint(BasicCurveEditor& editor, int index, int dx, int dy)
    {
        JuceKelvoraLib::DraggablePoint& point = *editor.GetPoint(index);
        const juce::Point<float> from = point.GetCentre().toFloat();
        point.mouseDown(At(editor, from.x, from.y, kLeft, from));
        point.mouseDrag(At(editor, from.x + static_cast<float>(dx), from.y + static_cast<float>(dy), kLeft, from));
        point.mouseUp(At(editor, from.x + static_cast<float>(dx), from.y + static_cast<float>(dy), kLeft, from));
    }
    // Sends the press alone. It may delete the point, after which the reference must not be used,
    // so no release follows.
    static void PopupClick(BasicCurveEditor& editor, int index, int mods)
    {
        JuceKelvoraLib::DraggablePoint& point = *editor.GetPoint(index);
        const juce::Point<float> at = point.GetCentre().toFloat();
        point.mouseDown(At(editor, at.x, at.y, mods, at));
    }
};
} // namespace

TEST_F(BasicCurveTest, ItLoadsTwoEndPointsJoinedByTheForegroundLine)
{
    auto editor = Make();
    ASSERT_EQ(editor->GetNbPoints(), 2);
    EXPECT_EQ(editor->GetPointCentre(0), juce::Point<int>(0, 100));
    EXPECT_EQ(editor->GetPointCentre(1), juce::Point<int>(200, 0));
    EXPECT_EQ(editor->GetPoint(0)->getWidth(), 50) << "no bg-image: 50 px points";
    const juce::Image image = Snapshot(*editor);
    // (100, 50) is the middle of the line from (0, 100) to (200, 0). The 50 px points sit on the
    // corners and do not reach it, so this is the line's own colour.
    const juce::Colour pixel = image.getPixelAt(100, 50);
    EXPECT_TRUE(PixelChecks::NearColour(pixel, juce::Colour(0xFFFF8000u), 2));
    EXPECT_NEAR(pixel.getAlpha(), 0xFF, 2);
    EXPECT_EQ(image.getPixelAt(100, 20).getAlpha(), 0) << "nothing above the line";
}

TEST_F(BasicCurveTest, OnlyTheTextOnePinsTheFirstPointsX)
{
    for (const auto& [text, pinned] : {std::pair<const char*, bool>{"1", true}, {"true", false}})
    {
        auto editor = Make(std::string("firstxaxisfixed=\"") + text + "\"");
        // Asks for (60, 60) from (0, 100). Pinning holds x alone, so y becomes 60 in both cases.
        DragPoint(*editor, 0, 60, -40);
        EXPECT_EQ(editor->GetPointCentre(0).x, pinned ? 0 : 60) << text;
        EXPECT_EQ(editor->GetPointCentre(0).y, 60) << text;
    }
}

TEST_F(BasicCurveTest, PointsKeepTheirOrderAndTheNamesOfTheirCreation)
{
    auto editor = Make();
    Press(*editor, 150, 30);
    Press(*editor, 50, 60);
    ASSERT_EQ(editor->GetNbPoints(), 4);
    // The name counts creations and the index follows x: the point pressed second, at 50, comes
    // before the one pressed first, at 150.
    EXPECT_EQ(editor->GetPoint(1)->getName(), "curve3");
    EXPECT_EQ(editor->GetPoint(2)->getName(), "curve2");

    // Asks for x 50 + 130 = 180, past the neighbour at 150. Stopping there keeps the points sorted
    // without renumbering them.
    DragPoint(*editor, 1, 130, 0);
    EXPECT_EQ(editor->GetPointCentre(1).x, 150) << "stops at its right neighbour's x";

    // Now three points share x 150, and the new one goes behind the other two but before the end
    // point at 200.
    Press(*editor, 150, 80);
    ASSERT_EQ(editor->GetNbPoints(), 5);
    EXPECT_EQ(editor->GetPoint(3)->getName(), "curve4") << "after the points at the same x";
    for (int i = 0; i < editor->GetNbPoints(); ++i)
        EXPECT_EQ(editor->GetPoint(i)->GetIndex(), i);
}

TEST_F(BasicCurveTest, PressesStopAddingAtThirtyTwoPoints)
{
    auto editor = Make();
    // The x runs from 5 to 179 in steps of 6, always to the right of the last one. Thirty presses
    // and the two end points make 32.
    for (int i = 0; i < 30; ++i)
        Press(*editor, static_cast<float>(5 + 6 * i), 50);
    EXPECT_EQ(editor->GetNbPoints(), 32);
    Press(*editor, 197, 50);
    EXPECT_EQ(editor->GetNbPoints(), 32);
}

TEST_F(BasicCurveTest, APopupClickRemovesOnlyAnInnerPoint)
{
    auto editor = Make();
    Press(*editor, 50, 50);
    Press(*editor, 100, 50);
    Press(*editor, 150, 50);
    ASSERT_EQ(editor->GetNbPoints(), 5);
    // Indices 0 and 4 are the end points; each is tried with one of the two popup clicks, the
    // right button and Ctrl with the left.
    PopupClick(*editor, 0, kRight);
    PopupClick(*editor, 4, kLeft | kCtrl);
    EXPECT_EQ(editor->GetNbPoints(), 5) << "the ends stay";

    // The point that reports the click is deleted by it.
    PopupClick(*editor, 2, kRight);
    // The point at x 100 is gone and the one at 150 moves from index 3 to 2, but keeps the name
    // curve4 from its creation.
    ASSERT_EQ(editor->GetNbPoints(), 4);
    EXPECT_EQ(editor->GetPointCentre(2).x, 150);
    EXPECT_EQ(editor->GetPoint(2)->GetIndex(), 2);
    EXPECT_EQ(editor->GetPoint(2)->getName(), "curve4");
    PopupClick(*editor, 1, kLeft | kCtrl);
    EXPECT_EQ(editor->GetNbPoints(), 3);
}

TEST_F(BasicCurveTest, GapsScaleWithTheHeightAndSkipCoincidentPoints)
{
    auto editor = Make("gap-size=\"10\"");
    // The editor was made 100 px high, so twice that height doubles the gap from 10 to 20 px.
    editor->setSize(400, 200);
    editor->AddPoint(200, 100);
    editor->AddPoint(230, 100);
    editor->AddPoint(230, 100);
    editor->UpdatePath();

    std::vector<std::pair<juce::Point<float>, juce::Point<float>>> segments;
    // Collects each drawn piece as its start and end. A JUCE path opens with a sub-path start, so
    // back() has an element by the first lineTo.
    for (juce::Path::Iterator it(editor->GetLinePath()); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            segments.push_back({{it.x1, it.y1}, {it.x1, it.y1}});
        else if (it.elementType == juce::Path::Iterator::lineTo)
            segments.back().second = {it.x1, it.y1};
    }
    // Five points make four pairs, and the pair at (230, 100) has no length and so no direction to
    // shorten it along.
    ASSERT_EQ(segments.size(), 3u) << "the two points at one place draw none";
    EXPECT_NEAR(segments[0].first.getDistanceFrom({0, 200}), 20.0f, 1.5f);
    EXPECT_NEAR(segments[0].second.getDistanceFrom({200, 100}), 20.0f, 1.5f);
    // From 200 to 230 is 30 px, less than two gaps of 20: the start moves to 220 and the end back
    // to 210.
    EXPECT_EQ(segments[1].first, juce::Point<float>(220, 100)) << "a short segment's ends cross";
    EXPECT_EQ(segments[1].second, juce::Point<float>(210, 100));
    EXPECT_NEAR(segments[2].second.getDistanceFrom({400, 0}), 20.0f, 1.5f);
}

TEST_F(BasicCurveTest, ResizingKeepsEvenPointSizesAndANullHeightIsNoFailure)
{
    auto editor = Make();
    // At 51 of the 100 px reference height, a 50 px point would come to 25.5 px. An even width
    // puts half of it, and so the centre, on a whole pixel.
    editor->setSize(201, 51);
    EXPECT_EQ(editor->GetPoint(0)->getWidth() % 2, 0);
    EXPECT_EQ(editor->GetPointCentre(1), juce::Point<int>(201, 0));

    // Without a height there is nothing to place the end points by, so they wait, and a press adds
    // nothing either.
    auto flat = Make("", 200, 0);
    EXPECT_EQ(flat->GetNbPoints(), 0);
    Press(*flat, 10, 0);
    EXPECT_EQ(flat->GetNbPoints(), 0);
    flat->setSize(200, 100);
    ASSERT_EQ(flat->GetNbPoints(), 2);
    // The first height that is not zero becomes the reference for later scaling, and the two end
    // points are made with it.
    EXPECT_EQ(flat->GetReferenceHeight(), 100);
    EXPECT_EQ(flat->GetPointCentre(0), juce::Point<int>(0, 100));

    // Collapsed by a panel and opened again.
    flat->setSize(200, 0);
    // The zero height in between must not become the base of the scaling, or positions and sizes
    // could not be recovered from it. The points return to their places at full size.
    flat->setSize(200, 100);
    EXPECT_EQ(flat->GetPointCentre(0), juce::Point<int>(0, 100));
    EXPECT_EQ(flat->GetPoint(0)->getWidth(), 50);
}
} // namespace CurveTest
