// The multi loader's clicks: the group menu and its moves, the current group, stepping
// through presets, renaming, saving and resetting a single, and undo after the view went.

#include "PresetMultiLoaderTestSupport.h"

#include <filesystem>

namespace
{
using namespace MultiLoaderTest;

class PresetMultiLoaderGroupsTest : public PresetMultiLoaderFixture
{
public:
    // Opens the group menu of the single and answers it.
    void ChooseGroup(int single, int id)
    {
        Click(Row(single).mGroupComponent);
        // Menu ids are group ids plus one, and 0 dismisses the menu. Answering 4 therefore picks
        // group id 3.
        mPresenter->Choose(id);
    }
};

TEST_F(PresetMultiLoaderGroupsTest, TheMenuListsTheGroupsAndTheFreeOne)
{
    ASSERT_TRUE(BuildRows());
    Click(Row(1).mGroupComponent);
    EXPECT_EQ(mPresenter->mTarget, Row(1).mGroupComponent);
    // Four singles fill three groups, so one group is free and is offered as 4. Each existing
    // group is listed with the name its singles share.
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"header Assign To", "1 G1: A", "2 G2: B", "3 G3: C",
                                                            "separator", "4 Create New group"}));
    mPresenter->Choose(0);
    EXPECT_EQ(Groups(), (std::vector<int>{0, 1, 0, 2}));
    EXPECT_TRUE(mManager.Transactions().empty()) << "dismissal adds no change";

    // Four different names use up all four groups. No free one is left, so the last entry is
    // disabled and carries id 0, the same as a dismissal.
    TakeMulti({"A", "B", "C", "Pad (live)"});
    mMulti->OnEditedPresetChanged();
    Click(Row(0).mGroupComponent);
    EXPECT_EQ(mPresenter->Rows().back(), "0 Create New group disabled") << "every single is alone";
    mPresenter->Choose(0);
    EXPECT_EQ(Groups(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(mManager.Transactions().empty());
}

TEST_F(PresetMultiLoaderGroupsTest, AWidgetDeletedWhileItsMenuIsOpenAppliesNothing)
{
    ASSERT_TRUE(BuildRows());
    Click(Row(2).mGroupComponent);
    // The presenter still holds the menu's answer after the widget is destroyed. The answer given
    // below must notice that and do nothing.
    mBuilder.reset();
    mRoot.reset();
    mMulti = nullptr;
    mPresenter->Choose(4);
    EXPECT_TRUE(mManager.Transactions().empty());
}

TEST_F(PresetMultiLoaderGroupsTest, ASingleMovedIntoAnEmptyGroupTakesTheGroupsSuffix)
{
    ASSERT_TRUE(BuildRows());
    // Single 0 still has the name A, and a refresh groups rows by equal names. Without a suffix
    // the moved single would fall back into group 0 at the next refresh.
    ChooseGroup(2, 4);
    EXPECT_EQ(Shown(2), "A (3)") << "the suffix is the group id, shown to the user as 4";
    EXPECT_EQ(Row(2).mGroupComponent->GetText(), "4");
    EXPECT_EQ(EditedSingles()[2], "A (3)");
    EXPECT_FLOAT_EQ(Cutoff(2), 0.15f) << "a new group keeps the sound";
    EXPECT_EQ(mManager.Transactions(), std::vector<std::string>{"Assign Voice 3 to Group : 1 --> 4"});
    TakeMulti({"A", "B", "A", "C"});
    mMulti->OnEditedPresetChanged();
    // C is used by this single alone, so moving it from group 2 to the free group 3 causes no
    // clash and needs no suffix.
    mMulti->AssignGroupId(3, 3);
    EXPECT_EQ(Shown(3), "C") << "a unique name stays";
}

TEST_F(PresetMultiLoaderGroupsTest, MovingOnReplacesTheSuffixButNeverCutsAUsersName)
{
    // Twelve rows are needed to reach group id 10. The names set below use groups 0 to 3, which
    // leaves 4 and above free.
    ASSERT_TRUE(Build(LayoutXml(std::vector<SRow>(12))));
    TakeMulti({"A", "B", "A", "C", "D", "D", "D", "D", "D", "D", "D", "D"});
    mMulti->OnEditedPresetChanged();
    mMulti->AssignGroupId(2, 4);
    ASSERT_EQ(Shown(2), "A (4)");
    // This keeps "A (4)" in use after single 2 leaves group 4. Otherwise the name would be unique,
    // and a unique name is kept as it is.
    mMulti->AssignGroupId(4, 4);
    ASSERT_EQ(Shown(4), "A (4)") << "single 4 joins it";
    mMulti->AssignGroupId(2, 10);
    EXPECT_EQ(Shown(2), "A (10)") << "not A (4) (10)";

    // The user's own bracket holds a word and not a group id, so it belongs to the name and the
    // new suffix goes behind it.
    TakeMulti({"Pad (live)", "B", "Pad (live)", "C", "D", "D", "D", "D", "D", "D", "D", "D"});
    mMulti->OnEditedPresetChanged();
    mMulti->AssignGroupId(2, 5);
    EXPECT_EQ(Shown(2), "Pad (live) (5)") << "a name of the user's is never cut";
}

TEST_F(PresetMultiLoaderGroupsTest, JoiningAGroupCopiesItsFirstSingleAndUndoMovesBack)
{
    ASSERT_TRUE(BuildRows());
    // Changes the live value of single 1, the first of group 1. Finding 0.77 in single 3
    // afterwards proves that joining copies the edited sound and not the stored preset B.
    SetCutoff(1, 0.77f);
    ChooseGroup(3, 2);
    EXPECT_EQ(Shown(3), "B");
    EXPECT_EQ(Groups(), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(Row(3).mGroupComponent->GetText(), "2");
    EXPECT_FLOAT_EQ(Cutoff(3), 0.77f);
    EXPECT_EQ(EditedSingles()[3], "B");
    // Groups and voices are numbered from one here: single 3 is Voice 4, and it moves from group
    // id 2 to 1. The copied parameter is part of the same transaction.
    EXPECT_EQ(mManager.Transactions(), std::vector<std::string>{"Assign Voice 4 to Group : 3 --> 2 | Voice4_Cutoff"});

    mManager.Undo();
    EXPECT_EQ(Row(3).mGroupId, 2) << "undo assigns the previous group";
    mManager.Redo();
    EXPECT_EQ(Row(3).mGroupId, 1);
}

TEST_F(PresetMultiLoaderGroupsTest, UndoAndRedoAfterAViewReloadTouchNoFreedWidget)
{
    ASSERT_TRUE(BuildRows());
    ChooseGroup(3, 2);
    mManager.Later();
    mMulti->SetSingleName("Lead", 0);
    ASSERT_TRUE(BuildRows()) << "the view reloads: the old widget is gone";
    const auto transactions = mManager.Transactions();
    // The undo entries were recorded by the old widget and outlive it. The group move needs that
    // widget and is only logged as gone, while the rename works through the manager's edited
    // preset.
    while (mManager.mUndo.CanUndo())
        mManager.Undo();
    EXPECT_EQ(EditedSingles()[0], "A") << "the rename undoes through the edited preset";
    while (mManager.mUndo.CanRedo())
        mManager.Redo();
    EXPECT_EQ(EditedSingles()[0], "Lead");
    EXPECT_EQ((std::vector<std::string>{Shown(0), Shown(2)}), (std::vector<std::string>{"Lead", "Lead"}))
        << "the living widget is refreshed";
    EXPECT_GE(CountGui("the multi loader is gone"), 1);
    // Undoing and redoing must not record anything themselves, or the history would grow with
    // every pass.
    EXPECT_EQ(mManager.Transactions(), transactions);
}

TEST_F(PresetMultiLoaderGroupsTest, TheCurrentGroupMovesOverEnabledGroupsOnly)
{
    ASSERT_TRUE(BuildRows());
    PresetWidgetTest::SignalRecorder id(*mMulti, "CurrentGroupChanged_Id");
    Row(1).mSingleButton->SetToggleState(false);
    for (int r : {0, 2, 3})
        Row(r).mSingleButton->SetToggleState(true);
    // The argument is a step and not a group id: +1 from group 0 skips the disabled group 1 and
    // lands on 2.
    mMulti->SelectCurrentGroup(1);
    EXPECT_EQ(mMulti->GetCurrentGroupId(), 2) << "group 1 is switched off";
    mMulti->SelectCurrentGroup(1);
    EXPECT_EQ(mMulti->GetCurrentGroupId(), 0) << "wraps";
    mMulti->SelectCurrentGroup(-1);
    EXPECT_EQ(mMulti->GetCurrentGroupId(), 2);
    // The signal sends the id plus one, so moving to groups 2, 0 and 2 gives "3", "1" and "3".
    EXPECT_EQ(id.mTexts, (std::vector<std::string>{"3", "1", "3"}));

    // Switching off the last enabled single of the current group moves on.
    Row(3).mSingleButton->SetToggleState(false);
    Click(Row(3).mSingleButton);
    // Single 3 was the only member of group 2, so the current group moves to 0, where singles 0
    // and 2 are still enabled.
    EXPECT_EQ(mMulti->GetCurrentGroupId(), 0);
    EXPECT_EQ(CountGui("No enabled voice with current group id"), 1);
    Row(0).mSingleButton->SetToggleState(false);
    Click(Row(0).mSingleButton);
    EXPECT_EQ(mMulti->GetCurrentGroupId(), 0) << "single 2 still plays group 0";
    Row(2).mSingleButton->SetToggleState(false);
    Click(Row(2).mSingleButton);
    EXPECT_EQ(mMulti->GetCurrentGroupId(), 0) << "no other enabled group: it stays";
    // Single 2 was the last one enabled. The message is logged a second time although there is no
    // group to move to.
    EXPECT_EQ(CountGui("No enabled voice with current group id"), 2);
}

TEST_F(PresetMultiLoaderGroupsTest, PreviousAndNextStepThroughTheMenusPresets)
{
    ASSERT_TRUE(BuildRows());
    // The menu lists A, B, C and the singles of the multi Whole, by name.
    Click(Row(0).mPreviousButton);
    EXPECT_EQ(Shown(0), "A") << "nothing before the first entry";
    EXPECT_TRUE(mManager.Transactions().empty());
    Click(Row(1).mNextButton);
    EXPECT_EQ(Shown(1), "C");
    // The value differs from the 0.1 that single 1 starts with, so the step has loaded C and not
    // just changed the shown name.
    EXPECT_FLOAT_EQ(Cutoff(1), 0.33f) << "the target is loaded";
    EXPECT_EQ(EditedSingles()[1], "C");
    Click(Row(0).mNextButton);
    EXPECT_EQ((std::vector<std::string>{Shown(0), Shown(2)}), (std::vector<std::string>{"B", "B"}))
        << "loaded into the group";
    EXPECT_FLOAT_EQ(Cutoff(2), 0.22f);
}

TEST_F(PresetMultiLoaderGroupsTest, AfterTheManagerChangedNextMeetsASavedPresetAndSkipsADeletedOne)
{
    // The presets must exist as files as well as in the browser's rows, because a step loads its
    // target. The two distinct values tell later which file was read.
    WriteSingle("D", 0.55f);
    WriteSingle("Bz", 0.66f);
    mBrowser->mRows = {Id("A"), Id("B"), Id("C"), Id("D")};
    ASSERT_TRUE(BuildRows());
    Click(Row(0).mNextButton);
    ASSERT_EQ(Shown(0), "B");
    // "Bz" saved and "C" deleted: the browser controller tells the manager's listeners.
    mBrowser->mRows = {Id("A"), Id("B"), Id("Bz"), Id("D")};
    // The shown preset B remains in the new list, so stepping continues from its place there: B,
    // Bz, D. A menu still holding the old list would offer the removed C next.
    mManager.PostListenerMessage(JuceKelvoraLib::IPresetManager::kPresetManagerChanged);
    Click(Row(0).mNextButton);
    EXPECT_EQ(Shown(0), "Bz");
    EXPECT_FLOAT_EQ(Cutoff(0), 0.66f);
    Click(Row(0).mNextButton);
    EXPECT_EQ(Shown(0), "D");
    EXPECT_FLOAT_EQ(Cutoff(0), 0.55f);
}

TEST_F(PresetMultiLoaderGroupsTest, InSingleModeAMultisSinglesAreSteppedOverAsOne)
{
    ASSERT_TRUE(BuildRows());
    // Puts the row on the first single of the multi Whole, so the next step has to pass the others
    // of the same multi.
    Row(1).mLoader->SetCurrentPreset({Id("Whole", 1), 0}, false);
    Click(Row(1).mNextButton);
    EXPECT_EQ(Shown(1), "A") << "past the multi's other singles";
    EXPECT_FLOAT_EQ(Cutoff(1), 0.11f);
    // Goes back to the same starting point, since the step before has moved the row to A.
    Row(1).mLoader->SetCurrentPreset({Id("Whole", 1), 0}, false);
    Click(Row(1).mPreviousButton);
    EXPECT_EQ(Shown(1), "C");
}

TEST_F(PresetMultiLoaderGroupsTest, RenamingNamesTheGroupWithOneChangePerSingle)
{
    ASSERT_TRUE(BuildRows());
    // The second argument is a single and not a group. Singles 0 and 2 share group 0, so both are
    // renamed, as two changes inside one transaction.
    mMulti->SetSingleName("Lead", 0);
    EXPECT_EQ(EditedSingles(), (std::vector<std::string>{"Lead", "B", "Lead", "C"}));
    EXPECT_EQ(Shown(2), "Lead*");
    EXPECT_EQ(mManager.Transactions(),
              std::vector<std::string>{"Single 1 rename : A --> Lead | Single 1 rename : A --> Lead"});
    // Clearing the flag first shows that renaming to the same name still marks the preset as
    // modified, even though it records no transaction.
    mManager.SetEditedPresetModified(false);
    mMulti->SetSingleName("Lead", 2);
    EXPECT_EQ(mManager.Transactions().size(), 1u) << "the same name adds no change";
    EXPECT_TRUE(mManager.GetEditedPreset().mModified);
    // One step takes back both renames because they share a transaction. The modified mark stays,
    // hence the star in "A*".
    mManager.Undo();
    EXPECT_EQ(EditedSingles(), (std::vector<std::string>{"A", "B", "A", "C"}));
    EXPECT_EQ(Shown(2), "A*");

    PresetData host;
    host.mId = Id("Host", 1);
    host.mId.mInstrumentIndex = 60;
    host.mSlotIds = {Id("Part One", 1), Id("Part Two", 1)};
    host.mSlotChildren = {{Id("A"), Id("B")}, {Id("C"), Id("A"), Id("C"), Id("B")}};
    mManager.Take(host);
    ASSERT_TRUE(Build(LayoutXml(std::vector<SRow>(4)), 2));
    // The loader edits slot 2, so single 1 is mSlotChildren[1][1]. The entry of the same index in
    // the first slot must keep its name B.
    mMulti->SetSingleName("Bright", 1);
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mSlotChildren[1][1].mName, "Bright");
    EXPECT_EQ(mManager.GetEditedPreset().mPreset.mSlotChildren[0][1].mName, "B");
    EXPECT_EQ(Shown(1), "Bright*");
}

TEST_F(PresetMultiLoaderGroupsTest, TheSaveButtonOffersTheSingleAndTheConfirmationWritesASingle)
{
    ASSERT_TRUE(BuildRows());
    auto* popup = dynamic_cast<RecordingPresetSavePopup*>(mBuilder->FindComponent("PresetSavePopup"));
    ASSERT_NE(popup, nullptr);
    // Singles 0 and 2 share a name but now differ in sound, so the value in the saved file tells
    // which of them was written.
    SetCutoff(2, 0.66f);
    Click(Row(2).mSaveButton);
    EXPECT_EQ(popup->mOfferedId.mName, "A");
    // The popup is given the single's number counted from one, so row 2 is offered as 3.
    EXPECT_EQ(popup->mSingle, 3);
    EXPECT_EQ(popup->mListener, mMulti);

    // Stands in for the user's confirmation. The id passed here does not say which single to save;
    // that comes from the save click above.
    mMulti->PopupSaveOk(Id("Saved", 0, "Mine"));
    const std::string path = FileNamed(mManager.GetRootFolder(), "Saved");
    ASSERT_FALSE(path.empty()) << "one Single preset was written";
    PresetData saved;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(path, saved, true, false, true));
    EXPECT_EQ(saved.mId.mMode, 0);
    EXPECT_FLOAT_EQ(saved.mValues.at(CutoffName(0)), 0.66f) << "single 2's values moved to single 0";
    EXPECT_EQ((std::vector<std::string>{Shown(0), Shown(2)}), (std::vector<std::string>{"Saved", "Saved"}))
        << "shown and loaded into the group";

    // One id has an empty pack, the other a pack that leads out of the root folder. Neither may
    // produce a file.
    for (const PresetDataId& refused : {Id("Nameless", 0, ""), Id("Escape", 0, "../Out")})
    {
        TakeMulti({"A", "B", "A", "C"});
        mMulti->PopupSaveOk(refused);
        // The search covers the test's directory and not just the manager's root folder, since the
        // pack "../Out" points outside that root.
        EXPECT_EQ(FileNamed(mDir.Path(), refused.mName), "") << refused.mPack;
        EXPECT_EQ(Shown(1), "B") << "still refreshed";
    }
}

