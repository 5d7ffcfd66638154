// The playlist view: its rows, the mandatory children, selection and loading, the keys, the
// scroll to a row, the notes of a playlist and the row menu.

#include "PlaylistViewTestSupport.h"

#include "DisplayLock.h"

#include <utility>

namespace PlaylistViewTest
{
namespace
{
using JuceKelvoraLib::PresetsDetailComponent;

// Builds the whole view before the test body runs. Tests that need a different tree, or playlists
// changed before the view exists, derive from PlaylistViewFixture and build for themselves.
class PlaylistViewTest : public PlaylistViewFixture
{
protected:
    void SetUp() override
    {
        PlaylistViewFixture::SetUp();
        Build();
    }
};

// Positions count from 0 and labels from 1, so position 9 gives "10". The number is padded with
// spaces on its right to five characters, which keeps the names aligned: "1" gets four spaces and
// "1000" gets one.
TEST(PlaylistLabels, NumberAndSpacesTakeFiveCharacters)
{
    const std::vector<std::pair<int32_t, std::string>> cases{
        {0, "1    A"}, {9, "10   A"}, {99, "100  A"}, {999, "1000 A"}};
    for (const auto& [position, label] : cases)
        EXPECT_EQ(PresetsDetailComponent::MakeLabel(position, "A"), label) << position;
}

// The expected rows are the layout the other tests count on: 0 is playlist A, 1 to 7 are a1 to a7,
// 8 is B, 9 and 10 are b1 and b2, and 11 is the empty C. Headers show the bare name. Preset labels
// start again at 1 in each playlist, so a2 and b2 both carry a 2.
TEST_F(PlaylistViewTest, ItemsMirrorTheRowsWithTheirNamesLabelsAndEditors)
{
    ASSERT_EQ(mView->GetItemCount(), 12);
    EXPECT_EQ(mView->GetItem(0)->getName().toStdString(), "Playlists Filter_Item_0");
    EXPECT_EQ(mView->GetItem(11)->getName().toStdString(), "Playlists Filter_Item_11");
    EXPECT_EQ(mView->GetItem(0)->GetText(), "A");
    EXPECT_EQ(mView->GetItem(2)->GetText(), "2    a2");
    EXPECT_EQ(mView->GetItem(8)->GetText(), "B");
    EXPECT_EQ(mView->GetItem(10)->GetText(), "2    b2");
    EXPECT_TRUE(mView->IsHeaderItem(11));
    // As wide as the column shows beside its vertical scroll bar.
    const int shown = mZoomable->GetViewport().getMaximumVisibleWidth();
    ASSERT_LT(shown, 200);
    for (int row : {0, 3, 9})
    {
        EXPECT_EQ(mView->GetItem(row)->getBounds(), juce::Rectangle<int>(0, 20 * row, shown, 20)) << row;
        EXPECT_EQ(mView->GetItem(row)->GetEditorAllowedChars(),
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'");
    }
    // A header's name may be 30 characters long, a preset's 32.
    EXPECT_EQ(mView->GetItem(0)->GetEditorMaxLength(), 30);
    EXPECT_EQ(mView->GetItem(1)->GetEditorMaxLength(), 32);
    // 12 rows of 20 pixels each.
    EXPECT_EQ(mView->getHeight(), 240);
    EXPECT_TRUE(mView->IsFollowingController());
}

// Uses the plain fixture because the derived one would already have built a complete tree. Each
// pass leaves out one mandatory child and expects the initialisation to throw with that child's
// message.
TEST_F(PlaylistViewFixture, AMissingOrMistypedChildStopsTheBuild)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"MessagePopup", "Mandatory component MessagePopup not found"},
        {"PresetSavePopup", "Mandatory component preset save popup not found"},
        {"Playlists Zoomable", "Mandatory component Playlist Zoomable not found"}};
    for (const auto& [missing, message] : cases)
    {
        BuildTree(0, {missing});
        // A child of that name but of another class counts as missing.
        Add(*mRoot, new SmartComponent(missing));
        try
        {
            mView->InitAfterAllGUILoaded(mRoot.get());
            // Reached only when nothing was thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << missing;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()), message);
        }
        // The throw has to come before any row is made or the controller is joined, so a failed
        // build leaves nothing half set up.
        EXPECT_EQ(mView->GetItemCount(), 0) << missing;
        EXPECT_FALSE(mView->IsFollowingController()) << missing;
        // Destroys this pass's tree before the next one is built. The zoomable pointer is cleared
        // with it, because it does not own what it points to and would dangle.
        mRoot.reset();
        mZoomable = nullptr;
    }
    EXPECT_TRUE(Playlists().GetViews().empty());
}

