// The browser toolbar: its children, previous and next with the coalesced reload, the preset
// list, the preset-info menu, the preset manager's events, the load results and saving.

#include "BrowserToolbarTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include "basictools/Exception.h"
#include "../../../support/AnsweringFileChooser.h"

#include <algorithm>
#include <cstdlib>

namespace ToolbarTest
{
namespace
{
using JuceKelvoraLib::ButtonControlled;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// The type beside each name decides how a connection casts the entry's object, so a changed type
// breaks connections just as a lost name does.
TEST_F(ToolbarFixture, OffersEverySignalWithItsType)
{
    Build();
    const std::vector<std::pair<const char*, UI::FunctionType>> signals = {
        {"CustomItemClicked", UI::e_void_int},       {"LoadAnyPreset", UI::e_void_void},
        {"LoadPresetFromPlaylist", UI::e_void_int},  {"LoadPreset", UI::e_void_void},
        {"LoadPresetMulti", UI::e_void_void},        {"ChangeCurrentPresetName", UI::e_void_string},
        {"ChangeCurrentPresetMultiName", UI::e_void_string}, {"StartLoadPresetMulti", UI::e_void_void},
        {"StopLoadPresetMulti", UI::e_void_void},    {"StartLoadPreset", UI::e_void_void},
        {"StopLoadPreset", UI::e_void_void},         {"OpenAudioSettings", UI::e_void_void},
        {"OpenAbout", UI::e_void_void},              {"ImportSuccessful", UI::e_void_void},
        {"Save", UI::e_void_int},                    {"SaveDone", UI::e_void_void},
        {"TutoClicked", UI::e_void_void},            {"ZoomIn", UI::e_void_void},
        {"ZoomOut", UI::e_void_void},                {"PresetLoadedAllDone", UI::e_void_void},
        {"DeletePreset", UI::e_void_void},           {"PresetAddedToPlaylist", UI::e_void_void},
    };
    for (const auto& [name, type] : signals)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(mToolbar->GetSignal(name, entry)) << name;
        EXPECT_EQ(entry.type, type) << name;
    }
    // The main toolbar has made itself known to the controller by the end of Build; a toolbar for
    // a part does not do so, as a later test shows.
    EXPECT_EQ(mController->GetToolbar(), mToolbar);
    EXPECT_EQ(mToolbar->GetPresetFilePattern(), "*.vxp");
    EXPECT_EQ(mToolbar->GetPlaylistFilePattern(), "*.qdplaylist");
}

// A slot fired as a layout's connection fires it, with what a user then sees.
template <UI::FunctionType kType, class... Args>
void FireSlot(BrowserToolbarPreset& toolbar, const char* name, Args... args)
{
    UI::SignalSlotEntry entry;
    // An ASSERT leaves only this helper and not the calling test. It still has to come before the
    // cast below, which throws when the entry holds another type.
    ASSERT_TRUE(toolbar.GetSlot(name, entry)) << name;
    ASSERT_EQ(entry.type, kType) << name;
    boost::any_cast<UI::SlotOf<kType>>(entry.object)(args...);
}

TEST_F(ToolbarFixture, FiredSlotsDoWhatTheirNamesSay)
{
    FillEntries();
    Build();
    auto chooser = std::make_unique<GuiTestSupport::AnsweringFileChooser>();
    // The toolbar takes ownership of the chooser in the next line, so the test keeps a reference
    // to read the request from.
    GuiTestSupport::AnsweringFileChooser& dialog = *chooser;
    mToolbar->SetFileChooser(std::move(chooser));
    Listen({"Save"});

    // A bank panel's export: the export dialog for that bank.
    FireSlot<UI::e_void_string>(*mToolbar, "ExportPack", std::string("Mine"));
    EXPECT_EQ(dialog.mRequest.mTitle, "Export Bank User/Mine");
    // The callback is held and not called, which leaves the dialog open and unanswered while the
    // other slots are fired.
    EXPECT_TRUE(dialog.mCallback != nullptr);

    // A result row's drop: the preset is loaded into the toolbar's part.
    FireSlot<UI::e_void_string_int>(*mToolbar, "NewPresetToLoad", mLeadPath, 1);
    // A recorded load reads as part, path and "read", so the 1 passed to the slot is the part at
    // the front.
    EXPECT_EQ(mController->mLoads, std::vector<std::string>{"1 " + mLeadPath + " read"});

    // The info button: the preset-info menu at the pointer.
    const int shows = mPresenter->mShowCount;
    FireSlot<UI::e_void_void>(*mToolbar, "PresetInfoMenuClicked");
    EXPECT_EQ(mPresenter->mShowCount, shows + 1);
    EXPECT_TRUE(mPresenter->mOptions.mAtMousePosition);
    // Dismissed, so that the menu does nothing and the steps below start from an unchanged state.
    mPresenter->Choose(0);

    // Next and Previous: the neighbouring preset's name on the button.
    const std::vector<std::string> names = Names();
    // Nothing is selected yet, so the first step lands on row 0 and the second on row 1.
    // GetPrevious then has a row to go back to, and *(at - 1) is names[0].
    FireSlot<UI::e_void_double>(*mToolbar, "GetNext", 1.0);
    FireSlot<UI::e_void_double>(*mToolbar, "GetNext", 1.0);
    const auto at = std::find(names.begin(), names.end(), ButtonText());
    ASSERT_NE(at, names.end()) << ButtonText();
    ASSERT_NE(at, names.begin()) << "two steps on";
    FireSlot<UI::e_void_double>(*mToolbar, "GetPrevious", 1.0);
    EXPECT_EQ(ButtonText(), *(at - 1));

    // Save As: the save popup.
    FireSlot<UI::e_void_void>(*mToolbar, "SaveAs");
    EXPECT_TRUE(mPopup->isVisible());
}

// A missing button shows twice: a log line for whoever edits the layout, and an exception that
// ends the build.
TEST_F(ToolbarFixture, AMissingButtonIsLoggedAndFailsTheBuild)
{
    try
    {
        Build({BrowserToolbarPreset::kNextButtonName});
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_NE(std::string(error.what()).find("Missing at least one mandatory button"), std::string::npos);
    }
    EXPECT_EQ(Lines("Missing mandatory button in toolbar. ").size(), 1u);
}

TEST_F(ToolbarFixture, MissingPopupsFailTheBuildExceptTheSavePopupInAReducedView)
{
    // Gives the text of the build's exception, or an empty string when the toolbar was built.
    const auto errorOf = [&](bool withSave, bool withMessage) -> std::string {
        try
        {
            Build({}, false, withSave, withMessage);
        }
        catch (const std::runtime_error& error)
        {
            return error.what();
        }
        return "";
    };
    EXPECT_EQ(errorOf(false, true), "Mandatory component preset save popup not found in BrowserToolbarPreset");
    // Set before the next Build, since the check for the save popup takes place while the toolbar
    // is being built. The message popup stays mandatory in this mode too.
    mManager.mReducedView = true;
    EXPECT_EQ(errorOf(false, true), "");
    EXPECT_EQ(errorOf(false, false), "Mandatory component MessagePopup not found  in BrowserToolbarPreset");
}

// A ButtonControlled steps when its ParameterValueChanged signal carries 1.0, without any click;
// the plain button of the next test steps through onSmartComponentClicked.
TEST_F(ToolbarFixture, ParameterButtonsStepThroughTheirSignalPlainOnesByClick)
{
    FillEntries();
    Build({}, true);
    auto* next = dynamic_cast<ButtonControlled*>(mToolbar->GetNextButton());
    ASSERT_NE(next, nullptr);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(next->GetSignal("ParameterValueChanged", entry));
    (*boost::any_cast<UI::SignalOf<UI::e_void_double>*>(entry.object))(1.0);
    EXPECT_EQ(ButtonText(), Names()[0]) << "the press stepped";
    EXPECT_TRUE(mToolbar->isTimerRunning(BrowserToolbarPreset::kReloadTimer));
}

// Each click moves the name on the button at once, but the load waits for the timer, so a burst
// costs one load. Two clicks go from no selection to row 0 and then row 1, and the single load is
// that of entry 1.
TEST_F(ToolbarFixture, AClickOnAPlainNextStepsAndOneTimerFireLoadsTheLastOfABurst)
{
    FillEntries();
    Build();
    ASSERT_EQ(Names().size(), 3u);
    Button* next = mToolbar->GetNextButton();
    mToolbar->onSmartComponentClicked(next, SmartTest::MouseAt(*next, 1, 1));
    EXPECT_EQ(ButtonText(), Names()[0]);
    mToolbar->onSmartComponentClicked(next, SmartTest::MouseAt(*next, 1, 1));
    EXPECT_EQ(ButtonText(), Names()[1]);
    EXPECT_TRUE(mController->mLoads.empty()) << "nothing loads before the timer";
    // The callback is called by hand, so the test neither waits nor needs a message loop.
    mToolbar->timerCallback(1);
    EXPECT_TRUE(mController->mLoads.empty()) << "another timer id does nothing";
    mToolbar->timerCallback(BrowserToolbarPreset::kReloadTimer);
    ASSERT_EQ(mController->mLoads.size(), 1u);
    EXPECT_EQ(mController->mLoads[0], "0 " + mController->GetModel().mEntries[1].filePath + " read");
    // The callback stops its own timer; left running, it would load the same preset again at each
    // interval.
    EXPECT_FALSE(mToolbar->isTimerRunning(BrowserToolbarPreset::kReloadTimer));
}

TEST_F(ToolbarFixture, FiveNextPressesMoveFiveTimesAndLoadOnce)
{
    // Five entries: the scanned three and two more.
    FillEntries();
    // The added entries go into the model before Build, behind those that FillEntries put there.
    auto& entries = mController->GetModel().mEntries;
    for (const char* name : {"Zed 1", "Zed 2"})
    {
        // A copy and not a reference, because push_back may move the vector's elements. It keeps
        // the other fields of the last scanned entry, so name and path are all that differ.
        PresetBrowserEntry entry = entries.back();
        entry.id.mName = name;
        entry.filePath = "/" + std::string(name) + ".vxp";
        entries.push_back(entry);
    }
    Build();
    for (int press = 0; press < 5; ++press)
    {
        mToolbar->GetNext(1.0);
        // Press 0 shows entry 0, since the first step from no selection lands on the first row;
        // press 4 therefore shows the fifth entry, Zed 2.
        EXPECT_EQ(ButtonText(), entries[static_cast<size_t>(press)].id.mName);
    }
    mToolbar->timerCallback(0);
    ASSERT_EQ(mController->mLoads.size(), 1u);
    EXPECT_EQ(mController->mLoads[0], "0 /Zed 2.vxp read");
    // Moves are logged one by one even though their loads are merged into one.
    EXPECT_EQ(Lines("Load Next Preset - val:1").size(), 5u);
}

// One reason for a step to be ignored. mSwitch is an index into the controller's navigation
// switches, and mNext picks GetNext or GetPrevious.
struct SStepCase
{
    const char* mWhat;
    double mValue;
    bool mPopupVisible;
    bool mMidiLearn;
    int mSwitch; // -1 none
    bool mNext;
};

TEST_F(ToolbarFixture, StepsThatDoNothing)
{
    FillEntries();
    // Value 0.0 is the release of a button, and a step belongs to the press. Switches 0 and 2 hold
    // back Next, 1 and 3 hold back Previous.
    const SStepCase cases[] = {
        {"release", 0.0, false, false, -1, true},    {"save popup", 1.0, true, false, -1, true},
        {"midi learn", 1.0, false, true, -1, true},  {"next held", 1.0, false, false, 0, true},
        {"part selection", 1.0, false, false, 2, true}, {"previous held", 1.0, false, false, 1, false},
        {"part selection 2", 1.0, false, false, 3, false},
    };
    for (const SStepCase& c : cases)
    {
        Build();
        mManager.mMidiLearn = c.mMidiLearn;
        mPopup->setVisible(c.mPopupVisible);
        // The getter hands out a const reference to the controller's own array; writing through it
        // puts the controller in the state of a held button without going through its input
        // handling.
        auto& switches = const_cast<std::array<bool, 5>&>(mController->GetNavigationSwitches());
        switches.fill(false);
        if (c.mSwitch >= 0)
            switches[static_cast<size_t>(c.mSwitch)] = true;
        const std::string before = ButtonText();
        const size_t logged = SinkLines().size();
        if (c.mNext)
            mToolbar->GetNext(c.mValue);
        else
            mToolbar->GetPrevious(c.mValue);
        EXPECT_EQ(ButtonText(), before) << c.mWhat;
        EXPECT_FALSE(mToolbar->isTimerRunning(0)) << c.mWhat;
        // An ignored step stops before it writes its log line, unlike a step that merely finds no
        // neighbour, which the next test shows.
        EXPECT_EQ(SinkLines().size(), logged) << c.mWhat;
        // Undone so that the next case is held back by its own reason alone.
        switches.fill(false);
        mManager.mMidiLearn = false;
    }
}

TEST_F(ToolbarFixture, NoNeighbourLeavesPathButtonAndTimerAlone)
{
    FillEntries();
    Build();
    mToolbar->GetPrevious(1.0); // no selection yet: row 0
    // Runs the load of the first step and stops the timer; otherwise the check below could not
    // tell whether the second step had started it.
    mToolbar->timerCallback(0);
    const std::string path = mToolbar->GetPendingPresetPath();
    const std::string text = ButtonText();
    mToolbar->GetPrevious(1.0); // at the first row: no previous
    EXPECT_EQ(mToolbar->GetPendingPresetPath(), path);
    EXPECT_EQ(ButtonText(), text);
    EXPECT_FALSE(mToolbar->isTimerRunning(0));
    // Both presses are logged, the second one too: the line is written before it is known that
    // there is no row to go to.
    EXPECT_EQ(Lines("Load Previous Preset - val:1").size(), 2u);
}

TEST_F(ToolbarFixture, NewPresetToLoadGoesToTheRightPart)
{
    Build();
    mToolbar->NewPresetToLoad(mLeadPath, 1);
    // The last argument is the part this toolbar serves. Given part 0, it loads into its own part,
    // so the second load starts with 2.
    BrowserToolbarPreset part("PartToolbar", mManager, "", false, 2);
    // An empty path is dropped: it leaves no entry in mLoads.
    part.NewPresetToLoad("", 0);
    part.NewPresetToLoad(mIdeaPath, 0);
    EXPECT_EQ(mController->mLoads, (std::vector<std::string>{"1 " + mLeadPath + " read", "2 " + mIdeaPath + " read"}));
    // Three calls were made on the two toolbars, but the line appears just once.
    EXPECT_EQ(Lines("passes the preset on").size(), 1u);
    EXPECT_EQ(mController->GetToolbar(), mToolbar) << "a part toolbar registers nothing";
}

// One kind of edited preset and the menu rows it should get, each row written as id and text.
struct SInfoCase
{
    const char* mWhat;
    bool mFactory;
    int mPlaylist;
    bool mConverted;
    bool mSoundDesign;
    std::vector<std::string> mRows;
};

TEST_F(ToolbarFixture, PresetInfoMenuRows)
{
    Build();
    const std::vector<std::string> all = {"1 Save", "2 Save As", "5 Delete Preset"};
    // Save needs a preset that may be overwritten, so a factory one lacks it unless sound design
    // is on or it is a playlist copy. A converted preset can be saved but not deleted. The ids
    // stay the same when rows drop out: Save As is 2 even where it stands alone.
    const SInfoCase cases[] = {
        {"factory", true, 0, false, false, {"2 Save As"}},
        {"user", false, 0, false, false, all},
        {"converted", false, 0, true, false, {"1 Save", "2 Save As"}},
        {"sound design", true, 0, false, true, all},
        {"playlist copy", true, 7, false, false, all},
    };
    for (const SInfoCase& c : cases)
    {
        // A reference into the manager's edited preset. Each case writes all the fields it depends
        // on, so nothing carries over from the one before.
        PresetDataId& id = mManager.EditedPreset().mPreset.mId;
        id.mFactory = c.mFactory;
        id.mPlaylistPreset = c.mPlaylist;
        id.mTransientFlag2 = c.mConverted;
        mManager.mSoundDesign = c.mSoundDesign;
        mToolbar->ShowPresetInfoMenu();
        EXPECT_EQ(mPresenter->Rows(), c.mRows) << c.mWhat;
        EXPECT_TRUE(mPresenter->mOptions.mAtMousePosition);
    }
}

TEST_F(ToolbarFixture, PresetInfoMenuAnswers)
{
    Build();
    Listen({"Save", "DeletePreset"});
    // Answer 0 is a dismissed menu and must add no event, hence two events for three answers.
    for (int answer : {1, 5, 0})
    {
        mToolbar->ShowPresetInfoMenu();
        mPresenter->Choose(answer);
    }
    EXPECT_EQ(mEvents, (std::vector<std::string>{"Save 1", "DeletePreset"}));
    EXPECT_FALSE(mPopup->isVisible());
    mToolbar->ShowPresetInfoMenu();
    mPresenter->Choose(2);
    EXPECT_TRUE(mPopup->isVisible()) << "Save As opens the popup";
}

// "Add Preset To Playlist" is offered while a playlist exists; it copies the edited preset,
// with its current values, to the end of the last playlist, whose row then shows it.
TEST_F(ToolbarFixture, AddPresetToPlaylistCopiesTheEditedPresetToTheLastPlaylist)
{
    Build();
    Listen({"PresetAddedToPlaylist"});
    // Two live playlists and no project: as a store without projects keeps them.
    mController->GetProjectController().SetSupportsProjects(false);
    mController->CreatePlaylistController();
    JuceKelvoraLib::PlaylistController& playlists = *mController->GetPlaylistControllerObject();
    // The playlist controller exists by now but holds no playlist, and that alone keeps row 6 out
    // of the menu.
    mToolbar->ShowPresetInfoMenu();
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"1 Save", "2 Save As", "5 Delete Preset"}))
        << "no playlist yet";
    ASSERT_TRUE(playlists.CreatePlaylist("Live", 0, true));
    ASSERT_TRUE(playlists.CreatePlaylist("Encore", 1, true));
    mToolbar->ShowPresetInfoMenu();
    EXPECT_EQ(mPresenter->Rows(),
              (std::vector<std::string>{"1 Save", "2 Save As", "5 Delete Preset", "6 Add Preset To Playlist"}));
    mPresenter->Choose(6);
    EXPECT_EQ(mEvents, std::vector<std::string>{"PresetAddedToPlaylist"});
    ASSERT_EQ(playlists.GetPlaylistCount(), 2);
    // The copy goes to the last playlist by position, so Live at position 0 stays empty and Encore
    // gets it.
    EXPECT_TRUE(playlists.mPlaylists[0].mPresets.empty());
    ASSERT_EQ(playlists.mPlaylists[1].mPresets.size(), 1u);
    EXPECT_EQ(playlists.mPlaylists[1].mPresets[0].mName, "Lead");
    PresetData copy;
    // Read back from disk, because the row's name alone would not show which values were written
    // to the copy.
    ASSERT_TRUE(ReadPresetFile(playlists.mPlaylists[1].mPresets[0].mFilePath, copy, true, false, true));
    EXPECT_EQ(copy.mId.mComment, "captured") << "the current values, not the file's";
    const auto shown = std::find_if(playlists.mRows.begin(), playlists.mRows.end(), [](const auto& row) {
        return !row.mIsPlaylist && row.mPreset.mName == "Lead";
    });
    EXPECT_NE(shown, playlists.mRows.end()) << "its row is listed";

    // The last playlist gone while the menu was open: one is made for the preset.
    mToolbar->ShowPresetInfoMenu();
    std::vector<int32_t> all{0, 1};
    playlists.DeletePlaylists(all);
    // The menu was opened while there were playlists, so it still offers 6; the choice has to cope
    // with a list that is empty by now.
    mPresenter->Choose(6);
    ASSERT_EQ(playlists.GetPlaylistCount(), 1);
    EXPECT_EQ(playlists.mPlaylists[0].mName, "Untitled Song");
    ASSERT_EQ(playlists.mPlaylists[0].mPresets.size(), 1u);
    EXPECT_EQ(playlists.mPlaylists[0].mPresets[0].mName, "Lead");
}

