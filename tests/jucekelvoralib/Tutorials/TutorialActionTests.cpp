// The tutorial action as the layout builds it: the first-start preference and prompt, the
// folders it reads, the widgets it needs, its on-demand signals, the mouse gestures that end a
// step and its display names.

#include "TutoActionTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <gmock/gmock.h>

namespace TutoActionTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::e_void_string_int_int;
using JuceKelvoraLib::DeclarativeUI::e_void_void;
using JuceKelvoraLib::DeclarativeUI::Signal;
using JuceKelvoraLib::DeclarativeUI::SignalSlotEntry;
using testing::ElementsAre;
using Write = std::tuple<std::string, float, bool>;

// Compared for equality with the popup's whole message, so a change of a single character in the
// shown text fails ThePromptWelcomesCentredInItsParent.
constexpr const char* kWelcome =
    "Hello! Thank you for installing this Kelvora plugin. Would you like to take a quick tour of some of its features?";

// Each row builds the layout twice on the same manager. The first build may write the preference
// and show the prompt, and the second must find the stored value and do neither. The prompt
// therefore depends on the preference being absent, not on its value.
TEST_F(TutorialActionTest, TheFirstStartPreferenceIsSetOnceAndThePromptShownOnce)
{
    struct SCase
    {
        const char* mCase;
        // Empty means that the preference does not exist, which is a different case from a stored
        // 0.
        std::optional<int> mStored;
        const char* mAttributes;
        // The writes expected from the first build, in order. The same list is compared again
        // after the second build.
        std::vector<Write> mWrites;
        bool mPrompt;
    };
    // The attribute counts by its presence. With the value "0" and nothing stored, 1 is written,
    // the prompt is shown and 0 is written after it. With the value "1" but a stored 0, nothing is
    // written and no prompt appears.
    const SCase cases[] = {
        {"fresh, no attribute", std::nullopt, "", {Write{"StartTutoOnLaunch", 0.0f, false}}, false},
        {"fresh, launch-first-time",
         std::nullopt,
         R"(launch-first-time="0")",
         {Write{"StartTutoOnLaunch", 1.0f, false}, Write{"StartTutoOnLaunch", 0.0f, true}},
         true},
        {"stored 0 is kept", 0, R"(launch-first-time="1")", {}, false},
    };
    for (const SCase& each : cases)
    {
        SCOPED_TRACE(each.mCase);
        // The manager outlives the rig, so a preference stored by one row would turn the next
        // "fresh" row into a stored one.
        mManager.mPreferences.clear();
        mManager.mPreferenceWrites.clear();
        if (each.mStored)
            mManager.mPreferences["StartTutoOnLaunch"] = *each.mStored;
        ASSERT_TRUE(BuildRig(each.mAttributes)) << mLayout->GetLastError();
        ASSERT_NE(mAction, nullptr);
        EXPECT_EQ(mManager.mPreferenceWrites, each.mWrites);
        EXPECT_EQ(Popup("First Start MessagePopup")->isVisible(), each.mPrompt);

        // The next editor asks no more.
        ASSERT_TRUE(BuildRig(each.mAttributes));
        EXPECT_FALSE(Popup("First Start MessagePopup")->isVisible());
        // The recorded writes were not cleared between the two builds, so an equal list proves
        // that the second build wrote nothing.
        EXPECT_EQ(mManager.mPreferenceWrites, each.mWrites);
    }
}

// An empty attribute value is enough to make the prompt due once the preference is absent.
TEST_F(TutorialActionTest, ThePromptWelcomesCentredInItsParent)
{
    mManager.mPreferences.clear();
    ASSERT_TRUE(BuildRig(R"(launch-first-time="")"));
    JuceKelvoraLib::MessagePopup* popup = Popup("First Start MessagePopup");
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Welcome");
    EXPECT_EQ(popup->GetMessageText(), kWelcome);
    EXPECT_EQ(popup->GetButton(0)->GetText(), "Yes");
    EXPECT_EQ(popup->GetButton(1)->GetText(), "No");
    EXPECT_TRUE(popup->GetButton(0)->isVisible());
    EXPECT_TRUE(popup->GetButton(1)->isVisible());
    // The parent measures 900 by 540. The halves are integer divisions, so a popup 301 wide would
    // sit at x = (900 - 301) / 2 = 299, and the production code has to round the same way.
    EXPECT_EQ(popup->getPosition(), juce::Point<int>((900 - popup->getWidth()) / 2, (540 - popup->getHeight()) / 2));
    // A later layout keeps it there.
    mRoot->LayoutChildren();
    EXPECT_EQ(popup->getPosition(), juce::Point<int>((900 - popup->getWidth()) / 2, (540 - popup->getHeight()) / 2));
}

