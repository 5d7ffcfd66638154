// The playlist view renames rows in place, creates a playlist ready to be named and duplicates
// rows: the item editors, the playlist rename on disk and in the database, a refused preset
// rename, and Duplicate.

#include "PlaylistViewTestSupport.h"
#include "UnremovableFolder.h"

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <boost/any.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>

namespace PlaylistViewTest
{
namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::PlaylistComponentEditableButton;
using JuceKelvoraLib::TextBox;

// Renames, creates and duplicates playlists and presets through the view, then compares what the
// view shows, what the controller holds, what the database stores and which files lie on disk.
// Rows are laid out as A at 0 with a1 to a7, B at 8 with b1 and b2, and C at 11. Opening an
// editor, committing a name and duplicating are all posted, so the helpers and tests pump the
// queue before they check. Refusals are provoked by a second connection holding the write lock or
// by something in the way on disk, and the state taken beforehand must then still match.
class PlaylistRenameTest : public PlaylistViewFixture
{
protected:
    void SetUp() override
    {
        PlaylistViewFixture::SetUp();
        Build();
    }
    PlaylistComponentEditableButton& Item(int row)
    {
        auto* item = dynamic_cast<PlaylistComponentEditableButton*>(mView->GetItem(row));
        EXPECT_NE(item, nullptr) << row;
        return *item;
    }
    // A double click on the row, and the task that opens its editor.
    TextBox& OpenEditor(int row)
    {
        EditableButton& item = Item(row);
        mView->onSmartComponentDoubleClicked(&item, Click(item));
        EXPECT_TRUE(TestWaits::PumpQueued());
        // The item is looked up again after the pump, so the check does not depend on the item
        // that was clicked still being the one in that row.
        EXPECT_TRUE(Item(row).IsEditorShowing()) << row;
        return *Item(row).GetEditor();
    }
    // Types the text over the open editor of the row and ends the edit the given way.
    enum EEnd
    {
        kReturn,
        kFocusLost,
        kEscape
    };
    // Calls the item's editor callbacks directly, so no real key press or keyboard focus is
    // needed. The editor must close at once, while the rename it asks for may still be waiting in
    // the queue; that is why the pump comes last.
    void TypeAndEnd(int row, const std::string& text, EEnd end)
    {
        TextBox& box = OpenEditor(row);
        box.mEditor.setText(text, false);
        PlaylistComponentEditableButton& item = Item(row);
        if (end == kReturn)
            item.textEditorReturnKeyPressed(box.mEditor);
        else if (end == kFocusLost)
            item.textEditorFocusLost(box.mEditor);
        else
            item.textEditorEscapeKeyPressed(box.mEditor);
        EXPECT_FALSE(item.IsEditorShowing());
        EXPECT_TRUE(TestWaits::PumpQueued());
    }
    // Skips the editor and hands the view a validated name. The index is that of the playlist, not
    // a row: B is 1 here although its row is 8.
    void Rename(int idx, const std::string& name)
    {
        mView->PlaylistButtonTextValidated(idx, name);
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    // Without a name this is the folder that holds all playlists; with one it is the place where
    // that playlist's folder belongs, whether or not it exists.
    std::string Folder(const std::string& name = "") const
    {
        const std::string root = mController->GetPlaylistControllerObject()->GetFolder();
        return name.empty() ? root : root + "/" + name;
    }
    // Every file below the playlist folder, relative to it.
    std::set<std::string> Tree() const
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Folder()))
            if (!entry.is_directory())
                files.insert(fs::relative(entry.path(), Folder()).string());
        return files;
    }
    // These are the paths the controller holds in memory; StoredPathsOf reads the database, so
    // comparing the two shows whether both were updated. An index without a playlist throws.
    std::vector<std::string> PathsOf(int32_t playlist)
    {
        std::vector<std::string> paths;
        for (const JuceKelvoraLib::SPlaylistPreset& preset : Playlists().mPlaylists.at(static_cast<size_t>(playlist)).mPresets)
            paths.push_back(preset.mFilePath);
        return paths;
    }
    // The stored paths of A's copies, by the playlist's key.
    std::vector<std::string> StoredPathsOf(const std::string& name)
    {
        return List("SELECT Preset_Id.file_path FROM Preset_Id, Preset_Playlists, Playlists WHERE "
                    "Preset_Id.key_id = Preset_Playlists.preset_key AND Preset_Playlists.playlist_key = "
                    "Playlists.key_id AND Playlists.name = ? ORDER BY Preset_Playlists.idx",
                    {name});
    }
    bool MessageShown(const std::string& title, const std::string& text) const
    {
        return mPopup->isVisible() && mPopup->GetTitleText() == title && mPopup->GetMessageText() == text;
    }
    // Hides the popup without pressing a button, so that the next visibility check can only be met
    // by a new message.
    void CloseMessage()
    {
        mPopup->setVisible(false);
    }
    void CallSlot(const std::string& name)
    {
        namespace UI = JuceKelvoraLib::DeclarativeUI;
        UI::SignalSlotEntry slot;
        ASSERT_TRUE(mView->GetSlot(name, slot)) << name;
        // The slot must have the signature without arguments or result; the cast throws for
        // another one.
        boost::any_cast<UI::SlotOf<UI::e_void_void>>(slot.object)();
    }
};

