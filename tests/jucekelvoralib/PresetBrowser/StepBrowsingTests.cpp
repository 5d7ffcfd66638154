// Step-wise browsing: the browse tree built from the categories, its walk and a rebuild in
// the middle of one, the result cursor with its wrap and its deferred load, the playlist's
// arrow keys, and the hardware display's texts.

#include "SelectionTestSupport.h"

namespace
{
using namespace SelectionTest;

// Gives each test the same small tree: one variation, two types with subtypes, and two banks. The
// filter controllers are reached by position: 0 banks, 1 types, 2 subtypes, 3 variations.
class StepBrowsingTest : public SelectionFixture
{
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        auto filters = mController->GetFilterControllers();
        Variations().mEnabled = true;
        Variations().mValues = {"Vexo V"};
        Types().mValues = {"Bass", "Pad"};
        // The cast is unchecked, so position 2 must hold the subtypes controller; a changed order
        // would make this undefined behaviour.
        auto& subtypes = static_cast<FilterSubtypesController&>(*filters[2]);
        subtypes.mSubtypesByType = {{"Bass", {"Sub Bass", "Acid"}}, {"Pad", {"Warm"}}};
        filters[0]->mValues = {"Factory", "Mine"};
        // The values were set after the controller was initialized, so the tree has to be built
        // again to contain them.
        mController->RebuildBrowseTree();
    }
    SmartFilledController& Variations() { return *mController->GetFilterControllers()[3]; }
    SmartFilledController& Types() { return *mController->GetFilterControllers()[1]; }
    SmartFilledController& Banks() { return *mController->GetFilterControllers()[0]; }
    // Tells the node being walked and the position highlighted among its children: "Types at 1"
    // means that Pad is highlighted. Without a walk it is "(none)".
    std::string Current() const
    {
        const BrowseNode* node = mController->GetCurrentBrowseNode();
        return node == nullptr ? "(none)" : node->name + " at " + std::to_string(node->currentIndex);
    }
    bool TimerRunning() { return mController->isTimerRunning(PresetBrowserController::kPendingEntryTimer); }
    int TimerInterval() { return mController->getTimerInterval(PresetBrowserController::kPendingEntryTimer); }
};

// Flattens the tree depth first into "name kind" lines. Each level of recursion puts two more
// spaces in front, so Sub Bass, two levels below Types, gets four. On the way it checks that each
// child points back to the very node that holds it, which a copied or moved node could break.
std::vector<std::string> Describe(const BrowseNode& node)
{
    std::vector<std::string> lines;
    for (const BrowseNode& child : node.children)
    {
        lines.push_back(child.name + " " + std::to_string(child.kind));
        EXPECT_EQ(child.parent, &node) << child.name;
        for (const std::string& line : Describe(child))
            lines.push_back("  " + line);
    }
    return lines;
}

// A type has kind 2 because it holds subtypes of its own, while variations, subtypes and banks are
// leaves of kind 4. Library entries each have their own kind, and their order is not that of the
// numbers.
TEST_F(StepBrowsingTest, TheTreeListsTheCategoriesAndTheLibrary)
{
    EXPECT_EQ(Describe(mController->GetBrowseTreeRoot()),
              (std::vector<std::string>{"Instruments 0", "  Vexo V 4", "Types 1", "  Bass 2", "    Sub Bass 4",
                                        "    Acid 4", "  Pad 2", "    Warm 4", "My Library 5", "  Recently Played 7",
                                        "  Liked Sounds 8", "  My Presets 6", "My Banks 3", "  Factory 4",
                                        "  Mine 4"}));
    // A disabled category loses its whole group, heading included, rather than leaving an empty
    // one. The library depends on no filter and stays.
    for (SmartFilledController* disabled : {&Variations(), &Types(), &Banks()})
        disabled->mEnabled = false;
    mController->RebuildBrowseTree();
    EXPECT_EQ(Describe(mController->GetBrowseTreeRoot()),
              (std::vector<std::string>{"My Library 5", "  Recently Played 7", "  Liked Sounds 8", "  My Presets 6"}));
}

TEST_F(StepBrowsingTest, SteppingBackFromTheFirstTypeEndsTheWalk)
{
    // With no walk under way, a step forward starts one at Types, not at Instruments, the first
    // group of the tree.
    mController->StepBrowseNode(1);
    EXPECT_EQ(Current(), "Types at 0");
    mController->StepBrowseNode(1);
    EXPECT_EQ(Current(), "Types at 1");
    // Types has two children, so a step of 5 from position 1 stays on the last one; there is no
    // wrap here, unlike in the result list.
    mController->StepBrowseNode(5);
    EXPECT_EQ(Current(), "Types at 1");
    mController->StepBrowseNode(-1);
    // The first step back goes from 1 to 0, the second leaves the group and with it the walk.
    mController->StepBrowseNode(-1);
    EXPECT_EQ(Current(), "(none)");
}