// Covers both outcomes of a Yes. With tutorials present the first one is loaded, and with none the
// main panel opens while no tutorial is current.
TEST_F(TutorialActionTest, YesStartsTheFirstTourAtItsFirstStepOrOpensThePanel)
{
    WriteTutorial("01_First", R"(<screen cond="next"/><screen cond="next"/>)");
    WriteTutorial("02_Second", R"(<screen cond="next"/>)");
    mManager.mPreferences.clear();
    ASSERT_TRUE(BuildRig(R"(launch-first-time="")"));
    JuceKelvoraLib::MessagePopup* popup = Popup("First Start MessagePopup");
    // Button 0 is Yes. The handler is called directly with the button as its source, so the test
    // needs neither a window on screen nor a running message loop.
    popup->onSmartComponentClicked(popup->GetButton(0), Mouse(*popup->GetButton(0)));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), 0);
    // The step display counts from one while the tutorial index counts from zero: index 0 with two
    // screens at its first step reads "1/2".
    EXPECT_EQ(Steps(), "1/2");
    EXPECT_EQ(Find("Tutorial_Title")->GetText(), "First");
    EXPECT_TRUE(Find("Tutorial_Main")->isVisible());

    // The first build has stored the preference, so it is cleared again. Otherwise the second rig
    // would show no prompt to answer.
    std::filesystem::remove_all(TutorialsFolder());
    mManager.mPreferences.clear();
    ASSERT_TRUE(BuildRig(R"(launch-first-time="")"));
    // Looked up again because the rig has been built anew, and the earlier pointer belongs to the
    // former layout.
    popup = Popup("First Start MessagePopup");
    popup->onSmartComponentClicked(popup->GetButton(0), Mouse(*popup->GetButton(0)));
    // Here -1 stands for no current tutorial.
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), -1);
    EXPECT_TRUE(Find("Tutorial_Main")->isVisible()) << "without a tour the list's panel opens";
}

TEST_F(TutorialActionTest, APromptDueWithoutItsPopupIsAnError)
{
    mManager.mPreferences.clear();
    // The second argument replaces the layout's content, and this one leaves out Popups(). The
    // preference is absent and the attribute present, so the prompt is due and its missing popup
    // fails the whole build.
    EXPECT_FALSE(BuildRig(R"(launch-first-time="")", Knobs() + Widgets()));
    EXPECT_NE(mLayout->GetLastError().find("Mandatory component First Start MessagePopup not found"), std::string::npos)
        << mLayout->GetLastError();
}

// Renames one widget per row, so that exactly one lookup fails, and checks the message and how far
// the lookups got. The order matters: a failure at the focus component, the main panel or the list
// itself leaves the list pointer null, while a failure at the text display, the title or the
// viewport comes after the list was found.
TEST_F(TutorialActionTest, EachMissingWidgetNamesItselfAndStopsTheLaterLookups)
{
    struct SCase
    {
        const char* mTitle;
        const char* mText;
        // Whether the action already holds its list when the lookup of this row fails.
        bool mListFound;
    };
    const SCase cases[] = {
        {"Tutorial_Focus", "TutoFocusComponent Tutorial_Focus not found .", false},
        {"Tutorial_Main", "Tuto_ Tutorial not found .", false},
        {"Tuto_List", "Tuto_List not found .", false},
        {"Tutorial_TextDisplay", "TutoTextDisplay Tutorial_TextDisplay not found.", true},
        {"Tutorial_Title", "TutoTitle Tutorial_Title not found.", true},
        {"Tuto Text Viewport", "Tuto Text Viewport from tuto-gui-generated not found.", true},
    };
    for (const SCase& each : cases)
    {
        SCOPED_TRACE(each.mTitle);
        std::string widgets = Widgets();
        const std::string title = std::string("title=\"") + each.mTitle + "\"";
        // If the title were missing from Widgets(), find would return npos and replace would throw
        // std::out_of_range, so a stale row cannot pass unnoticed.
        widgets.replace(widgets.find(title), title.size(), "title=\"Renamed\"");
        // Another widget refers to this title through attached_comp. Both are renamed together, so
        // that the reference still resolves and the failure comes from the action's own lookup.
        if (std::string(each.mTitle) == "Tutorial_TextDisplay")
        {
            const std::string attached = "attached_comp=\"Tutorial_TextDisplay\"";
            widgets.replace(widgets.find(attached), attached.size(), "attached_comp=\"Renamed\"");
        }
        // The action's pass after the tree fails the build with its text.
        EXPECT_FALSE(BuildRig(R"(param="Host")", Knobs() + widgets + Popups()));
        EXPECT_NE(mLayout->GetLastError().find(each.mText), std::string::npos) << mLayout->GetLastError();
        EXPECT_EQ(mAction->GetTutoList() != nullptr, each.mListFound);
    }

    // A part slot builds its panel without them.
    const size_t before = SinkLines().size();
    ASSERT_TRUE(BuildRig(R"(param="Host")", Knobs(), 1)) << mLayout->GetLastError();
    const std::vector<std::string> lines = SinkLines();
    for (size_t i = before; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("not found"), std::string::npos) << lines[i];
}