// ---- The editors ----

TEST_F(PlaylistRenameTest, ADoubleClickOpensTheEditorOnTheNameAllSelected)
{
    struct SCase
    {
        int row;
        std::string text;
    };
    for (const SCase& at : std::vector<SCase>{{3, "a3"}, {8, "B"}})
    {
        TextBox& box = OpenEditor(at.row);
        EXPECT_EQ(box.mEditor.getText().toStdString(), at.text) << "the name, not the numbered label";
        EXPECT_EQ(box.mEditor.getHighlightedRegion(), juce::Range<int>(0, static_cast<int>(at.text.size())));
        // The label of a preset carries its number, as in "3    a3", while the editor must offer
        // only "a3", or the number would become part of the name.
        EXPECT_EQ(Item(at.row).GetText(), at.row == 3 ? "3    a3" : "B") << "the label stays";
        Item(at.row).textEditorEscapeKeyPressed(box.mEditor);
    }
}

TEST_F(PlaylistRenameTest, ReturnAndFocusLossCommitEscapeAndAnEmptyNameDoNot)
{
    struct SCase
    {
        EEnd end;
        std::string text;
        std::string header;
    };
    // The edits build on one another: the three that commit nothing leave A, then Live replaces A
    // and Stage replaces Live.
    const std::vector<SCase> cases{
        {kEscape, "Never", "A"}, {kReturn, "", "A"}, {kFocusLost, "", "A"}, {kReturn, "Live", "Live"},
        {kFocusLost, "Stage", "Stage"}};
    for (const SCase& edit : cases)
    {
        TypeAndEnd(0, edit.text, edit.end);
        EXPECT_EQ(PlaylistNames().front(), edit.header) << edit.text;
        EXPECT_EQ(mView->GetItem(0)->GetText(), edit.header) << edit.text;
        EXPECT_FALSE(mPopup->isVisible()) << edit.text;
    }
    // Only the two commits reach the update; Escape and the empty names must not even start one.
    EXPECT_EQ(Lines("Update Playlist").size(), 2u);
}

TEST_F(PlaylistRenameTest, APresetRowRenamesItsPresetAndARefusalIsTold)
{
    TypeAndEnd(3, "Warm", kReturn);
    // A preset rename may finish after the posted task has run, so this waits for the new name
    // instead of pumping once.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Names(0).at(2) == "Warm"; }));
    EXPECT_EQ(mView->GetItem(3)->GetText(), "3    Warm");
    EXPECT_FALSE(mPopup->isVisible());

    // The trailing dot is what gets this name refused; the earlier rename to Warm must survive it.
    TypeAndEnd(3, "Warm.", kReturn);
    EXPECT_TRUE(MessageShown("Action canceled", "This preset name is not allowed."));
    EXPECT_EQ(Names(0).at(2), "Warm");
}

