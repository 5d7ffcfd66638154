// The parameter field: the names it offers, its list's place and closing, the hint before the
// check, the keys between field and list, and the first preset it loads on the tab.

#include "SoundDesignViewsSupport.h"

#include "jucekelvoralib/src/sounddesign/Views/TypeaheadEditor.h"
#include "tests/support/DisplayLock.h"
#include "tests/support/WindowFocus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace SoundDesignViewsTest;

// The tests compare this text with the status and with the list's rows, so it must match to the
// character, including the space before the exclamation mark.
const std::string kHint = "Press Check ! The instrument must be the same for all presets";

// Builds a left press to hand straight to a handler, so no peer, hit test or global mouse listener
// takes part. The component is both the event's component and the original one, and the click
// count is 1.
juce::MouseEvent DownOn(juce::Component& component)
{
    const juce::Point<float> at(2.0f, 2.0f);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1,
                            false);
}

// A real press and release through a window's peer: what the components and the desktop's
// global mouse listeners hear.
void PressThroughPeer(juce::Component& window, juce::Point<float> at = {5.0f, 5.0f})
{
    // A component has a peer only once it is on the desktop. The assertion below returns from this
    // helper alone; the calling test goes on.
    juce::ComponentPeer* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);
    const auto now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at,
                           juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, now);
    // The release is the same call with no button held, one millisecond later. Without it the
    // mouse source would still count the button as down at the next press.
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(), 0.0f, 0.0f,
                           now + 1);
}

// Holds one field in a real window, with the names and the check's outcome under the test's
// control. A test calls MakeEditor first, then presses or types, then reads GetPopup, Rows and the
// status of mMode.
class TypeaheadEditorTest : public ViewsFixture
{
protected:
    void TearDown() override
    {
        // The field goes first: it is a child of mWindow and was built on the mode controller that
        // the base fixture looks after. The base teardown therefore comes last.
        mEditor.reset();
        mWindow.reset();
        mDisplay.reset();
        ViewsFixture::TearDown();
    }
    // The field in a window at (100, 80), 200 x 24, over a mode controller of its own.
    TypeaheadEditor& MakeEditor(std::vector<std::string> names = {})
    {
        // A test that made its mode controller earlier, after installing a browser, keeps that
        // one.
        if (mMode == nullptr)
            MakeMode();
        mManager.mParameterNames = std::move(names);
        mDisplay.emplace(); // the field takes the keyboard focus
        mWindow = std::make_unique<juce::Component>("window");
        mWindow->setBounds(100, 80, 400, 100);
        mEditor = std::make_unique<TypeaheadEditor>(*mMode, "Parameters");
        // The lambda reads mForeground at each call, so a test can move the process "behind" after
        // the field is built.
        mEditor->SetForegroundCheck([this] { return mForeground; });
        mWindow->addAndMakeVisible(*mEditor);
        mEditor->setBounds(0, 0, 200, 24);
        // On screen with the field focused, as after the click that opens the list: the
        // list's focus check keeps it open while the test runs.
        mWindow->addToDesktop(0);
        // The window must be on the desktop and visible before focus is asked for, since JUCE
        // gives keyboard focus only to a component that is showing.
        mWindow->setVisible(true);
        EXPECT_TRUE(TestWaits::FocusWindow(*mWindow));
        mEditor->GetTextEditor().grabKeyboardFocus();
        // Focus comes from the window system through the message loop, so the loop is pumped until
        // the text editor reports it. A press made earlier could open a list that the next tick
        // closes again.
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return mEditor->GetTextEditor().hasKeyboardFocus(true); }));
        return *mEditor;
    }
    // A click in the field after a successful check: the names are taken and filtered.
    void ClickAfterCheck()
    {
        // The flag must be set before the press, which decides by it: true takes the parameter
        // names, false gives the hint.
        mMode->mSameInstrument = true;
        mEditor->mouseDown(DownOn(mEditor->GetTextEditor()));
    }
    // The field tells its listeners asynchronously.
    void Type(const std::string& text)
    {
        // The second argument asks for the change notice that runs the filter. The queue is pumped
        // before returning, otherwise Rows would still show the matches of the previous text.
        mEditor->GetTextEditor().setText(juce::String(text), true);
        TestWaits::PumpQueued();
    }
    // No list and an empty list look alike here, so tests that care whether the list closed check
    // GetPopup itself.
    std::vector<std::string> Rows() const
    {
        return mEditor->GetPopup() == nullptr ? std::vector<std::string>{} : mEditor->GetPopup()->GetItems();
    }

    // True by default, so that a timer tick during a test does not close the list for want of the
    // foreground.
    bool mForeground = true;
    std::optional<HostFakes::DisplayLock> mDisplay;
    std::unique_ptr<juce::Component> mWindow;
    std::unique_ptr<TypeaheadEditor> mEditor;
};

