// The focus overlay built from layouts over a zoomable "Main": its holes follow the targets,
// the scrolling and the deletion of what it points at; clicks pass through the holes and the
// scroll bar; the wheel scrolls "Main"; the dark area, the rings and the keyboard's colour are
// what a user sees; the layout's mistakes are named.
#include "TutoOverlayTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace TutoOverlayTest;
using Rect = juce::Rectangle<int>;
using PixelChecks::NearColour;

// While "Main" is not scrolled, a knob's layout coordinates are also those of its hole, so the
// expected rectangles can be read straight off the markup.
class TutoFocusTest : public OverlayTest
{
protected:
    // "Main" with knobs, then "Keyboard", then the overlay over the whole view.
    TutoFocusComponent* BuildFocus(const std::string& overlayAttributes = R"(viewport="Main")",
                                   const std::string& beside = "")
    {
        // KnobC and KnobB lie far apart, so that one spanning box and two split holes give clearly
        // different results.
        const std::string knobs = R"(
            <smartcomponent title="KnobA" x="10" y="20" w="30" h="40"/>
            <smartcomponent title="KnobB" x="100" y="100" w="10" h="10"/>
            <smartcomponent title="KnobC" x="0" y="0" w="10" h="10"/>
            <smartcomponent title="Flat" x="50" y="50" w="1" h="10"/>)";
        // A failed build gives null. Tests therefore assert on the pointer and print Error(), and
        // the test of the layout's mistakes expects the null.
        if (!BuildElements(MainViewport(knobs) + beside +
                           R"(<tuto_focus_component title="Tutorial_Focus" x="0" y="0" w="900" h="540" )" +
                           overlayAttributes + "/>"))
            return nullptr;
        // A layout refuses a component without width; a tutorial may still point at one.
        Find("Flat")->setSize(0, 10);
        return Get<TutoFocusComponent>("Tutorial_Focus");
    }

    SmartComponent* Knob(const std::string& name) const { return Find(name); }
    ZoomableComponent* Main() const { return Get<ZoomableComponent>("Main"); }

    // Returns a copy, which stays as it was when the overlay computes its geometry again.
    static std::vector<Rect> Holes(const TutoFocusComponent& focus) { return focus.GetGeometry().mHoles; }
};

TEST_F(TutoFocusTest, TheComponentMakesTheHolesOfItsTargets)
{
    TutoFocusComponent* focus = BuildFocus();
    ASSERT_NE(focus, nullptr) << Error();
    SmartComponent* a = Knob("KnobA");
    SmartComponent* b = Knob("KnobB");
    SmartComponent* c = Knob("KnobC");

    // The margins come in the order top, bottom, left, right. KnobA at (10, 20, 30, 40) thus
    // becomes x = 10 - 4, y = 20 - 2, width = 30 + 4 + 5 and height = 40 + 2 + 3.
    focus->SetFocusedComponents({a}, false, 2, 3, 4, 5);
    EXPECT_EQ(Holes(*focus), std::vector<Rect>{Rect(6, 18, 39, 45)});

    // Without split the hole is the bounding box of both knobs, including the empty space between
    // them.
    focus->SetFocusedComponents({c, b}, false, 0, 0, 0, 0);
    EXPECT_EQ(Holes(*focus), std::vector<Rect>{Rect(0, 0, 110, 110)});
    EXPECT_EQ(focus->GetGeometry().mInnerOutlines.size(), 1u) << "one ring";

    // The same two targets with split on: a hole and a ring for each.
    focus->SetFocusedComponents({c, b}, true, 0, 0, 0, 0);
    EXPECT_EQ(Holes(*focus), (std::vector<Rect>{Rect(0, 0, 10, 10), Rect(100, 100, 10, 10)}));
    EXPECT_EQ(focus->GetGeometry().mInnerOutlines.size(), 2u);

    // KnobB is both the highlight and the first of the list. It must yield one hole, not two, and
    // that hole moves behind KnobC's.
    focus->SetHighlightedComponent(b);
    focus->SetFocusedComponents({b, c}, true, 0, 0, 0, 0);
    EXPECT_EQ(Holes(*focus), (std::vector<Rect>{Rect(0, 0, 10, 10), Rect(100, 100, 10, 10)}))
        << "the highlight is left out of the list and comes last";
    EXPECT_TRUE(focus->GetGeometry().mHighlightRing);
    EXPECT_EQ(focus->GetGeometry().mInnerOutlines.size(), 2u) << "no yellow ring for the highlight";
    // Cleared so that KnobB's highlight hole does not spoil the empty result expected next.
    focus->SetHighlightedComponent(nullptr);

    a->setVisible(false);
    focus->SetFocusedComponents({a, Knob("Flat")}, true, 0, 0, 0, 0);
    EXPECT_TRUE(Holes(*focus).empty()) << "a hidden target and a 0 x 10 one make no hole";

    // The two targets set above still make no hole, so the zone's is the only one. Scrolled by 80,
    // it goes from y = 200 to 120, and the scroll alone must bring that about, since UpdateFocus
    // is not called.
    focus->SetZones({{100, 200, 50, 50}});
    Main()->SetViewPosition(0, 80);
    EXPECT_EQ(Holes(*focus), std::vector<Rect>{Rect(100, 120, 50, 50)}) << "the scroll moves the zone hole";
}