TEST_F(PlaylistRenameTest, APresetRenameTheLibraryOrTheDiskRefusesSaysWhyAndChangesNothing)
{
    struct SCase
    {
        const char* mWhat;
        // Else the copy's folder takes no file.
        bool mLocked;
        const char* mWhy;
    };
    const SCase cases[] = {
        {"another connection's lock", true, "the preset library is busy or could not be written."},
        {"a folder that takes no file", false, "its file under the new name could not be written."},
    };
    for (const SCase& item : cases)
    {
        SCOPED_TRACE(item.mWhat);
        const std::set<std::string> before = Tree();
        const std::vector<std::string> paths = StoredPathsOf("A");
        {
            // Both obstacles live only in this block. The connection is declared before the
            // transaction, so the transaction is rolled back before its connection closes.
            JuceKelvoraLib::Database other(DatabaseFile(), ShortBusyOptions());
            // Optionals let each case set up just its own obstacle, the lock or the blocked
            // folder.
            std::optional<JuceKelvoraLib::Database::Transaction> held;
            std::optional<CoreTest::UnremovableFolder> folder;
            if (item.mLocked)
                held.emplace(other);
            else
                folder.emplace(fs::path(PathsOf(0).at(2)).parent_path().string());
            ASSERT_TRUE(item.mLocked ? held->IsOpen() : folder->IsSet());
            TypeAndEnd(3, "Warm", kReturn);
            // The rename must have run to its end while the obstacle still stands; otherwise it
            // could succeed after the block is left.
            Playlists().WaitForRenameTask();
        }
        EXPECT_TRUE(MessageShown("Action canceled", std::string("The preset \"a3\" could not be renamed: ") +
                                                        item.mWhy + " It is left as it was."))
            << mPopup->GetMessageText();
        CloseMessage();
        // Name, files and stored paths are compared separately, since a failure halfway could
        // leave a new file beside an unchanged row. The unchanged a3 is also what the next case
        // starts from.
        EXPECT_EQ(Names(0).at(2), "a3");
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(StoredPathsOf("A"), paths);
    }
}

TEST_F(PlaylistRenameTest, ANewPlaylistIsTheLastRowSelectedInViewWithItsNameReadyToType)
{
    CallSlot("CreateNewPlaylist");
    ASSERT_TRUE(TestWaits::PumpQueued());
    // Twelve rows became thirteen, so the new playlist has row 12, covering y 240 to 260 in the
    // view.
    ASSERT_EQ(mView->GetItemCount(), 13);
    EXPECT_EQ(PlaylistNames().back(), "Untitled Song");
    EXPECT_EQ(mView->GetSelection(), std::set<int>{12});
    EXPECT_EQ(mView->GetAnchorRow(), 12);
    // The row within the zoomable's 100 pixels.
    EXPECT_GE(mView->getY() + 240, 0);
    // The view's own y is its scroll offset, zero or negative, so adding it gives the row's place
    // in the visible area.
    EXPECT_LE(mView->getY() + 260, 100);
    ASSERT_TRUE(Item(12).IsEditorShowing());
    const juce::TextEditor& editor = Item(12).GetEditor()->mEditor;
    EXPECT_EQ(editor.getText(), "Untitled Song");
    // "Untitled Song" has 13 characters, so the whole name is selected and typing replaces it.
    EXPECT_EQ(editor.getHighlightedRegion(), juce::Range<int>(0, 13));
}

// ---- Renaming a playlist ----

TEST_F(PlaylistRenameTest, RefusedPlaylistNamesChangeNothing)
{
    const std::set<std::string> before = Tree();
    const std::vector<std::string> paths = StoredPathsOf("A");
    struct SCase
    {
        std::string name;
        bool told;
    };
    // Keeping the name A is no error and stays silent. Both "a" and "b" are refused with a
    // message, which shows that case does not make a name different, neither from the playlist's
    // own nor from another's.
    const std::vector<SCase> cases{{"A", false},      {"a", true},       {"x.", true},
                                   {"tmp", true},     {"__TMP__", true}, {"a/b", true},
                                   {"Plugin.Concert.xml", true}, {"b", true}};
    for (const SCase& refused : cases)
    {
        Rename(0, refused.name);
        EXPECT_EQ(mPopup->isVisible(), refused.told) << refused.name;
        if (refused.told)
            EXPECT_TRUE(MessageShown("Action canceled", "This name is not allowed or already used.")) << refused.name;
        CloseMessage();
        EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"})) << refused.name;
        // The checks run after each name, so a refusal that left a trace would be pinned to the
        // name that caused it.
        EXPECT_EQ(Tree(), before) << refused.name;
        EXPECT_EQ(StoredPathsOf("A"), paths) << refused.name;
    }
    // The unchanged name is not even logged.
    EXPECT_TRUE(Lines("Update Playlist A in index").empty());
}

