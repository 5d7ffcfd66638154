// Highlight containers built from layouts: what they light, when, and how their Edit button,
// hover tracking and signals behave; and the build errors of bad layouts.

#include "HighlightTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

#include <gtest/gtest.h>
#include "tests/support/DisplayLock.h"

namespace
{
using namespace HighlightTest;

// Reads an attribute through the getter of the attribute map, so the tests see the value in force
// on the component and not the text in the layout.
juce::Colour Property(const SmartComponent& component, const char* name)
{
    return component.GetAttributesMap().GetEntry(name).mGetter(component).ToColourValue();
}

class HighlightContainerTest : public TipFixture
{
};

// The title "Cutoff bg" loses its " bg" to name the target, and the target's name plus " Text"
// names the label. The target is then resolved to the component itself, which is why its pointer
// is compared as well.
TEST_F(HighlightContainerTest, ElementNameGivesTargetAndLabelAndEmptyMethodsMeanKnobAndTextColour)
{
    ASSERT_TRUE(BuildTips(Overlay() +
                          Container("Cutoff bg", R"(highlight-method="" label-highlight-method="")", Knob("Cutoff"))))
        << Error();
    HighlightContainer* container = ContainerNamed("Cutoff bg");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetTargetName(), "Cutoff");
    EXPECT_EQ(container->GetLabelName(), "Cutoff Text");
    EXPECT_EQ(container->GetTarget(), Find("Cutoff"));
    EXPECT_EQ(container->GetMethod(), HighlightContainer::kKnob);
    EXPECT_EQ(container->GetLabelMethod(), HighlightContainer::kTextColour);
}

// Each row breaks one rule of a layout. The overlay has to stand before its containers: the third
// row holds valid parts in the wrong order and fails as if there were no overlay.
TEST_F(HighlightContainerTest, BadLayoutsFailWithTheirTexts)
{
    const struct
    {
        std::string components;
        std::string cause;
    } cases[] = {
        {Overlay() + Container("X", R"(highlight-method="Knob")", Knob("X")), "X: highlight-method unknown: Knob"},
        {Overlay() + Container("X", R"(highlight-method="border" label-highlight-method="colour")", Target("X")),
         "X: highlight-method unknown: colour"},
        {Container("X", R"(highlight-method="border")", Target("X")) + Overlay(),
         "highlightcontainer: can't find component \"Highlight Overlay\""},
        {R"(<smartcomponent title="Highlight Overlay" x="0" y="0" w="10" h="10"/>)" +
             Container("X", R"(highlight-method="border")", Target("X")),
         "highlightcontainer: component \"Highlight Overlay\" doesn't have the right type."},
        {Overlay() + Container("X", R"(highlight-method="border")", Target("Y")),
         "HighlightContainer: can't find component 'X'"},
        {Overlay() + Container("X bg", "", Target("X")), "HighlightContainer: comp 'X' is not highlightable."},
        {Overlay() + Container("X", R"(highlight-method="border")", Target("X"), Roles("Region", false)),
         "X: Missing required parameter ."},
        {Overlay() + Container("X", R"(highlight-method="border")", Target("X"), Roles("")),
         "X: Missing required parameter ."},
    };
    for (const auto& entry : cases)
    {
        // A new builder for each row keeps a failed build from leaking components or errors into
        // the next one.
        MakeBuilder();
        EXPECT_FALSE(BuildTips(entry.components)) << entry.cause;
        // Compares the message alone; the place an error reports is checked in the next test.
        EXPECT_EQ(Cause(), entry.cause) << entry.components;
    }
}

