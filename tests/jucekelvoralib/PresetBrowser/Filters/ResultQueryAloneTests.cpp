// The result query on a bare database, bare categories and fake hooks of the browser: the list
// state it runs for, the hooks' conditions in its statement and rows, and the one-pass refill
// that serves only the browser's own categories.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/LinkIndexes.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowWriter.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"

#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

// The fixed variation key 1 must match the Variations row that SetUp inserts, so the two change
// together. The type keys stay empty and characteristics are dropped, so a row gets nothing from
// these hooks beyond what its fields say.
class PlainRowHooks : public IPresetRowHooks
{
public:
    int64_t Now() const override { return 1; }
    int GetVariationKey(Database&, int32_t, uint32_t, bool) override { return 1; }
    std::string GetTypeKey(Database&, const std::string&) override { return ""; }
    std::string GetCharacteristicsTypeKey(Database&, const std::string&) override { return ""; }
    void InsertCharacteristicsTypes(Database&, const std::map<std::string, std::vector<std::string>>&) override {}
};

// Tests set the public fields between runs and the query picks them up on its next build. With the
// defaults, only the visibility condition restricts the rows.
class FakeHooks : public IResultQueryHooks
{
public:
    void ExtendFilterQuery(SFilterConditions& conditions) override
    {
        ++mExtended;
        // The fragment goes behind whatever the base already holds and carries its bound value
        // along, so a test's extension has to begin with AND.
        conditions.mBase += mExtension;
    }
    std::string GetLeadingFilterCondition() override { return mLeading; }
    std::string GetTrailingFilterCondition() override { return ""; }
    // True for every row, so instruments never narrow the list here.
    std::string GetInstrumentCondition(const std::vector<std::string>&, bool) const override { return "(0=0)"; }
    std::string GetExcludedInstrumentsCondition() const override { return ""; }
    std::string GetVisibilityCondition() const override { return "(pi.hide_in_browser = 0)"; }
    std::array<SmartFilledController*, 8> GetFilterControllers() override { return mControllers; }
    // One answer for all categories: either the browser owns each of them or it owns none.
    bool OwnsCategory(const SmartFilledController&) const override { return mOwns; }

    int mExtended = 0;
    SSqlFragment mExtension;
    std::string mLeading;
    std::array<SmartFilledController*, 8> mControllers{};
    bool mOwns = false;
};

class ResultQueryAloneTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        mModel.CreateTables();
        mModel.mDatabase.execute("INSERT INTO Variations (key_id, name) VALUES (1, 'Plain')", nullptr, nullptr);
        // All eight slots have the same pointer type, so a swapped pair would still compile. The
        // order also differs from the one given to mQuery: here variations come before
        // characteristics.
        mHooks.mControllers = {&mBanks, &mTypes, &mSubtypes, &mVariations, &mCharacteristics, &mTags, &mDesigners,
                               &mPacks};
        // Added out of alphabetical order, so rows left in the order they arrived cannot pass for
        // sorted ones. Bass alone gets the type Low, which gives the type condition something to
        // drop.
        for (const char* name : {"Cello", "Aria", "Bass"})
            Add(name, name == std::string("Bass") ? "Low" : "Keys");
    }
    void Add(const std::string& name, const std::string& type)
    {
        PresetDataId id;
        id.mName = name;
        id.mPack = "Pads";
        id.mInstrumentIndex = 51;
        id.mType = type;
        id.mSoundDesigner = "Ann";
        ASSERT_NE(mWriter.AddOrUpdatePresetRow(mModel.mDatabase, id, "/presets/" + name + ".kpreset", 9, true),
                  PresetRowWriter::kAddFailed);
    }
    // Passes an empty search and sort order 1, then reads the names from the model's entries in
    // the order the query left them there.
    std::vector<std::string> Run(bool descending)
    {
        mQuery.BuildFilterQuery("", false, false, false, false, false, 1, descending, 0, false);
        std::vector<std::string> names;
        for (const PresetBrowserEntry& entry : mModel.mEntries)
            names.push_back(entry.id.mName);
        return names;
    }

    PresetBrowserModel mModel{DbPath(), Options()};
    PlainRowHooks mRowHooks;
    PresetRowWriter mWriter{mRowHooks};
    PacksController mBanks;
    FilterTypesController mTypes;
    FilterSubtypesController mSubtypes;
    FilterCharacteristicsController mCharacteristics;
    FilterVariationsController mVariations;
    FilterTagsController mTags;
    FilterDesignersController mDesigners;
    PacksController mPacks;
    uint32_t mInstrumentKey = 51;
    // A fixed seed gives the same random sequence on each run.
    std::mt19937 mRandom{7};
    FakeHooks mHooks;
    // Declared last, so everything it is built from is constructed before it and destroyed after
    // it.
    ResultQuery mQuery{{mModel, mBanks, mTypes, mSubtypes, mCharacteristics, mVariations, mTags, mDesigners, mPacks,
                        mInstrumentKey, mRandom},
                       mHooks};
};

