// The learn and mapping overlay of a bound parameter: its colour by state and the outline it
// draws on its widget.

#include "../FakeMidiAssignmentManager.h"
#include "FakeParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"
#include "jucekelvoralib/src/Midi/MidiAssignable.h"

#include <gtest/gtest.h>

namespace
{
using JuceKelvoraLib::MidiAssignable;

class OverlayController : public UITest::FakeParameterController
{
public:
    OverlayController(UITest::SFakeParam& param, bool ccAssignable, bool mappable)
        : FakeParameterController(1, param), mCcAssignable(ccAssignable), mMappable(mappable)
    {
    }
    bool IsMidiAssignable() const override { return mCcAssignable; }
    bool IsMappable() const override { return mMappable; }

private:
    bool mCcAssignable;
    bool mMappable;
};

struct SOverlayCase
{
    const char* mWhat;
    bool mCcAssignable;
    bool mMappable;
    bool mLearn;
    bool mMacroMapping;
    bool mHardwareMapping;
    bool mMapped;
    bool mMappedToCurrent;
    int32_t mController;
    uint32_t mExpected;
};

class MidiAssignableOverlay : public ::testing::Test
{
protected:
    UiTest::FakeMidiAssignmentManager mManager;
    UITest::SFakeParam mParam;
    JuceKelvoraLib::DeclarativeUI::SmartComponent mWidget{"knob"};

    void SetUp() override { mWidget.setSize(40, 20); }

    static void Apply(MidiAssignable& state, const SOverlayCase& c)
    {
        state.SetMidiLearnMode(c.mLearn);
        state.SetMacroMappingMode(c.mMacroMapping);
        state.SetHardwareMappingMode(c.mHardwareMapping);
        state.SetMappedFlag(c.mMapped);
        state.SetMappedToCurrent(c.mMappedToCurrent);
        state.SetAssignedController(c.mController, 0);
    }
};

TEST_F(MidiAssignableOverlay, ColourFollowsTheLearnAndMappingState)
{
    const SOverlayCase cases[] = {
        {"no mode", true, true, false, false, false, true, false, 3, 0x00FFFFFFu},
        {"learn, no controller", true, false, true, false, false, false, false, -1, 0x7F8A2BE2u},
        {"learn, controller", true, false, true, false, false, false, false, 7, 0x7FFF0000u},
        {"learn, not assignable", false, false, true, false, false, false, false, 7, 0x00FFFFFFu},
        {"macro mapping, unmapped", false, true, false, true, false, false, false, -1, 0x7F8A2BE2u},
        {"hardware mapping, mapped", false, true, false, false, true, true, false, -1, 0x7FFF0000u},
        {"mapping, mapped to current", false, true, false, true, false, false, true, -1, 0x7FFF0000u},
        {"mapping, not mappable", true, false, false, true, true, true, false, -1, 0x00FFFFFFu},
        {"learn wins over mapping", true, true, true, true, false, true, false, -1, 0x7F8A2BE2u},
    };
    for (const SOverlayCase& c : cases)
    {
        OverlayController controller(mParam, c.mCcAssignable, c.mMappable);
        MidiAssignable state;
        state.Init(&mManager, &mWidget, &controller);
        Apply(state, c);
        EXPECT_EQ(state.GetLearnOverlayColour().getARGB(), c.mExpected) << c.mWhat;
        const bool learning = (c.mCcAssignable && c.mLearn) ||
                              (c.mMappable && (c.mMacroMapping || c.mHardwareMapping));
        EXPECT_EQ(state.IsLearningOrMapping(), learning) << c.mWhat;
    }
}

TEST_F(MidiAssignableOverlay, DisabledAncestorShowsNothing)
{
    juce::Component panel;
    panel.addAndMakeVisible(mWidget);
    OverlayController controller(mParam, true, false);
    MidiAssignable state;
    state.Init(&mManager, &mWidget, &controller);
    state.SetMidiLearnMode(true);
    panel.setEnabled(false);
    EXPECT_EQ(state.GetLearnOverlayColour().getARGB(), 0x00FFFFFFu);
    juce::Image image(juce::Image::ARGB, 40, 20, true);
    juce::Graphics g(image);
    EXPECT_FALSE(state.PaintOverlay(g));
    panel.removeChildComponent(&mWidget);
}

TEST_F(MidiAssignableOverlay, SelectedParameterGetsTheOutlineAndTheFillColour)
{
    OverlayController controller(mParam, true, false);
    for (const bool selected : {false, true})
    {
        MidiAssignable state;
        state.Init(&mManager, &mWidget, &controller);
        state.SetMidiLearnMode(true);
        state.SetSelectedForAssignment(selected);
        juce::Image image(juce::Image::ARGB, 40, 20, true);
        {
            juce::Graphics g(image);
            ASSERT_TRUE(state.PaintOverlay(g));
            // The caller fills its own area with the colour left set.
            g.fillRect(10, 5, 20, 10);
        }
        // The 2-pixel outline runs along x = 1 and y = 1 inside the widget.
        const juce::Colour edge = image.getPixelAt(1, 10);
        const juce::Colour top = image.getPixelAt(20, 1);
        if (selected)
        {
            EXPECT_EQ(edge.getARGB(), 0xFF000000u);
            EXPECT_EQ(top.getARGB(), 0xFF000000u);
        }
        else
        {
            EXPECT_EQ(edge.getAlpha(), 0);
        }
        const juce::Colour fill = image.getPixelAt(20, 10);
        EXPECT_EQ(fill.getAlpha(), 0x7F);
        // Read back through a premultiplied image at half alpha.
        EXPECT_NEAR(fill.getRed(), 0x8A, 3);
        EXPECT_NEAR(fill.getGreen(), 0x2B, 3);
        EXPECT_NEAR(fill.getBlue(), 0xE2, 3);
    }
}

TEST_F(MidiAssignableOverlay, NothingWithoutAListenerOrWithoutAMode)
{
    OverlayController controller(mParam, true, true);
    juce::Image image(juce::Image::ARGB, 40, 20, true);
    juce::Graphics g(image);
    MidiAssignable unbound;
    unbound.SetController(&controller);
    unbound.SetMidiLearnMode(true);
    EXPECT_FALSE(unbound.PaintOverlay(g));
    MidiAssignable idle;
    idle.Init(&mManager, &mWidget, &controller);
    EXPECT_FALSE(idle.PaintOverlay(g));
    idle.SetMappedToCurrent(true);
    idle.SetHardwareMappingMode(true);
    EXPECT_TRUE(idle.PaintOverlay(g));
}
} // namespace