TEST(ToolbarTimestamp, FormatsLocalTimeInABoundedBuffer)
{
    const char* old = std::getenv("TZ");
    // Copied into a string at once, since the pointer from getenv may no longer hold once setenv
    // has run. Null means that TZ was not set at all, which is kept apart from an empty value for
    // the restore below.
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new zone, so the expected text doesn't depend on the
    // machine. The 59 seconds are cut off and not rounded: 07:09:59 gives 07h09.
    tzset();
    // 2024-03-05 07:09:59 UTC
    EXPECT_EQ(BrowserToolbarPreset::FormatTimestamp(1709622599), "20240305_07h09");
    if (old != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A star after the name marks unsaved changes, both on the button and in the signal. The main
// toolbar shows the whole preset's name, one for a part shows the name in its slot.
TEST_F(ToolbarFixture, ButtonAndNameSignalFollowTheModifiedFlagAndThePart)
{
    Build();
    Listen({"ChangeCurrentPresetName", "ChangeCurrentPresetMultiName"});
    auto& edited = mManager.EditedPreset();
    edited.mPreset.mId.mName = "Init";
    edited.mModified = true;
    mToolbar->OnEditedPresetChanged();
    EXPECT_EQ(ButtonText(), "Init*");
    edited.mModified = false;
    mToolbar->OnEditedPresetChanged();
    EXPECT_EQ(ButtonText(), "Init");
    EXPECT_EQ(mEvents, (std::vector<std::string>{"ChangeCurrentPresetName Init*", "ChangeCurrentPresetName Init"}));

    // Parts count from 1 and slots from 0, so the toolbar for part 1 reads mSlotIds[0].
    edited.mPreset.mSlotIds = {IdOf("Mine", "Part One", false)};
    BrowserToolbarPreset part("PartToolbar", mManager, "", false, 1);
    std::vector<std::string> partEvents;
    SignalRecorder recorder(partEvents);
    ASSERT_TRUE(recorder.Listen(part, "ChangeCurrentPresetName"));
    part.PublishPresetName();
    // No star here, because the modified flag was cleared above.
    EXPECT_EQ(partEvents, (std::vector<std::string>{"ChangeCurrentPresetName Part One"}));
}

// Part 0 means the whole preset, and then the announced name is shown. For part 1 the button goes
// back to the edited preset's name, as a part's name would be wrong on the main toolbar.
TEST_F(ToolbarFixture, SlotPresetAnnouncementsShowTheNotifiedNameOnlyForTheWholePreset)
{
    Build();
    mManager.EditedPreset().mPreset.mId.mName = "Shown";
    mToolbar->OnSlotPresetSelected(IdOf("P", "Notified", false), 0, -1);
    EXPECT_EQ(ButtonText(), "Notified");
    mToolbar->OnSlotPresetSelected(IdOf("P", "Notified", false), 1, -1);
    EXPECT_EQ(ButtonText(), "Shown");

    // Leaves a preset pending in the loader. From here on the announcement for part 0, which
    // changed the button above, is ignored and sends no signal.
    ASSERT_EQ(mManager.mLoader.InitPresetToLoad(0, mIdeaPath, true), PresetLoader::kPrepared);
    Listen({"ChangeCurrentPresetName"});
    mToolbar->OnSlotPresetSelected(IdOf("P", "Notified", false), 0, -1);
    EXPECT_EQ(ButtonText(), "Shown") << "a load under way changes nothing";
    EXPECT_TRUE(mEvents.empty());
}

// Layouts rely on this order: loading stops before the loaded signals go out, the name follows
// them, and the all-done signal comes last. The multi signals are recorded as well, so their
// absence from the list shows that a single sends none of them.
TEST_F(ToolbarFixture, ALoadEmitsItsSignalsInOrder)
{
    Build();
    Listen({"StartLoadPreset", "StartLoadPresetMulti", "StopLoadPreset", "StopLoadPresetMulti", "LoadPreset",
            "LoadPresetMulti", "LoadPresetFromPlaylist", "LoadAnyPreset", "ChangeCurrentPresetName",
            "PresetLoadedAllDone"});
    // Stands for a Next button still held down when the load is reported; ShowLoadResult has to
    // release it.
    mToolbar->GetNextButton()->SetToggleState(true);
    ASSERT_EQ(mManager.mLoader.InitPresetToLoad(0, mIdeaPath, true), PresetLoader::kPrepared);
    mToolbar->ShowLoadResult(0);
    EXPECT_FALSE(mToolbar->GetNextButton()->GetToggleState());
    // The loader forgets its preset before the loaded notification comes.
    mManager.mLoader.ClearPendingPreset();
    // Puts the loaded preset in place as the edited one, which is where the name signal gets
    // "Idea" from.
    mManager.EditedPreset().mPreset.mId = IdOf("Drafts", "Idea", false);
    mToolbar->OnEditedPresetChanged();
    mToolbar->OnPresetLoadingEnded();
    EXPECT_EQ(mEvents, (std::vector<std::string>{"StartLoadPreset", "StopLoadPreset", "LoadPreset",
                                                 "LoadPresetFromPlaylist 0", "LoadAnyPreset",
                                                 "ChangeCurrentPresetName Idea", "PresetLoadedAllDone"}));
}

// The start and stop signals come in pairs, single or multi. By the time of the stop the loader no
// longer has the preset that told which, so the toolbar must remember the form it started with.
TEST_F(ToolbarFixture, AMultiIntoTheWholeInstrumentStopsWithTheMultiFormItStartedWith)
{
    PresetData multi;
    multi.mId = IdOf("Mine", "Layered", false);
    multi.mId.mMode = 1;
    const std::string folder = OwnFolder() + "/User/Mine";
    ASSERT_TRUE(WritePresetFile(folder + "/Layered", multi));
    Build();
    Listen({"StartLoadPreset", "StartLoadPresetMulti", "StopLoadPreset", "StopLoadPresetMulti"});
    ASSERT_EQ(mManager.mLoader.InitPresetToLoad(0, folder + "/Layered", true), PresetLoader::kPrepared);
    // Makes sure that the mode survived the file; with mode 0 the load would not be a multi and
    // the test would show nothing.
    ASSERT_EQ(mManager.mLoader.GetPendingPreset().mId.mMode, 1);
    mToolbar->ShowLoadResult(0);
    // The loader forgets its preset before the loaded notification comes.
    mManager.mLoader.ClearPendingPreset();
    mToolbar->OnEditedPresetChanged();
    EXPECT_EQ(mEvents, (std::vector<std::string>{"StartLoadPresetMulti", "StopLoadPresetMulti"}));
}

struct SResultCase
{
    int mStatus;
    const char* mMessage;
};

TEST_F(ToolbarFixture, LoadResultsOpenTheMessagePopupWhileVisible)
{
    Build();
    // Status 7 stands for a status without a text of its own: the popup opens all the same.
    const SResultCase cases[] = {
        {1, "The preset can't be found."},
        {2, "This preset can't be opened in this version of Vexo V.\nPlease update to the latest version."},
        {7, ""},
    };
    for (const SResultCase& c : cases)
    {
        mMessage->setVisible(false);
        // A leftover text, so that the empty message of status 7 shows the old one being
        // overwritten and not just left alone.
        mMessage->SetMessageText("old");
        mToolbar->ShowLoadResult(c.mStatus);
        EXPECT_TRUE(mMessage->isVisible()) << c.mStatus;
        EXPECT_EQ(mMessage->GetTitleText(), "Error") << c.mStatus;
        EXPECT_EQ(mMessage->GetMessageText(), c.mMessage) << c.mStatus;
    }
    mMessage->setVisible(false);
    mToolbar->setVisible(false);
    mToolbar->ShowLoadResult(1);
    EXPECT_FALSE(mMessage->isVisible()) << "a hidden toolbar shows nothing";
}

// The id of the answer decides what happens to the filters. 0 does nothing, 3 loads the pick and
// leaves the filters, 12 also resets them, and 15 resets them and then selects the pick's type.
TEST_F(ToolbarFixture, PresetListPicks)
{
    Build();
    auto menu = std::make_unique<FakeListMenu>();
    // The toolbar owns the menu after SetPresetListMenu; this pointer lets the test answer it and
    // is good for as long as the toolbar keeps that menu.
    FakeListMenu* list = menu.get();
    mToolbar->SetPresetListMenu(std::move(menu));
    PresetDataId lead = IdOf("Mine", "Lead", false);
    lead.mType = "Lead";

    mToolbar->OpenPresetList();
    EXPECT_EQ(list->mAnchor, mToolbar->GetPresetButton());
    EXPECT_TRUE(mToolbar->GetPresetButton()->GetToggleState());
    list->Choose(0, lead);
    // The button stays pressed while the list is open, so a dismissal has to release it too.
    EXPECT_FALSE(mToolbar->GetPresetButton()->GetToggleState());
    EXPECT_TRUE(mController->mCalls.empty());
    EXPECT_FALSE(mToolbar->isTimerRunning(0)) << "dismissed";

    mToolbar->OpenPresetList();
    list->Choose(3, lead);
    EXPECT_TRUE(mController->mCalls.empty()) << "first run: no filter change";
    // The pick carries an id and no path; the path was found from the bank and the name.
    EXPECT_EQ(mController->GetModel().mCurrentPresetPath, mLeadPath);
    EXPECT_EQ(mController->GetModel().mCurrentPresetId.mName, "Lead");
    EXPECT_TRUE(mToolbar->isTimerRunning(0));

    mToolbar->OpenPresetList();
    list->Choose(12, lead);
    EXPECT_EQ(mController->mCalls, (std::vector<std::string>{"reset refilter"}));

    mController->mCalls.clear();
    mToolbar->OpenPresetList();
    list->Choose(15, lead);
    EXPECT_EQ(mController->mCalls, (std::vector<std::string>{"reset", "refilter rebuild select"}));
    // The value comes from the mType set on the pick above.
    EXPECT_EQ(mController->Categories().GetTypesController().mSelectedValues, (std::set<std::string>{"Lead"}));
}

// The id names a preset without a file. The current path must stay as it was and no reload may
// start, or the timer would load something the user didn't pick. The text is the one for load
// status 1.
TEST_F(ToolbarFixture, APickWithoutAFileLoadsNothingAndSaysSo)
{
    Build();
    auto menu = std::make_unique<FakeListMenu>();
    FakeListMenu* list = menu.get();
    mToolbar->SetPresetListMenu(std::move(menu));
    const std::string path = mController->GetModel().mCurrentPresetPath;
    mToolbar->OpenPresetList();
    list->Choose(3, IdOf("Mine", "Gone", false));
    EXPECT_FALSE(mToolbar->isTimerRunning(0));
    EXPECT_EQ(mController->GetModel().mCurrentPresetPath, path);
    EXPECT_TRUE(mMessage->isVisible());
    EXPECT_EQ(mMessage->GetMessageText(), "The preset can't be found.");
}

TEST_F(ToolbarFixture, ThePresetMenusAllTypesPickClearsTheFiltersAndReloadsThePick)
{
    FillEntries();
    Build();
    auto menu = JuceKelvoraLib::MakePresetListMenu(mManager, *mToolbar, mPresenter);
    IPresetListMenu* list = menu.get();
    mToolbar->SetPresetListMenu(std::move(menu));
    // Drops what building the toolbar may have recorded, so that the check below sees the pick
    // alone.
    mController->mCalls.clear();
    mToolbar->OpenPresetList();
    ASSERT_GT(list->GetSecondRunCount(), 0) << "the types menu lists every preset under All Types";
    const int first = list->GetSecondRunFirstId();
    mPresenter->Choose(first);
    EXPECT_EQ(mController->mCalls, (std::vector<std::string>{"reset refilter"}));
    // Which preset comes first in the menu is left open, so any of the three scanned files will
    // do; the button must then agree with the menu's own record of the pick.
    const std::string path = mController->GetModel().mCurrentPresetPath;
    EXPECT_TRUE(path == mLeadPath || path == mIdeaPath || path == mSubBassPath) << path;
    EXPECT_EQ(ButtonText(), list->GetCurrentId().mName);
    EXPECT_TRUE(mToolbar->isTimerRunning(0));
}

TEST_F(ToolbarFixture, WithoutAListMenuThePresetButtonWarns)
{
    Build();
    Button* preset = mToolbar->GetPresetButton();
    // Without a menu the click must neither crash nor pass silently, so it leaves a log line with
    // the button's name.
    mToolbar->onSmartComponentClicked(preset, SmartTest::MouseAt(*preset, 1, 1));
    EXPECT_EQ(Lines("PresetPopupMenu is a placeholder: Toolbar_Preset_Preset").size(), 1u);
}

// One edited preset and the way its save should go. A null mNotice means that no log line is
// checked.
struct SSaveCase
{
    const char* mWhat;
    bool mFactory;
    bool mSoundDesign;
    std::string mPack;
    int mPlaylist;
    int32_t mPlaylistRow; // -2: no playlist controller
    bool mPopup;          // else a direct save
    const char* mNotice;
};

// A direct save needs a bank and a preset that may be overwritten. Factory presets outside sound
// design, presets without a bank and playlist copies whose playlist can't be reached go to the
// popup instead, each with its own log line.
TEST_F(ToolbarFixture, SaveChoosesBetweenADirectSaveAndThePopup)
{
    const SSaveCase cases[] = {
        {"factory", true, false, "Basics", 0, -2, true, "can t save factory preset, use save as instead"},
        {"factory in sound design", true, true, "Basics", 0, -2, false, nullptr},
        {"no bank", false, false, "", 0, -2, true, "use save as instead p b t "},
        {"user", false, false, "Mine", 0, -2, false, nullptr},
        {"playlist copy without controller", true, false, "Basics", 3, -2, true, "already been deleted"},
    };
    for (const SSaveCase& c : cases)
    {
        Build();
        Listen({"SaveDone"});
        mEvents.clear();
        mManager.mSaved.clear();
        PresetDataId& id = mManager.EditedPreset().mPreset.mId;
        // Replaces the whole id, so the playlist number must be set after it.
        id = IdOf(c.mPack, "Name", c.mFactory);
        id.mPlaylistPreset = c.mPlaylist;
        mManager.mSoundDesign = c.mSoundDesign;
        // The log keeps growing over the cases, so a notice is checked as one line more than
        // before.
        const size_t notices = c.mNotice != nullptr ? Lines(c.mNotice).size() : 0;
        mToolbar->SavePreset(false, 0);
        EXPECT_EQ(mPopup->isVisible(), c.mPopup) << c.mWhat;
        EXPECT_EQ(mManager.mSaved.empty(), c.mPopup) << c.mWhat;
        if (c.mNotice != nullptr)
            EXPECT_EQ(Lines(c.mNotice).size(), notices + 1) << c.mWhat;
        if (c.mPopup)
        {
            EXPECT_EQ(mPopup->GetListener(), mToolbar) << c.mWhat;
            // The popup starts from an id that is no longer a playlist copy: the last case goes in
            // with 3 and comes out with 0, so the new preset is an ordinary one.
            EXPECT_EQ(mPopup->GetBaseId().mPlaylistPreset, 0) << c.mWhat;
        }
        else
        {
            EXPECT_EQ(mManager.mSaved.back().mId.mInstrumentIndex, 51) << c.mWhat;
            EXPECT_EQ(mEvents, (std::vector<std::string>{"SaveDone"})) << c.mWhat;
        }
    }
    mManager.mSoundDesign = false;
    // The last case went to the popup, so its entry is the latest one.
    EXPECT_EQ(mManager.mStatistics.back(), "Preset / Save As");
}

// A preset can't go back into the factory bank it came from, so the popup proposes User in place
// of Basics.
TEST_F(ToolbarFixture, AFactoryPresetOffersTheUserBank)
{
    Build();
    mManager.EditedPreset().mPreset.mId = IdOf("Basics", "Sub Bass", true);
    mToolbar->SavePreset(false, 0);
    ASSERT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetPackSelector()->GetBoxText(), "User");
    EXPECT_EQ(mPopup->GetTitle()->GetText(), "Save As");
}

TEST_F(ToolbarFixture, AHostSingleIsSavedAsPartOne)
{
    Build();
    PresetData& edited = mManager.EditedPreset().mPreset;
    edited.mId = IdOf("Mine", "Host", false);
    edited.mId.mInstrumentIndex = 60;
    edited.mId.mMode = 0;
    edited.mSlotIds = {IdOf("Mine", "Part One", false), IdOf("Mine", "Part Two", false)};
    // Part 3 is asked for, but a preset with this index and mode 0 is a single, so the save is
    // turned into one of part 1, and the popup starts from the name in the first slot.
    mToolbar->SavePreset(true, 3);
    ASSERT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetBaseId().mName, "Part One");
    EXPECT_EQ(mToolbar->GetSavePartIndex(), 1);
    EXPECT_EQ(mManager.mStatistics.back(), "Preset / Save As Part");
    PresetDataId confirmed = IdOf("Mine", "Confirmed", false);
    // Called directly, as the popup does when the user confirms.
    mToolbar->PopupSaveOk(confirmed);
    ASSERT_EQ(mManager.mSaved.size(), 1u);
    const PresetData& saved = mManager.mSaved[0];
    EXPECT_EQ(saved.mId.mName, "Confirmed");
    EXPECT_EQ(saved.mId.mInstrumentIndex, 60);
    EXPECT_EQ(saved.mId.mMode, 0);
    // The confirmed id replaces slot 0 as well as the preset's own name, so the two agree; the
    // second slot, the preset's index and its mode stay as they were.
    EXPECT_EQ(saved.mSlotIds[0].mName, "Confirmed");
    EXPECT_EQ(saved.mSlotIds[1].mName, "Part Two");
    EXPECT_EQ(mManager.mSaveCalls[0], "1 edited");
}

