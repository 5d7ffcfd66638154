// Playing tutorials over the rig: what starting and closing emit, the screens and their step
// counter, the warning before an edited preset is replaced, the values and slot calls a screen
// applies, the errors a broken screen raises and the routing-help name.

#include "TutoActionTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <gmock/gmock.h>

namespace TutoActionTest
{
namespace
{
using namespace JuceKelvoraLib::DeclarativeUI;
using testing::ElementsAre;

// Adds two probes to the shared rig: one counts matching log lines, the other checks that nothing
// of a tour is left running. The tests write their XML files before BuildRig, because the tutorial
// list is read while the rig is built; a file written later shows up after ReloadTutorials.
class TutorialPlaybackTest : public TutorialActionTest
{
protected:
    // Lines of "Tutorials" at that level that hold the text.
    size_t TutorialLines(const char* level, const std::string& text) const
    {
        // Category and level must match exactly while the text is a substring, so a caller can
        // pass the distinctive part of a message. A line that holds the text twice still counts
        // once.
        size_t count = 0;
        for (const UiTest::SLogLine& line : UiTest::ParseLines(SinkLines()))
            count += line.mCategory == "Tutorials" && line.mLevel == level &&
                             line.mText.find(text) != std::string::npos
                         ? 1
                         : 0;
        return count;
    }