// A name matches when it holds the text anywhere, as "cut" does in EnvCutoffAmount. Matches keep
// the order given, and names that differ only in case stay separate rows.
TEST_F(TypeaheadEditorTest, OffersTheNamesHoldingTheTextInAnyCaseAndClosesOnNoMatch)
{
    MakeEditor({"Cutoff", "Resonance", "CUTOFF", "EnvCutoffAmount", "cutoff"});
    ClickAfterCheck();
    EXPECT_EQ(mMode->GetStatus().mText, "Retrieving parameters");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusBusy);
    // The field is still empty, so all five names match.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Cutoff", "Resonance", "CUTOFF", "EnvCutoffAmount", "cutoff"}));
    EXPECT_TRUE(mEditor->isTimerRunning());

    Type("cut");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Cutoff", "CUTOFF", "EnvCutoffAmount", "cutoff"}));

    // With no match the list goes away altogether instead of staying open empty, and its timer
    // stops with it.
    Type("cutx");
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    EXPECT_FALSE(mEditor->isTimerRunning());
}

TEST_F(TypeaheadEditorTest, TheListSitsUnderTheFieldTwoAndAHalfTimesAsWideAndAtMostFifteenRowsHigh)
{
    // Param0 to Param19 and Cutoff make 21 names, more than the 15 rows the list may show.
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        names.push_back("Param" + std::to_string(i));
    names.push_back("Cutoff");
    MakeEditor(names);
    ClickAfterCheck();
    TypeaheadPopupMenu* popup = mEditor->GetPopup();
    ASSERT_NE(popup, nullptr);
    const juce::Rectangle<int> field = mEditor->getScreenBounds();
    const int row = popup->GetListBox().getRowHeight();
    // The field is 200 wide and 24 high, so the list is 200 x 2.5 = 500 wide and starts 24 below
    // the field's top. Its 21 matches are cut to 15 rows.
    EXPECT_EQ(popup->getBounds(), juce::Rectangle<int>(field.getX(), field.getY() + 24, 500, row * 15));
    EXPECT_TRUE(popup->isOnDesktop());
    EXPECT_TRUE((popup->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0);

    Type("param1");
    // Param1 and Param10 to Param19.
    EXPECT_EQ(popup->getHeight(), row * 11);
    Type("cutoff");
    EXPECT_EQ(popup->getHeight(), row);
    // The same object is still open after both filters: the list is resized in place, not
    // replaced, so the pointer taken above stays usable.
    EXPECT_EQ(mEditor->GetPopup(), popup);
}

// Both ways to choose, a click and Return, count rows in the filtered list. After "res" row 0 is
// Resonance, though it is the third of all names.
TEST_F(TypeaheadEditorTest, AChoiceSetsTheTextWithoutFilteringAgainAndClosesTheList)
{
    MakeEditor({"Cutoff", "CutoffEnv", "Resonance"});
    ClickAfterCheck();
    Type("cut");
    ASSERT_NE(mEditor->GetPopup(), nullptr);
    mEditor->GetPopup()->listBoxItemClicked(1, DownOn(*mEditor->GetPopup()));
    EXPECT_EQ(mEditor->GetTextEditor().getText(), "CutoffEnv");
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    // No filter ran on the new text.
    EXPECT_EQ(mEditor->GetMatches(), (std::vector<std::string>{"Cutoff", "CutoffEnv"}));

    // Typing after a choice opens the list again, so setting the chosen text has not switched the
    // filter off for good.
    Type("res");
    ASSERT_NE(mEditor->GetPopup(), nullptr);
    mEditor->GetPopup()->returnKeyPressed(0);
    EXPECT_EQ(mEditor->GetTextEditor().getText(), "Resonance");
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
}

TEST_F(TypeaheadEditorTest, BeforeTheCheckAClickShowsTheHintAndEachClickAddsACopy)
{
    MakeEditor({"Cutoff"});
    RecordingObserver& observer = AddObserver("observer");
    mEditor->mouseDown(DownOn(mEditor->GetTextEditor()));
    EXPECT_EQ(mMode->GetStatus().mText, kHint);
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);
    // One press gives one notification, and no list opens yet although a hint has been added.
    EXPECT_EQ(observer.Notifications(), 1u);
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    // Before the check the plug-in is not asked for its parameters at all.
    EXPECT_TRUE(mManager.mPluginCalls.empty());

    mEditor->mouseDown(DownOn(mEditor->GetTextEditor()));
    mEditor->mouseDown(DownOn(mEditor->GetTextEditor()));
    // "Press" is part of the hint, so the filter lets through the three copies that the three
    // presses added. Any text the hint does not hold would hide them.
    Type("Press");
    ASSERT_EQ(Rows(), (std::vector<std::string>(3, kHint)));

    // The hint row chooses nothing, and a real press on it keeps the list as it is.
    TypeaheadPopupMenu& popup = *mEditor->GetPopup();
    popup.listBoxItemClicked(0, DownOn(popup));
    EXPECT_EQ(mEditor->GetTextEditor().getText(), "Press");
    // The reference is used again below, so the list must be the same object and not a new one
    // with equal rows.
    ASSERT_EQ(mEditor->GetPopup(), &popup);
    PressThroughPeer(popup, {5.0f, 5.0f});
    EXPECT_EQ(mEditor->GetTextEditor().getText(), "Press");
    ASSERT_EQ(mEditor->GetPopup(), &popup);
    Type("Pres");
    // Still three copies: the press on the list's own window was not counted as one more press in
    // the field.
    EXPECT_EQ(Rows(), (std::vector<std::string>(3, kHint)));
}

