// Two instances of the plug-in on one library, each with its editor: what one stores shows in
// the other's list after the other's poll, which keeps its loaded preset and selection.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponentItems.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"
#include "tests/support/FailingNextCommit.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
// Past two of the idle poll's periods, with room for a loaded machine.
constexpr std::chrono::milliseconds kFollowDeadline{15000};

// In a test body the first instance is the current one. InInstanceBeside runs a callable with the
// second as the current one, so the same helpers (ListItems, SelectedNames, PlaylistItems) read
// whichever instance they are called in.
class ProductInstancesFollowTest : public LibraryModelProduct
{
protected:
    // The names of the selected rows of this instance's list.
    std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        // Without a list the result is empty, so a comparison with an expected name fails instead
        // of crashing. A selected index outside mRows is skipped for the same reason.
        if (JuceKelvoraLib::PresetBrowserResultList* list = List())
            for (const int row : list->GetSelectedRows())
                if (row >= 0 && static_cast<size_t>(row) < list->mRows.size())
                    names.push_back(list->mRows[static_cast<size_t>(row)].mName);
        return names;
    }
    std::vector<std::string> BesideListItems()
    {
        std::vector<std::string> items;
        // The callable can only report a bool, so the items leave through the captured reference.
        InInstanceBeside([&] {
            items = ListItems();
            return true;
        });
        return items;
    }
    std::string Counter()
    {
        // Stays empty if GetStatus writes nothing. A test that compares two readings for equality
        // must first make sure that one isn't empty.
        std::string value;
        uint64_t timestamp = 0;
        JuceKelvoraLib::PresetBrowserModel::GetStatus(Browser().GetModel().mDatabase,
                                                      JuceKelvoraLib::kStatusUpdateCounter, value, timestamp);
        return value;
    }
};

// Covers both directions: four edits in the second instance followed by the first, then one save
// in the first followed by the second. "Amber" is loaded in the first throughout, so a refresh
// that drops the selection or the loaded sound shows up after any of the edits.
TEST_F(ProductInstancesFollowTest, EachInstancesListFollowsWhatTheOtherStores)
{
    ASSERT_TRUE(StartOnFreshLibrary());
    ASSERT_TRUE(SaveAs({"Mine", "Amber"}, 0.2f));
    ASSERT_TRUE(OpenInstanceBeside());
    ASSERT_TRUE(Load({"Mine", "Amber"}));
    ASSERT_EQ(SelectedNames(), std::vector<std::string>{"Amber"});

    struct SCase
    {
        const char* mEdit;
        std::function<bool()> mInSecond;
        // The row the second instance must show after the edit, or null where the edit leaves no
        // row to look for.
        const char* mShown;
    };
    // The order matters, as an edit works on what the one before it left: "Cobalt" is saved,
    // renamed to "Dune", hearted as "Dune", and deleted as "Dune".
    const SCase cases[] = {
        {"Save As", [&] { return SaveAs({"Live", "Cobalt"}, 0.5f); }, "Live/Cobalt"},
        {"rename in the info panel",
         [&] { return EditInfo({"Live", "Cobalt"}, EInfoField::kName, "Dune"); }, "Live/Dune"},
        {"heart", [&] { return ToggleHeart({"Live", "Dune"}); }, "Live/Dune <3"},
        {"delete through the popup", [&] { return DeleteThroughPopup({"Live", "Dune"}); }, nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mEdit);
        ASSERT_TRUE(InInstanceBeside(c.mInSecond));
        const std::vector<std::string> stored = BesideListItems();
        // Checked before the wait, because the wait compares the two lists only with each other.
        // Here the edit itself is seen in the second's list.
        if (c.mShown != nullptr)
            EXPECT_NE(std::find(stored.begin(), stored.end(), c.mShown), stored.end());
        // The whole lists are compared, so order and hearts must agree too, not just the edited
        // row. Pumping lets the first instance's timer run; the deadline is an upper limit, and
        // the wait ends as soon as the lists match.
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return ListItems() == stored; }, kFollowDeadline))
            << "the first instance's list stays as it was: " << ::testing::PrintToString(ListItems())
            << " beside " << ::testing::PrintToString(stored) << " counter " << Counter() << " timer "
            << Browser().getTimerInterval(0);
        // The view kept: the loaded preset's row stays selected, the sound loaded.
        EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Amber"});
        EXPECT_EQ(Manager().GetEditedPreset().mPreset.mId.mName, "Amber");
    }

    // The first's own edit, followed by the second; the first's list shows it at once.
    ASSERT_TRUE(SaveAs({"Mine", "Ember"}, 0.7f));
    // Read with no pumping after the save, so a list that caught up only at a later poll would
    // fail the next check.
    const std::vector<std::string> own = ListItems();
    EXPECT_NE(std::find(own.begin(), own.end(), "Mine/Ember"), own.end());
    bool followed = false;
    InInstanceBeside([&] {
        // The pumping happens inside the callable, so that ListItems reads the second instance's
        // list while it waits.
        followed = TestWaits::PumpUntil([&] { return ListItems() == own; }, kFollowDeadline);
        return true;
    });
    EXPECT_TRUE(followed) << "the second instance's list stays as it was";
}