TEST_F(HighlightContainerTest, ErrorsCarryTheirSourceLines)
{
    // Gives the On and Hover roles but leaves out Edit, so that a container and a highlight menu
    // both fail on a missing role.
    const std::string withoutEdit = R"(<multiple_params param="On" title="highlight-on"/>)"
                                    R"(<multiple_params param="Hover" title="highlight-hover"/>)";
    // A failure in the passes after the tree (the overlay's leds) fails the build as well.
    const struct
    {
        std::string components;
        const char* place;
    } cases[] = {
        {R"(<highlight_overlay title="Overlay" x="0" y="0" w="10" h="10"/>)", "HighlightOverlay:65"},
        {Overlay(R"(leds="Nope")"), "HighlightOverlay:54"},
        {Overlay() + Container("X", R"(highlight-method="border")", Target("X"), withoutEdit),
         "IViewControlledWithParamList:155"},
        {Overlay() + R"(<smartcomponent title="Tips Help" x="400" y="0" w="40" h="20"/>)"
                     R"(<highlightmenu title="Tips" x="300" y="0" w="40" h="20" button="Tips Help">)" +
             withoutEdit + "</highlightmenu>",
         "IViewControlledWithParamList:155"},
        {Overlay() + Container("X", R"(highlight-method="Knob")", Knob("X")), "widgets/HighlightContainer:414"},
    };
    for (const auto& entry : cases)
    {
        MakeBuilder();
        EXPECT_FALSE(BuildTips(entry.components)) << entry.place;
        const std::string where = mLayout->GetLastError();
        // The closing bracket is part of the search, so that a place ending in 65 is not satisfied
        // by one ending in 651. These places are tied to the sources that raise the errors: moving
        // a check there means updating its entry here.
        EXPECT_NE(where.find(std::string(entry.place) + ")"), std::string::npos) << entry.place << " in " << where;
    }
}

// The glyph is larger than the button. The font is 34 * 1.2 = 40.8 high, and the text box is twice
// the button, 48 by 68. Its offsets (24 - 48) / 2 = -12 and (34 - 68) / 2 = -17 keep it centred.
TEST_F(HighlightContainerTest, EditButtonDefaultsToItsCornerWithAnOverflowingGlyph)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")))) << Error();
    JuceKelvoraLib::Button& edit = ContainerNamed("C")->GetEditButton();
    EXPECT_EQ(edit.getBounds(), juce::Rectangle<int>(6, 6, 24, 34));
    EXPECT_EQ(edit.getName(), "C Edit");
    EXPECT_EQ(edit.GetText(), "\xEE\xA5\xBD");
    EXPECT_NEAR(edit.GetFont().getHeight(), 40.8f, 0.01f);
    EXPECT_EQ(edit.GetTextX(), -12);
    EXPECT_EQ(edit.GetTextY(), -17);
    EXPECT_EQ(edit.GetTextW(), 48);
    EXPECT_EQ(edit.GetTextH(), 68);
    // A container that is neither hovered nor in edit mode keeps its button hidden, although the
    // button already exists and has its bounds.
    EXPECT_FALSE(edit.isVisible());
}

// Nothing is lit without a mark, and one end of the region at 0 or above is enough, as (-1, 0.5)
// shows. Hover has to exceed 0.5: 0.6 lights and 0.5 does not. With hover-only, On by itself no
// longer lights, but hover still does, and so do On and Edit both at 1.
TEST_F(HighlightContainerTest, LitRule)
{
    const struct
    {
        bool hoverOnly;
        float on, edit, hover;
        std::pair<float, float> region;
        bool lit;
    } cases[] = {
        {false, 1, 0, 0, {-1, -1}, false}, {false, 1, 0, 0, {-1, 0.5f}, true}, {false, 0, 0, 0, {0, 1}, false},
        {false, 0, 0, 0.6f, {0, 1}, true}, {false, 0, 0, 0.5f, {0, 1}, false}, {true, 1, 0, 0, {0, 1}, false},
        {true, 1, 0.5f, 0, {0, 1}, false}, {true, 0, 0, 1, {0, 1}, true},     {true, 1, 1, 0, {0, 1}, true},
    };
    for (const auto& entry : cases)
    {
        MakeBuilder();
        const std::string hoverOnly = entry.hoverOnly ? R"(hover-only="1")" : "";
        // The comp attribute names the target directly, so the container's own title, C, plays no
        // part in finding it.
        ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border" )" + hoverOnly, Target("T"))))
            << Error();
        HighlightContainer* container = ContainerNamed("C");
        // The values go in one after another, so the container passes through states in between.
        // The checks below look at the state it settles in after the region has arrived.
        mModel.SetValue(kOnId, entry.on);
        mModel.SetValue(kEditId, entry.edit);
        mModel.SetValue(kHoverId, entry.hover);
        mModel.SetRegion(kRegionId, entry.region.first, entry.region.second);
        EXPECT_EQ(container->IsLit(), entry.lit)
            << entry.hoverOnly << " " << entry.on << " " << entry.edit << " " << entry.hover;
        // The lit state must also reach the target: opaque yellow when lit, and a fully
        // transparent border colour when not.
        EXPECT_EQ(Property(*Find("T"), "border-color"),
                  entry.lit ? juce::Colour(0xFFFFFF00u) : juce::Colour(0x00FFFFFFu));
    }
}