TEST_F(TutoFocusTest, OnlyThePanelIsLeftWithoutTargets)
{
    // The panel is an ordinary component that the overlay finds by the title "Tutorial_Main".
    TutoFocusComponent* focus =
        BuildFocus(R"(viewport="Main")", R"(<smartcomponent title="Tutorial_Main" x="679" y="272" w="205" h="244"/>)");
    ASSERT_NE(focus, nullptr) << Error();
    // No setter has been called that would refresh the geometry, so the test asks for it.
    focus->UpdateFocus();
    EXPECT_EQ(Holes(*focus), std::vector<Rect>{Rect(679, 272, 205, 244)});
    EXPECT_TRUE(focus->GetGeometry().mInnerOutlines.empty()) << "the panel has no ring";

    // Clicks: not in the panel, not on the visible scroll bar, everywhere else.
    juce::ScrollBar& bar = Main()->GetVerticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    // hitTest takes the overlay's own coordinates, so the bar's area is converted from the bar's
    // space first.
    const Rect barArea = focus->getLocalArea(&bar, bar.getLocalBounds());
    // When hitTest answers false, JUCE offers the click to whatever lies beneath. The point (700,
    // 300) is inside the panel, which begins at (679, 272).
    EXPECT_FALSE(focus->hitTest(700, 300));
    EXPECT_FALSE(focus->hitTest(barArea.getCentreX(), barArea.getCentreY()));
    EXPECT_TRUE(focus->hitTest(20, 20));
    // The point that was let through a moment ago must now be caught, so visibility is looked up
    // at each hit test and not remembered.
    bar.setVisible(false);
    EXPECT_TRUE(focus->hitTest(barArea.getCentreX(), barArea.getCentreY())) << "a hidden bar takes nothing";
    // KnobA covers x from 10 to 40 and y from 20 to 60. The point (20, 20) tested above lies in it
    // too, but was caught because KnobA was not yet a target.
    focus->SetFocusedComponents({Knob("KnobA")}, true, 0, 0, 0, 0);
    EXPECT_FALSE(focus->hitTest(20, 30)) << "inside the target's hole";
}

TEST_F(TutoFocusTest, TheHolesFollowTheirTargetsAtOnce)
{
    TutoFocusComponent* focus = BuildFocus();
    ASSERT_NE(focus, nullptr) << Error();
    SmartComponent* a = Knob("KnobA");
    focus->SetFocusedComponents({a}, true, 0, 0, 0, 0);
    // This test never calls UpdateFocus: moving, hiding and showing the target must each refresh
    // the holes by themselves.
    a->setTopLeftPosition(a->getX() + 20, a->getY());
    EXPECT_EQ(Holes(*focus), std::vector<Rect>{Rect(30, 20, 30, 40)}) << "moved by (+20, 0)";
    a->setVisible(false);
    EXPECT_TRUE(Holes(*focus).empty());
    a->setVisible(true);
    EXPECT_EQ(Holes(*focus), std::vector<Rect>{Rect(30, 20, 30, 40)}) << "made visible";
}