TEST_F(ProductInstancesFollowTest, EachInstancesPlaylistsFollowWhatTheOtherStores)
{
    ASSERT_TRUE(StartOnFreshLibrary());
    ASSERT_TRUE(SaveAs({"Mine", "Amber"}, 0.2f));
    ASSERT_TRUE(OpenInstanceBeside());
    const auto besidePlaylists = [&] {
        std::vector<std::string> items;
        InInstanceBeside([&] {
            items = PlaylistItems();
            return true;
        });
        return items;
    };
    // Added in the second, then in the first: each shows the other's entry.
    ASSERT_TRUE(InInstanceBeside([&] { return AddToPlaylist({"Mine", "Amber"}, 0, "Gig"); }));
    const std::vector<std::string> one = besidePlaylists();
    // PlaylistItems gives one string for a playlist with its entries, such as "Gig: Amber|", so
    // one item means one playlist.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return PlaylistItems() == one; }, kFollowDeadline))
        << ::testing::PrintToString(PlaylistItems()) << " beside " << ::testing::PrintToString(one);
    ASSERT_TRUE(AddToPlaylist({"Basics", "Arp Pulse", true}, 0, "Gig"));
    const std::vector<std::string> two = PlaylistItems();
    // Adding to the same playlist lengthens its string rather than adding an item. If nothing had
    // changed, the wait below would be met by the state from before the edit.
    ASSERT_NE(two, one);
    bool followed = false;
    InInstanceBeside([&] {
        followed = TestWaits::PumpUntil([&] { return PlaylistItems() == two; }, kFollowDeadline);
        return true;
    });
    EXPECT_TRUE(followed) << ::testing::PrintToString(besidePlaylists()) << " beside " << ::testing::PrintToString(two);
}