// At exactly 0.5 the two effects of hover part: the background already darkens, while lighting
// needs more than 0.5.
TEST_F(HighlightContainerTest, HoverAtHalfDarkensTheMarkedBackgroundWithoutLighting)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")))) << Error();
    HighlightContainer* container = ContainerNamed("C");
    EXPECT_EQ(Property(*container, "bg-color"), juce::Colour(0x00000000u));
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    mModel.SetValue(kHoverId, 0.5f);
    EXPECT_FALSE(container->IsLit());
    EXPECT_EQ(Property(*container, "bg-color"), juce::Colour(0x90000000u));
    // Hover is still at 0.5 here, so taking the mark away is what clears the background: an
    // unmarked container must not darken.
    mModel.SetRegion(kRegionId, -1.0f, -1.0f);
    EXPECT_EQ(Property(*container, "bg-color"), juce::Colour(0x00000000u));
}

TEST_F(HighlightContainerTest, RegionOfAnotherSizeIsNoMark)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")))) << Error();
    mModel.SetValue(kOnId, 1.0f);
    // Data filled with zeros holds no -1, the value these tests use for an unmarked region. The
    // size alone must therefore reject it, once for data that is too short and once for data that
    // is too long.
    mModel.mData[kRegionId].assign(4, 0);
    EXPECT_FALSE(ContainerNamed("C")->HasMark());
    mModel.mData[kRegionId].assign(12, 0);
    EXPECT_FALSE(ContainerNamed("C")->HasMark());
}

// The target has a black background and the highlight is pure green, so the green channel of a
// pixel on the edge tells whether the border is painted.
TEST_F(HighlightContainerTest, BorderMethodPaintsTheTargetsBorderInTheHighlightColour)
{
    ASSERT_TRUE(BuildTips(Overlay() +
                          Container("C", R"(comp="T" highlight-method="border" highlight-color="FF00FF00")",
                                    Target("T", R"(bg-color="FF000000")"))))
        << Error();
    SmartComponent& target = *Find("T");
    // The border was off: on now, 2 pixels, invisible until lit.
    EXPECT_TRUE(target.GetAttributesMap().GetEntry("border").mGetter(target).ToBool());
    EXPECT_FLOAT_EQ(target.GetAttributesMap().GetEntry("border-thickness").mGetter(target).ToFloatValue(), 2.0f);
    // Renders the target anew at each call. The pixel (20, 0) lies on the top edge, away from the
    // corners and inside the 2 pixel border.
    const auto edgePixel = [&] {
        return target.createComponentSnapshot(target.getLocalBounds(), true, 1.0f).getPixelAt(20, 0);
    };
    EXPECT_EQ(edgePixel().getGreen(), 0);
    mModel.SetValue(kOnId, 1.0f);
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    // A threshold instead of 255 leaves room for blending at the edge.
    EXPECT_GT(edgePixel().getGreen(), 200);
    mModel.SetValue(kOnId, 0.0f);
    EXPECT_EQ(edgePixel().getGreen(), 0);
}

// The target brings its own blue border, so unlighting has to return the saved colour. The
// transparent one used for a border that was off would erase it.
TEST_F(HighlightContainerTest, BorderAlreadyOnIsRestoredWhenUnlit)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")",
                                                Target("T", R"(border="1" border-color="FF0000FF" border-thickness="3")"))))
        << Error();
    mModel.SetValue(kOnId, 1.0f);
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    EXPECT_EQ(Property(*Find("T"), "border-color"), juce::Colour(0xFFFFFF00u));
    // On remains at 1, so losing the mark is enough to restore the border.
    mModel.SetRegion(kRegionId, -1.0f, -1.0f);
    EXPECT_EQ(Property(*Find("T"), "border-color"), juce::Colour(0xFF0000FFu));
}