// The view is built for slot 1 instead of 0, and without the two popups. No throw is expected
// here: the popups are mandatory only for the slot that shows the playlists.
TEST_F(PlaylistViewFixture, AnotherSlotStaysEmptyAndDoesNotFollowTheController)
{
    BuildTree(1, {"MessagePopup", "PresetSavePopup"});
    mView->InitAfterAllGUILoaded(mRoot.get());
    EXPECT_EQ(mView->GetItemCount(), 0);
    EXPECT_TRUE(Playlists().GetViews().empty());
    // The next selection reaches no view, and so no zoomable.
    EXPECT_TRUE(Playlists().SelectPreset(2, false, false));
}

// Destroying the root destroys the view in it. The view must take itself off the controller's list
// by then, or the selection that follows would be sent to a destroyed object.
TEST_F(PlaylistViewTest, TheViewLeavesTheControllerWhenDestroyed)
{
    ASSERT_EQ(Playlists().GetViews().size(), 1u);
    mRoot.reset();
    EXPECT_TRUE(Playlists().GetViews().empty());
    EXPECT_TRUE(Playlists().SelectPreset(2, false, false));
}

TEST_F(PlaylistViewTest, APlainClickOnAPresetLoadsItOnceAndColoursItsRowAndHeader)
{
    ClickRow(3);
    ASSERT_EQ(mController->mLoaded, std::vector<std::string>{RowPath(3)});
    EXPECT_EQ(Playlists().mCurrentRow, 3);
    // The second click hits the row that is already current, so the number of loads stays at one.
    ClickRow(3);
    EXPECT_EQ(mController->mLoaded.size(), 1u);
    const juce::Colour active = mView->GetActiveTextColour();
    EXPECT_EQ(mView->GetItem(3)->GetTextColour(), active);
    // Row 0 is the header of the playlist that holds row 3, so it takes the active colour too. Row
    // 2 beside it and the other header, row 8, do not.
    EXPECT_EQ(mView->GetItem(0)->GetTextColour(), active);
    EXPECT_NE(mView->GetItem(2)->GetTextColour(), active);
    EXPECT_NE(mView->GetItem(8)->GetTextColour(), active);
    // A header click selects without loading.
    ClickRow(8);
    EXPECT_EQ(mController->mLoaded.size(), 1u);
    EXPECT_EQ(mView->GetSelection(), std::set<int>{8});
}