    // A tour switches undo off while it runs, so undo being on again is as much a part of "closed"
    // as the index of -1, the missing screen, the empty screen list and the hidden panel. The
    // layout must contain Tutorial_Main, as the result of Find is used directly.
    bool Idle() const
    {
        return mAction->GetCurrentTutorialIdx() == -1 && mAction->GetCurrentScreen() == nullptr &&
               mAction->GetScreens().empty() && mManager.mUndo.mEnabled && !Find("Tutorial_Main")->isVisible();
    }
};

TEST_F(TutorialPlaybackTest, StartingEmitsTheCloseFirstThenTheLaunchThenLoadsThePreset)
{
    // In the list A comes before Ableton Live, so index 0 is A and index 1 is Ableton Live. A
    // alone has a closing signal, which is what lets the second launch show where the closing
    // settings fall.
    WriteTutorial("A", R"(<loadpreset path="Pa"/><set_on_close><signal dest="Knob" slot="Rec" value="closing A"/>
        </set_on_close><screen cond="next"/><screen cond="next"/>)");
    WriteTutorial("Ableton Live", R"(<loadpreset path="Pb"/><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    // The slot writes into the same mEvents as the rig's signals and preset loads, so the position
    // of the closing value among them can be checked.
    Find("Knob")->RegisterSlot("Rec", e_void_string,
                               SlotOf<e_void_string>([this](const std::string& text) { mEvents.push_back(text); }));

    // Nothing is running yet, but the start still passes through the close, which accounts for
    // "TutoLaunched 0" and "TutoClosedVoid" ahead of "TutoLaunched 1".
    mAction->LoadTuto(0);
    EXPECT_THAT(mEvents, ElementsAre("TutoLaunched 0", "TutoClosedVoid", "TutoLaunched 1", "TutoLaunchedVoid",
                                     "LoadPresetFile(0, Pa, true)"));

    mEvents.clear();
    // Changing the host parameter lets the action derive the help name from its text. Once that
    // name equals the tutorial being started, TutoHelpLaunched is sent as well, after
    // TutoLaunchedVoid and before the preset is loaded.
    mParams[kHost].mValue = 0.5f;
    mAction->OnParamValueChanged(kHost);
    ASSERT_EQ(mAction->GetHelpTutoName(), "Ableton Live");
    mAction->LoadTuto(1);
    // A is still running here, so its closing settings are applied before any signal goes out, the
    // "TutoLaunched 0" of its own close included.
    EXPECT_THAT(mEvents, ElementsAre("closing A", "TutoLaunched 0", "TutoClosedVoid", "TutoLaunched 1",
                                     "TutoLaunchedVoid", "TutoHelpLaunched", "LoadPresetFile(0, Pb, true)"));
}

TEST_F(TutorialPlaybackTest, TheStepCounterAndTheNextButtonFollowTheScreens)
{
    // The list order is Five, None, One, which makes Five index 0; the other two are started by
    // name below.
    WriteTutorial("Five", R"(<screen cond="next"/><screen cond="next"/><screen cond="next"/><screen cond="next"/>
        <screen cond="next"/>)");
    WriteTutorial("One", R"(<set_on_close><multiple_params param="Mode" title="x:0.5"/></set_on_close>
        <screen cond="next"/>)");
    // A file whose elements would all attach to a screen has none.
    WriteTutorial("None", "");
    ASSERT_TRUE(BuildRig());

    mAction->LoadTuto(0);
    EXPECT_EQ(Steps(), "1/5");
    EXPECT_EQ(Next()->GetText(), "Next");
    EXPECT_TRUE(Find("Tutorial_Main")->isVisible());
    EXPECT_EQ(Find("Tutorial_Title")->GetText(), "Five");
    PressNext();
    EXPECT_EQ(Steps(), "2/5");
    // The first SetEnabled(true) belongs to the close that precedes each start; the launch then
    // disables undo and clears the history. The step to the second screen has already been taken,
    // and it adds no undo call.
    EXPECT_THAT(Undo(), ElementsAre("SetEnabled(true)", "SetEnabled(false)", "Clear"));
    PressNext();
    PressNext();
    PressNext();
    // One press above plus these three lead from 1/5 to 5/5, and on the last screen the button's
    // text changes from "Next" to "Close".
    EXPECT_EQ(Next()->GetText(), "Close");

    mAction->LoadTutoByName("One");
    EXPECT_EQ(Next()->GetText(), "Close") << "the only screen is the last";
    // The list keeps growing over the whole test: the second group of three comes from One, and
    // its leading SetEnabled(true) is the close of Five.
    EXPECT_THAT(Undo(), ElementsAre("SetEnabled(true)", "SetEnabled(false)", "Clear", "SetEnabled(true)",
                                    "SetEnabled(false)", "Clear"));
    PressNext();
    EXPECT_TRUE(Idle());
    EXPECT_THAT(mParams[kMode].mWrites, ElementsAre(0.5f)) << "its closing settings, once";
    EXPECT_EQ(Undo().back(), "SetEnabled(true)");

    mEvents.clear();
    // The file has no screen to show, so the launch is announced and the tour is closed again
    // straight away. The last two events are that close; the first two are the one that precedes
    // any start.
    mAction->LoadTutoByName("None");
    EXPECT_THAT(mEvents, ElementsAre("TutoLaunched 0", "TutoClosedVoid", "TutoLaunched 1", "TutoLaunchedVoid",
                                     "TutoLaunched 0", "TutoClosedVoid"));
    EXPECT_TRUE(Idle());
}

TEST_F(TutorialPlaybackTest, AnEditedPresetIsReplacedOnlyAfterTheWarning)
{
    WriteTutorial("A", R"(<screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    // This flag makes the start ask first. Without it the tutorial would begin at once and the
    // popup would stay hidden.
    mManager.SetEditedPresetModified(true);
    auto* library = dynamic_cast<JuceKelvoraLib::Button*>(Find("Toolbar_Preset_Lib"));
    ASSERT_NE(library, nullptr);
    // Switched on so that its state tells the two answers apart: Cancel must leave the preset
    // library button alone, while Ok switches it off as the tutorial starts.
    library->SetToggleState(true);

    JuceKelvoraLib::MessagePopup* popup = Popup("MessagePopup");
    mAction->LoadTutoByName("A");
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Warning");
    EXPECT_EQ(popup->GetMessageText(), "Launching tutorial will override your current preset. Make sure you have "
                                       "saved your modifications before continuing.");
    EXPECT_EQ(popup->GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(popup->GetButton(1)->GetText(), "Cancel");
    EXPECT_TRUE(popup->mIgnoreBackgroundClick);
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), -1);

    // The click handler is called directly with the button as its argument, so no real mouse event
    // is needed. Button 1 is Cancel and button 0 is Ok.
    popup->onSmartComponentClicked(popup->GetButton(1), Mouse(*popup->GetButton(1)));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), -1);
    EXPECT_TRUE(library->GetToggleState());