// A refresh rebuilding the rows would take the open editor and its text with it. The test holds an
// unconfirmed name across the other instance's change, then confirms it and expects both changes
// to end up in the playlist.
TEST_F(ProductInstancesFollowTest, ANameBeingTypedInAPlaylistRowOutlivesTheOthersChange)
{
    ASSERT_TRUE(StartOnFreshLibrary());
    ASSERT_TRUE(SaveAs({"Mine", "Amber"}, 0.2f));
    ASSERT_TRUE(AddToPlaylist({"Mine", "Amber"}, 0, "Gig"));
    ASSERT_TRUE(OpenInstanceBeside());
    JuceKelvoraLib::PlaylistComponent* view = PlaylistView();
    ASSERT_NE(view, nullptr);
    const int32_t header = Playlists().FindHeaderRow(Playlists().GetPlaylist(0).mIdx);
    // Looked up anew on each call, so the checks see the component the view holds at that moment
    // and not a pointer from before a refresh. It is null if the row holds another kind of item.
    const auto item = [&] { return dynamic_cast<JuceKelvoraLib::PlaylistComponentEditableButton*>(view->GetItem(header)); };
    ASSERT_NE(item(), nullptr);
    // The playlist's name double-clicked and a new one typed, not yet confirmed.
    view->onSmartComponentDoubleClicked(item(), LeftClickAt(*item(), item()->getLocalBounds().getCentre().toFloat(), {}));
    ASSERT_TRUE(TestWaits::PumpQueued());
    ASSERT_TRUE(item()->IsEditorShowing());
    // The false keeps the editor from sending a text change message; the new name exists only in
    // the editor until Return.
    item()->GetEditor()->mEditor.setText("Encore", false);
    // The other instance adds an entry meanwhile; the follow (what the idle poll runs) waits.
    ASSERT_TRUE(InInstanceBeside([&] { return AddToPlaylist({"Basics", "Arp Pulse", true}, 0, "Gig"); }));
    // Called directly, so the refusal is seen at once instead of being inferred from a list that
    // didn't change for a while.
    EXPECT_FALSE(Browser().FollowOtherInstances());
    ASSERT_NE(item(), nullptr);
    EXPECT_TRUE(item()->IsEditorShowing()) << "the row's editor stays open";
    EXPECT_EQ(item()->GetEditor()->mEditor.getText().toStdString(), "Encore");
    // Return takes the name; then the other's entry shows too.
    item()->textEditorReturnKeyPressed(item()->GetEditor()->mEditor);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(Playlists().GetPlaylist(0).mName, "Encore");
    // One string proves both edits: the name typed here and the entry added beside. A rename that
    // wrote back an old copy of the playlist would lose " Arp Pulse|".
    EXPECT_TRUE(TestWaits::PumpUntil(
        [&] { return PlaylistItems() == std::vector<std::string>{"Encore: Amber| Arp Pulse|"}; }, kFollowDeadline))
        << ::testing::PrintToString(PlaylistItems());
}

TEST_F(ProductInstancesFollowTest, ASaveKeepsTheHeartTheOtherInstanceGave)
{
    ASSERT_TRUE(StartOnFreshLibrary());
    ASSERT_TRUE(SaveAs({"Mine", "Amber"}, 0.2f));
    ASSERT_TRUE(OpenInstanceBeside());
    ASSERT_TRUE(InInstanceBeside([&] { return ToggleHeart({"Mine", "Amber"}); }));
    // Compares whole items, so a plain "Mine/Amber" doesn't count. It reads the current instance's
    // list and so serves for both.
    const auto hearted = [&] {
        const std::vector<std::string> items = ListItems();
        return std::find(items.begin(), items.end(), "Mine/Amber <3") != items.end();
    };
    ASSERT_TRUE(TestWaits::PumpUntil(hearted, kFollowDeadline)) << "the first instance follows the heart";
    // The first instance, "Amber" still loaded from before the heart, saves a new sound.
    ASSERT_TRUE(Save(0.6f));
    // Checked straight after the save, before any poll could bring the heart back from elsewhere.
    EXPECT_TRUE(hearted()) << ::testing::PrintToString(ListItems());
    std::string key, path;
    ASSERT_TRUE(FindRow({"Mine", "Amber"}, key, path));
    JuceKelvoraLib::PresetDataId stored;
    // Reads the preset file itself, since the list alone wouldn't show that the save had written
    // the heart away.
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetId(Browser().ResolvePresetFilePath(path), stored));
    EXPECT_TRUE(stored.mFavorite) << "the file keeps the heart";
    bool besideHearted = false;
    InInstanceBeside([&] {
        besideHearted = TestWaits::PumpUntil(hearted, kFollowDeadline);
        return true;
    });
    EXPECT_TRUE(besideHearted) << "the second instance's list keeps it too";
}