TEST_F(PlaylistRenameTest, ARenamedPlaylistTakesItsCopiesIntoTheNewFolder)
{
    // Listening starts before the rename so that the event is caught; comparing the whole list
    // later also rules out a second one.
    ASSERT_TRUE(mRecorder.Listen(*mView, "PlaylistAdded"));
    // Taken before the rename, because the old paths can't be read from the controller afterwards.
    const std::vector<std::string> before = PathsOf(0);
    Rename(0, "Live");
    EXPECT_EQ(Lines("Update Playlist Live in index 0").size(), 1u);
    EXPECT_EQ(mEvents, std::vector<std::string>{"PlaylistAdded"});
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"Live", "B", "C"}));
    EXPECT_EQ(mView->GetItem(0)->GetText(), "Live");
    EXPECT_FALSE(fs::exists(Folder("A")));
    const std::vector<std::string> stored = StoredPathsOf("Live");
    ASSERT_EQ(stored.size(), 7u);
    for (size_t i = 0; i < stored.size(); ++i)
    {
        // Searching backwards from position 0 can only match at the start, and the slash keeps a
        // folder such as "Live2" from passing.
        EXPECT_EQ(stored[i].rfind(Folder("Live") + "/", 0), 0u) << stored[i];
        // Cutting off the old folder and putting the new one in front must give the stored path:
        // the part after A's folder stays the same to the last character.
        EXPECT_EQ(stored[i], Folder("Live") + before[i].substr(Folder("A").size())) << "the same copy, moved";
        EXPECT_TRUE(fs::is_regular_file(stored[i])) << stored[i];
    }
    EXPECT_EQ(PathsOf(0), stored);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7"}));
    // The playlist file follows.
    std::ifstream file(Playlists().GetFilePath());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The closing quote belongs to the search, so a longer name that begins with A can't be
    // mistaken for the old one.
    EXPECT_NE(text.find("name=\"Live\""), std::string::npos);
    EXPECT_EQ(text.find("name=\"A\""), std::string::npos);
}

TEST_F(PlaylistRenameTest, WhateverIsAlreadyAtTheNewNameIsLeftAlone)
{
    const std::string outside = mDir.File("outside");
    fs::create_directories(outside);
    std::ofstream(outside + "/kept.txt") << "kept";
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> strays{
        {"a folder of files",
         [](const std::string& at) {
             fs::create_directories(at);
             std::ofstream(at + "/notes.txt") << "mine";
         }},
        {"a link to a folder elsewhere", [&](const std::string& at) { fs::create_directory_symlink(outside, at); }},
        {"a file", [](const std::string& at) { std::ofstream(at) << "a file"; }},
    };
    for (const auto& [what, make] : strays)
    {
        make(Folder("Live"));
        // Taken after the stray is in place, so the stray's own files are part of what must stay
        // the same.
        const std::set<std::string> before = Tree();
        Rename(0, "Live");
        EXPECT_TRUE(MessageShown("Action canceled", "The playlist \"A\" could not be renamed: a file or folder "
                                                    "named \"Live\" is already in the playlists' folder. Both are "
                                                    "left as they were."))
            << what;
        CloseMessage();
        EXPECT_EQ(Tree(), before) << what;
        EXPECT_EQ(PlaylistNames().front(), "A") << what;
        // The tree does not look behind a link, so the file outside is checked by itself.
        EXPECT_TRUE(fs::is_regular_file(outside + "/kept.txt")) << what;
        // Clears the way for the next case. For the link this removes only the link, not the
        // folder it points to.
        fs::remove_all(Folder("Live"));
    }
    EXPECT_TRUE(Lines("The playlist may be corrupted").empty());
}

TEST_F(PlaylistRenameTest, ADatabaseThatRefusesTheRenameGetsTheFolderBack)
{
    const std::set<std::string> before = Tree();
    const std::vector<std::string> paths = StoredPathsOf("A");
    {
        // The lock is held for the whole rename and released before the checks, which need the
        // database themselves.
        JuceKelvoraLib::Database other(DatabaseFile(), ShortBusyOptions());
        JuceKelvoraLib::Database::Transaction held(other);
        ASSERT_TRUE(held.IsOpen());
        Rename(0, "Live");
    }
    EXPECT_TRUE(MessageShown("Action canceled", "The playlist \"A\" could not be renamed: the preset library is "
                                                "busy or could not be written. It is left as it was."));
    EXPECT_EQ(Tree(), before);
    // An empty leftover folder would not appear in the tree, so its absence is checked directly.
    EXPECT_FALSE(fs::exists(Folder("Live")));
    EXPECT_EQ(Text("SELECT name FROM Playlists WHERE idx = 0 AND instrument_id = 51"), "A");
    EXPECT_EQ(StoredPathsOf("A"), paths);
    EXPECT_TRUE(Lines("The playlist may be corrupted").empty()) << "nothing was left half done";
}