    mAction->LoadTutoByName("A");
    popup->onSmartComponentClicked(popup->GetButton(0), Mouse(*popup->GetButton(0)));
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), 0);
    EXPECT_FALSE(library->GetToggleState());

    // This rig is made of Knobs() and Widgets() alone and has no MessagePopup. The load then
    // throws instead of replacing the edited preset without a question.
    ASSERT_TRUE(BuildRig(R"(param="Host")", Knobs() + Widgets()));
    EXPECT_EQ(UITest::ThrownText<std::runtime_error>([&] { mAction->LoadTutoByName("A"); }),
              "Mandatory component MessagePopup not found");
}

// The list reloaded while the warning is open: "Ok" starts the tutorial the question named, at
// its new place, or says that it is gone.
TEST_F(TutorialPlaybackTest, TheWarningsOkStartsTheTutorialItNamedAfterAReload)
{
    // The different screen counts show which tutorial is running: "1/2" can only be B, as A would
    // read "1/1".
    WriteTutorial("A", R"(<screen cond="next"/>)");
    WriteTutorial("B", R"(<screen cond="next"/><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    mManager.SetEditedPresetModified(true);
    JuceKelvoraLib::MessagePopup* popup = Popup("MessagePopup");

    mAction->LoadTutoByName("B");
    ASSERT_TRUE(popup->isVisible());
    // With A gone, B moves from index 1 to index 0 while the question is still open. An index
    // remembered from the moment of asking would now point past the end of the list.
    std::filesystem::remove(TutorialsFolder() + "/A.xml");
    mAction->ReloadTutorials(mLayout->GetShared());
    ASSERT_THAT(mAction->GetTutorialList(), ElementsAre("B"));
    popup->onSmartComponentClicked(popup->GetButton(0), Mouse(*popup->GetButton(0)));
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), 0);
    EXPECT_EQ(Steps(), "1/2") << "B, at its new place";
    // Closed before the second half, so that an index of -1 at the end proves that Ok started
    // nothing.
    mAction->CloseTuto();

    WriteTutorial("A", R"(<screen cond="next"/>)");
    mAction->ReloadTutorials(mLayout->GetShared());
    mAction->LoadTutoByName("A");
    ASSERT_TRUE(popup->isVisible());
    // The opposite case: A was index 0 when the question was asked, and after the reload index 0
    // is B. Going by the index would start B although the user agreed to A.
    std::filesystem::remove(TutorialsFolder() + "/A.xml");
    mAction->ReloadTutorials(mLayout->GetShared());
    popup->onSmartComponentClicked(popup->GetButton(0), Mouse(*popup->GetButton(0)));
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), -1) << "nothing started in its place";
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetMessageText(), "The tutorial A is no longer available.");
}

// A tour whose sound cannot be loaded, at its start or at a step, says so in the message popup
// and stops, instead of describing a sound the user does not hear.
TEST_F(TutorialPlaybackTest, APresetThatFailsToLoadStopsTheTourWithAMessage)
{
    // The two files cover both places that name a preset: the loadpreset element, read at the
    // start, and the preset attribute of a screen, read when that screen is reached.
    WriteTutorial("A", R"(<loadpreset path="Missing A"/><screen cond="next"/>)");
    WriteTutorial("B", R"(<screen cond="next"/><screen cond="next" preset="Missing B"/>)");
    ASSERT_TRUE(BuildRig());
    JuceKelvoraLib::MessagePopup* popup = Popup("MessagePopup");

    mAction->LoadTuto(0);
    // Idle covers undo too, so a tour that stops during its start must not leave undo switched
    // off.
    EXPECT_TRUE(Idle());
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetMessageText(), "The preset of this tutorial could not be loaded: Missing A");
    // Dismissed here so that the visibility checks below speak of B and not of this first message.
    popup->onSmartComponentClicked(popup->GetButton(0), Mouse(*popup->GetButton(0)));
    EXPECT_FALSE(popup->isVisible());

    mAction->LoadTuto(1);
    EXPECT_FALSE(popup->isVisible()) << "the first step has its sound";
    EXPECT_EQ(Steps(), "1/2");
    PressNext();
    EXPECT_TRUE(Idle());
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetMessageText(), "The preset of this tutorial could not be loaded: Missing B");
}

