// The toolkit's alert windows behind IDialogPresenter, on screen: the name prompt shows its
// title, text and size, a refused name brings the prompt back with the typed text, an accepted
// one closes it, and a confirmation runs its action only on Yes.
#include "../../UiTestSupport.h"

#include "jucekelvoralib/src/Support/DialogPresenter.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// Puts real alert windows on the desktop over a target component and answers them by ending their
// modal state with a result code, 1 for OK or Yes and 0 for the refusal. Windows and answers
// arrive through the message queue, so each step pumps messages until its effect is seen. Every
// test calls Open() first, and the clean-up closes whatever is still modal.
class AlertDialogPresenterWindowTest : public UiTest::JuceUiTest
{
protected:
    void TearDown() override
    {
        // An ended window stops counting as modal at once, so the loop reaches the next one below
        // it. Its callback and deletion come later through the queue, hence the pumping.
        while (juce::Component* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        TestWaits::PumpUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        TestWaits::PumpQueued();
        // The target's desktop window goes while the display is still held.
        mTarget.reset();
        mDisplay.reset();
        UiTest::JuceUiTest::TearDown();
    }
    bool Open()
    {
        // Without a display there is nothing to open a window on, so this is checked before the
        // display is taken.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        mDisplay.emplace();
        mTarget = std::make_unique<juce::Component>("target");
        mTarget->setBounds(100, 100, 400, 300);
        mTarget->addToDesktop(0);
        mTarget->setVisible(true);
        // A component has a peer once its native window exists.
        return mTarget->getPeer() != nullptr;
    }
    // The shown alert window, or null when none came.
    static juce::AlertWindow* ShownAlert()
    {
        juce::AlertWindow* found = nullptr;
        // The result of the wait can be ignored: after a timeout the pointer is still null. A
        // modal component of another kind also counts as not found.
        TestWaits::PumpUntil([&] {
            found = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
            return found != nullptr;
        });
        return found;
    }

    // Declared before the target so that, as members are destroyed in reverse order, it outlives
    // the target.
    std::optional<UiTest::DisplayLock> mDisplay;
    std::unique_ptr<juce::Component> mTarget;
};

TEST_F(AlertDialogPresenterWindowTest, ARefusedNameBringsThePromptBackWithItsTextNeedsDisplay)
{
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    const std::shared_ptr<JuceKelvoraLib::IDialogPresenter> presenter = JuceKelvoraLib::AlertDialogPresenter();
    JuceKelvoraLib::SNamePrompt prompt;
    prompt.mTitle = "Save current velocity curve";
    prompt.mMessage = "Please choose a new name \nfor this velocity curve";
    prompt.mFieldName = "velcurve";
    prompt.mText = "Soft";
    prompt.mMaxLength = 32;
    prompt.mWidth = 300;
    prompt.mHeight = 130;
    std::vector<std::string> answers;
    // The return value decides: false refuses the name and brings the prompt back, true closes it.
    // The answer is stored first, so the size is 1 at the first call, which is refused, and 2 at
    // the second.
    presenter->AskName(*mTarget, prompt, [&](const std::string& text, std::string& problem) {
        answers.push_back(text);
        problem = "Taken";
        return answers.size() > 1;
    });
    // A SafePointer turns null when its component is deleted, which is how the test later sees
    // that the first window is gone.
    juce::Component::SafePointer<juce::AlertWindow> first(ShownAlert());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "Save current velocity curve");
    EXPECT_EQ(first->getTextEditorContents("velcurve"), "Soft");
    // At least the size asked for, since the alert may grow to fit its content.
    EXPECT_GE(first->getWidth(), 300);
    EXPECT_GE(first->getHeight(), 130);
    first->getTextEditor("velcurve")->setText("Hard");
    first->exitModalState(1);

    // The dismissed window goes first (its successor may take its address).
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return first == nullptr; }));
    juce::AlertWindow* second = ShownAlert();
    ASSERT_NE(second, nullptr) << "shown again";
    EXPECT_EQ(answers, (std::vector<std::string>{"Hard"}));
    // The prompt was opened with "Soft", so the text must come from what was typed into the
    // refused window.
    EXPECT_EQ(second->getTextEditorContents("velcurve"), "Hard");
    second->exitModalState(1);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return answers.size() == 2; }));
    // Lets a third prompt, if one had been queued, appear before the next check.
    TestWaits::PumpQueued();
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr) << "accepted: closed";
    EXPECT_EQ(answers, (std::vector<std::string>{"Hard", "Hard"}));
}

TEST_F(AlertDialogPresenterWindowTest, AConfirmationActsOnlyOnYesNeedsDisplay)
{
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    const std::shared_ptr<JuceKelvoraLib::IDialogPresenter> presenter = JuceKelvoraLib::AlertDialogPresenter();
    int replaced = 0;
    // The refusal goes first: the counter is never reset, so 0 and then 1 match the number of
    // replacements so far.
    for (const int answer : {0, 1})
    {
        presenter->Confirm(*mTarget, "Save current velocity curve", "Replace it?", [&] { ++replaced; });
        juce::AlertWindow* window = ShownAlert();
        ASSERT_NE(window, nullptr);
        window->exitModalState(answer);
        ASSERT_TRUE(TestWaits::PumpUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        // The answer is delivered after the window left the modal stack, before what is queued
        // after it.
        if (answer == 1)
            EXPECT_TRUE(TestWaits::PumpUntil([&] { return replaced == 1; }));
        // After a refusal there is nothing to wait for, so the queue is emptied to let a wrongly
        // run action show itself.
        TestWaits::PumpQueued();
        EXPECT_EQ(replaced, answer) << answer;
    }
}
} // namespace
