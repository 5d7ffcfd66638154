// The learn and mapping overlay of a bound parameter: what it shows for each state, the
// outline it draws on its widget, which states each parameter may take (and the repaint that
// shows them), and the assignment it finds in the current configuration when it is bound.

#include "../FakeMidiAssignmentManager.h"
#include "FakeParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/MidiAssignable.h"

#include "tests/support/PixelChecks.h"
#include "tests/support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::MidiAssignable;

// Colours are ARGB. Both overlay colours have alpha 0x7F, 127 of 255, so about half of what lies
// under them shows through; the widget's grey is opaque.
constexpr uint32_t kRed = 0x7FFF0000u;
constexpr uint32_t kViolet = 0x7F8A2BE2u;
constexpr uint32_t kWidgetGrey = 0xFF808080u;
// The id for the tests that store no assignment in the manager.
constexpr uint32_t kParam = 1;

// What the bound parameter allows, set by each test.
struct SCapabilities
{
    // With these defaults a parameter allows nothing. The tests fill the struct by position, as in
    // {true, false, false}, so the order of the fields must stay as it is.
    bool mAssignable = false;
    bool mMappable = false;
    bool mTarget = false;
};

// Answers the three capability questions from the struct and leaves the rest to the fake. The
// overlay's setters depend on these answers, so a test picks which states can be stored through
// them.
class CapabilityController : public UITest::FakeParameterController
{
public:
    CapabilityController(uint32_t id, UITest::SFakeParam& param, SCapabilities capabilities)
        : FakeParameterController(id, param), mCapabilities(capabilities)
    {
    }
    bool IsMidiAssignable() const override { return mCapabilities.mAssignable; }
    bool IsMappable() const override { return mCapabilities.mMappable; }
    bool IsMapTarget() const override { return mCapabilities.mTarget; }

private:
    SCapabilities mCapabilities;
};

// A 40 × 20 widget inside an enabled container, with a fake manager and one parameter value shared
// by the controllers. Tests make their own controller and overlay, bind them with Init and then
// set states; Init comes first because the setters ask the bound parameter whether a state is
// allowed.
class MidiAssignableOverlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContainer.setSize(100, 100);
        // The container does not own the widget, which is a member of the fixture; TearDown takes
        // it out again.
        mContainer.addAndMakeVisible(mWidget);
        // Painting works in the widget's own coordinates, so the pixels checked later count from
        // its corner and not from (10, 10).
        mWidget.setBounds(10, 10, 40, 20);
    }
    void TearDown() override { mContainer.removeChildComponent(&mWidget); }

    // The widget's own drawing (grey), then the overlay, then the fill of its shape with the
    // colour the overlay left, as widgets do.
    juce::Image Paint(const MidiAssignable& overlay, bool& shown)
    {
        juce::Image image(juce::Image::ARGB, mWidget.getWidth(), mWidget.getHeight(), true);
        juce::Graphics g(image);
        g.fillAll(juce::Colour(kWidgetGrey));
        // PaintOverlay draws the outline itself but only sets the fill colour on the context, and
        // the fill below uses it. When it returns false nothing is filled and the grey stays.
        shown = overlay.PaintOverlay(g);
        if (shown)
            g.fillRect(mWidget.getLocalBounds());
        return image;
    }

    UiTest::FakeMidiAssignmentManager mManager;
    UITest::SFakeParam mParam;
    juce::Component mContainer;
    JuceKelvoraLib::DeclarativeUI::SmartComponent mWidget{"widget"};
};