// The plain click on row 2 sets the anchor and makes the only load. Shift on row 5 then selects 2
// to 5, and command on row 3 takes just that row out again. Neither modified click loads a preset.
TEST_F(PlaylistViewTest, ShiftAddsTheRangeFromTheAnchorAndCommandToggles)
{
    ClickRow(2);
    ClickRow(5, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(mView->GetSelection(), (std::set<int>{2, 3, 4, 5}));
    ClickRow(3, juce::ModifierKeys(juce::ModifierKeys::commandModifier));
    EXPECT_EQ(mView->GetSelection(), (std::set<int>{2, 4, 5}));
    EXPECT_EQ(mController->mLoaded.size(), 1u);
}

TEST_F(PlaylistViewTest, ArrowKeysWalkThePresetsOverTheHeaders)
{
    // Puts the current row in place through the controller. The list of loads is emptied after it,
    // so that what is checked next comes from the key alone.
    ASSERT_TRUE(Playlists().SelectPreset(2, false, false));
    mController->mLoaded.clear();
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(Playlists().mCurrentRow, 3);
    EXPECT_EQ(mController->mLoaded, std::vector<std::string>{RowPath(3)});

    // From b2 the only row after is the empty playlist C.
    ASSERT_TRUE(Playlists().SelectPreset(10, false, false));
    mController->mLoaded.clear();
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    // An empty playlist's header can become the current row, but there is no preset to load from
    // it.
    EXPECT_EQ(Playlists().mCurrentRow, 11);
    EXPECT_TRUE(mController->mLoaded.empty());

    // Up from a1 passes header A and stays there.
    ASSERT_TRUE(Playlists().SelectPreset(9, false, false));
    // Row 9 is b1. The key steps over header B at row 8 and lands on row 7, a7, the last preset of
    // the playlist above.
    mController->mLoaded.clear();
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    EXPECT_EQ(Playlists().mCurrentRow, 7);
}

// The result of a key tells whether the view used it. At row 0 the up key is used although nothing
// lies above, so the row stays and nothing loads. With no current row and nothing selected, the
// down, delete and copy keys are not used.
TEST_F(PlaylistViewTest, KeysWithoutACurrentRowOrSelection)
{
    Playlists().mCurrentRow = 0;
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    EXPECT_EQ(Playlists().mCurrentRow, 0);
    EXPECT_TRUE(mController->mLoaded.empty());
    Playlists().mCurrentRow = -1;
    EXPECT_FALSE(Key(juce::KeyPress::downKey));
    EXPECT_FALSE(Key(juce::KeyPress::deleteKey));
    EXPECT_FALSE(Key('C', juce::ModifierKeys::commandModifier));
}

TEST_F(PlaylistViewTest, DeleteAsksAndShiftDeleteIsLeftAlone)
{
    // With no current row, the delete key can only be acting on the selection.
    Playlists().mCurrentRow = -1;
    Select({3});
    // With shift held the key is reported as unused and no popup opens.
    EXPECT_FALSE(Key(juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_TRUE(Key(juce::KeyPress::deleteKey));
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetTitleText(), "Delete");
    EXPECT_EQ(mPopup->GetMessageText(), "Are you sure you want to delete 1 Preset ?");
}

// The copies go in behind row 2, the last selected one, so a1 and a2 appear again between a2 and
// a3. Clearing the current row shows that the selection decides the place.
TEST_F(PlaylistViewTest, CopyAndPasteKeysCopyTheRowsAfterTheLastSelected)
{
    Select({1, 2});
    Playlists().mCurrentRow = -1;
    EXPECT_TRUE(Key('C', juce::ModifierKeys::commandModifier));
    EXPECT_EQ(mView->GetClipboard(), (std::set<int>{1, 2}));
    EXPECT_TRUE(Key('V', juce::ModifierKeys::commandModifier));
    // The pasted rows may appear only once queued messages have run, so the test pumps until A has
    // grown from 7 to 9 presets.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Names(0).size() == 9; }));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"a1", "a2", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}));
    // Refilled: the copies' rows can be pasted again.
    EXPECT_EQ(mView->GetClipboard(), (std::set<int>{1, 2}));
}

TEST_F(PlaylistViewTest, AutoScrollCentresAHiddenItemAndLeavesAVisibleOne)
{
    ASSERT_EQ(mZoomable->getHeight(), 100);
    // Row 2 covers 40 to 60 of the 100 pixels shown, so the view stays where it is.
    mView->AutoScrollToIndex(2);
    EXPECT_EQ(mView->getY(), 0);
    // max(min(100 - 240, 0), min(50 - 200 - 10, 0)).
    mView->AutoScrollToIndex(10);
    // Centring row 10 asks for 50 - 200 - 10 = -160. The limit is 100 - 240 = -140, where the
    // view's bottom edge meets the bottom of the zoomable; going further would leave an empty
    // strip below the last row.
    EXPECT_EQ(mView->getY(), -140);
    // At -140 the pixels from 140 to 240 are on show, and row 9 lies at 180 to 200 within them.
    mView->AutoScrollToIndex(9);
    EXPECT_EQ(mView->getY(), -140);
}

// Four enter and exit calls leave exactly two events: the hint for the header, then an empty text
// that clears it. The preset row contributes no hint of its own.
TEST_F(PlaylistViewTest, AHeaderTellsTheTooltipHowPresetsGetThere)
{
    ASSERT_TRUE(mRecorder.Listen(*mView, "NewTooltipMessage"));
    const juce::MouseEvent event = Click(*mView->GetItem(0));
    mView->onSmartComponentMouseEnter(mView->GetItem(0), event);
    mView->onSmartComponentMouseEnter(mView->GetItem(1), event);
    mView->onSmartComponentMouseExit(mView->GetItem(1), event);
    mView->onSmartComponentMouseExit(mView->GetItem(0), event);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"NewTooltipMessage Drag & Drop presets from the presets list",
                                                 "NewTooltipMessage "}));
}