TEST_F(TypeaheadEditorTest, RealPressesOnTheHighlightedRowChooseItAndInTheFieldCountOnce)
{
    MakeEditor({"Cutoff", "CutoffEnv", "Resonance"});
    ClickAfterCheck();
    Type("cut");
    TypeaheadPopupMenu* popup = mEditor->GetPopup();
    ASSERT_NE(popup, nullptr);
    // The row the Down key highlighted, pressed and released through the list's window.
    popup->GetListBox().selectRow(1);
    // One and a half row heights down is the middle of row 1, CutoffEnv. That row is already
    // selected, so the choice cannot depend on the selection changing.
    const float second = static_cast<float>(popup->GetListBox().getRowHeight()) * 1.5f;
    PressThroughPeer(*popup, {5.0f, second});
    EXPECT_EQ(mEditor->GetTextEditor().getText(), "CutoffEnv");
    EXPECT_EQ(mEditor->GetPopup(), nullptr);

    // Before the check each press in the field adds one hint, the list open or not.
    mMode->mSameInstrument = false;
    // The text is emptied without a change notice, so no filter runs before the press.
    mEditor->GetTextEditor().setText("", false);
    // The point (5, 5) of the window lies in the field. Such a press can reach both the field's
    // own handler and a global listener, and must still add one hint, not two.
    PressThroughPeer(*mWindow, {5.0f, 5.0f});
    Type("Press");
    ASSERT_EQ(Rows(), (std::vector<std::string>(1, kHint)));
    PressThroughPeer(*mWindow, {5.0f, 5.0f});
    ASSERT_NE(mEditor->GetPopup(), nullptr) << "a press in the field keeps the list";
    Type("Pres");
    EXPECT_EQ(Rows(), (std::vector<std::string>(2, kHint)));
}