TEST_F(HighlightContainerTest, LabelMethods)
{
    // The label's title comes from the target T and not from the container C. The label also
    // stands after the container in the layout, so it cannot be looked up while the container
    // itself is being read.
    const std::string label = R"(<smartcomponent title="T Text" x="100" y="100" w="50" h="20" text-color="FF0000FF"/>)";
    const std::string toggleLabel = R"(<button title="T Text" x="100" y="100" w="50" h="20"/>)";
    // Text colour: 80 % highlight, 20 % the saved colour.
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")) + label)) << Error();
    SmartComponent* text = Find("T Text");
    EXPECT_EQ(text->GetTextColour(), juce::Colour(0xFF0000FFu));
    mModel.SetValue(kOnId, 1.0f);
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    // The factor is the share of the second colour: 0.2 of blue with 0.8 of yellow gives roughly
    // red 204, green 204, blue 51.
    EXPECT_EQ(text->GetTextColour(), juce::Colour(0xFFFFFF00u).interpolatedWith(juce::Colour(0xFF0000FFu), 0.2f));
    mModel.SetValue(kOnId, 0.0f);
    EXPECT_EQ(text->GetTextColour(), juce::Colour(0xFF0000FFu));

    // The next method needs a new layout. Pointers into the previous one must not be used from
    // here on, which is why each part looks its label up again.
    MakeBuilder();
    ASSERT_TRUE(BuildTips(Overlay() +
                          Container("C", R"(comp="T" highlight-method="border" label-highlight-method="toggle")", Target("T")) +
                          toggleLabel))
        << Error();
    // The toggle method needs a label with a toggle state, so this layout uses a button where the
    // others use a plain component.
    auto* button = dynamic_cast<JuceKelvoraLib::Button*>(Find("T Text"));
    ASSERT_NE(button, nullptr);
    mModel.SetValue(kOnId, 1.0f);
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    EXPECT_TRUE(button->GetToggleState());
    mModel.SetValue(kOnId, 0.0f);
    EXPECT_FALSE(button->GetToggleState());

    MakeBuilder();
    ASSERT_TRUE(BuildTips(Overlay() +
                          Container("C", R"(comp="T" highlight-method="border" label-highlight-method="open-close")",
                                    Target("T")) +
                          label))
        << Error();
    text = Find("T Text");
    mModel.SetValue(kOnId, 1.0f);
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    // With open-close the label is shown while the target is lit and hidden again when it goes
    // dark; its colour is not looked at here.
    EXPECT_TRUE(text->isVisible());
    mModel.SetValue(kOnId, 0.0f);
    EXPECT_FALSE(text->isVisible());
}

// On a border container a click switches between the full region (0, 1) and the cleared one (-1,
// -1). The button's toggle state follows the mark.
TEST_F(HighlightContainerTest, EditClickOnBorderContainerTogglesTheMark)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")))) << Error();
    HighlightContainer* container = ContainerNamed("C");
    mModel.SetValue(kOnId, 1.0f);
    // The button appears when edit mode and hover come together, so both are set before the click.
    mModel.SetValue(kEditId, 1.0f);
    container->SetHovered(true);
    ASSERT_TRUE(container->GetEditButton().isVisible());
    Click(container->GetEditButton());
    EXPECT_EQ(mModel.Region(kRegionId), std::make_pair(0.0f, 1.0f));
    EXPECT_TRUE(container->GetEditButton().GetToggleState());
    Click(container->GetEditButton());
    EXPECT_EQ(mModel.Region(kRegionId), std::make_pair(-1.0f, -1.0f));
    EXPECT_FALSE(container->GetEditButton().GetToggleState());
}