// The call replaces the whole selection instead of adding to it, and moves the anchor that a later
// shift click would start from. A row of -1 clears the selection.
TEST_F(PlaylistViewTest, SetSelectedRowSelectsExactlyThatRow)
{
    Select({1, 2});
    mView->SetSelectedRow(5);
    EXPECT_EQ(mView->GetSelection(), std::set<int>{5});
    EXPECT_EQ(mView->GetAnchorRow(), 5);
    mView->SetSelectedRow(-1);
    EXPECT_TRUE(mView->GetSelection().empty());
}

// Selection and clipboard both hold row numbers. After a rebuild the same number can stand for
// another entry, so neither may outlive it.
TEST_F(PlaylistViewTest, ARebuildEmptiesTheClipboard)
{
    Select({3});
    ASSERT_TRUE(Key('C', juce::ModifierKeys::commandModifier));
    Playlists().LoadPlaylists();
    EXPECT_TRUE(mView->GetClipboard().empty());
    EXPECT_TRUE(mView->GetSelection().empty());
}

TEST_F(PlaylistViewTest, NotesAreNotPublishedWhileTheViewIsNotShowing)
{
    for (const char* signal : {"DisplayPlaylistNotes", "SetPlaylistNotesText", "SetPlaylistNotesLabel"})
        ASSERT_TRUE(mRecorder.Listen(*mView, signal)) << signal;
    Playlists().SetPlaylistNotes(0, "warm up");
    // Only what the click publishes is of interest, so events from setting the notes are dropped
    // first.
    mEvents.clear();
    ClickRow(0);
    // The tree is not on the desktop, so the view does not count as showing. The signals still
    // fire, but with 0 and empty texts, although playlist A does have notes.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"DisplayPlaylistNotes 0", "SetPlaylistNotesText ",
                                                 "SetPlaylistNotesLabel "}));
}

TEST_F(PlaylistViewTest, NotesAreSetOnlyForOneSelectedPlaylist)
{
    // Two headers selected at once, and then a single preset row, are both cases where the text
    // has no one playlist to go to, and it is dropped.
    Select({0, 8});
    mView->SetSelectedPlaylistNotes("two rows");
    Select({3});
    mView->SetSelectedPlaylistNotes("a preset");
    EXPECT_EQ(Playlists().mPlaylists[0].mNotes, "");
    EXPECT_EQ(Playlists().mPlaylists[1].mNotes, "");
    // Row 8 is the header of the playlist with index 1: row numbers and playlist indices are not
    // the same thing.
    Select({8});
    mView->SetSelectedPlaylistNotes("encore");
    EXPECT_EQ(Playlists().mPlaylists[1].mNotes, "encore");
    // Storing the notes must not cost the user the selected row.
    EXPECT_EQ(mView->GetSelection(), std::set<int>{8});
}

// A window: the notes follow whether the view is on screen.
class PlaylistViewWindowTest : public PlaylistViewTest
{
protected:
    // As a fixture member it is taken before SetUp and released after TearDown, so it is held for
    // as long as the test has a window open.
    HostFakes::DisplayLock mDisplay;
};