TEST_F(TutorialPlaybackTest, ValuesInTheParametersTermsAreNormalisedWithinTheRange)
{
    // A single item leaves a range of no width, the case where a plain division by the range would
    // divide by zero.
    AddParam(10, "One", {"only"});
    AddParam(11, "Flipped", {}).mMapping = MappingTools::PotardMapping(1, -1, 20.0f, 20000.0f, 1.0f, 0.5f);
    // Flipped is set after construction and reverses the direction, so the top of the range,
    // 20000, must come out as 0.
    mParams[11].mMapping.flipped = true;
    struct SCase
    {
        const char* mParam;
        const char* mValue;
        uint32_t mId;
        float mNormalised;
    };
    // Mode shows the arithmetic: 3 out of a highest value of 4 is 3/4 = 0.75, and 7 lies beyond
    // the range and is held at 1. Cutoff is held the same way at 30000. The "x:" form skips the
    // mapping, so 0.3 is written as it stands.
    const SCase cases[] = {
        {"Mode", "SetToMapped:3", kMode, 0.75f},     {"Mode", "SetToMapped:7", kMode, 1.0f},
        {"One", "SetToMapped:1", 10, 0.0f},          {"Cutoff", "SetToMapped:20000", kCutoff, 1.0f},
        {"Cutoff", "SetToMapped:30000", kCutoff, 1.0f}, {"Cutoff", "SetToMapped:20", kCutoff, 0.0f},
        {"Flipped", "SetToMapped:20000", 11, 0.0f},  {"Mode", "x:0.3", kMode, 0.3f},
    };
    // V0 to V7 are listed in the order of the table, so i serves as case number and tutorial index
    // alike. With more than ten cases, plain name order would put V10 ahead of V2 and break that
    // link.
    for (size_t i = 0; i < std::size(cases); ++i)
        WriteTutorial("V" + std::to_string(i), std::string(R"(<set><multiple_params param=")") + cases[i].mParam +
                                                   "\" title=\"" + cases[i].mValue + "\"/></set><screen cond=\"next\"/>");
    ASSERT_TRUE(BuildRig());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        mAction->LoadTuto(static_cast<int>(i));
        // Several cases write the same parameter and the writes pile up, hence the last one is
        // compared. The check for an empty list must stop the test first, since back() on an empty
        // vector is undefined.
        ASSERT_FALSE(mParams[cases[i].mId].mWrites.empty()) << cases[i].mValue;
        EXPECT_FLOAT_EQ(mParams[cases[i].mId].mWrites.back(), cases[i].mNormalised)
            << cases[i].mParam << " " << cases[i].mValue;
        EXPECT_FALSE(mParams[cases[i].mId].mNotified.back());
    }
}