// A knob container does not write a full region as a border container does. It takes over the
// region parameter of the slider it holds and leaves the choice of the range to that slider.
TEST_F(HighlightContainerTest, KnobContainerSharesTheSlidersRegionAndAsksItToStartOne)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("Cutoff bg", "", Knob("Cutoff")))) << Error();
    HighlightContainer* container = ContainerNamed("Cutoff bg");
    EXPECT_EQ(container->GetRoleParamIds()[HighlightContainer::kRegionRole], kSliderRegionId);
    mModel.SetValue(kOnId, 1.0f);
    mModel.SetValue(kEditId, 1.0f);
    container->SetHovered(true);
    Click(container->GetEditButton());
    // The slider was asked exactly once, and the range (0.3, 0.55) is the one it chose; a value of
    // (0, 1) would mean that the container had written the mark itself.
    EXPECT_EQ(mKnobs.at("Cutoff")->mInitCount, 1);
    EXPECT_EQ(mModel.Region(kSliderRegionId), std::make_pair(0.3f, 0.55f));
    EXPECT_TRUE(container->HasMark());
    // The layout's own region parameter is left alone.
    EXPECT_EQ(mModel.Region(kRegionId), std::make_pair(-1.0f, -1.0f));
}

TEST_F(HighlightContainerTest, HasHighlightIsSentOnlyOnChange)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")))) << Error();
    HighlightContainer* container = ContainerNamed("C");
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(container->GetSignal("HasHighlight", entry));
    std::vector<int> sent;
    // The entry holds its signal as a type-erased pointer, and the cast must name the exact type
    // or boost throws bad_any_cast. The listener keeps a reference to the local vector, so signals
    // must not arrive after this test returns.
    boost::any_cast<UI::Signal<void(int)>*>(entry.object)->connect([&](int value) { sent.push_back(value); });
    UI::SignalSlotEntry other;
    // A signal the container does not offer is refused by the lookup.
    EXPECT_FALSE(container->GetSignal("IsVisible", other));

    // On alone lights nothing as there is no mark yet; the region then lights the target and sends
    // 1. Edit changes the parameters but not the lit state, so nothing follows.
    mModel.SetValue(kOnId, 1.0f);
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    mModel.SetValue(kEditId, 1.0f);
    EXPECT_EQ(sent, std::vector<int>({1}));
    mModel.SetValue(kOnId, 1.0f);
    // The region changes from (0, 1) to (0, 0.5) but is still a mark, so the state stays lit and
    // no second 1 is sent.
    mModel.SetRegion(kRegionId, 0.0f, 0.5f);
    EXPECT_EQ(sent, std::vector<int>({1}));
    mModel.SetRegion(kRegionId, -1.0f, -1.0f);
    EXPECT_EQ(sent, std::vector<int>({1, 0}));
}

TEST_F(HighlightContainerTest, RemoveHighlightSlotClearsTheMark)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")))) << Error();
    // On is still at its starting value: the slot has to clear the mark whether or not the
    // container is lit.
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    UI::SignalSlotEntry slot;
    ASSERT_TRUE(ContainerNamed("C")->GetSlot("RemoveHighlight", slot));
    // The slot is held by value in the entry, unlike the signal, which is held by pointer, so the
    // cast names the slot type itself and calls the copy.
    boost::any_cast<UI::Slot<void()>>(slot.object)();
    EXPECT_EQ(mModel.Region(kRegionId), std::make_pair(-1.0f, -1.0f));
}

// Entering the target, not the container, starts the hover and registers the container as a global
// mouse listener. Two ways of ending that are checked: the mouse leaving, and a parameter change.
TEST_F(HighlightContainerTest, HoverFollowsTheMouseGloballyUntilAChangeClearsIt)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")))) << Error();
    HighlightContainer* container = ContainerNamed("C");
    SmartComponent* target = Find("T");
    container->onSmartComponentMouseEnter(target, Event(*target, {5, 5}));
    EXPECT_TRUE(container->IsHovered());
    EXPECT_TRUE(container->IsGlobalMouseListener());
    // Leaving through the container's own edge.
    container->mouseExit(Event(*container, {-5, 10}));
    EXPECT_FALSE(container->IsGlobalMouseListener());

    // Hovers again from the start, because the exit above has already removed the listener and the
    // second way needs one to remove.
    container->onSmartComponentMouseEnter(target, Event(*target, {5, 5}));
    ASSERT_TRUE(container->IsGlobalMouseListener());
    // A change of a parameter clears the hover without any mouse event.
    mModel.SetValue(kOnId, 1.0f);
    EXPECT_FALSE(container->IsHovered());
    EXPECT_FALSE(container->IsGlobalMouseListener());
}