TEST_F(PlaylistRenameTest, OnlyPathsThatBeginWithTheOldFolderAreRewritten)
{
    // The old folder stands in the middle of this path, so replacing it wherever it occurs, and
    // not just at the beginning, would change this entry too.
    const std::string mirrored = "/mirror" + PathsOf(0).front();
    // Copies the row of A's first preset with only the path exchanged: the first value is the new
    // path, the second picks the row to copy.
    ASSERT_EQ(Db().executeValues("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, "
                                 "time_last_save) SELECT name, instrument_key, sound_designer, pack, ?, "
                                 "time_last_save FROM Preset_Id WHERE file_path = ?",
                                 {mirrored, PathsOf(0).front()}, nullptr, nullptr),
              0);
    Rename(0, "Live");
    ASSERT_EQ(PlaylistNames().front(), "Live");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE file_path = ?", {mirrored}), "1");
}

// ---- Duplicate ----

TEST_F(PlaylistRenameTest, ADuplicatedPresetStandsRightBeforeItsOriginal)
{
    const std::string original = RowPath(3);
    Select({3});
    ASSERT_TRUE(Key('D', juce::ModifierKeys::commandModifier));
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(Names(0), (std::vector<std::string>{"a1", "a2", "a3", "a3", "a4", "a5", "a6", "a7"}));
    EXPECT_EQ(PathsOf(0).at(3), original);
    // Both rows are called a3, so only the paths tell them apart: index 3 is still the original
    // and index 2 is the copy with a file of its own.
    EXPECT_NE(PathsOf(0).at(2), original);
}

TEST_F(PlaylistRenameTest, APresetAndItsPlaylistCopyThePresetFirstThenThePlaylistWithIt)
{
    Select({8, 9});
    mView->DuplicateCurrentSelection();
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C", "B (1)"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"b1", "b1", "b2"}));
    // The order shows in the counts: B first grows to three presets, and its copy must have three
    // as well. Copying the playlist first would give it only two.
    EXPECT_EQ(Names(3), Names(1));
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(PlaylistRenameTest, TwoDuplicatedPlaylistsAreAppendedInRowOrder)
{
    // Row 8 is named first on purpose; A's copy must still come before B's.
    Select({8, 0});
    mView->DuplicateCurrentSelection();
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C", "A (1)", "B (1)"}));
    EXPECT_EQ(Names(3), Names(0));
    EXPECT_EQ(Names(4), Names(1));
    EXPECT_NE(PathsOf(3).front(), PathsOf(0).front()) << "copies of their own";
}

TEST_F(PlaylistRenameTest, ARefusedPlaylistCopyLetsTheOthersThroughAndIsTold)
{
    // A file where the copy's folder would go: creating "A (1)" fails.
    std::ofstream(Folder("A (1)")) << "not a folder";
    Select({0, 8});
    mView->DuplicateCurrentSelection();
    ASSERT_TRUE(TestWaits::PumpQueued());
    // A's failure must not stop the loop or leave an empty entry: B's copy takes index 3, directly
    // after C.
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C", "B (1)"}));
    EXPECT_EQ(Names(3), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_TRUE(MessageShown("Duplicate Error", "An error occured while duplicating playlists."));
}

TEST_F(PlaylistRenameTest, TheMenusDuplicateIsLive)
{
    Select({3});
    mView->ShowContextMenu(*mView->GetItem(3));
    const std::vector<std::string> rows = mPresenter->Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "5 Duplicate"), rows.end());
    mPresenter->Choose(JuceKelvoraLib::PlaylistComponent::kMenuDuplicate);
    ASSERT_TRUE(TestWaits::PumpQueued());
    // Seven presets and one copy, so the menu entry really ran the command and was not merely
    // listed.
    EXPECT_EQ(Names(0).size(), 8u);
}

TEST_F(PlaylistRenameTest, TasksOfAViewThatHasGoneDoNothing)
{
    Select({3});
    mView->DuplicateCurrentSelection();
    mView->PlaylistButtonTextValidated(0, "Live");
    // Three kinds of task are now waiting: a duplication, a rename and the opening of an editor,
    // the last for an item that belongs to the view.
    mView->onSmartComponentDoubleClicked(mView->GetItem(1), Click(*mView->GetItem(1)));
    mRoot.reset();
    mView = nullptr;
    ASSERT_TRUE(TestWaits::PumpQueued());
    // A rename that still ran would show as Live here, and a duplication as an eighth preset
    // below.
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names(0).size(), 7u);
}
} // namespace
} // namespace PlaylistViewTest
