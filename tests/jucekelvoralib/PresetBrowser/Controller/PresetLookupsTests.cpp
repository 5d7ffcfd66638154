// A preset's identity read back from the database, the stored path of a name, instrument and
// pack, the name checks and the filter query's row reader.

#include "BrowserControllerTestSupport.h"

namespace
{
using namespace BrowserTest;
namespace fs = std::filesystem;

// Two presets share name, pack and instrument and differ in the factory flag, so a lookup that
// ignores the flag or the path can return the wrong twin.
class PresetLookupsTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields fields;
        fields.mTags = {"Dark"};
        fields.mCharacteristics = {{"Genres", {"Techno"}}, {"Styles", {"Ambient", "Cold"}}};
        fields.mComment = "note";
        fields.mFavorite = true;
        mUser = WritePreset("Pad's", "Warm", fields);
        // The same fields are reused, so nothing but this flag is changed between the two files.
        // Both must exist before Initialize reads the folders.
        fields.mFactory = true;
        mFactory = WritePreset("Pad's", "Warm", fields);
        mController = Make();
        mController->Initialize(true, false, false);
    }
    std::unique_ptr<TestController> mController;
    std::string mUser;
    std::string mFactory;
};

TEST_F(PresetLookupsTest, AnIdentityComesBackWithItsLinks)
{
    const PresetDataId id = mController->GetPresetIdByFilePath(mUser);
    EXPECT_EQ(id.mName, "Warm");
    EXPECT_EQ(id.mPack, "Pad's");
    // SetUp sets no instrument, type or subtype; these values are the defaults of the support
    // code.
    EXPECT_EQ(id.mInstrumentIndex, 51);
    EXPECT_EQ(id.mType, "Bass");
    EXPECT_EQ(id.mSubtype, "Sub Bass");
    EXPECT_EQ(id.mComment, "note");
    EXPECT_FALSE(id.mFactory);
    EXPECT_EQ(id.mVariationIndex, 0);
    EXPECT_EQ(id.mTags, (std::vector<std::string>{"Dark"}));
    ASSERT_EQ(id.mCharacteristics.size(), 2u);
    EXPECT_EQ(id.mCharacteristics.at("Genres"), (std::vector<std::string>{"Techno"}));
    // Only the number is checked, so the order of the two styles is left open.
    EXPECT_EQ(id.mCharacteristics.at("Styles").size(), 2u);
}

TEST_F(PresetLookupsTest, AnUnknownKeyGivesTheDefaultIdentityWithVariationZero)
{
    // No row has this key, and the lookup answers with a default identity instead of failing.
    const PresetDataId id = mController->GetPresetIdByKey(987654);
    EXPECT_EQ(id, PresetDataId());
    // Checked by value as well, because the comparison above would pass with whatever index a
    // default identity has.
    EXPECT_EQ(id.mVariationIndex, 0);
    EXPECT_TRUE(id.mTags.empty());
}

TEST_F(PresetLookupsTest, APathThroughALinkFindsItsRow)
{
    fs::create_directory_symlink(OwnFolder(), mDir.File("link"));
    // The path differs from the stored one in two ways, the link and the detour through "..", so
    // comparing the text as given would find no row.
    const PresetDataId id = mController->GetPresetIdByFilePath(mDir.File("link/User/Pad's/../Pad's/Warm"));
    EXPECT_EQ(id.mName, "Warm");
    EXPECT_FALSE(id.mFactory);
}