TEST_F(PresetMultiLoaderGroupsTest, ResetAsksThenSetsOnlyThatSinglesDefaults)
{
    ASSERT_TRUE(BuildRows());
    auto* popup = dynamic_cast<MessagePopup*>(mBuilder->FindComponent("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    std::vector<int> resets;
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(mMulti->GetSignal("SingleWasReset", entry));
    using Signal = JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_int>;
    // The cast needs exactly the signal type of the entry; boost::any_cast throws on a different
    // one.
    boost::any_cast<Signal*>(entry.object)->connect([&](int single) { resets.push_back(single); });
    // Moves all four singles away from their defaults, so that a reset reaching the wrong single
    // would be seen.
    for (int v = 0; v < 4; ++v)
        SetCutoff(v, 0.9f);

    Click(Row(1).mResetButton);
    EXPECT_EQ(popup->GetTitleText(), "Reset");
    EXPECT_EQ(popup->GetMessageText(), "Are you sure you want to reset this single ?");
    EXPECT_FALSE(popup->GetButton(2)->isVisible()) << "two buttons show";
    EXPECT_EQ(popup->GetButton(0)->GetText(), "Reset");
    EXPECT_EQ(popup->GetButton(1)->GetText(), "Cancel");
    EXPECT_FLOAT_EQ(Cutoff(1), 0.9f) << "nothing before the answer";

    popup->GetButton(1)->mouseUp(PresetWidgetTest::MouseOn(*popup->GetButton(1)));
    EXPECT_FLOAT_EQ(Cutoff(1), 0.9f);
    // Cancelling has ended the first question, so the button has to be clicked again before the
    // reset can be confirmed.
    Click(Row(1).mResetButton);
    popup->GetButton(0)->mouseUp(PresetWidgetTest::MouseOn(*popup->GetButton(0)));
    EXPECT_FLOAT_EQ(Cutoff(1), 0.1f);
    for (int v : {0, 2, 3})
        EXPECT_FLOAT_EQ(Cutoff(v), 0.9f);
    // The signal carries the single's index counted from 0. One entry means that the cancelled
    // question sent nothing.
    EXPECT_EQ(resets, std::vector<int>{1});

    // With reset-preset-name a confirmed reset loads the preset of that name instead of setting
    // the defaults, and single-type replaces the word "single" in the question.
    ASSERT_TRUE(Build(LayoutXml(std::vector<SRow>(4), true, true, "reset-preset-name=\"Init\" single-type=\"voice\"")));
    // The new build has its own popup, so it must be looked up again; the earlier pointer belongs
    // to the previous build.
    popup = dynamic_cast<MessagePopup*>(mBuilder->FindComponent("MessagePopup"));
    Click(Row(3).mResetButton);
    EXPECT_EQ(popup->GetMessageText(), "Are you sure you want to reset this voice ?");
    popup->GetButton(0)->mouseUp(PresetWidgetTest::MouseOn(*popup->GetButton(0)));
    EXPECT_FLOAT_EQ(Cutoff(3), 0.01f) << "the factory preset of that name";
    EXPECT_EQ(Shown(3), "Init");
    EXPECT_EQ(EditedSingles()[3], "Init");
}
} // namespace
