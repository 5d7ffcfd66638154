// The zone selection over a zoomable "Main": drags draw, move and resize zones in the
// content's coordinates, a right click offers "Delete" through the menu seam, the cursor
// tells what a press will do, and the zones are drawn over a darkened editor.
#include "RecordingMenuPresenter.h"
#include "TutoOverlayTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace TutoOverlayTest;
using Rect = juce::Rectangle<int>;
using PixelChecks::NearColour;

const juce::ModifierKeys kLeft(juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys kRight(juce::ModifierKeys::rightButtonModifier);

class TutoZoneSelectionTest : public OverlayTest
{
protected:
    // Builds "Main" with the selection over it and scrolls it, so a point at y 10 with a scroll of
    // 100 lies at y 110 in the content. Another viewport name makes the build fail and gives null.
    TutoZoneSelection* BuildSelection(int scroll, const std::string& viewport = "Main")
    {
        if (!BuildElements(MainViewport() + R"(<tuto_zones_selection title="Zones" x="0" y="0" w="300" h="300" viewport=")" +
                           viewport + R"("/>)"))
            return nullptr;
        if (auto* main = Get<ZoomableComponent>("Main"))
            main->SetViewPosition(0, scroll);
        auto* selection = Get<TutoZoneSelection>("Zones");
        // Without the recording presenter a right click would not reach mMenu, and the tests could
        // neither read the rows nor choose one.
        if (selection != nullptr)
            selection->SetMenuPresenter(mMenu);
        return selection;
    }

    // Press, one drag to the end, release, with the button given.
    static void Gesture(TutoZoneSelection& selection, juce::Point<float> from, juce::Point<float> to,
                        juce::ModifierKeys button = kLeft)
    {
        // All three events carry the same press position, as real ones do, and the button stays
        // set on the release too.
        selection.mouseDown(MouseAt(selection, from, from, button));
        selection.mouseDrag(MouseAt(selection, to, from, button));
        selection.mouseUp(MouseAt(selection, to, from, button));
    }

    // Copies the list into a vector, which gtest can compare and print. The comparison is by order
    // as well as by content.
    static std::vector<Rect> Zones(const TutoZoneSelection& selection)
    {
        std::vector<Rect> zones;
        for (const Rect& zone : selection.GetZones())
            zones.push_back(zone);
        return zones;
    }

    // Shared with each selection built in the test, so its show count runs on over several builds.
    std::shared_ptr<MenuTest::RecordingPresenter> mMenu = std::make_shared<MenuTest::RecordingPresenter>();
};

TEST_F(TutoZoneSelectionTest, GesturesDrawMoveAndResizeZones)
{
    // One press, drag and release per row. Points are in the selection's coordinates and zones in
    // the content's, which differ by mScroll. In the rounded move the zone travels by 7.6 and
    // -3.4, so 107.6 becomes 108 and 96.6 becomes 97. In the row past the left edge, the press is
    // 2 beyond the edge at 150 and moves by -80. The edge lands on 70, and the zone is turned
    // round to run from 70 to 100.
    const struct
    {
        const char* mWhat;
        int mScroll;
        std::vector<Rect> mBefore;
        juce::Point<float> mFrom;
        juce::Point<float> mTo;
        juce::ModifierKeys mButton;
        std::vector<Rect> mAfter;
    } cases[] = {
        {"a drag draws in content coordinates", 100, {}, {10, 10}, {60, 40}, kLeft, {{10, 110, 50, 30}}},
        {"backwards the same", 100, {}, {60, 40}, {10, 10}, kLeft, {{10, 110, 50, 30}}},
        {"a flat drag draws nothing", 100, {}, {10, 10}, {60, 10}, kLeft, {}},
        {"a right drag draws nothing", 100, {}, {10, 10}, {60, 40}, kRight, {}},
        {"the top edge", 0, {{100, 100, 50, 50}}, {125, 103}, {125, 113}, kLeft, {{100, 110, 50, 40}}},
        {"the bottom edge", 0, {{100, 100, 50, 50}}, {125, 147}, {125, 157}, kLeft, {{100, 100, 50, 60}}},
        {"a move, rounded", 0, {{100, 100, 50, 50}}, {125, 125}, {132.6f, 121.6f}, kLeft, {{108, 97, 50, 50}}},
        {"the right edge past the left", 0, {{100, 100, 50, 50}}, {152, 125}, {72, 125}, kLeft,
         {{70, 100, 30, 50}}},
        {"the inner corner drags the top", 0, {{100, 100, 50, 50}}, {102, 102}, {102, 112}, kLeft,
         {{100, 110, 50, 40}}},
    };
    for (const auto& c : cases)
    {
        // A new selection for each row, so no zone or half-done drag carries over.
        TutoZoneSelection* selection = BuildSelection(c.mScroll);
        ASSERT_NE(selection, nullptr) << Error();
        juce::RectangleList<int> before;
        for (const Rect& zone : c.mBefore)
            before.add(zone);
        selection->SetZones(before);
        Gesture(*selection, c.mFrom, c.mTo, c.mButton);
        EXPECT_EQ(Zones(*selection), c.mAfter) << c.mWhat;
    }
}

TEST_F(TutoZoneSelectionTest, ANewZoneOverAnOldOneAddsOnlyThePartOutside)
{
    TutoZoneSelection* selection = BuildSelection(0);
    ASSERT_NE(selection, nullptr) << Error();
    selection->SetZones(juce::RectangleList<int>(Rect(100, 100, 50, 50)));
    // The press is 20 above the old zone, far enough from its edge to start a new zone instead of
    // a resize.
    Gesture(*selection, {120, 80}, {180, 120});
    const juce::RectangleList<int>& zones = selection->GetZones();
    // The rectangles in the list do not overlap, so their areas can simply be added up.
    int area = 0;
    for (const Rect& zone : zones)
        area += zone.getWidth() * zone.getHeight();
    // The new zone is 60 x 40. It shares x 120 to 150 and y 100 to 120 with the old one, 30 x 20,
    // and those 600 count once.
    EXPECT_EQ(area, 2500 + 2400 - 600);
    EXPECT_TRUE(zones.containsRectangle(Rect(100, 100, 50, 50))) << "the old zone is whole";
    // The new zone may be held as several pieces, so the test asks whether the list covers it and
    // not whether it is an entry.
    EXPECT_TRUE(zones.containsRectangle(Rect(120, 80, 60, 40)));
}

TEST_F(TutoZoneSelectionTest, TheCursorTellsWhatAPressWillDo)
{
    TutoZoneSelection* selection = BuildSelection(0);
    ASSERT_NE(selection, nullptr) << Error();
    selection->SetZones(juce::RectangleList<int>(Rect(100, 100, 50, 50)));
    // Moves with no button held, then reads the cursor that the move has set.
    const auto hover = [&](float x, float y) {
        selection->mouseMove(MouseAt(*selection, {x, y}, {x, y}, {}));
        return selection->getMouseCursor();
    };
    EXPECT_EQ(hover(102, 102), juce::MouseCursor(juce::MouseCursor::LeftEdgeResizeCursor)) << "the inner corner";
    EXPECT_EQ(hover(125, 125), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    // The zone ends at 150, so this point is 2 outside it, while the bottom edge below is met 3
    // inside. An edge can be taken from both sides.
    EXPECT_EQ(hover(152, 125), juce::MouseCursor(juce::MouseCursor::RightEdgeResizeCursor));
    EXPECT_EQ(hover(125, 147), juce::MouseCursor(juce::MouseCursor::BottomEdgeResizeCursor));
    EXPECT_EQ(hover(125, 98), juce::MouseCursor(juce::MouseCursor::TopEdgeResizeCursor));
    EXPECT_EQ(hover(20, 20), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST_F(TutoZoneSelectionTest, DeleteFromTheMenuRemovesThatZoneIfItIsStillThere)
{
    TutoZoneSelection* selection = BuildSelection(0);
    ASSERT_NE(selection, nullptr) << Error();
    juce::RectangleList<int> two(Rect(10, 10, 50, 50));
    two.add(Rect(100, 100, 50, 50));
    // Press and release at the middle of the second zone, with no drag between them.
    const auto rightClick = [&] {
        selection->mouseDown(MouseAt(*selection, {125, 125}, {125, 125}, kRight));
        selection->mouseUp(MouseAt(*selection, {125, 125}, {125, 125}, kRight));
    };

    // The zones are set again before the second click because the first choice has removed one.
    selection->SetZones(two);
    rightClick();
    ASSERT_EQ(mMenu->mShowCount, 1);
    EXPECT_EQ(mMenu->Rows(), std::vector<std::string>{"1 Delete"});
    EXPECT_TRUE(mMenu->mOptions.mAtMousePosition);
    mMenu->Choose(1);
    EXPECT_EQ(Zones(*selection), std::vector<Rect>{Rect(10, 10, 50, 50)});

    selection->SetZones(two);
    rightClick();
    mMenu->Choose(0);
    EXPECT_EQ(Zones(*selection).size(), 2u) << "dismissed";

    // The menu is opened for the zone at 100, 100, and the list is replaced before the choice
    // arrives. Deleting must look for that zone in the current list and leave the others alone
    // when it is gone.
    rightClick();
    selection->SetZones(juce::RectangleList<int>(Rect(0, 0, 20, 20)));
    mMenu->Choose(1);
    EXPECT_EQ(Zones(*selection), std::vector<Rect>{Rect(0, 0, 20, 20)}) << "the zones were replaced meanwhile";
}

TEST_F(TutoZoneSelectionTest, ZonesAreOutlinedInRedOverTheDarkenedEditor)
{
    TutoZoneSelection* selection = BuildSelection(100);
    ASSERT_NE(selection, nullptr) << Error();
    // With the scroll of 100 the zone is painted from y 100 to 150, so its last row and column are
    // 149.
    selection->SetZones(juce::RectangleList<int>(Rect(100, 200, 50, 50)));
    const juce::Image image = OverWhite(*selection);
    EXPECT_TRUE(NearColour(image.getPixelAt(20, 20), kDarkOverWhite, 1));
    // No tolerance here: the inside of a zone is left out of the darkening altogether.
    EXPECT_TRUE(NearColour(image.getPixelAt(125, 125), juce::Colours::white, 0)) << "drawn 100 higher";
    EXPECT_EQ(image.getPixelAt(100, 100), juce::Colour(0xFFFF0000)) << "the top-left outline pixel";
    EXPECT_EQ(image.getPixelAt(149, 149), juce::Colour(0xFFFF0000)) << "the bottom-right one";
}

TEST_F(TutoZoneSelectionTest, TheViewportsMistakesAreNamed)
{
    // An unknown name stops the build, whereas a viewport of the wrong kind, below, only logs a
    // warning and still gives a working selection.
    EXPECT_EQ(BuildSelection(0, "Nope"), nullptr);
    EXPECT_EQ(UITest::MessageOf(Cause()), "Zones: viewport comp Nope not found.");

    ASSERT_TRUE(BuildElements(R"(<smartcomponent title="Plain" x="0" y="0" w="300" h="300"/>
        <tuto_zones_selection title="Zones" x="0" y="0" w="300" h="300" viewport="Plain"/>)"))
        << Error();
    EXPECT_EQ(CountLogged("common", "warning", "The main viewport of this plugin is not a zoomable component."), 1);
    auto* selection = Get<TutoZoneSelection>("Zones");
    ASSERT_NE(selection, nullptr);
    // "Plain" has no scroll position to add, so the zone keeps the coordinates of the drag.
    Gesture(*selection, {10, 10}, {60, 40});
    EXPECT_EQ(Zones(*selection), std::vector<Rect>{Rect(10, 10, 50, 30)}) << "d = 0";
}
} // namespace