TEST_F(StepBrowsingTest, EnteringACategorySelectsTheHighlightedValue)
{
    mController->StepBrowseNode(1);
    mController->EnterBrowseNode();
    EXPECT_EQ(Types().mSelectedValues, (std::set<std::string>{"Bass"}));
    EXPECT_EQ(Current(), "Bass at 0");
    // Bass lists Sub Bass and then Acid, so one step highlights Acid. Entering it sets the subtype
    // filter, not the type filter, and the cursor then stands on a leaf.
    mController->StepBrowseNode(1);
    mController->EnterBrowseNode();
    EXPECT_EQ(mController->GetFilterControllers()[2]->mSelectedValues, (std::set<std::string>{"Acid"}));
    EXPECT_EQ(Current(), "Acid at 0");
}

TEST_F(StepBrowsingTest, SteppingBackFromTheLibrarysFirstChildReentersTheRoot)
{
    // Starts at Instruments, the first group, where a plain step would start at Types.
    mController->BeginFilterBrowsing();
    EXPECT_TRUE(mController->IsBrowsingKeysActive());
    EXPECT_EQ(Current(), "Instruments at 0");
    // The next group: the parent steps on and enters the library.
    mController->BrowseNext(false);
    mController->BrowseNext(false);
    EXPECT_EQ(Current(), "My Library at 0");
    // Stepping back from position 0 has a different result here than in Types: the walk goes on at
    // the first group instead of ending.
    mController->StepBrowseNode(-1);
    EXPECT_EQ(Current(), "Instruments at 0");
}

TEST_F(StepBrowsingTest, TheLibrarysChildrenSwitchTheResultModes)
{
    mController->BeginFilterBrowsing();
    mController->BrowseNext(false);
    mController->BrowseNext(false);
    // Position 1 of the library is Liked Sounds. No view is attached, so entering it makes the
    // controller switch to favorites itself.
    mController->StepBrowseNode(1);
    mController->EnterBrowseNode();
    EXPECT_TRUE(mController->IsFavoritesOnly());
    EXPECT_EQ(Current(), "Liked Sounds at 0");
}

TEST_F(StepBrowsingTest, ARebuildDuringAWalkEndsIt)
{
    mController->StepBrowseNode(1);
    mController->StepBrowseNode(1);
    ASSERT_NE(mController->GetCurrentBrowseNode(), nullptr);
    Types().mValues = {"Bass", "Pad", "Keys", "Organ", "Strings"};
    // Attaching a view rebuilds the tree, with no explicit call to RebuildBrowseTree. The walk
    // must end with the old nodes, since a kept pointer would refer to freed ones.
    mController->setBrowserComponent(&mView);
    EXPECT_EQ(mController->GetCurrentBrowseNode(), nullptr);
    // Would walk freed nodes (caught by AddressSanitizer).
    mController->StepBrowseNode(1);
    // The first step starts a new walk at position 0 and this one moves to 1, so nothing of the
    // earlier walk carries over.
    mController->StepBrowseNode(1);
    EXPECT_EQ(Current(), "Types at 1");
}

// Click only counts and does not change mOn, so a test decides by itself whether the node appears
// switched on.
class RecordingNodeView : public IBrowseNodeView
{
public:
    void Highlight(bool on) override { mHighlighted = on; }
    void Click() override { ++mClicks; }
    bool IsSwitchedOn() const override { return mOn; }
    bool mHighlighted = false;
    bool mOn = false;
    int mClicks = 0;
};

class NodeViewsView : public RecordingView
{
public:
    // Hands out the address of a map element, which stays valid when others are added. Names not
    // in the map, such as Recently Played, give null. A test that uses operator[] with a new name
    // adds a view for it.
    IBrowseNodeView* FindBrowseNodeView(const std::string& name) override
    {
        const auto view = mNodeViews.find(name);
        return view != mNodeViews.end() ? &view->second : nullptr;
    }
    std::map<std::string, RecordingNodeView> mNodeViews{{"Liked Sounds", {}}, {"My Presets", {}}};
};

TEST_F(StepBrowsingTest, NodeViewsAreHighlightedAndClickedUnlessSwitchedOn)
{
    NodeViewsView view;
    // Already on, so entering this node must not click it; a click could switch it off again.
    view.mNodeViews["My Presets"].mOn = true;
    mController->setBrowserComponent(&view);
    mController->BeginFilterBrowsing();
    mController->BrowseNext(false);
    mController->BrowseNext(false);
    mController->StepBrowseNode(1);
    EXPECT_TRUE(view.mNodeViews["Liked Sounds"].mHighlighted);
    mController->EnterBrowseNode();
    EXPECT_EQ(view.mNodeViews["Liked Sounds"].mClicks, 1);
    // The view's own click does the rest.
    EXPECT_FALSE(mController->IsFavoritesOnly());
    mController->BrowseNext(false);
    EXPECT_FALSE(view.mNodeViews["Liked Sounds"].mHighlighted);
    mController->StepBrowseNode(1);
    mController->EnterBrowseNode();
    EXPECT_EQ(view.mNodeViews["My Presets"].mClicks, 0);
    // The view is a local and ends before TearDown destroys the controller, so the controller is
    // told beforehand that no views are attached.
    mController->SetViewsAttached(false);
}