// Counts the mouse moves the desktop hands its global listeners.
struct SMoveProbe : juce::MouseListener
{
    void mouseMove(const juce::MouseEvent&) override { ++mMoves; }
    int mMoves = 0;
};

// The desktop keeps plain pointers to its global listeners, so a container destroyed while hovered
// has to take itself off that list. The test frees the layout in that state and then sends real
// mouse moves through the desktop.
TEST_F(HighlightContainerTest, ClosedWhileHoveredLaterMouseMovesReachNoFreedListenerNeedsDisplay)
{
    ASSERT_TRUE(BuildTips(Overlay() + Container("C", R"(comp="T" highlight-method="border")", Target("T")))) << Error();
    ContainerNamed("C")->SetHovered(true);
    // Without this the test could pass for the wrong reason: a container that never registered has
    // nothing to leave behind.
    ASSERT_TRUE(ContainerNamed("C")->IsGlobalMouseListener());
    // The editor closes.
    mLayout.reset();
    mRoot.reset();

    // Created after the layout is gone, so the moves it counts are the ones sent below.
    SMoveProbe probe;
    juce::Desktop::getInstance().addGlobalMouseListener(&probe);
    // Its window takes its turn on the shared display: another test's window or pointer would take its events.
    HostFakes::DisplayLock displayLock;
    juce::Component window;
    window.setBounds(0, 0, 120, 120);
    window.addToDesktop(0);
    window.setVisible(true);
    juce::ComponentPeer* peer = window.getPeer();
    // The moves go in through the native peer and so take the normal path of the desktop; a window
    // without a peer could not deliver them.
    ASSERT_NE(peer, nullptr);
    // The position differs at each step, because an event at an unchanged position need not count
    // as a move. All three points lie inside the 120 by 120 window.
    for (float x : {10.0f, 30.0f, 50.0f})
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {x, 20.0f}, juce::ModifierKeys(),
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
    // The probe lives on the stack, so it has to leave the list before the test returns, for the
    // same reason as the container.
    juce::Desktop::getInstance().removeGlobalMouseListener(&probe);
    // The moves went through the global listeners; a freed container among them would have
    // been called with them.
    EXPECT_GT(probe.mMoves, 0);
}

// The container sits inside a slot component, so it can be freed on its own while the overlay
// lives on. The overlay must then drop it, or the next paint would reach a freed container.
TEST_F(HighlightContainerTest, FreedContainerLeavesTheOverlayAndAContainerIsListedOnce)
{
    ASSERT_TRUE(BuildTips(Overlay() + R"(<smartcomponent title="Slot" x="0" y="0" w="300" h="200">)" +
                          Container("C", R"(comp="T" highlight-method="border")", Target("T")) + "</smartcomponent>"))
        << Error();
    HighlightOverlay* overlay = TheOverlay();
    HighlightContainer* container = ContainerNamed("C");
    EXPECT_EQ(overlay->GetContainerCount(), 1u);
    // The build has already registered the container; a second call must not list it twice, or
    // removing one entry would leave a stale one.
    overlay->Register(container);
    EXPECT_EQ(overlay->GetContainerCount(), 1u);
    // Gives the container a mark before it is freed, so that what the overlay paints afterwards
    // would differ if it still took the container into account.
    mModel.SetRegion(kRegionId, 0.0f, 1.0f);
    // The slot's content goes, as a partial rebuild frees it.
    Find("Slot")->RemoveAllChildrenWithRelativeBounds();
    EXPECT_EQ(overlay->GetContainerCount(), 0u);
    const juce::Image image = overlay->createComponentSnapshot(overlay->getLocalBounds(), true, 1.0f);
    // The overlay paints its even shade again: an alpha of 0xA0, which is 160, with 2 allowed
    // either way for rounding.
    EXPECT_NEAR(image.getPixelAt(40, 40).getAlpha(), 0xA0, 2);
}
} // namespace