TEST_F(MidiAssignableOverlay, WhatEachStateShows)
{
    struct SCase
    {
        const char* mWhat;
        SCapabilities mCapabilities;
        bool mWithManager;
        bool mContainerEnabled;
        // Runs after Init and goes through the public setters, so a state the row's capabilities
        // refuse would not be stored.
        std::function<void(MidiAssignable&)> mState;
        bool mShown;
        bool mOutline;
        uint32_t mFill; // 0: the widget's pixels stay as they were
    };
    const SCase cases[] = {
        {"assigned to controller 0 counts as assigned", {true, false, false}, true, true,
         [](MidiAssignable& o) {
             // "Not assigned" is -1, so controller 0 is a real assignment. Treating 0 as none
             // would give the violet of the next row.
             o.SetMidiLearnMode(true);
             o.SetAssignedController(0, 3);
         },
         true, false, kRed},
        {"learn, no controller", {true, false, false}, true, true, [](MidiAssignable& o) { o.SetMidiLearnMode(true); },
         true, false, kViolet},
        {"the learn colour wins over a mapped target", {true, false, true}, true, true,
         [](MidiAssignable& o) {
             // The parameter is both assignable and a target, so all three calls are stored. Learn
             // mode without a controller and the mapped flag then compete for the colour.
             o.SetMidiLearnMode(true);
             o.SetMappingMode(true);
             o.SetMappedFlag(true);
         },
         true, false, kViolet},
        {"the current target while the targets show", {false, false, true}, true, true,
         [](MidiAssignable& o) {
             // The outline appears here without SetSelectedForAssignment, which a mere target
             // would refuse. IsSelectionShown is therefore false although an outline is drawn.
             o.SetMapTargetMode(true);
             o.SetCurrentMapTarget(true);
         },
         true, true, kRed},
        {"a selected driver in mapping mode: outline, no colour", {false, true, false}, true, true,
         [](MidiAssignable& o) {
             // PaintOverlay still returns true: the outline has to be drawn, while the fill that
             // follows is fully transparent and changes nothing.
             o.SetMappingMode(true);
             o.SetSelectedForAssignment(true);
         },
         true, true, 0},
        {"selected with no mode on", {true, false, false}, true, true,
         [](MidiAssignable& o) { o.SetSelectedForAssignment(true); }, false, false, 0},
        {"inside a disabled container", {true, false, false}, true, false,
         [](MidiAssignable& o) {
             // Both states are stored as usual; it is the disabled parent that keeps them from
             // being shown, though the widget itself was never disabled.
             o.SetMidiLearnMode(true);
             o.SetSelectedForAssignment(true);
         },
         false, false, 0},
        {"no manager", {true, false, false}, false, true, [](MidiAssignable& o) { o.SetMidiLearnMode(true); }, false,
         false, 0},
    };
    for (const SCase& c : cases)
    {
        // Declared before the overlay so that it outlives it: the overlay works with a pointer to
        // the controller.
        CapabilityController controller(kParam, mParam, c.mCapabilities);
        MidiAssignable overlay;
        overlay.Init(c.mWithManager ? &mManager : nullptr, &mWidget, &controller);
        c.mState(overlay);
        // Disabled only after the states are set, so the row tests the painting and not the
        // setters.
        mContainer.setEnabled(c.mContainerEnabled);
        bool shown = false;
        const juce::Image image = Paint(overlay, shown);
        EXPECT_EQ(shown, c.mShown) << c.mWhat;
        // The fill goes over the whole widget, outline included.
        const auto filled = [&c](uint32_t under) {
            // For the current target, grey 128 under red becomes about (191, 64, 64), and the
            // black outline under the same fill about (127, 0, 0).
            return c.mFill == 0 ? juce::Colour(under) : juce::Colour(under).overlaidWith(juce::Colour(c.mFill));
        };
        // Column 1 at half height lies in the left edge of the outline, clear of the rounded
        // corners; column 20 below lies well inside it.
        EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(1, 10), filled(c.mOutline ? 0xFF000000u : kWidgetGrey)))
            << c.mWhat << ": the outline";
        EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(20, 10), filled(kWidgetGrey))) << c.mWhat;
        // The selection counts as shown only while the overlay itself is shown: selected with no
        // mode on gives false.
        EXPECT_EQ(overlay.IsSelectionShown(), shown && overlay.IsSelectedForAssignment()) << c.mWhat;
    }
    mContainer.setEnabled(true);
}

TEST_F(MidiAssignableOverlay, ATargetInMappingModeTakesTheClickAndTheColourADriverDoesNot)
{
    for (const bool target : {true, false})
    {
        // Either a target or a driver, never both: target true gives {false, false, true}, target
        // false gives {false, true, false}.
        CapabilityController controller(kParam, mParam, {false, !target, target});
        MidiAssignable overlay;
        overlay.Init(&mManager, &mWidget, &controller);
        overlay.SetMappingMode(true);
        EXPECT_EQ(overlay.IsActive(), target) << "a driver's press still drags";
        // The driver's colour has alpha 0, so a widget that fills its shape with it looks
        // unchanged.
        EXPECT_EQ(overlay.GetOverlayColour().getARGB(), target ? kViolet : 0x00FFFFFFu);
    }
}