TEST_F(TutoFocusTest, ADeletedTargetLeavesNoHoleAndNoDanglingPointer)
{
    TutoFocusComponent* focus = BuildFocus();
    ASSERT_NE(focus, nullptr) << Error();
    SmartComponent* content = Main()->GetAttachedComponent();
    const auto remove = [&](const char* name) { content->RemoveChildWithRelativeBounds(Knob(name)); };

    focus->SetFocusedComponents({Knob("KnobA"), Knob("KnobB")}, true, 0, 0, 0, 0);
    // The overlay is not given a new list after the removal; it has to drop the vanished target
    // from the one it holds, and keep KnobB.
    remove("KnobA");
    focus->UpdateFocus();
    EXPECT_EQ(Holes(*focus), std::vector<Rect>{Rect(100, 100, 10, 10)}) << "a focus target";

    // KnobB was also in the list given earlier, so the empty result below covers both ways of
    // pointing at it.
    focus->SetFocusedComponent(Knob("KnobB"));
    remove("KnobB");
    focus->UpdateFocus();
    EXPECT_TRUE(Holes(*focus).empty()) << "the single focus";

    // With both other targets gone, the highlight makes a hole on its own.
    focus->SetHighlightedComponent(Knob("KnobC"));
    focus->UpdateFocus();
    EXPECT_EQ(Holes(*focus).size(), 1u);
    remove("KnobC");
    focus->UpdateFocus();
    EXPECT_TRUE(Holes(*focus).empty()) << "the highlight";
    (void)OverWhite(*focus);

    // "Flat" is still a target while layout and root are torn down. There is no value to compare
    // here: the test passes if the destruction runs through.
    focus->SetFocusedComponents({Knob("Flat")}, true, 0, 0, 0, 0);
    mLayout.reset();
    mRoot.reset();
    SUCCEED() << "the overlay and its targets went in any order";
}

// A root that counts the wheel events it gets.
struct SWheelRoot : SmartComponent
{
    using SmartComponent::SmartComponent;
    // The base class is not called, so an event ends here and is counted once.
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++mWheels; }
    int mWheels = 0;
};

TEST_F(TutoFocusTest, TheWheelScrollsMainOrGoesToTheParent)
{
    TutoFocusComponent* focus = BuildFocus();
    ASSERT_NE(focus, nullptr) << Error();
    // A negative deltaY is a turn downwards, which increases the y of the visible area.
    const juce::MouseWheelDetails down{0.0f, -1.0f, false, false, false};
    focus->mouseWheelMove(MouseAt(*focus, {100.0f, 100.0f}, {100.0f, 100.0f}, {}), down);
    EXPECT_GT(Main()->GetVisibleArea().getY(), 0) << "the visible area moved down";

    // The layout is dropped before the root it was built in is replaced. The pointer `focus`
    // belongs to that layout and is not used from here on.
    mLayout.reset();
    auto root = std::make_unique<SWheelRoot>("root");
    // mRoot takes over the ownership in the next step; this typed pointer remains only for reading
    // the counter.
    SWheelRoot* counting = root.get();
    mRoot = std::move(root);
    mRoot->setSize(1000, 700);
    NewBuilder();
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW" h="PH">
        <tuto_focus_component title="Lonely" x="0" y="0" w="300" h="300"/></components>)"))
        << Error();
    TutoFocusComponent* lonely = Get<TutoFocusComponent>("Lonely");
    ASSERT_NE(lonely, nullptr);
    // "Lonely" names no viewport in its markup, so there is nothing for it to scroll.
    lonely->mouseWheelMove(MouseAt(*lonely, {10.0f, 10.0f}, {10.0f, 10.0f}, {}), down);
    EXPECT_EQ(counting->mWheels, 1) << "without a viewport the parent gets it";
}