// The text after the __Internal_PreAction prefix selects the signal's type from a table.
// "string_int_int" has an entry and yields e_void_string_int_int. "float" has none, so registering
// it is refused and a later GetSignal finds nothing.
TEST_F(TutorialActionTest, PreActionSignalsAreMadeForTheTableSuffixesOnly)
{
    ASSERT_TRUE(BuildRig());
    EXPECT_TRUE(mAction->RegisterSignalImpl("__Internal_PreActionstring_int_int"));
    EXPECT_EQ(mAction->GetSignalType("__Internal_PreActionstring_int_int"), e_void_string_int_int);
    EXPECT_FALSE(mAction->RegisterSignalImpl("__Internal_PreActionfloat"));
    SignalSlotEntry entry;
    EXPECT_FALSE(mAction->GetSignal("__Internal_PreActionfloat", entry));
}

// Three steps separate the conditions of a click step. Hidden is a listener of step 1 but is not
// showing, so its click is ignored. Knob is showing and ends the step. Step 2 also listens to Knob
// but names a parameter, so the same click leaves it in place.
TEST_F(TutorialActionTest, ClicksEndAClickStepOnlyOnAShowingComponentAndWithoutParameter)
{
    WriteTutorial("A", R"(<screen title="1" cond="mouseClick" listeners="Knob;Hidden" force-to-next="" waiting-time="-1"/>
        <screen title="2" cond="mouseClick" param="Cutoff" listeners="Knob" force-to-next="" waiting-time="-1"/>
        <screen title="3" cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    // JUCE counts a component as showing once its top-level parent is on screen, so without the
    // window the Knob's click would be refused like that of Hidden.
    ShowWindow();
    mAction->LoadTuto(0);
    mAction->onSmartComponentClicked(Find("Hidden"), Mouse(*Find("Hidden")));
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 0u) << "a hidden component";
    mAction->onSmartComponentClicked(Find("Knob"), Mouse(*Find("Knob")));
    // With a waiting time of -1 the step changes inside the click handler, so the index can be
    // checked without running the timer.
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 1u) << "shown during the notification";
    mAction->onSmartComponentClicked(Find("Knob"), Mouse(*Find("Knob")));
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 1u) << "a step on a parameter";
}

// A dragged step ends at mouse up, and just when the last parameter changed during that drag is
// the step's own. The three releases cover no drag at all, a drag that ends on another parameter
// and a drag on the right one.
TEST_F(TutorialActionTest, ADraggedStepWaitsForItsParameterToBeTheDragsLastChange)
{
    WriteTutorial("A", R"(<screen title="1" cond="mouseDragged" param="Cutoff" listeners="Knob" force-to-next="" waiting-time="-1"/>
        <screen title="2" cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    mAction->LoadTuto(0);
    SmartComponent& knob = *Find("Knob");

    // A release without a preceding drag leaves no dragged parameter, so there is nothing to match
    // with Cutoff.
    mAction->onSmartComponentMouseUp(&knob, Mouse(knob));
    EXPECT_FALSE(mAction->IsDragged());
    EXPECT_EQ(mAction->GetDraggedParamId(), TutorialAction::kNoParam);
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 0u);

    // Cutoff does change in this drag, but Mode overwrites it as the last change, so the release
    // compares Mode with Cutoff and the step stays. The release also ends the drag, which lets the
    // next one start afresh.
    mAction->onSmartComponentMouseDrag(&knob, Mouse(knob));
    mAction->OnParamValueChanged(kCutoff);
    mAction->OnParamValueChanged(kMode);
    mAction->onSmartComponentMouseUp(&knob, Mouse(knob));
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 0u) << "another parameter changed last";
    EXPECT_FALSE(mAction->IsDragged());

    mAction->onSmartComponentMouseDrag(&knob, Mouse(knob));
    mAction->OnParamValueChanged(kCutoff);
    EXPECT_EQ(mAction->GetDraggedParamId(), kCutoff);
    mAction->onSmartComponentMouseUp(&knob, Mouse(knob));
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 1u);
}