TEST_F(MidiAssignableOverlay, TheOutlineIsARoundedRectangleOneInsideTheWidget)
{
    // The widget is made this small so that single pixels can tell the edge from the inside.
    mWidget.setSize(10, 6);
    CapabilityController controller(kParam, mParam, {true, false, false});
    MidiAssignable overlay;
    overlay.Init(&mManager, &mWidget, &controller);
    // Learn mode makes the overlay show and the selection adds the outline; without a mode the
    // selection alone draws nothing.
    overlay.SetMidiLearnMode(true);
    overlay.SetSelectedForAssignment(true);
    EXPECT_TRUE(overlay.IsSelectionShown());
    juce::Image image(juce::Image::ARGB, 10, 6, true);
    {
        // The inner scope ends the Graphics before any pixel is read, so the drawing is finished
        // by then.
        juce::Graphics g(image);
        ASSERT_TRUE(overlay.PaintOverlay(g));
    }
    // The rectangle (1, 1, 8, 4) stroked 2 wide: its left edge covers x 0..2, its inside
    // starts at 2.
    EXPECT_EQ(image.getPixelAt(1, 3).getARGB(), 0xFF000000u);
    // The top and bottom edges cover rows 0 and 1 and rows 4 and 5, which leaves row 3 free in the
    // middle.
    EXPECT_NE(image.getPixelAt(5, 3).getARGB(), 0xFF000000u);
}

TEST_F(MidiAssignableOverlay, EachSetterStoresAndRepaintsOnlyWhenTheParameterAllowsIt)
{
    struct SCase
    {
        const char* mSetter;
        std::function<void(MidiAssignable&)> mSet;
        std::function<bool(const MidiAssignable&)> mStored;
        // Capabilities that allow it; every other capability alone refuses it.
        std::vector<SCapabilities> mAllowedBy;
    };
    // Each of these has exactly one capability, so a refusal cannot be hidden by another one.
    const SCapabilities assignable{true, false, false};
    const SCapabilities mappable{false, true, false};
    const SCapabilities target{false, false, true};
    const SCase cases[] = {
        {"SetAssignedController", [](MidiAssignable& o) { o.SetAssignedController(9, 2); },
         [](const MidiAssignable& o) { return o.GetAssignedController() == 9 && o.GetAssignedChannel() == 2; },
         {assignable}},
        {"SetSelectedForAssignment", [](MidiAssignable& o) { o.SetSelectedForAssignment(true); },
         [](const MidiAssignable& o) { return o.IsSelectedForAssignment(); }, {assignable, mappable}},
        {"SetMidiLearnMode", [](MidiAssignable& o) { o.SetMidiLearnMode(true); },
         [](const MidiAssignable& o) { return o.IsMidiLearnMode(); }, {assignable}},
        {"SetMappingMode", [](MidiAssignable& o) { o.SetMappingMode(true); },
         [](const MidiAssignable& o) { return o.IsMappingMode(); }, {mappable, target}},
        {"SetMapTargetMode", [](MidiAssignable& o) { o.SetMapTargetMode(true); },
         [](const MidiAssignable& o) { return o.IsMapTargetMode(); }, {target}},
        {"SetCurrentMapTarget", [](MidiAssignable& o) { o.SetCurrentMapTarget(true); },
         [](const MidiAssignable& o) { return o.IsCurrentMapTarget(); }, {target}},
        {"SetMappedFlag", [](MidiAssignable& o) { o.SetMappedFlag(true); },
         [](const MidiAssignable& o) { return o.IsMapped(); }, {target}},
    };
    RepaintCounting::RepaintCounter repaints(mWidget);
    for (const SCase& c : cases)
        for (const SCapabilities& capabilities : {assignable, mappable, target})
        {
            // The struct has no equality operator, so the fields are compared one by one.
            // SetMappingMode, for instance, lists mappable and target and is expected to be
            // refused for assignable.
            const bool allowed = std::any_of(c.mAllowedBy.begin(), c.mAllowedBy.end(), [&](const SCapabilities& a) {
                return a.mAssignable == capabilities.mAssignable && a.mMappable == capabilities.mMappable &&
                       a.mTarget == capabilities.mTarget;
            });
            const std::string what = std::string(c.mSetter) + (capabilities.mAssignable ? " assignable"
                                                               : capabilities.mMappable ? " mappable"
                                                                                         : " target");
            CapabilityController controller(kParam, mParam, capabilities);
            MidiAssignable overlay;
            overlay.Init(&mManager, &mWidget, &controller);
            // Take returns the count and starts it again, so a repaint caused by Init is not
            // charged to the setter.
            repaints.Take();
            c.mSet(overlay);
            // A refused setter leaves the old state, which for a fresh overlay is not the value
            // just passed.
            EXPECT_EQ(c.mStored(overlay), allowed) << what;
            EXPECT_EQ(repaints.Take(), allowed ? 1 : 0) << what;
            // The same value again still shows at once.
            c.mSet(overlay);
            // An unchanged value is not skipped: an allowed setter repaints on every call, and a
            // refused one on none.
            EXPECT_EQ(repaints.Take(), allowed ? 1 : 0) << what << ", again";
        }
}