TEST_F(ToolbarFixture, AFailedSaveIsLoggedAndNotAnnounced)
{
    Build();
    Listen({"SaveDone"});
    mManager.mSaveAnswer = false;
    mToolbar->SavePreset(false, 0);
    // The test manager records the attempt before it answers, so one entry here means tried and
    // not stored. SaveDone must stay silent, or listeners would take the preset as saved.
    EXPECT_EQ(mManager.mSaved.size(), 1u);
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(Lines("could not save preset ... ").size(), 1u);
}

TEST_F(ToolbarFixture, AReducedViewSavesDirectly)
{
    mManager.mReducedView = true;
    // Built without the save popup, which works because the reduced view was set first.
    Build({}, false, false);
    mManager.EditedPreset().mPreset.mId = IdOf("Basics", "Sub Bass", true);
    // A factory preset with the save-as flag set would go to the popup in a full view; here there
    // is none to open, so it is saved straight away.
    mToolbar->SavePreset(true, 0);
    EXPECT_EQ(mManager.mSaved.size(), 1u);
}

// Opening the popup can swallow the release of a held button, so closing it switches both off.
// Closing is not confirming, hence nothing is saved.
TEST_F(ToolbarFixture, ClosingThePopupReleasesNextAndPrevious)
{
    Build();
    mToolbar->GetNextButton()->SetToggleState(true);
    mToolbar->GetPreviousButton()->SetToggleState(true);
    mToolbar->PopupSaveClosed();
    EXPECT_FALSE(mToolbar->GetNextButton()->GetToggleState());
    EXPECT_FALSE(mToolbar->GetPreviousButton()->GetToggleState());
    EXPECT_TRUE(mManager.mSaved.empty());
}