TEST_F(TutorialPlaybackTest, SlotCallsConvertTheirPiecesForTheSlotsSignature)
{
    // The slot's signature decides how the value is cut. A single string takes "a|b" whole, two
    // strings take "a" and "b", and two integers cannot be filled from "1". In "x|2||3" the empty
    // piece between the bars is dropped, which leaves x, 2 and 3.
    WriteTutorial("A", R"(<set><signal dest="Knob" slot="S" value="a|b"/><signal dest="Knob" slot="SS" value="a|b"/>
        <signal dest="Knob" slot="II" value="1"/><signal dest="Knob" slot="SII" value="x|2||3"/></set>
        <screen cond="next"/><set><signal dest="Knob" slot="II" value="3|x"/></set><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    SmartComponent& knob = *Find("Knob");
    knob.RegisterSlot("S", e_void_string,
                      SlotOf<e_void_string>([this](const std::string& a) { mEvents.push_back("S " + a); }));
    knob.RegisterSlot("SS", e_void_string_string, SlotOf<e_void_string_string>([this](const std::string& a, const std::string& b) {
                          mEvents.push_back("SS " + a + "," + b);
                      }));
    knob.RegisterSlot("II", e_void_int_int, SlotOf<e_void_int_int>([this](int a, int b) {
                          mEvents.push_back("II " + std::to_string(a) + "," + std::to_string(b));
                      }));
    knob.RegisterSlot("SII", e_void_string_int_int, SlotOf<e_void_string_int_int>([this](const std::string& a, int b, int c) {
                          mEvents.push_back("SII " + a + "," + std::to_string(b) + "," + std::to_string(c));
                      }));
    mAction->LoadTuto(0);
    // A superset is asked for because the launch signals land in mEvents as well. The SII call
    // stands after the skipped II call in the file, so its entry also shows that a skipped call
    // does not hold up the following ones.
    EXPECT_THAT(mEvents, testing::IsSupersetOf({"S a|b", "SS a,b", "SII x,2,3"}));
    EXPECT_THAT(mEvents, testing::Not(testing::Contains(testing::StartsWith("II "))));
    EXPECT_EQ(TutorialLines("warning", "Tutorials : slot call to Knob skipped: not enough values in \"1\""), 1u);
    EXPECT_TRUE(knob.GetConnectionKeys().empty() && mAction->GetConnectionKeys().empty()) << "each call disconnects";

    // "3|x" has enough pieces, so it passes the count check and fails later, when "x" is converted
    // to an integer. Unlike too few values, which cost one call and a warning, this is an error
    // that ends the tour.
    PressNext();
    EXPECT_EQ(TutorialLines("error", "Tutorials : Next: stoi"), 1u);
    EXPECT_TRUE(Idle());
    // The connection made for the failing call must be gone as well, although the exception cut
    // that call short.
    EXPECT_TRUE(mAction->GetConnectionKeys().empty());
}

TEST_F(TutorialPlaybackTest, ABrokenScreenIsLoggedAndClosesTheTutorial)
{
    struct SCase
    {
        const char* mScreen;
        const char* mText;
        // Takes the step through the timer callback instead of the button, so that both ways of
        // advancing are shown to catch the error.
        bool mByTimer;
    };
    const SCase cases[] = {
        {R"(<screen cond="next" highlight="Nope"/>)", "Tutorials : Highlight comp  Nope does not exists.", false},
        {R"(<screen cond="next" focus="Nope"/>)", "Tutorials : Focused component Nope does not exists.", true},
        {R"(<screen cond="signal" src="Knob" signal="Gone"/>)", "Tutorial signal Gone does not exist for the source Knob",
         false},
    };
    // The first screen of each file is sound, so LoadTuto succeeds and the failure arises in the
    // step to the second. E0 to E2 come before F, which makes F index 3.
    for (size_t i = 0; i < std::size(cases); ++i)
        WriteTutorial("E" + std::to_string(i), std::string(R"(<screen cond="next"/>)") + cases[i].mScreen);
    WriteTutorial("F", R"(<screen cond="signal" src="Knob" signal="Sig"/><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    Signal<void()> sig;
    Find("Knob")->RegisterSignal("Sig", e_void_void, &sig);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].mText);
        mAction->LoadTuto(static_cast<int>(i));
        if (cases[i].mByTimer)
            mAction->timerCallback();
        else
            PressNext();
        EXPECT_EQ(TutorialLines("error", cases[i].mText), 1u);
        EXPECT_TRUE(Idle());
    }

    mAction->LoadTuto(3);
    // The screen is connected to Sig at this moment. Taking the signal away makes the disconnect
    // fail during the step, and the close that follows must not try again, or the message would be
    // logged twice.
    Find("Knob")->UnregisterSignal("Sig");
    PressNext();
    EXPECT_EQ(TutorialLines("error", "Tutorial : error when disconnecting signal  Sig for source Knob"), 1u)
        << "the close does not disconnect a second time";
    EXPECT_TRUE(Idle());
}

