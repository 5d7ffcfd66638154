// The multi loader: its rows, the refresh from the edited preset, loading into a group, and
// the faults of building it.

#include "PresetMultiLoaderTestSupport.h"

namespace
{
using namespace MultiLoaderTest;

class PresetMultiLoaderComponentTest : public PresetMultiLoaderFixture
{
};

// One case of the refresh table. mPrepare runs after the common multi is taken and before the
// widget is built; mRows and mSlot shape the build, and the fields from mShown on are the expected
// results.
struct SRefreshCase
{
    const char* mWhat;
    std::function<void(PresetMultiLoaderComponentTest&)> mPrepare;
    std::vector<SRow> mRows;
    int32_t mSlot;
    std::vector<std::string> mShown;
    bool mEnabled;
    // Group ids count from 0 and the labels show them plus one, so group 2 is labelled "3". A dash
    // stands for a row without a label widget.
    std::vector<int> mGroups;
    std::vector<std::string> mLabels;
    // Pairs of single index and state, expected in row order with one pair for each row.
    std::vector<std::pair<int, int>> mStates;
    std::vector<std::string> mCurrentName;
    std::vector<std::string> mCurrentId;
};

// Rows with equal names share a group, and groups are numbered by first appearance: A, B, A, C
// gives 0, 1, 0, 2. Rows past the end of a short slot list all show the same fallback text and so
// fall into one group.
TEST_F(PresetMultiLoaderComponentTest, TheRowsFollowTheEditedPreset)
{
    const std::vector<SRow> four(4);
    std::vector<SRow> lonely = four;
    // Without its label row 2 cannot join row 0, although both show A. It gets a group of its own,
    // which pushes C from group 2 to group 3.
    lonely[2].mGroup = false;
    const std::vector<SRefreshCase> cases = {
        {"a Single",
         [](PresetMultiLoaderComponentTest& test) {
             PresetData single;
             single.mId = Id("Solo");
             test.mManager.Take(single);
             // A modified preset puts a star behind shown names, as in "A*"; the cleared flag goes
             // with the plain "Solo" expected below.
             test.mManager.SetEditedPresetModified(false);
         },
         four, 0, {"Solo", "Solo", "Solo", "Solo"}, false, {0, 0, 0, 0}, {"1", "1", "1", "1"},
         {{0, 1}, {1, 0}, {2, 0}, {3, 0}}, {"Solo"}, {"1"}},
        {"a Multi", [](PresetMultiLoaderComponentTest&) {}, four, 0, {"A", "B", "A", "C"}, true, {0, 1, 0, 2},
         {"1", "2", "1", "3"}, {{0, 1}, {1, 0}, {2, 1}, {3, 0}}, {"A"}, {"1"}},
        {"a row without a label", [](PresetMultiLoaderComponentTest&) {}, lonely, 0, {"A", "B", "A", "C"}, true,
         {0, 1, 2, 3}, {"1", "2", "-", "4"}, {{0, 1}, {1, 0}, {2, 0}, {3, 0}}, {"A"}, {"1"}},
        {"a short slot list", [](PresetMultiLoaderComponentTest& test) { test.TakeMulti({"A", "B"}); }, four, 0,
         {"A", "B", "Four", "Four"}, true, {0, 1, 2, 2}, {"1", "2", "3", "3"}, {{0, 1}, {1, 0}, {2, 0}, {3, 0}},
         {"A"}, {"1"}},
        {"slot 2 of a preset of one slot", [](PresetMultiLoaderComponentTest& test) { test.TakeMulti({"A"}); },
         four, 2, {"A", "Four", "Four", "Four"}, true, {0, 1, 1, 1}, {"1", "2", "2", "2"},
         {{0, 1}, {1, 0}, {2, 0}, {3, 0}}, {"A"}, {"1"}},
    };
    for (const SRefreshCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // Each case starts from the same multi, so nothing prepared for the previous case leaks
        // in. The cases with an empty mPrepare run on exactly this preset.
        TakeMulti({"A", "B", "A", "C"});
        c.mPrepare(*this);
        ASSERT_TRUE(Build(LayoutXml(c.mRows), c.mSlot)) << mBuilder->GetLastError();
        // The recorders are attached after the build because the build already does a first
        // refresh. They catch only the signals of the explicit call below.
        PairRecorder states(*mMulti, "Children_State_Changed");
        PresetWidgetTest::SignalRecorder name(*mMulti, "CurrentGroupChanged_PresetName");
        PresetWidgetTest::SignalRecorder id(*mMulti, "CurrentGroupChanged_Id");
        mMulti->OnEditedPresetChanged();
        std::vector<std::string> shown;
        for (int r = 0; r < 4; ++r)
        {
            shown.push_back(Shown(r));
            EXPECT_EQ(Row(r).mLoader->isEnabled(), c.mEnabled);
            EXPECT_EQ(Row(r).mNextButton->isVisible(), c.mEnabled);
            EXPECT_EQ(Row(r).mSaveButton->isVisible(), c.mEnabled);
            EXPECT_TRUE(Row(r).mSingleButton->isVisible()) << "the Single button is not touched";
        }
        EXPECT_EQ(shown, c.mShown);
        EXPECT_EQ(Groups(), c.mGroups);
        EXPECT_EQ(Labels(), c.mLabels);
        EXPECT_EQ(states.mPairs, c.mStates);
        EXPECT_EQ(name.mTexts, c.mCurrentName);
        EXPECT_EQ(id.mTexts, c.mCurrentId);
        EXPECT_EQ(mMulti->GetCurrentGroupId(), 0);
    }
}

TEST_F(PresetMultiLoaderComponentTest, ASlotEditorShowsItsSlotsSingles)
{
    PresetData host;
    host.mId = Id("Host", 1);
    host.mId.mInstrumentIndex = 60;
    host.mSlotIds = {Id("Part One", 1), Id("Part Two", 1)};
    // The outer index is the slot minus one: slot 2 shows the second list C, A, C, B, whose groups
    // are 0, 1, 0, 2. Slot 0 shows mSlotIds instead.
    host.mSlotChildren = {{Id("A"), Id("B")}, {Id("C"), Id("A"), Id("C"), Id("B")}};
    mManager.Take(host);
    ASSERT_TRUE(BuildRows());
    mMulti->OnEditedPresetChanged();
    EXPECT_EQ(Shown(0), "Part One") << "slot 0 shows the host's slot list";
    ASSERT_TRUE(Build(LayoutXml(std::vector<SRow>(4)), 2));
    EXPECT_EQ((std::vector<std::string>{Shown(0), Shown(1), Shown(2), Shown(3)}),
              (std::vector<std::string>{"C", "A", "C", "B"}));
    EXPECT_EQ(Groups(), (std::vector<int>{0, 1, 0, 2}));
}

TEST_F(PresetMultiLoaderComponentTest, NoRowsEmitNothing)
{
    ASSERT_TRUE(Build(LayoutXml({})));
    PairRecorder states(*mMulti, "Children_State_Changed");
    mMulti->OnEditedPresetChanged();
    EXPECT_TRUE(mMulti->GetSingles().empty());
    EXPECT_TRUE(states.mPairs.empty());
    // With no rows there is no group to be current, which is reported as -1 and not as 0, a valid
    // group id.
    EXPECT_EQ(mMulti->GetCurrentGroupId(), -1);
    EXPECT_GE(CountGui("PresetMultiLoaderComponent : the current preset has changed "), 1);
}

TEST_F(PresetMultiLoaderComponentTest, RowsAreFoundByNumberOnce)
{
    ASSERT_TRUE(Build(LayoutXml(std::vector<SRow>(12))));
    // Widget names count from one, so index 9 belongs to the widgets ending in 10. Twelve rows are
    // built so that a number with two digits is matched as well.
    const auto& row = Row(9);
    EXPECT_EQ(row.mSingleButton->getName(), "PresetMultiLoader_Button_Single10");
    EXPECT_EQ(row.mPreviousButton->getName(), "PresetMultiLoader_Button_previous10");
    EXPECT_EQ(row.mResetButton->getName(), "PresetMultiLoader_Button_reset10");
    EXPECT_EQ(row.mGroupComponent->getName(), "PresetMultiLoader_SC_Group10");
    EXPECT_EQ(row.mLoader->getName(), "PresetMultiLoader_Preset_Single10");
    mMulti->UpdateAfterChildrenLoading();
    EXPECT_EQ(mMulti->GetSingles().size(), 12u) << "a second pass adds no record";

    std::vector<SRow> rows(4);
    // A row may lack its label, but not its loader. The error names the widget by its number, so
    // index 2 is reported as Single3.
    rows[2].mLoader = false;
    EXPECT_FALSE(Build(LayoutXml(rows)));
    EXPECT_NE(mBuilder->GetLastError().find(
                  "The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single3"),
              std::string::npos)
        << mBuilder->GetLastError();
}

TEST_F(PresetMultiLoaderComponentTest, MissingPopupsFailTheBuildersPassWithTheirTexts)
{
    // The two flags of LayoutXml add the save popup and the message popup, in that order; here the
    // save popup is left out.
    EXPECT_FALSE(Build(LayoutXml(std::vector<SRow>(4), false, true)));
    EXPECT_EQ(CountGui("Mandatory component preset save popup not found in PresetMultiLoaderComponent"), 1);

    EXPECT_FALSE(Build(LayoutXml(std::vector<SRow>(4), true, false)));
    EXPECT_EQ(CountGui("PresetMultiLoaderComponent: Mandatory component MessagePopup not found. (Required if you "
                       "have Reset buttons)"),
              1);
    std::vector<SRow> noReset(4);
    for (SRow& row : noReset)
        row.mReset = false;
    // Messages add up over the builds of this test, so the check compares with the count so far
    // instead of expecting zero.
    const int before = CountGui("Mandatory component MessagePopup");
    ASSERT_TRUE(Build(LayoutXml(noReset, true, false)));
    EXPECT_EQ(CountGui("Mandatory component MessagePopup"), before) << "without reset buttons it is not needed";
    EXPECT_EQ(Shown(1), "B") << "the first refresh ran";

    // A reset click without the popup (the build failed, the loader stands) is logged, not
    // thrown out of the click.
    EXPECT_FALSE(Build(LayoutXml(std::vector<SRow>(4), true, false)));
    Click(Row(0).mResetButton);
    // This text lacks the word Mandatory, which sets it apart from the messages the failed builds
    // have logged above.
    EXPECT_EQ(CountGui("PresetMultiLoaderComponent: MessagePopup not found. (Required if you have Reset buttons)"), 1);
}

TEST_F(PresetMultiLoaderComponentTest, NbChildIsBounded)
{
    EXPECT_FALSE(Build("<presetmultiloader title=\"Multi\" nb-child=\"129\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"));
    EXPECT_NE(mBuilder->GetLastError().find("too big"), std::string::npos) << mBuilder->GetLastError();
    // Leaving nb-child out fails too. It does not count as a loader without rows, which
    // NoRowsEmitNothing builds successfully.
    EXPECT_FALSE(Build("<presetmultiloader title=\"Multi\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"));
}

TEST_F(PresetMultiLoaderComponentTest, ChoosingAPresetLoadsItIntoTheWholeGroupInOneStep)
{
    ASSERT_TRUE(BuildRows());
    PresetLoaderComponent& loader = *Row(0).mLoader;
    loader.GetPopupMenu().SetCurrentSingleIndex(0);
    // Row 0 is in group 0 together with row 2, so this one choice has to load B into singles 0 and
    // 2.
    loader.SetCurrentPreset({Id("B"), 0}, true);

    EXPECT_EQ((std::vector<std::string>{Shown(0), Shown(1), Shown(2), Shown(3)}),
              (std::vector<std::string>{"B", "B", "B", "C"}));
    EXPECT_EQ(EditedSingles(), (std::vector<std::string>{"B", "B", "B", "C"}));
    EXPECT_FLOAT_EQ(Cutoff(0), 0.22f);
    EXPECT_FLOAT_EQ(Cutoff(2), 0.22f);
    // Row 1 also shows B, but its value shows that it was not loaded: the target is chosen by the
    // group held before the load, not by the new name.
    EXPECT_FLOAT_EQ(Cutoff(1), 0.1f) << "single 1 is in another group";
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    // The text shows group id 0 as 1. Both singles are loaded within one transaction, so the
    // single Undo below brings back 0.05 and 0.15 together.
    EXPECT_EQ(mManager.Transactions(), std::vector<std::string>{"Group 1 Load : B"});

    mManager.Undo();
    EXPECT_FLOAT_EQ(Cutoff(0), 0.05f);
    EXPECT_FLOAT_EQ(Cutoff(2), 0.15f);
}

TEST_F(PresetMultiLoaderComponentTest, InsideAnOpenTransactionTheLoadsJoinIt)
{
    ASSERT_TRUE(BuildRows());
    // The loader must neither start a transaction of its own nor end this one. If it did, the list
    // below would hold a second entry or the outer transaction would be closed too early.
    mManager.mUndo.BeginTransaction("Outer", true);
    Row(3).mLoader->SetCurrentPreset({Id("A"), 0}, true);
    EXPECT_TRUE(mManager.mUndo.IsInTransaction()) << "left open";
    mManager.mUndo.EndTransaction(false);
    EXPECT_EQ(mManager.Transactions(), std::vector<std::string>{"Outer"});
    EXPECT_FLOAT_EQ(Cutoff(3), 0.11f);
}

TEST_F(PresetMultiLoaderComponentTest, AWholeMultiOrAPresetThatCannotBeReadChangesNothing)
{
    ASSERT_TRUE(BuildRows());
    PresetLoaderComponent& loader = *Row(0).mLoader;
    // Index -1 means the preset as a whole and not one of its singles. Together with a multi id
    // this is the combination that a single row refuses.
    loader.GetPopupMenu().SetCurrentSingleIndex(-1);
    loader.SetCurrentPreset({Id("Whole", 1), -1}, true);
    EXPECT_EQ(CountGui("Cannot copy a complete multi into a part of a multi"), 1);
    EXPECT_EQ(EditedSingles(), (std::vector<std::string>{"A", "B", "A", "C"}));
    EXPECT_EQ(Shown(0), "A");
    EXPECT_TRUE(mManager.Transactions().empty());

    loader.GetPopupMenu().SetCurrentSingleIndex(0);
    // No preset called Gone can be read. The row has to fall back to the name it had, and the rest
    // of its group must not change either.
    loader.SetCurrentPreset({Id("Gone"), 0}, true);
    EXPECT_EQ((std::vector<std::string>{Shown(0), Shown(2)}), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(EditedSingles(), (std::vector<std::string>{"A", "B", "A", "C"}));
    EXPECT_EQ(mMulti->GetSinglePresetId(0).mName, "A");
    EXPECT_FLOAT_EQ(Cutoff(0), 0.05f);
}

TEST_F(PresetMultiLoaderComponentTest, TheModifiedMarkFollowsTheGroupOnce)
{
    ASSERT_TRUE(BuildRows());
    PresetWidgetTest::SignalRecorder name(*mMulti, "CurrentGroupChanged_PresetName");
    mManager.SetEditedPresetModified(true);
    // The arguments after the id are slot and single. Single 0 is in group 0, so rows 0 and 2 both
    // get the star.
    mManager.AnnounceSlotPreset(Id("A"), 0, 0);
    EXPECT_EQ(Shown(0), "A*");
    EXPECT_EQ(Shown(2), "A*") << "the whole group is marked";
    EXPECT_EQ(Shown(1), "B");
    // Single 2 is in the group that is already marked, so the recorder must still hold just the
    // one text from the first announcement.
    mManager.AnnounceSlotPreset(Id("A"), 0, 2);
    EXPECT_EQ(name.mTexts, std::vector<std::string>{"A*"}) << "a marked row does not send the name again";
    // The loader was built for slot 0, so slot 1 is not its concern, and single -1 in the next
    // call names no row.
    mManager.AnnounceSlotPreset(Id("A"), 1, 1);
    mManager.AnnounceSlotPreset(Id("A"), 0, -1);
    EXPECT_EQ(Shown(1), "B") << "another slot or no single changes nothing";
}
} // namespace