TEST(ToolbarSaveTitle, NamesThePartByItsOwnNumber)
{
    PresetDataId id;
    id.mInstrumentIndex = 60;
    EXPECT_EQ(BrowserToolbarPreset::MakeSaveAsTitle(id, 2), "Save As (Part 2)");
    id.mMode = 1;
    EXPECT_EQ(BrowserToolbarPreset::MakeSaveAsTitle(id, 0), "Save As Quodeck Preset");
    id.mInstrumentIndex = 51;
    // The mode is still 1 here, so it is the index alone that brings back the plain title.
    EXPECT_EQ(BrowserToolbarPreset::MakeSaveAsTitle(id, 0), "Save As");
}

TEST_F(ToolbarFixture, TheControllerForgetsAToolbarThatGoes)
{
    Build();
    ASSERT_EQ(mController->GetToolbar(), mToolbar);
    // The toolbar goes with the root, and mToolbar points to freed memory until the next Build.
    mRoot.reset();
    EXPECT_EQ(mController->GetToolbar(), nullptr);
    mController->SelectEntryOfCurrentPreset(0); // would refresh a freed toolbar

    Build();
    // The toolbar still exists in this case; detaching the views is enough for the controller to
    // drop it.
    mController->SetViewsAttached(false);
    EXPECT_EQ(mController->GetToolbar(), nullptr);
}