TEST_F(TutorialPlaybackTest, TheCloseStopsAPendingStep)
{
    // With force-to-next and a waiting time, releasing the mouse on the knob does not step at once
    // but starts a timer of 500 ms.
    WriteTutorial("A", R"(<screen cond="mouseUp" listeners="Knob" force-to-next="" waiting-time="500"/>
        <screen cond="next"/>)");
    WriteTutorial("B", R"(<screen cond="next"/><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    mAction->LoadTuto(0);
    mAction->onSmartComponentMouseUp(Find("Knob"), Mouse(*Find("Knob")));
    EXPECT_EQ(mAction->getTimerInterval(), 500);
    // B is started while A's timer is still pending. Left running, that timer would fire into B
    // and move it from 1/2 to 2/2 without a press.
    mAction->LoadTuto(1);
    EXPECT_FALSE(mAction->isTimerRunning()) << "the next tutorial starts at its first screen";
    EXPECT_EQ(Steps(), "1/2");
    EXPECT_THAT(mAction->GetListenedComponents(), testing::IsEmpty());
}

TEST_F(TutorialPlaybackTest, ReloadingClosesTheRunningTutorialOnItsOwnRecord)
{
    WriteTutorial("A", R"(<set_on_close><multiple_params param="Mode" title="x:0.5"/></set_on_close>
        <screen cond="next"/><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    mAction->LoadTuto(0);
    // The file on disk now differs from the tour in progress in two ways, the closing value and
    // the number of screens. The close has to use the record the tour was started from, so 0.5 is
    // written and not 0.25, and the new single-screen record replaces it afterwards.
    WriteTutorial("A", R"(<set_on_close><multiple_params param="Mode" title="x:0.25"/></set_on_close>
        <screen cond="next"/>)");
    mAction->ReloadTutorials(mLayout->GetShared());
    EXPECT_TRUE(Idle());
    EXPECT_THAT(mParams[kMode].mWrites, ElementsAre(0.5f));
    EXPECT_EQ(mAction->GetTutorial(0).screens.size(), 1u);
}

TEST_F(TutorialPlaybackTest, TheEditorGoingDuringATourEndsItAsCloseDoes)
{
    WriteTutorial("A", R"(<set_on_close><multiple_params param="Mode" title="x:0.5"/></set_on_close>
        <screen cond="next"/><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    mAction->LoadTuto(0);
    ASSERT_FALSE(mManager.mUndo.mEnabled);
    // As the editor goes: the widgets first, then the builder with its actions.
    mRoot.reset();
    // mAction must not be used from here on, as it goes with the builder. The checks below read
    // the manager and the parameters instead, which the fixture still holds.
    mLayout.reset();
    EXPECT_TRUE(mManager.mUndo.mEnabled) << "undo records again";
    EXPECT_THAT(mParams[kMode].mWrites, ElementsAre(0.5f)) << "the tour's closing values";
}

TEST_F(TutorialPlaybackTest, ReloadingSkipsABadFileAsTheStartDoesAndKeepsTheOthers)
{
    WriteTutorial("A", R"(<screen cond="next"/>)");
    // The screen element is not closed, so the XML cannot be parsed. The name falls between A and
    // B, which shows that reading goes on past the bad file.
    CoreTest::WriteFile(TutorialsFolder() + "/Aa.xml", "<rootnode><screen></rootnode>");
    WriteTutorial("B", R"(<screen cond="next"/><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    ASSERT_THAT(mAction->GetTutorialList(), ElementsAre("A", "B"));
    // Building the rig has already logged the skip, so the reload is measured against this count
    // and must add exactly one line.
    const size_t logged = TutorialLines("error", "Aa.xml skipped");
    EXPECT_NO_THROW(mAction->ReloadTutorials(mLayout->GetShared()));
    EXPECT_THAT(mAction->GetTutorialList(), ElementsAre("A", "B"));
    EXPECT_EQ(mAction->GetSkippedTutorials().size(), 1u);
    EXPECT_EQ(TutorialLines("error", "Aa.xml skipped"), logged + 1);
    // Index 1 is B: a skipped file takes no place in the list.
    mAction->LoadTuto(1);
    EXPECT_EQ(Steps(), "1/2");
}

TEST_F(TutorialPlaybackTest, AnElementWithoutAParameterHasNoHostParameter)
{
    // The tour's own parameter comes first in the action's list: it is not the host's.
    WriteTutorial("A", R"(<screen cond="paramChangedOnly" param="Mode"/>)");
    ASSERT_TRUE(BuildRig(""));
    // Mode is in the action's list because the screen waits for it, so its change does reach the
    // action. Taken for the host, its text would become the help name.
    mParams[kMode].mValue = 0.25f;
    mAction->OnParamValueChanged(kMode);
    EXPECT_EQ(mAction->GetHelpTutoName(), "") << "a change of Mode names no host";
}

TEST_F(TutorialPlaybackTest, AnUnknownTutorialIsLoggedOnce)
{
    WriteTutorial("A", R"(<screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    mEvents.clear();
    // An unknown name turns into index -1. That is refused before the close and the launch, so a
    // single error is logged and no signal is sent.
    mAction->LoadTutoByName("none");
    EXPECT_EQ(TutorialLines("error", "Tutorials : no tutorial at index -1"), 1u);
    EXPECT_TRUE(mEvents.empty());
    // An index beyond the list still answers with a record, here the only one there is.
    EXPECT_EQ(mAction->GetTutorial(7).name, "A");
}

TEST_F(TutorialPlaybackTest, TheRoutingHelpNameComesFromTheHostsText)
{
    // A known name is looked for inside the text, which drops the version: "Cakewalk 11.3" gives
    // "Cakewalk". Where two names occur, their position does not decide, as Ableton Live wins
    // although it comes second. Text without a known name is returned unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Ableton Live 11.3", "Ableton Live"},
        {"Cakewalk 11.3", "Cakewalk"},
        {"Steinberg Cubase 11.3", "Steinberg Cubase"},
        {"Cakewalk or Ableton Live", "Ableton Live"},
        {"Unknown", "Unknown"},
    };
    ASSERT_TRUE(BuildRig());
    for (const auto& [text, name] : cases)
    {
        mParams[kHost].mItems = {text};
        mAction->OnParamValueChanged(kHost);
        EXPECT_EQ(mAction->GetHelpTutoName(), name) << text;
    }
}

TEST_F(TutorialPlaybackTest, TheBuildersCheckRunsTheLayoutsTutorialAndFailsOnASkippedFile)
{
    WriteTutorial("A", R"(<loadpreset path="Pa"/><screen cond="next"/><screen cond="next"/>)");
    WriteTutorial("B", R"(<loadpreset path="Pb"/><screen cond="next"/>)");
    ASSERT_TRUE(BuildRig());
    EXPECT_TRUE(mLayout->CheckTutorialsAreValid()) << mLayout->GetLastError();
    // The check really plays the tutorials, which is why the presets of both A and B are loaded.
    EXPECT_THAT(mEvents, testing::IsSupersetOf({"LoadPresetFile(0, Pa, true)", "LoadPresetFile(0, Pb, true)"}));

    CoreTest::WriteFile(TutorialsFolder() + "/Broken.xml", "<rootnode><screen></rootnode>");
    // Built again so that the folder is read with the broken file in it. Building tolerates that
    // file and lists it as skipped; the check turns the same skip into a failure.
    ASSERT_TRUE(BuildRig());
    EXPECT_EQ(mAction->GetSkippedTutorials().size(), 1u);
    EXPECT_THAT(mAction->GetTutorialList(), ElementsAre("A", "B")) << "the player starts without it";
    EXPECT_FALSE(mLayout->CheckTutorialsAreValid());
    EXPECT_EQ(mLayout->GetLastError(), "[XML] Fail to load tutorial Broken");
}
} // namespace
} // namespace TutoActionTest