TEST_F(ResultQueryAloneTest, TheArgumentsBecomeTheListStateAndOrderTheRows)
{
    // Both ways of filtering must give the same order from the same rows.
    for (const bool fast : {true, false})
    {
        mQuery.List().mFilterFastPaths = fast;
        EXPECT_EQ(Run(false), (std::vector<std::string>{"Aria", "Bass", "Cello"})) << fast;
        EXPECT_EQ(Run(true), (std::vector<std::string>{"Cello", "Bass", "Aria"})) << fast;
        // The last run was descending, so the list state must now hold that run's arguments.
        EXPECT_TRUE(mQuery.List().mSortDescending);
        EXPECT_EQ(mQuery.List().mSortOrder, 1);
    }
}

TEST_F(ResultQueryAloneTest, TheHooksConditionsNarrowTheRowsAndStandInTheStatement)
{
    // Of the three presets, the leading condition drops Bass (type Low) and the extension drops
    // Cello, which leaves Aria. Each condition removes a different row, so losing either one
    // changes the result.
    mHooks.mExtension = SSqlFragment(" AND pi.name <> ? ", {"Cello"});
    mHooks.mLeading = "(t.name = 'Keys')";
    EXPECT_EQ(Run(false), std::vector<std::string>{"Aria"});
    EXPECT_GE(mHooks.mExtended, 1);
    const SSqlFragment& statement = mQuery.GetLastFilterQuery();
    EXPECT_NE(statement.mText.find("(t.name = 'Keys')"), std::string::npos) << statement.mText;
    EXPECT_NE(statement.mText.find("(pi.hide_in_browser = 0)"), std::string::npos) << statement.mText;
    // The leading and visibility conditions are plain text without placeholders, so the
    // extension's name is the only bound value.
    EXPECT_EQ(statement.mValues, SqlValues{"Cello"});
}

TEST_F(ResultQueryAloneTest, TheOnePassRefillServesOnlyTheBrowsersOwnCategories)
{
    SFilterConditions pieces;
    // The pieces are built once and serve both calls below, so a different outcome cannot come
    // from different conditions.
    mQuery.BuildFilterConditions("", pieces, true);
    mHooks.mOwns = false;
    EXPECT_FALSE(mQuery.RefillValueListsInOnePass(pieces));
    // A declined call must leave the lists as they were, here still empty.
    EXPECT_TRUE(mTypes.GetValueNames().empty());
    mHooks.mOwns = true;
    // The model's flag takes the outcome of the preparation and is asserted first, so failed
    // indexes are not mistaken for a declined refill.
    mModel.mLinkIndexesReady = PrepareLinkIndexes(mModel.mDatabase);
    ASSERT_TRUE(mModel.mLinkIndexesReady);
    EXPECT_TRUE(mQuery.RefillValueListsInOnePass(pieces));
    // Three presets give two names, because Aria and Cello share Keys.
    EXPECT_EQ(mTypes.GetValueNames(), (std::vector<std::string>{"Keys", "Low"}));
}
} // namespace