TEST_F(PlaylistViewWindowTest, NotesOfTheSelectedPlaylistFollowTheViewShowingNeedsDisplay)
{
    for (const char* signal : {"DisplayPlaylistNotes", "SetPlaylistNotesText", "SetPlaylistNotesLabel"})
        ASSERT_TRUE(mRecorder.Listen(*mView, signal)) << signal;
    Playlists().SetPlaylistNotes(0, "warm up");
    // The root becomes a window of its own. A component counts as showing only if it and its
    // parents are visible and the topmost one is on the desktop. The window system may need time
    // for that, hence the wait.
    mRoot->addToDesktop(0);
    mRoot->setVisible(true);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return mView->isShowing(); }));
    mEvents.clear();
    ClickRow(0);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"DisplayPlaylistNotes 1", "SetPlaylistNotesText warm up",
                                                 "SetPlaylistNotesLabel A"}));
    mEvents.clear();
    // The change of showing publishes by itself.
    mZoomable->setVisible(false);
    // Checked without pumping messages: hiding the parent has to publish within the setVisible
    // call itself. The view's own visible flag is untouched; only whether it is showing has
    // changed.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"DisplayPlaylistNotes 0", "SetPlaylistNotesText ",
                                                 "SetPlaylistNotesLabel "}));
    mEvents.clear();
    mZoomable->setVisible(true);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"DisplayPlaylistNotes 1", "SetPlaylistNotesText warm up",
                                                 "SetPlaylistNotesLabel A"}));
    // Closes the window while the display is still held, since members of the derived fixture are
    // destroyed before those of its bases.
    mRoot->removeFromDesktop();
}

// ---- The menu ----

struct SMenuCase
{
    // Only the first row is used, through SetSelectedRow, so a case selects one row or none.
    std::set<int> selection;
    // Rows to copy before the menu opens. Empty means that nothing is copied, not that the
    // clipboard is emptied.
    std::set<int> clipboard;
    // The row the menu is opened on, which need not be the selected one.
    int row;
    // When above 0, playlist A is first filled up to this many presets.
    int fillA;
    // The expected menu, a line per entry: its id, its text, and "disabled" where it cannot be
    // chosen.
    std::vector<std::string> rows;
};

TEST_F(PlaylistViewTest, TheMenuOffersWhatTheSelectionAndClipboardAllow)
{
    // The order matters, because the cases share one view. The two with an empty clipboard come
    // before the first that copies, and the one that fills A to 128 comes last. There Paste is
    // disabled in spite of the filled clipboard, as A has no room left.
    const std::vector<SMenuCase> cases{
        {{}, {}, 3, 0, {"2 Copy disabled", "3 Paste disabled", "4 Delete disabled", "5 Duplicate disabled"}},
        {{3},
         {},
         3,
         0,
         {"2 Copy", "3 Paste disabled", "4 Delete", "5 Duplicate", "separator",
          "6 Save As Preset"}},
        {{0}, {3}, 5, 0, {"2 Copy", "3 Paste", "4 Delete", "5 Duplicate"}},
        {{3},
         {3},
         3,
         128,
         {"2 Copy", "3 Paste disabled", "4 Delete", "5 Duplicate", "separator",
          "6 Save As Preset"}},
    };
    for (const SMenuCase& menu : cases)
    {
        if (menu.fillA > 0)
            FillA(menu.fillA);
        if (!menu.clipboard.empty())
        {
            Select(menu.clipboard);
            ASSERT_TRUE(Key('C', juce::ModifierKeys::commandModifier));
        }
        if (menu.selection.empty())
            mView->SetSelectedRow(-1);
        else
            mView->SetSelectedRow(*menu.selection.begin());
        JuceKelvoraLib::EditableButton* item = mView->GetItem(menu.row);
        ASSERT_NE(item, nullptr);
        // Called directly, without the click that would select the row first. In the third case
        // the menu opens on preset row 5 while header 0 is selected, and it lacks "Save As
        // Preset": the selection decides, not the row.
        mView->ShowContextMenu(*item);
        EXPECT_EQ(mPresenter->Rows(), menu.rows) << menu.row << " " << menu.selection.size();
        // A result of 0 is what JUCE reports for a menu closed without a choice, so the next case
        // starts with no menu open.
        mPresenter->Choose(0);
    }
}