TEST_F(TypeaheadEditorTest, DownMovesIntoTheListAndALetterThereGoesToTheField)
{
    MakeEditor({"Cutoff", "CutoffEnv"});
    ClickAfterCheck();
    Type("cut");
    TypeaheadPopupMenu* popup = mEditor->GetPopup();
    ASSERT_NE(popup, nullptr);

    // The second argument names the component the key came from. Down from the field selects the
    // first row and moves the focus to the list, so the user can go on with the keys.
    EXPECT_TRUE(mEditor->keyPressed(juce::KeyPress(juce::KeyPress::downKey), &mEditor->GetTextEditor()));
    EXPECT_EQ(popup->GetListBox().getSelectedRow(), 0);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return popup->GetListBox().hasKeyboardFocus(true); }));
    // With a modifier the field keeps the key.
    EXPECT_FALSE(mEditor->keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0),
                                     &mEditor->GetTextEditor()));

    // The caret is put at the end so that the letter typed in the list extends "cut" to "cuto"
    // instead of landing inside it.
    mEditor->GetTextEditor().moveCaretToEnd();
    EXPECT_TRUE(mEditor->keyPressed(juce::KeyPress('o', {}, 'o'), popup));
    EXPECT_EQ(mEditor->GetTextEditor().getText(), "cuto");
}

TEST_F(TypeaheadEditorTest, TheTickClosesTheListWhenTheProcessIsNotInFrontOrTheFocusLeft)
{
    MakeEditor({"Cutoff"});
    ClickAfterCheck();
    ASSERT_NE(mEditor->GetPopup(), nullptr);
    mForeground = false;
    // The tick is called directly, so the test does not depend on the timer's interval.
    mEditor->timerCallback();
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    EXPECT_FALSE(mEditor->isTimerRunning());

    // In front, with the focus kept in the field, then gone from it and the list.
    mForeground = true;
    ClickAfterCheck();
    ASSERT_NE(mEditor->GetPopup(), nullptr);
    // This tick must leave the list open. It shows that the closing below comes from the lost
    // focus and not from any tick.
    mEditor->timerCallback();
    EXPECT_NE(mEditor->GetPopup(), nullptr);
    mEditor->GetTextEditor().giveAwayKeyboardFocus();
    // The tick looks at the focus of the moment, so the loss must have arrived before it is
    // called.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mEditor->GetTextEditor().hasKeyboardFocus(true); }));
    mEditor->timerCallback();
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    EXPECT_FALSE(mEditor->isTimerRunning());
}

TEST_F(TypeaheadEditorTest, APressElsewhereClosesTheListAndNoneReachesADestroyedField)
{
    MakeEditor({"Cutoff"});
    juce::Component elsewhere("elsewhere");
    // Clear of the field's window, which ends at (500, 180), and of the 500 wide list that starts
    // at x = 100.
    elsewhere.setBounds(600, 600, 50, 50);
    elsewhere.addToDesktop(0);
    elsewhere.setVisible(true);
    ClickAfterCheck();
    ASSERT_NE(mEditor->GetPopup(), nullptr);
    // The press goes to another window, so the field can learn of it only through the desktop's
    // global mouse listeners.
    PressThroughPeer(elsewhere);
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
    EXPECT_FALSE(mEditor->isTimerRunning());

    ClickAfterCheck();
    ASSERT_NE(mEditor->GetPopup(), nullptr);
    // The field is destroyed with its list open, the state in which it still listens to the
    // desktop. The press below must find no listener left behind.
    mEditor.reset();
    const size_t calls = mManager.mPluginCalls.size();
    PressThroughPeer(elsewhere);
    EXPECT_EQ(mManager.mPluginCalls.size(), calls);
}

TEST_F(TypeaheadEditorTest, AFailingParameterListBecomesTheErrorStatus)
{
    MakeEditor();
    mManager.mParameterFailure = "You need to define a mPresetParamWrapper to use this function ";
    EXPECT_NO_THROW(ClickAfterCheck());
    // Finding the text at position 0 means the status starts with it; more may follow.
    EXPECT_EQ(mMode->GetStatus().mText.rfind(mManager.mParameterFailure, 0), 0u) << mMode->GetStatus().mText;
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);
    EXPECT_EQ(mEditor->GetPopup(), nullptr);
}

