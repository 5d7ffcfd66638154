// The older curve editor: points added by click up to the limit, removed by popup click but for
// the ends, held between their neighbours and on the fixed axes, scaled with the editor, an
// editor with no height, and its drawing.
#include "KlavroCurveTestSupport.h"

namespace KlavroCurveTest
{
namespace
{
// Builds bare editors in plain pixels, with no parameters behind them: at 400 x 200 a 40 px point
// has 360 px to travel across and 160 px down, and the expected positions are top-left corners
// within that range.
class DeprecatedCurveTest : public KlavroCurveFixture
{
protected:
    // The bounds come before UpdateAfterChildrenLoading because the height found there becomes the
    // reference for the point size. With h = 0 there is none yet, and the editor holds no points
    // until a later setBounds.
    std::unique_ptr<DeprecatedBasicCurveEditor> Make(bool firstFixed = false, bool lastFixed = false, int h = 200)
    {
        auto editor = std::make_unique<DeprecatedBasicCurveEditor>("Vel", firstFixed, lastFixed, 0);
        editor->setBounds(0, 0, 400, h);
        editor->UpdateAfterChildrenLoading();
        return editor;
    }
    static std::vector<int> Indexes(const DeprecatedBasicCurveEditor& editor)
    {
        std::vector<int> indexes;
        for (int i = 0; i < editor.GetNbPoints(); ++i)
            indexes.push_back(editor.GetPoint(i)->mIndex);
        return indexes;
    }
};
} // namespace

TEST_F(DeprecatedCurveTest, ClicksAddNamedPointsUpToTheLimit)
{
    auto editor = Make();
    ASSERT_EQ(editor->GetNbPoints(), 2);
    EXPECT_EQ(editor->PointSize(), 40) << "no image: 40 px at the reference height";
    EXPECT_EQ(PositionOf(*editor, 0), juce::Point<int>(0, 160));
    EXPECT_EQ(PositionOf(*editor, 1), juce::Point<int>(360, 0));

    // Half of the 40 px is taken off each coordinate: 200 - 20 = 180 and 100 - 20 = 80. The name
    // ends in 2, the number of points before the click, although the point sits at index 1.
    Click(*editor, 200, 100);
    ASSERT_EQ(editor->GetNbPoints(), 3);
    EXPECT_EQ(editor->GetPoint(1)->getName(), "Vel2");
    EXPECT_EQ(PositionOf(*editor, 1), juce::Point<int>(180, 80)) << "centred on the click";

    // Three points stand, so 29 clicks follow, from x 30 to x 310. Click calls the editor's
    // mouseDown itself, so points already lying under the mouse do not catch it.
    for (int x = 30; editor->GetNbPoints() < 32; x += 10)
        Click(*editor, static_cast<float>(x), 100);
    Click(*editor, 390, 100);
    EXPECT_EQ(editor->GetNbPoints(), 32);
    Click(*editor, 200, 100, kRight);
    EXPECT_EQ(editor->GetNbPoints(), 32) << "only the left button adds";
}

TEST_F(DeprecatedCurveTest, APopupClickRemovesOnlyInnerPointsAndRenumbers)
{
    auto editor = Make();
    Click(*editor, 100, 100);
    Click(*editor, 300, 100);
    ASSERT_EQ(editor->GetNbPoints(), 4);
    for (const int end : {0, 3})
    {
        Press(*editor->GetPoint(end), kRight);
        EXPECT_EQ(editor->GetNbPoints(), 4) << end;
    }
    // JUCE takes ctrl with the left button as a popup click on macOS only; on an end point nothing
    // may go in either case.
    Press(*editor->GetPoint(0), kLeft | kCtrl);
    EXPECT_EQ(editor->GetNbPoints(), 4);
    // Kept to show that the last point survives as the same object and is only renumbered, from 3
    // to 2.
    BasicPoint* last = editor->GetPoint(3);
    // Press sends no mouseUp, since the point may be destroyed by its own mouseDown and must not
    // be touched afterwards.
    Press(*editor->GetPoint(1), kRight);
    ASSERT_EQ(editor->GetNbPoints(), 3);
    EXPECT_EQ(Indexes(*editor), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(editor->GetPoint(2), last);
    EXPECT_EQ(editor->getNumChildComponents(), 3);
}

TEST_F(DeprecatedCurveTest, FixedAxesAndNeighboursLimitTheDrags)
{
    struct SCase
    {
        bool mFirstFixed;
        bool mLastFixed;
        juce::Point<int> mFirst;
        juce::Point<int> mLast;
    };
    // The first dragged by (+50, -30), the last by (-100, +30).
    const SCase cases[] = {
        {true, true, {0, 130}, {360, 30}},
        {false, false, {50, 130}, {260, 30}},
    };
    // From (0, 160) and (360, 0), a fixed end keeps its x and takes only the vertical part: 160 -
    // 30 = 130 and 0 + 30 = 30. A free end takes both parts.
    for (const SCase& each : cases)
    {
        auto editor = Make(each.mFirstFixed, each.mLastFixed);
        Drag(*editor->GetPoint(0), {50, -30});
        Drag(*editor->GetPoint(1), {-100, 30});
        EXPECT_EQ(PositionOf(*editor, 0), each.mFirst) << each.mFirstFixed;
        EXPECT_EQ(PositionOf(*editor, 1), each.mLast) << each.mLastFixed;
    }
    auto editor = Make(false, true);
    editor->setBounds(0, 0, 500, 250);
    // PointSize() is asked after the resize, since a point's size follows the editor's height.
    EXPECT_EQ(PositionOf(*editor, 1).x, 500 - editor->PointSize()) << "the last stays at the right edge";

    auto middle = Make();
    Click(*middle, 200, 100);
    // 180 + 300 would be 480, and back from 360 the next drag would reach -40. Both are held at
    // the neighbour's own x, so two points may share one x.
    Drag(*middle->GetPoint(1), {300, 0});
    EXPECT_EQ(PositionOf(*middle, 1).x, 360) << "stops at its right neighbour";
    Drag(*middle->GetPoint(1), {-400, 0});
    EXPECT_EQ(PositionOf(*middle, 1).x, 0) << "and at its left one";
}

TEST_F(DeprecatedCurveTest, AResizeScalesThePointsAndTheirSize)
{
    auto editor = Make();
    Click(*editor, 200, 100);
    // Both sides double, so the corner (180, 80) becomes (360, 160) and the 40 px width becomes
    // 80.
    editor->setBounds(0, 0, 800, 400);
    EXPECT_EQ(editor->GetPoint(1)->getWidth(), 80);
    EXPECT_EQ(PositionOf(*editor, 1), juce::Point<int>(360, 160));
    EXPECT_EQ(PositionOf(*editor, 2), juce::Point<int>(720, 0));
    // 300 / 200 x 40 = 60 is even; 310 / 200 x 40 = 62.
    editor->setBounds(0, 0, 800, 310);
    EXPECT_EQ(editor->GetPoint(0)->getWidth(), 62);
}

TEST_F(DeprecatedCurveTest, TheEditorsImageGivesThePointsTheirLookAndSize)
{
    // An odd side, unlike the 40 px default, shows both that the image sets the size and how a
    // scaled size is rounded.
    WritePng("point.png", 41, 41, juce::Colours::red);
    auto editor = std::make_unique<DeprecatedBasicCurveEditor>("Vel", false, false, 0);
    // The image has to be in place before the points exist, which is why Make is not used here.
    ASSERT_TRUE(editor->SetBackgroundImage("point.png"));
    editor->setBounds(0, 0, 400, 200);
    editor->UpdateAfterChildrenLoading();
    EXPECT_EQ(editor->PointSize(), 41);
    EXPECT_EQ(editor->GetPoint(0)->GetBackgroundImagePath(), editor->GetBackgroundImagePath());
    editor->setBounds(0, 0, 400, 300);
    EXPECT_EQ(editor->GetPoint(0)->getWidth(), 62) << "300 / 200 x 41 = 61.5, cut to 61 and raised to even";
}

TEST_F(DeprecatedCurveTest, AnEditorLoadedWithoutHeightTakesItsReferenceLater)
{
    auto editor = Make(false, false, 0);
    EXPECT_EQ(editor->GetNbPoints(), 0);
    Click(*editor, 10, 0);
    EXPECT_EQ(editor->GetNbPoints(), 0);
    editor->setBounds(0, 0, 400, 200);
    ASSERT_EQ(editor->GetNbPoints(), 2);
    EXPECT_EQ(editor->GetReferenceHeight(), 200);
    EXPECT_EQ(editor->PointSize(), 40);

    // Collapsed and back: the points keep their places.
    Click(*editor, 200, 100);
    // Positions scaled from the collapsed pixels would all be zero and could not grow back. The
    // drag made while there is no size must leave no trace either.
    editor->setBounds(0, 0, 400, 0);
    editor->setBounds(0, 0, 0, 0);
    Drag(*editor->GetPoint(1), {10, 10});
    editor->setBounds(0, 0, 400, 200);
    EXPECT_EQ(PositionOf(*editor, 1), juce::Point<int>(180, 80));
}

TEST_F(DeprecatedCurveTest, DrawsTheGlowingLineOverAFillFadingDownwards)
{
    auto editor = Make();
    editor->SetForegroundColour(juce::Colour(0xFFFF8000u));
    editor->UpdatePath();
    juce::Image image(juce::Image::ARGB, 400, 200, true);
    {
        // The inner block ends the Graphics before the pixels are read, so all drawing has reached
        // the image.
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::black);
        editor->paintEntireComponent(graphics, false);
    }
    // Half-way up, the fill's alpha is a quarter of 255: orange at a quarter over black.
    const juce::Colour fill = image.getPixelAt(390, 100);
    // The line runs from centre (20, 180) to (380, 20), so x 390 is well clear of it at y 100. A
    // quarter of 255 and of 128 gives 64 and 32.
    EXPECT_NEAR(fill.getRed(), 64, 2);
    EXPECT_NEAR(fill.getGreen(), 32, 2);
    EXPECT_EQ(fill.getBlue(), 0);
    EXPECT_EQ(image.getPixelAt(200, 20), juce::Colour(juce::Colours::black)) << "above the line";
    EXPECT_GT(image.getPixelAt(200, 100).getRed(), 200) << "on the line";
}
} // namespace KlavroCurveTest