TEST_F(ToolbarFixture, TheFactoryReadsTheLayoutAttributes)
{
    namespace X = XmlTools;
    UI::SShared shared;
    shared.mStringConstants["EXT"] = "vxp";
    // The text and the document end with the lambda, so whatever the checks read afterwards must
    // be held by the toolbar itself.
    const auto make = [&](const std::string& xml) {
        auto text = std::make_shared<std::string>(xml);
        X::Document document;
        document.parse<0>(text->data());
        return std::unique_ptr<BrowserToolbarPreset>(
            BrowserToolbarPreset::Create(document.first_node(), "T", mManager, shared, nullptr));
    };
    // The flag is written as 1; the word "true" is refused with an exception and not read as off.
    EXPECT_THROW(make(R"(<browser_toolbar_preset inline-delete="true"/>)"), CException);
    EXPECT_TRUE(make(R"(<browser_toolbar_preset inline-delete="1"/>)")->GetInlineDelete());
    // The attribute names a constant: EXT is looked up in mStringConstants, gives vxp, and becomes
    // "*.vxp". Without the attribute the pattern accepts any file.
    EXPECT_EQ(make(R"(<browser_toolbar_preset extension="EXT"/>)")->GetPresetFilePattern(), "*.vxp");
    EXPECT_EQ(make(R"(<browser_toolbar_preset/>)")->GetPresetFilePattern(), "*");
    EXPECT_TRUE(make(R"(<browser_toolbar_preset/>)")->GetEnableSave());

    // The style is kept as a node that points into this document and its text, so both must live
    // until the last make call.
    auto styleText = std::make_shared<std::string>(R"(<predefined-style title="tb" enable-save="0"/>)");
    X::Document styleDocument;
    styleDocument.parse<0>(styleText->data());
    shared.mPredefinedStyles["tb"] = styleDocument.first_node();
    // Saving is on by default, as checked above, so the 0 can only have come from the style.
    EXPECT_FALSE(make(R"(<browser_toolbar_preset predefined-style="tb"/>)")->GetEnableSave());
}
} // namespace
} // namespace ToolbarTest