class MidiAssignableBinding : public MidiAssignableOverlay
{
protected:
    // Gives a reference into the fake manager, so what a test assigns here is what a later Init
    // reads. Assignments have to be made before binding.
    JuceKelvoraLib::MidiConfig& Current() { return mManager.GetCurrentConfig(false); }
};

TEST_F(MidiAssignableBinding, BindingReadsThePlainControllerAssignmentOfTheCurrentConfiguration)
{
    constexpr uint32_t kCutoff = 4;
    constexpr uint32_t kOther = 5;
    constexpr uint32_t kFar = 6;
    constexpr uint32_t kNrpn = 7;
    Current().AssignCC(74, 0, kCutoff);
    // MIDI has 16 channels, 0 to 15, so channel 20 can never match a message and the binding
    // reports no assignment.
    Current().AssignCC(3, 20, kFar);
    // An NRPN is addressed by a parameter number, which may exceed 127 as 300 does here; it is no
    // plain controller, so the overlay does not report it as one.
    Current().AssignParamNumber(300, 0, kNrpn, true, false);
    struct SCase
    {
        const char* mWhat;
        uint32_t mId;
        int32_t mController;
        int32_t mChannel;
    };
    // Without a usable assignment both values are -1, never just one of them.
    const SCase cases[] = {
        {"CC 74 on channel 0", kCutoff, 74, 0},
        {"no assignment", kOther, -1, -1},
        {"a channel no MIDI message has", kFar, -1, -1},
        {"an NRPN", kNrpn, -1, -1},
    };
    for (const SCase& c : cases)
    {
        CapabilityController controller(c.mId, mParam, {true, false, false});
        MidiAssignable overlay;
        overlay.Init(&mManager, &mWidget, &controller);
        EXPECT_EQ(overlay.GetAssignedController(), c.mController) << c.mWhat;
        EXPECT_EQ(overlay.GetAssignedChannel(), c.mChannel) << c.mWhat;
    }
}

TEST_F(MidiAssignableBinding, RebindingToAnUnassignedParameterKeepsTheModesAndDropsTheRest)
{
    Current().AssignCC(74, 0, 4);
    // Both controllers are assignable and a target, so the five setters below are all accepted and
    // the new parameter would allow every state too. What is lost comes from the rebinding itself.
    CapabilityController cutoff(4, mParam, {true, false, true});
    CapabilityController other(5, mParam, {true, false, true});
    MidiAssignable overlay;
    overlay.Init(&mManager, &mWidget, &cutoff);
    overlay.SetMidiLearnMode(true);
    overlay.SetMappingMode(true);
    overlay.SetMapTargetMode(true);
    overlay.SetSelectedForAssignment(true);
    overlay.SetCurrentMapTarget(true);
    // Shows that there was an assignment to lose before the second controller is bound.
    ASSERT_EQ(overlay.GetAssignedController(), 74);

    // Only the controller changes; the manager and the widget given to Init stay in use.
    overlay.SetController(&other);
    EXPECT_EQ(overlay.GetAssignedController(), -1);
    EXPECT_EQ(overlay.GetAssignedChannel(), -1);
    EXPECT_FALSE(overlay.IsSelectedForAssignment());
    EXPECT_FALSE(overlay.IsCurrentMapTarget());
    EXPECT_TRUE(overlay.IsMidiLearnMode());
    EXPECT_TRUE(overlay.IsMappingMode());
    EXPECT_TRUE(overlay.IsMapTargetMode());
    // Binding also works the other way: the controller gets a pointer back to its overlay.
    EXPECT_EQ(other.mMidiAssignable, &overlay);
}

TEST_F(MidiAssignableBinding, WithoutAParentBindingFails)
{
    CapabilityController controller(kParam, mParam, {true, false, false});
    MidiAssignable overlay;
    EXPECT_THROW(overlay.Init(&mManager, nullptr, &controller), CException);
    // The failed Init must leave no trace in the controller, which would otherwise point to an
    // overlay that was never bound.
    EXPECT_EQ(controller.mMidiAssignable, nullptr);
}
} // namespace