// The controller lists a single instrument, so entries of 62 and 70 are passed over. The cursor
// starts at 0: a step back wraps to 2, a step forward wraps to 0, and the next one skips position
// 1 and lands on 2 again.
TEST_F(StepBrowsingTest, TheResultCursorWrapsAndSkipsUnlistedInstruments)
{
    SetEntries({Entry("A", "/a"), Entry("Other", "/o", 62), Entry("C", "/c")});
    EXPECT_EQ(mController->StepSelection(-1).second, "C");
    EXPECT_EQ(Model().mPendingIndex, 2);
    EXPECT_EQ(mController->StepSelection(1).second, "A");
    EXPECT_EQ(mController->StepSelection(1).second, "C");
    EXPECT_EQ(mController->StepSelection(1), std::make_pair(GetInstrumentName(kThisInstrumentId), std::string("A")));
    SetEntries({Entry("X", "/x", 62), Entry("Y", "/y", 70)});
    // SetEntries leaves the cursor where the previous list had it. From -1, a step forward reaches
    // position 0.
    Model().mPendingIndex = -1;
    // When no entry belongs to a listed instrument, the search still ends and settles on the first
    // entry, with an empty instrument name.
    EXPECT_EQ(mController->StepSelection(1), std::make_pair(std::string(), std::string("X")));
    EXPECT_EQ(Model().mPendingIndex, 0);
    // StepSelection moves the cursor and returns the names; loading is left to the deferred form.
    EXPECT_TRUE(LoaderCalls().empty());
}

TEST_F(StepBrowsingTest, ASecondDeferredStepCancelsTheWaitingLoad)
{
    SetEntries({Entry("A", "/a"), Entry("B", "/b"), Entry("C", "/c")});
    mController->StepSelectionDeferred(1, false);
    EXPECT_TRUE(TimerRunning());
    EXPECT_EQ(TimerInterval(), 1000);
    // The cursor moves on even though the waiting load is dropped: 0 to 1 with the first step, 1
    // to 2 with this one.
    mController->StepSelectionDeferred(1, false);
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(Model().mPendingIndex, 2);
    // No load is waiting now, so the timer starts again, and true shortens the delay from 1000 to
    // 10 ms. The step wraps from 2 to 0, which is why /a is loaded below.
    mController->StepSelectionDeferred(1, true);
    EXPECT_EQ(TimerInterval(), 10);
    // Called by hand, so the test need not wait for the message loop. The callback stops the timer
    // itself, which keeps the load from repeating.
    mController->timerCallback(PresetBrowserController::kPendingEntryTimer);
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(LoaderCalls(), (std::vector<std::string>{"init 0 /a check", "apply"}));
}

TEST_F(StepBrowsingTest, ArrowKeysInThePlaylist)
{
    mController->CreatePlaylistController();
    PlaylistController& playlists = *mController->GetPlaylistControllerObject();
    // The new playlist has no items yet, so the key is reported as not handled.
    EXPECT_FALSE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kDown));
    IPlaylistController::SPlaylistEntry header;
    header.mHeader = true;
    IPlaylistController::SPlaylistEntry preset;
    preset.mFilePath = WritePreset("Pack", "a");
    // Headers stand at 0 and 2, presets at 1 and 3. Both presets share one file, so only the index
    // tells them apart.
    playlists.SetItems({header, preset, header, preset});
    playlists.SetCurrentIndex(1);
    EXPECT_TRUE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kDown));
    EXPECT_EQ(playlists.GetCurrentIndex(), 3);
    // One load makes two calls, the preparation and the apply.
    EXPECT_EQ(LoaderCalls().size(), 2u);
    // The last preset of the last playlist: nothing further is selected.
    EXPECT_TRUE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kDown));
    EXPECT_EQ(playlists.GetCurrentIndex(), 3);
    EXPECT_EQ(LoaderCalls().size(), 2u);
    EXPECT_FALSE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kOther));
    // Going up from 3 skips the header at 2 and lands on 1.
    EXPECT_TRUE(mController->OnPlaylistKeyPressed(PresetBrowserController::EPlaylistKey::kUp));
    EXPECT_EQ(playlists.GetCurrentIndex(), 1);
}

TEST_F(StepBrowsingTest, DisplayTexts)
{
    mManager.EditedPreset().mPreset.mId.mName = "Warm Pad";
    mManager.EditedPreset().mPreset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    EXPECT_EQ(mController->GetCurrentPresetDisplayText(), "Preset:\n*Warm Pad");
    // The star marks a name equal to that of the edited preset; the first argument does not show
    // in either text.
    EXPECT_EQ(mController->GetBrowseDisplayText("Pads", "Warm Pad"), "Preset:\n*Warm Pad");
    // The comparison is case-sensitive, so "warm pad" counts as another preset. A space takes the
    // place of the star and keeps the names aligned.
    EXPECT_EQ(mController->GetBrowseDisplayText("Pads", "warm pad"), "Preset:\n warm pad");
}
} // namespace