TEST_F(TypeaheadEditorTest, EnteringTheTabAfterTheCheckLoadsTheFirstPresetUnlessItIsCurrent)
{
    InstallBrowser();
    MakeMode();
    MakeEditor();
    mMode->mSameInstrument = true;
    // Nothing listed: nothing loaded, and the empty list's own notification ends.
    mEditor->OnStateChanged(Controller::kTabUtilities);
    EXPECT_TRUE(mLoadRecorder->mFileLoads.empty());
    EXPECT_EQ(mMode->GetStatus().mText, "No Preset in bank Result List");

    // The first browser is taken off the manager before another is installed over the new files.
    // The recorder belonged to the first one, so its pointer is cleared too.
    mManager.SetPresetBrowserController(nullptr);
    mLoadRecorder = nullptr;
    const std::string apple = WritePreset("Mine", "Apple");
    WritePreset("Mine", "Pear");
    InstallBrowser();
    mBrowser->Categories().SetSelectedPacks({"Mine"});
    // Two notices that must load nothing, checked together below: another tab with the check
    // passed, then this tab with the check undone.
    mEditor->OnStateChanged(Controller::kTabExport);
    mMode->mSameInstrument = false;
    mEditor->OnStateChanged(Controller::kTabUtilities);
    EXPECT_TRUE(mLoadRecorder->mFileLoads.empty());

    mMode->mSameInstrument = true;
    mEditor->OnStateChanged(Controller::kTabUtilities);
    EXPECT_EQ(mLoadRecorder->mFileLoads, (std::vector<std::string>{"0 " + mBrowser->FindPresetFilePath(
                                                                             mMode->QueryBankPresets().front(), true) +
                                                                         " read"}));
    // The expectation above takes its path from the browser, so this one checks separately that
    // the first preset is Apple and not Pear.
    EXPECT_NE(mLoadRecorder->mFileLoads.front().find("/Mine/Apple"), std::string::npos) << apple;

    // Only the name is filled in, which is enough for Apple to count as the current preset.
    IPresetManager::SPresetState current;
    current.mPreset.mId.mName = "Apple";
    mManager.mEdited = current;
    // The earlier load is cleared, so that an empty list means this notice loaded nothing.
    mLoadRecorder->mFileLoads.clear();
    mEditor->OnStateChanged(Controller::kTabUtilities);
    EXPECT_TRUE(mLoadRecorder->mFileLoads.empty());
}

TEST_F(TypeaheadEditorTest, TheTabsNoticesKeepAnEditedPresetNotYetSaved)
{
    WritePreset("Mine", "Apple");
    InstallBrowser();
    MakeMode();
    MakeEditor();
    mBrowser->Categories().SetSelectedPacks({"Mine"});
    mMode->mSameInstrument = true;
    IPresetManager::SPresetState edited;
    // Pear is not the first preset, so apart from the edits each notice would load Apple over it.
    edited.mPreset.mId.mName = "Pear";
    edited.mModified = true;
    mManager.mEdited = edited;
    // The notice can come repeatedly while the tab is open, and none of the three may replace the
    // edited preset.
    for (int notice = 0; notice < 3; ++notice)
        mEditor->OnStateChanged(Controller::kTabUtilities);
    EXPECT_TRUE(mLoadRecorder->mFileLoads.empty()) << "the user's edits stay in the plug-in";

    mManager.mEdited->mModified = false;
    mEditor->OnStateChanged(Controller::kTabUtilities);
    EXPECT_EQ(mLoadRecorder->mFileLoads.size(), 1u) << "saved, the first preset comes";
}

TEST_F(TypeaheadEditorTest, WithoutABrowserTheTabsNoticeBecomesTheErrorStatus)
{
    MakeEditor();
    mMode->mSameInstrument = true;
    // MakeEditor made a mode controller with no browser behind it. The failure must end in the
    // status line and not leave the handler as an exception.
    EXPECT_NO_THROW(mEditor->OnStateChanged(Controller::kTabUtilities));
    EXPECT_EQ(mMode->GetStatus().mText, "The preset Browser Controller hasn't been created yet");
    EXPECT_EQ(mMode->GetStatus().mKind, Controller::kStatusError);
}
} // namespace