TEST_F(ProductInstancesFollowTest, AFailedEditRaisesNoNotice)
{
    ASSERT_TRUE(StartOnFreshLibrary());
    ASSERT_TRUE(SaveAs({"Mine", "Amber"}, 0.2f));
    const std::string before = Counter();
    // Two empty readings would be equal, and the comparison after the refused edits would then
    // prove nothing.
    ASSERT_FALSE(before.empty());
    // Refused under another connection's lock: the heart, the deletion.
    FavoriteWhileLocked({"Mine", "Amber"});
    DeleteWhileLocked({"Mine", "Amber"});
    const std::vector<std::string> items = ListItems();
    // One lookup rules out both edits: a heart would turn the item into "Mine/Amber <3", and a
    // deletion would remove it.
    ASSERT_NE(std::find(items.begin(), items.end(), "Mine/Amber"), items.end()) << "neither went through";
    EXPECT_EQ(Counter(), before);
    // A committed one does.
    ASSERT_TRUE(ToggleHeart({"Mine", "Amber"}));
    EXPECT_NE(Counter(), before);
}

// Makes one commit fail at different points of an edit and accepts either outcome, as long as the
// list and the counter agree on it.
TEST_F(ProductInstancesFollowTest, AnEditAndItsNoticeCommitTogetherOrNotAtAll)
{
    ASSERT_TRUE(StartOnFreshLibrary());
    const auto listed = [&](const std::string& item) {
        const std::vector<std::string> items = ListItems();
        return std::find(items.begin(), items.end(), item) != items.end();
    };
    struct SEdit
    {
        const char* mName;
        std::function<void(const std::string&)> mRun;
        // Judges by the list whether the edit was stored; for the deletion that means the item is
        // gone.
        std::function<bool(const std::string&)> mApplied;
    };
    const SEdit edits[] = {
        {"rename", [&](const std::string& name) { EditInfo({"Mine", name}, EInfoField::kName, name + "x"); },
         [&](const std::string& name) { return listed("Mine/" + name + "x"); }},
        {"heart", [&](const std::string& name) { ToggleHeart({"Mine", name}); },
         [&](const std::string& name) { return listed("Mine/" + name + " <3"); }},
        {"delete", [&](const std::string& name) { DeleteThroughPopup({"Mine", name}); },
         [&](const std::string& name) { return !listed("Mine/" + name); }},
    };
    // The failing commit comes later each time: before the edit's own (the lookups it adds),
    // the edit's, or after it; each time on a preset of its own.
    int made = 0;
    // Three edits with 0 to 7 commits let through make 24 rounds, on presets P0 to P23.
    for (const SEdit& edit : edits)
        for (int passing = 0; passing < 8; ++passing)
        {
            SCOPED_TRACE(std::string(edit.mName) + " with " + std::to_string(passing) + " passing");
            const std::string name = "P" + std::to_string(made++);
            ASSERT_TRUE(SaveAs({"Mine", name}, 0.2f));
            // Both snapshots come after the round's own save, which changes the list as well.
            const std::vector<std::string> before = ListItems();
            const std::string counted = Counter();
            {
                // With passing at 2, two commits go through before one fails. The inner block ends
                // this object's life before the outcome is read.
                CoreTest::FailingNextCommit failing(Browser().GetModel().mDatabase, passing);
                ASSERT_TRUE(failing.IsSet());
                edit.mRun(name);
            }
            TakePopupText();
            // Branches on what happened and not on the passing count, so the test needn't know how
            // many commits an edit makes. From a counter of 7, a stored edit must leave exactly 8:
            // 7 would be a missing notice, 9 a doubled one.
            if (edit.mApplied(name))
                EXPECT_EQ(Counter(), std::to_string(std::stoull(counted) + 1))
                    << "a stored edit raises the notice once";
            else
            {
                EXPECT_EQ(Counter(), counted) << "an edit not stored raises nothing";
                // The whole list must be as before, so a half-applied edit fails here even if the
                // counter stood still.
                EXPECT_EQ(ListItems(), before);
            }
        }
}

} // namespace
} // namespace LibraryModel
#endif
