// The product's message line, as a new user meets it: pointing at a control in the opened
// editor names it with its value in the header, pointing at the about button shows its help,
// and a timed message stays while the pointer moves over the knobs.
#include "VexoEditorTestSupport.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// The event names the component as both its target and its origin, with the press position equal
// to the current one, one click and no drag. Tests hand it straight to mouseEnter and mouseExit,
// so the real pointer need not move.
juce::MouseEvent MouseOn(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::Point<float> position(2.0f, 2.0f);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(), 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, 1, false);
}

class VexoHoverHelpTest : public VexoTest::VexoEditorFixture
{
protected:
    void SetUp() override
    {
        VexoTest::VexoEditorFixture::SetUp();
        OpenEditor();
        // A fatal failure here makes gtest skip the test body, which is why the tests and helpers
        // use the builder and its message manager unchecked.
        ASSERT_NE(mBuilder, nullptr);
        ASSERT_NE(mBuilder->GetMessageManager(), nullptr) << mBuilder->GetLastError();
    }

    SmartComponent& Control(const std::string& name)
    {
        SmartComponent* control = mBuilder->FindComponent(name);
        // ASSERT macros need a void function, so a missing control throws instead; gtest reports
        // the exception as the test's failure.
        if (control == nullptr)
            throw std::runtime_error("no " + name + ": " + mBuilder->GetLastError());
        return *control;
    }

    std::string Shown() const
    {
        const SmartComponent& notification = mBuilder->GetMessageManager()->GetNotification();
        // Text left in a hidden notification counts as nothing shown.
        return notification.isVisible() ? notification.GetText() : std::string();
    }

};

TEST_F(VexoHoverHelpTest, PointingAtAControlNamesItWithItsValueNeedsDisplay)
{
    struct SCase
    {
        const char* mControl;
        const char* mShown;
    };
    // Each row leaves its control before the next enters, so a line that outlives its control
    // fails its own row.
    for (const SCase& c : {SCase{"Knob_Cutoff", "Cutoff: 5024 Hz"}, SCase{"Button_Waveform", "Waveform: Saw"},
                           SCase{"Knob_Volume", "Volume: 80 %"}, SCase{"About", "About Vexo V"}})
    {
        SmartComponent& control = Control(c.mControl);
        control.mouseEnter(MouseOn(control));
        EXPECT_EQ(Shown(), c.mShown) << "at once";
        control.mouseExit(MouseOn(control));
        EXPECT_EQ(Shown(), "") << c.mControl;
    }
}

TEST_F(VexoHoverHelpTest, DraggingCutoffUpdatesTheLineWithinOneTickNeedsDisplay)
{
    SmartComponent& knob = Control("Knob_Cutoff");
    knob.mouseEnter(MouseOn(knob));
    ASSERT_EQ(Shown(), "Cutoff: 5024 Hz");
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Cutoff"), 0.5f);
    JuceKelvoraLib::ParamTooltipManager* tips = mBuilder->GetParamTooltipManager();
    // The direct call below stands in for a tick, so the timer must be running for that tick to
    // come in the editor.
    ASSERT_TRUE(tips->isTimerRunning());
    EXPECT_EQ(tips->getTimerInterval(), 50);
    tips->timerCallback();
    EXPECT_NE(Shown(), "Cutoff: 5024 Hz");
    // Searching backwards from position 0 can match only at the start, making this a prefix test;
    // the new value itself is not pinned.
    EXPECT_EQ(Shown().rfind("Cutoff: ", 0), 0u) << Shown();
    knob.mouseExit(MouseOn(knob));
}

TEST_F(VexoHoverHelpTest, AnUndoMessageStaysWhileThePointerMovesOverTheKnobsNeedsDisplay)
{
    mController->GetEditor().ShowEditorMessage("\"Cutoff\" Undone !", 2000);
    JuceKelvoraLib::MessageManager& messages = *mBuilder->GetMessageManager();
    EXPECT_EQ(messages.getTimerInterval(JuceKelvoraLib::MessageManager::kTimedMessageTimer), 2000);
    for (const char* name : {"Knob_Cutoff", "Knob_Volume"})
    {
        SmartComponent& knob = Control(name);
        knob.mouseEnter(MouseOn(knob));
        // Entering the knob and the tooltip's periodic refresh could each replace the message, so
        // both are run before the check.
        mBuilder->GetParamTooltipManager()->timerCallback();
        EXPECT_EQ(Shown(), "\"Cutoff\" Undone !") << name;
        knob.mouseExit(MouseOn(knob));
    }
    // Fired by hand to spare the two-second wait. Both knobs have been left by now, so the line is
    // expected to end empty.
    messages.timerCallback(JuceKelvoraLib::MessageManager::kTimedMessageTimer);
    EXPECT_EQ(Shown(), "");
}
} // namespace
#endif
