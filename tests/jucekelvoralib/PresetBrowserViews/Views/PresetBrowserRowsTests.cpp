/*
 * Checks how preset entries turn into rows, count texts and a selected row. A test puts entries
 * into the model or fills it, changes a header column or the edited preset, and then calls
 * UpdateView or SelectCurrentPreset on the panel. The results are read from the list's rows and
 * selection and from the header, which the panel brings up to date.
 */
#include "ViewsTestSupport.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
class RowsTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        Build();
    }
};
} // namespace

TEST_F(RowsTest, TypeThirdColumnAndTwoPartMultiFollowTheEntries)
{
    // The subtype comes before the type in "Other Bass", an empty one leaves the type alone, and
    // "Solo Lead" stands for itself without "Synth Lead" after it.
    struct SCase
    {
        std::string mSubtype;
        std::string mType;
        std::string mText;
    };
    for (const SCase& c : {SCase{"Other", "Bass", "Other Bass"}, SCase{"", "Keys", "Keys"},
                           SCase{"Solo Lead", "Synth Lead", "Solo Lead"}})
    {
        PresetBrowserEntry entry = Entry("A");
        entry.id.mSubtype = c.mSubtype;
        entry.id.mType = c.mType;
        EXPECT_EQ(PresetBrowser::MakeTypeText(entry), c.mText) << c.mSubtype << "/" << c.mType;
    }

    PresetBrowserEntry designer = Entry("A");
    designer.id.mSoundDesigner = "Someone";
    designer.id.mPack = "Basics";
    PresetBrowserEntry anyInstrument = designer;
    // The two entries differ in the instrument index alone, so an empty third column in the second
    // row can come from nothing else.
    anyInstrument.id.mInstrumentIndex = 62;
    SetEntries({designer, anyInstrument});
    std::vector<SResultListColumn>& columns = mHeader->Columns();
    const std::string own = mController->GetInstrumentName(designer.id);
    // With an empty name, the last pair below would expect the same of both rows and prove
    // nothing.
    ASSERT_FALSE(own.empty());
    const std::vector<std::vector<std::string>> expected = {{"Someone", "Someone"}, {"Basics", "Basics"}, {own, ""}};
    for (size_t option = 0; option < 3; ++option)
    {
        // The choice decides what the third column shows: 0 the sound designer, 1 the pack, 2 the
        // instrument's name. The rows change with the next UpdateView.
        columns[2].mChoice = option;
        mPanel->UpdateView(false);
        ASSERT_EQ(mList->mRows.size(), 2u);
        EXPECT_EQ(mList->mRows[0].mThirdColumn, expected[option][0]) << option;
        EXPECT_EQ(mList->mRows[1].mThirdColumn, expected[option][1]) << option;
    }

    struct SMulti
    {
        int32_t mInstrument;
        uint32_t mPart1;
        uint32_t mPart2;
        bool mTwoParts;
    };
    std::vector<PresetBrowserEntry> multis;
    // Two filled parts are needed, as the third case shows with its second part 0. They are not
    // enough, as the last case shows: it has both parts and instrument 51.
    const std::vector<SMulti> cases = {{1, 3, 4, true}, {60, 3, 4, true}, {1, 3, 0, false}, {51, 3, 4, false}};
    for (const SMulti& c : cases)
    {
        PresetBrowserEntry entry = Entry("M");
        entry.id.mMode = 1;
        entry.id.mInstrumentIndex = c.mInstrument;
        entry.id.mInstrumentPart1 = c.mPart1;
        entry.id.mInstrumentPart2 = c.mPart2;
        multis.push_back(entry);
    }
    SetEntries(multis);
    mPanel->UpdateView(false);
    // Rows are matched to cases by position. The entries share the name "M", so the name could not
    // tell them apart.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(mList->mRows[i].mTwoPartMulti, cases[i].mTwoParts) << i;
}

TEST_F(RowsTest, TheCountTextsFollowTheNumberOfResults)
{
    std::vector<std::string> events;
    SignalRecorder recorder(events);
    ASSERT_TRUE(recorder.Listen(*mHeader, "NumSelectedShowResultsText"));
    struct SCase
    {
        int mCount;
        const char* mText;
    };
    // The singular is used for zero as well as for one.
    for (const SCase& c : {SCase{0, "0 preset"}, SCase{1, "1 preset"}, SCase{2, "2 presets"}})
    {
        Fill(c.mCount);
        mPanel->SelectCurrentPreset();
        EXPECT_EQ(mHeader->GetCountText(), c.mText);
    }
    // The first signal belongs to the empty list, the first case of the loop.
    EXPECT_EQ(events.front(), "NumSelectedShowResultsText Show results (0)");
}

TEST_F(RowsTest, TheCurrentPresetsRowIsSelectedUnlessHiddenOrModifiedAfterAConversion)
{
    Fill(3);
    PresetData current;
    current.mId.mName = "P1";
    current.mId.mPack = "Pack";
    current.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    // The database knows no path for it: the entry with an empty path is the one that matches.
    mController->GetModel().mEntries[1].filePath.clear();
    mManager.EditedPreset().mPreset = current;
    mPanel->SelectCurrentPreset();
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{1});

    mManager.EditedPreset().mPreset.mId.mHideInBrowser = 1;
    mPanel->SelectCurrentPreset();
    EXPECT_TRUE(mList->GetSelectedRows().empty()) << "a playlist copy";

    mManager.EditedPreset().mPreset.mId.mHideInBrowser = 0;
    // The flag alone does not hide the row. It takes the flag and a modified preset together, so
    // clearing mModified further down, with the flag still set, brings the selection back.
    mManager.EditedPreset().mPreset.mId.mTransientFlag1 = true;
    mManager.EditedPreset().mModified = true;
    mPanel->SelectCurrentPreset();
    EXPECT_TRUE(mList->GetSelectedRows().empty());
    mManager.EditedPreset().mModified = false;
    mPanel->SelectCurrentPreset();
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{1});
}

TEST_F(RowsTest, ClearingSelectionsOnANarrowHeaderResetsTheColumnsItHas)
{
    PresetBrowserResultListHeader narrow("N", ListInfos());
    // With two columns there is no index 2, which the full header has, so clearing must keep to
    // the columns that exist.
    narrow.Columns().resize(2);
    narrow.Columns()[0].mChoices = {"A", "B"};
    narrow.Columns()[0].mChoice = 1;
    mPanel->ClearSelections(narrow, 1);
    EXPECT_EQ(narrow.Columns()[0].mChoice, 0u);
    EXPECT_EQ(narrow.Columns()[0].mTitle, "A");

    mHeader->Columns()[2].mChoice = 0;
    mController->mCalls.clear();
    mHeader->AddListener(static_cast<IResultListHeaderListener*>(mController.get()));
    // The same argument, 1, is passed for both headers. The narrow one's first column still went
    // back to choice 0, while here the third column must end up with the title "BANK".
    mPanel->ClearSelections(*mHeader, 1);
    EXPECT_EQ(mHeader->Columns()[2].mTitle, "BANK");
}