TEST_F(PlaylistViewTest, CopyFromTheMenuTakesTheSelectionUnlessTheRowsChanged)
{
    Select({3});
    mView->onSmartComponentClicked(mView->GetItem(3),
                                   Click(*mView->GetItem(3), juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    mPresenter->Choose(PlaylistComponent::kMenuCopy);
    EXPECT_EQ(mView->GetClipboard(), std::set<int>{3});
    // A popup click on a row outside the selection selects it first.
    mView->onSmartComponentClicked(mView->GetItem(5),
                                   Click(*mView->GetItem(5), juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ(mView->GetSelection(), std::set<int>{5});
    mPresenter->Choose(0);
    // Only the plain click on row 3 loaded.
    EXPECT_EQ(mController->mLoaded.size(), 1u);

    Select({4});
    mView->onSmartComponentClicked(mView->GetItem(4),
                                   Click(*mView->GetItem(4), juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    // The rows are built again while the menu is still open, so the choice below refers to rows
    // that no longer exist.
    Playlists().LoadPlaylists();
    // Selects the row again, so that an empty selection cannot be the reason why nothing is
    // copied.
    mView->SetSelectedRow(4);
    mPresenter->Choose(PlaylistComponent::kMenuCopy);
    EXPECT_TRUE(mView->GetClipboard().empty());
}

TEST_F(PlaylistViewTest, TheDuplicationWarningStopsOnceTickedAndConfirmed)
{
    mView->OpenPopupPresetDuplication();
    ASSERT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetTitleText(), "Add to Playlist");
    EXPECT_EQ(mPopup->GetMessageText(), "Adding a preset to a Playlist will make a copy.\n"
                                        "Any change you make in the Playlist won't affect the original preset.");
    // Ok without the tick leaves the warning on.
    PressPopupButton(0);
    // No entry at all is stored without the tick. Since a missing preference means that the
    // warning is on, it opens again.
    EXPECT_EQ(mManager.mPreferences.count(PlaylistComponent::kWarnPreference), 0u);
    mView->OpenPopupPresetDuplication();
    ASSERT_TRUE(mPopup->isVisible());
    mPopup->GetCheckbox()->SetToggleState(true);
    PressPopupButton(0);
    // The stored 0 is what switches the warning off, and the last call therefore opens nothing.
    EXPECT_EQ(mManager.mPreferences.at(PlaylistComponent::kWarnPreference), 0.0f);
    EXPECT_FALSE(mPopup->isVisible());
    mView->OpenPopupPresetDuplication();
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(PlaylistViewTest, ASavedIdentityBecomesAnOrdinaryUserPreset)
{
    JuceKelvoraLib::PresetDataId id;
    id.mName = "Kept";
    id.mPack = "Mine";
    id.mFactory = true;
    id.mPlaylistPreset = 3;
    id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    mView->PopupSaveOk(id);
    // The factory flag and the playlist number given above must both be dropped, or the saved
    // preset would still pass for a factory or playlist one.
    EXPECT_FALSE(mView->GetPresetToSave().mId.mFactory);
    EXPECT_EQ(mView->GetPresetToSave().mId.mPlaylistPreset, 0);
    EXPECT_EQ(Count("could not save preset"), 0u);

    // Without a name the save fails and each message counts once. The zero above shows that the
    // first save had not added to them.
    id.mName.clear();
    mView->PopupSaveOk(id);
    EXPECT_EQ(Count("PopupSaveOk"), 1u);
    EXPECT_EQ(Count("could not save preset ... "), 1u);
}

// A click pressed and released while a receiver of the selection change inserts a row above the
// clicked one into A: its menu and its load are the clicked entry's, also where another playlist
// shows a row of the same label.
struct SClickOverRebuild
{
    const char* mName;
    bool mRightClick;
    bool mPadsFirst; // A and B both start with "Pad": rows 0 A, 1 Pad, ..., 9 B, 10 Pad
    // A row of the view as it is before the insertion, headers included.
    int mPressed;
    int mInsertAt; // in A
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const SClickOverRebuild& click, std::ostream* out)
{
    *out << click.mName;
}

// Based on the plain fixture because the extra "Pad" presets have to be in the playlists before
// the view is built.
class PlaylistClickOverRebuildTest : public PlaylistViewFixture,
                                     public ::testing::WithParamInterface<SClickOverRebuild>
{
};

TEST_P(PlaylistClickOverRebuildTest, TheClickedEntryGetsTheMenuOrTheLoad)
{
    namespace UI = JuceKelvoraLib::DeclarativeUI;
    const SClickOverRebuild& c = GetParam();
    if (c.mPadsFirst)
    {
        const JuceKelvoraLib::PresetData pad = PlaylistTest::ReadPreset(WritePreset("Pack", "Pad"));
        ASSERT_TRUE(Playlists().AddPresetsToPlaylist({pad}, 0, 0));
        ASSERT_TRUE(Playlists().AddPresetsToPlaylist({pad}, 1, 0));
    }
    Build();
    // The path identifies the entry across the rebuild. Its row number shifts, and its label may
    // occur twice.
    const std::string clicked = RowPath(c.mPressed);
    const std::vector<std::string> namesOfA = Names(0);
    const JuceKelvoraLib::PresetData inserted = PlaylistTest::ReadPreset(WritePreset("Pack", "new"));
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(mView->GetSignal("SelectionChanged", entry));
    // The insertion can itself raise SelectionChanged again. The flag is set before inserting, so
    // a nested call adds no second preset.
    bool rebuilt = false;
    // Declared after everything the lambda refers to, so it disconnects before those locals are
    // destroyed.
    const boost::signals2::scoped_connection receiver =
        boost::any_cast<UI::SignalOf<UI::e_void_int>*>(entry.object)->connect([&](int) {
            if (!std::exchange(rebuilt, true))
                Playlists().AddPresetsToPlaylist({inserted}, 0, c.mInsertAt);
        });
    JuceKelvoraLib::EditableButton& row = *mView->GetItem(c.mPressed);
    const juce::MouseEvent event =
        Click(row, c.mRightClick ? juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)
                                 : juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    // Press and release go to the same component, as JUCE delivers them, even though the rows
    // change in between.
    row.mouseDown(event);
    row.mouseUp(event);
    ASSERT_TRUE(rebuilt);
    ASSERT_EQ(Names(0).size(), namesOfA.size() + 1);
    ASSERT_EQ(mView->GetSelection().size(), 1u);
    EXPECT_EQ(RowPath(*mView->GetSelection().begin()), clicked) << "the clicked entry stays selected";
    if (!c.mRightClick)
    {
        EXPECT_EQ(mController->mLoaded, std::vector<std::string>{clicked});
        EXPECT_EQ(mPresenter->mShowCount, 0);
        return;
    }
    EXPECT_TRUE(mController->mLoaded.empty());
    ASSERT_EQ(mPresenter->mShowCount, 1);
    // The menu's Delete, confirmed, deletes the clicked entry and nothing else.
    mPresenter->Choose(PlaylistComponent::kMenuDelete);
    ASSERT_TRUE(mPopup->isVisible());
    PressPopupButton(0);
    std::vector<std::string> expected = namesOfA;
    // Row 0 is A's header, so row 3 is position 2 in A. For that case a3 goes out and "new" goes
    // in at 0: new, a1, a2, a4 and so on. Erasing first gives the right list only while the
    // insertion is not behind the erased position, and while the pressed row lies in A.
    expected.erase(expected.begin() + (c.mPressed - 1));
    expected.insert(expected.begin() + c.mInsertAt, "new");
    EXPECT_EQ(Names(0), expected);
}

// In the last case row 10 is B's "Pad". Inserting at position 1 of A makes row 10 the header of B
// and moves the clicked entry to row 11, while A's own "Pad" stays at row 1 with an identical
// label. A lookup by row or by label would pick the wrong entry.
INSTANTIATE_TEST_SUITE_P(PlaylistViewTest, PlaylistClickOverRebuildTest,
                         ::testing::Values(SClickOverRebuild{"RightClickOnA3", true, false, 3, 0},
                                           SClickOverRebuild{"LeftClickOnA2", false, false, 2, 0},
                                           SClickOverRebuild{"LeftClickOnBsPad", false, true, 10, 1}),
                         [](const auto& info) { return std::string(info.param.mName); });
} // namespace
} // namespace PlaylistViewTest