TEST_F(PresetLookupsTest, FindPresetFilePathWithAndWithoutTheFactoryMatch)
{
    PresetDataId id;
    id.mName = "Warm";
    id.mPack = "Pad's";
    id.mInstrumentIndex = 51;
    id.mFactory = true;
    // With true the identity's factory flag takes part in the match and picks one of the twins.
    EXPECT_EQ(mController->FindPresetFilePath(id, true), GetCanonicalPath(mFactory));
    id.mFactory = false;
    EXPECT_EQ(mController->FindPresetFilePath(id, true), GetCanonicalPath(mUser));
    // Without the flag either twin is a valid answer, so the test only asks for some path.
    EXPECT_FALSE(mController->FindPresetFilePath(id, false).empty());
    // Here the second argument is itself the wanted factory state: the identity says false, yet
    // the factory file is returned.
    EXPECT_EQ(mController->GetPresetFilePath(id, true), GetCanonicalPath(mFactory));

    // A preset of a playlist has no path to find this way. The equal statement counts show that it
    // is turned away before any query.
    id.mPlaylistPreset = 1;
    const size_t statements = ExecutedStarting("").size();
    EXPECT_EQ(mController->FindPresetFilePath(id, false), "");
    EXPECT_EQ(ExecutedStarting("").size(), statements);
}

TEST_F(PresetLookupsTest, NameChecks)
{
    EXPECT_TRUE(mController->PresetNameExists("Warm"));
    // Names are compared with their case, unlike the prefix lookups of the remote console.
    EXPECT_FALSE(mController->PresetNameExists("warm"));
    EXPECT_TRUE(mController->PackNameExists("Pad's"));
    EXPECT_FALSE(mController->PackNameExists("Leads"));
    EXPECT_TRUE(mController->PackExists("Pad's"));
}

TEST_F(PresetLookupsTest, EntryRowsOfTwentyTwoOrTwentyThreeColumnsOnly)
{
    PresetBrowserModel& model = mController->GetModel();
    // Initialize may have listed the fixture's presets, and the checks below count entries.
    model.mEntries.clear();
    std::vector<std::string> texts = {"1",  "Warm", "Bass", "Pads", "7", "/p/Warm", "Ann", "", "Sub Bass", "", "",
                                      "51", "1",    "0",    "1",    "",  "2",       "3",   "4", "5",        "6", "1",
                                      "9"};
    // The pointers refer into the strings of texts, which must neither be resized nor destroyed
    // while the row is in use.
    std::vector<char*> row;
    for (std::string& text : texts)
        row.push_back(text.data());
    row[15] = nullptr; // not featured
    // The row has 23 pointers, so a count of 24 has to be refused before the columns are read. 21
    // is one too few.
    for (const int columns : {21, 24})
        PresetBrowserController::ReadPresetEntryRow(&model, columns, row.data(), nullptr);
    EXPECT_TRUE(model.mEntries.empty());
    PresetBrowserController::ReadPresetEntryRow(&model, 22, row.data(), nullptr);
    // The second row swaps the nulls: column 16 without a value gives variation 0, and any
    // non-null pointer in column 15 makes the entry featured.
    row[16] = nullptr;
    row[15] = texts[15].data();
    PresetBrowserController::ReadPresetEntryRow(&model, 23, row.data(), nullptr);
    ASSERT_EQ(model.mEntries.size(), 2u);
    const PresetBrowserEntry& entry = model.mEntries[0];
    EXPECT_EQ(entry.id.mName, "Warm");
    EXPECT_EQ(entry.key, 7);
    EXPECT_EQ(entry.filePath, "/p/Warm");
    EXPECT_TRUE(entry.id.mFavorite);
    EXPECT_FALSE(entry.id.mFactory);
    EXPECT_EQ(entry.id.mMode, 1);
    EXPECT_FALSE(entry.featured);
    // Column 16 holds "2" and column 20 holds "6", so a shift by one column would show up here.
    EXPECT_EQ(entry.id.mVariationIndex, 2);
    EXPECT_EQ(entry.id.mInstrumentPart2VariationIdx, 6);
    EXPECT_TRUE(entry.quodeckFactory);
    EXPECT_TRUE(model.mEntries[1].featured);
    EXPECT_EQ(model.mEntries[1].id.mVariationIndex, 0);
}
} // namespace