TEST_F(TutoFocusTest, PaintsDarkOutsideTheHolesWithAGlowAroundThem)
{
    // No viewport is needed for this one: target and overlay are siblings that share one
    // coordinate space. The hole is (100, 100, 50, 50), and its centre column is x = 125.
    ASSERT_TRUE(BuildElements(R"(<smartcomponent title="Target" x="100" y="100" w="50" h="50"/>
        <tuto_focus_component title="Tutorial_Focus" x="0" y="0" w="300" h="300"/>)"))
        << Error();
    auto* focus = Get<TutoFocusComponent>("Tutorial_Focus");
    ASSERT_NE(focus, nullptr);
    focus->SetFocusedComponents({Find("Target")}, true, 0, 0, 0, 0);
    const Rect hole = Holes(*focus).at(0);
    const int x = hole.getCentreX();
    // Painted over white, an untouched pixel stays pure white, which is why the hole is compared
    // with a tolerance of 0.
    juce::Image image = OverWhite(*focus);
    EXPECT_TRUE(NearColour(image.getPixelAt(20, 20), kDarkOverWhite, 1));
    EXPECT_TRUE(NearColour(image.getPixelAt(x, hole.getCentreY()), juce::Colours::white, 0));
    // The ring reaches about 5 pixels out from the hole. Two pixels above the edge is inside it,
    // eight pixels above is past it. Yellow shows as red and green both well over blue.
    const juce::Colour glow = image.getPixelAt(x, hole.getY() - 2);
    EXPECT_GE(glow.getRed(), glow.getBlue() + 0x40) << glow.toDisplayString(false);
    EXPECT_GE(glow.getGreen(), glow.getBlue() + 0x40) << glow.toDisplayString(false);
    EXPECT_TRUE(NearColour(image.getPixelAt(x, hole.getY() - 8), kDarkOverWhite, 1)) << "past the glow";

    // The target leaves the focus list before it becomes the highlight, so its ring can only be
    // the highlight's. The hole keeps its place, so the same pixel can be read again.
    focus->SetFocusedComponents({}, true, 0, 0, 0, 0);
    focus->SetHighlightedComponent(Find("Target"));
    focus->UpdateFocus();
    image = OverWhite(*focus);
    const juce::Colour white = image.getPixelAt(x, hole.getY() - 2);
    // White over dark: brighter than the plain dark area, with all three channels equal.
    EXPECT_GT(white.getRed(), kDarkOverWhite.getRed() + 0x10);
    EXPECT_EQ(white.getRed(), white.getGreen());
    EXPECT_EQ(white.getGreen(), white.getBlue());
}

TEST_F(TutoFocusTest, TheKeyboardIsDarkenedWhileTheOverlayShows)
{
    TutoFocusComponent* focus = BuildFocus(
        R"(viewport="Main")", R"(<smartcomponent title="Keyboard" x="0" y="560" w="900" h="100" bg-color="0xFF336699"/>)");
    ASSERT_NE(focus, nullptr) << Error();
    SmartComponent* keyboard = Find("Keyboard");
    // The keyboard lies at y = 560, below the overlay's bottom edge at 540, so the overlay cannot
    // darken it by painting. It changes the keyboard's background colour instead, and has to put
    // the old one back when hidden.
    focus->setVisible(false);
    EXPECT_EQ(keyboard->GetBgColour(), juce::Colour(0xFF336699));
    focus->setVisible(true);
    // Black with alpha 0x7D, 125 of 255, so nearly half opaque.
    EXPECT_EQ(keyboard->GetBgColour(), juce::Colour(0x7D000000));
    focus->setVisible(false);
    EXPECT_EQ(keyboard->GetBgColour(), juce::Colour(0xFF336699));
}

TEST_F(TutoFocusTest, TheViewportsMistakesAreNamed)
{
    // An unknown viewport name stops the build, and the message carries both the overlay's title
    // and the name it looked for.
    EXPECT_EQ(BuildFocus(R"(viewport="Nope")"), nullptr);
    EXPECT_EQ(UITest::MessageOf(Cause()), "Tutorial_Focus: viewport comp Nope not found.");

    // A viewport of the wrong type is only a warning. The overlay is still built and works with a
    // scroll offset of 0, so the zone stays at y = 200.
    ASSERT_TRUE(BuildElements(R"(<smartcomponent title="Plain" x="0" y="0" w="900" h="540"/>
        <tuto_focus_component title="Tutorial_Focus" x="0" y="0" w="900" h="540" viewport="Plain"/>)"))
        << Error();
    EXPECT_EQ(CountLogged("common", "warning", "The main viewport of this plugin is not a zoomable component."), 1);
    auto* focus = Get<TutoFocusComponent>("Tutorial_Focus");
    ASSERT_NE(focus, nullptr);
    focus->SetZones({{100, 200, 50, 50}});
    EXPECT_EQ(Holes(*focus), std::vector<Rect>{Rect(100, 200, 50, 50)}) << "d = 0";
}

TEST_F(TutoFocusTest, AStepShowsItsFirst256Zones)
{
    TutoFocusComponent* focus = BuildFocus();
    ASSERT_NE(focus, nullptr) << Error();
    std::vector<JuceKelvoraLib::TutorialZone> zones;
    // Squares of 20 on a grid with a pitch of 30, 30 columns by 10 rows. None overlap or touch, so
    // the rectangle list keeps one entry per zone and its count equals the number of zones taken.
    for (int i = 0; i < 300; ++i)
        zones.push_back({(i % 30) * 30, (i / 30) * 30, 20, 20});
    focus->SetZones(zones);
    EXPECT_EQ(focus->GetZones().getNumRectangles(), 256);
    // One warning for the whole call, not one for each of the 44 zones left out.
    EXPECT_EQ(CountLogged("Tutorials", "warning", "Tutorials : only the first 256 zones of a step are shown."), 1);
}
} // namespace