// A waiting time of 0 still goes through the timer: the index moves in timerCallback and not in
// the handler that started it. The callback is called by hand, which keeps the test independent of
// real time.
TEST_F(TutorialActionTest, ForcedStepsWaitOneMillisecondForTheMouseAndFiveForASignal)
{
    WriteTutorial("A", R"(<screen title="1" cond="mouseDown" listeners="Knob" force-to-next="" waiting-time="0"/>
        <screen title="2" cond="signal" src="Knob" signal="Sig" waiting-time="0"/><screen title="3" cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    Signal<void()> sig;
    // Registered before the tutorial is loaded, so that "Sig" can be found on Knob when step 2
    // connects to it.
    Find("Knob")->RegisterSignal("Sig", e_void_void, &sig);
    mAction->LoadTuto(0);
    mAction->onSmartComponentMouseDown(Find("Knob"), Mouse(*Find("Knob")));
    EXPECT_EQ(mAction->getTimerInterval(), 1);
    // The mouse down has merely started the timer, and the step is still the first.
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 0u);
    mAction->timerCallback();
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 1u);
    EXPECT_FALSE(mAction->isTimerRunning());
    EXPECT_FALSE(Next()->isVisible()) << "a signal step shows no Next";
    sig();
    EXPECT_EQ(mAction->getTimerInterval(), 5);
    mAction->timerCallback();
    EXPECT_EQ(mAction->GetCurrentScreenIdx(), 2u);
    // Step 3 is current now. A connection left over from step 2 would start the timer again here
    // and skip a step.
    sig();
    EXPECT_FALSE(mAction->isTimerRunning()) << "the step's signal was disconnected";
}

// A leading number and its underscore are dropped, then the name ends at the next underscore:
// "3_Mod_Matrix" becomes "Mod_Matrix" and then "Mod". "12" has no underscore and stays as it is,
// so a purely numeric name is not emptied.
TEST_F(TutorialActionTest, DisplayNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"02_Filters", "Filters"}, {"Intro_Part", "Intro"}, {"3_Mod_Matrix", "Mod"}, {"12", "12"}, {"Plain", "Plain"}};
    for (const auto& [name, shown] : cases)
    {
        TutorialAction::tutorial record;
        record.name = name;
        EXPECT_EQ(TutorialAction::GetTutorialDisplayName(record), shown) << name;
    }
}

// Files of the two folders are matched by their path below the folder, not by name alone. Sub/B
// exists in both and appears once, taken from the user's folder. A comes from the shipped folder
// and C from the user's.
TEST_F(TutorialActionTest, AUserCopyHidesTheShippedFileOfTheSamePath)
{
    WriteTutorial("A", R"(<screen title="Shipped"/>)");
    WriteTutorial("Sub/B", R"(<screen title="Shipped"/>)");
    WriteTutorial(UserTutorialsFolder(), "Sub/B", R"(<screen title="Mine"/>)");
    WriteTutorial(UserTutorialsFolder(), "C", R"(<screen title="Mine"/>)");
    ASSERT_TRUE(BuildRig());
    // Names carry no folder part, but the order follows the relative path: A, C, then Sub/B. Index
    // 2 is therefore B, which the next checks rely on.
    EXPECT_THAT(mAction->GetTutorialList(), ElementsAre("A", "C", "B"));
    EXPECT_EQ(mAction->GetTutorial(2).path, UserTutorialsFolder() + "/Sub/B.xml");
    EXPECT_EQ(mAction->GetTutorial(2).screens.at(0).content.title, "Mine");
    EXPECT_EQ(mAction->GetUserTutorialsFolder(), UserTutorialsFolder());
}

// The attribute is resolved against the shared-data folder and replaces the default folder, so the
// tutorial named Default is not listed.
TEST_F(TutorialActionTest, TheTutorialsFolderStaysBelowTheSharedDataFolder)
{
    WriteTutorial("Default", "<screen/>");
    WriteTutorial(mDir.File("Extra"), "Other", "<screen/>");
    ASSERT_TRUE(BuildRig(R"(tuto-folder="Extra")"));
    EXPECT_THAT(mAction->GetTutorialList(), ElementsAre("Other"));
    EXPECT_EQ(mAction->GetTutorialsFolder(), mDir.Path() + "/Extra");

    // The three refused forms are a step up, an absolute path and a path that starts below the
    // folder but climbs out of it: "Extra/../../x" comes down to "../x". A check of the first path
    // element alone would accept the last one.
    for (const char* value : {"../x", "/etc", "Extra/../../x"})
    {
        EXPECT_FALSE(BuildRig(std::string("tuto-folder=\"") + value + "\""));
        EXPECT_NE(mLayout->GetLastError().find(
                      std::string("[Tutorial] tuto-folder must name a folder below the shared-data folder: ") + value),
                  std::string::npos)
            << mLayout->GetLastError();
    }
}
} // namespace
} // namespace TutoActionTest
