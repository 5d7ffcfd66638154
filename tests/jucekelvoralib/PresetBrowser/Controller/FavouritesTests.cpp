// The favourite flag in the rows and the files of presets on a real database and real
// preset files, and the favourite mark of a result row with the current preset.

#include "SelectionTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"

namespace
{
using namespace SelectionTest;

// The tests write real presets, scan them into the database, and then set the flag through
// SetFavorite with keys or through OnFavoriteClicked with a row index and a row. The outcome is
// read back from the favorite column, from the preset or its info file, and from the result list
// with the edited preset. Scan has to come before Key, because a key is looked up in the scanned
// rows. Tests that check refilters clear mRefilters just before the action, so that only its own
// refilters count. The row built here carries the state the click asks for, not the one before it.
SBrowserRow FavouriteRow(bool favourite)
{
    SBrowserRow row;
    row.mFavorite = favourite;
    return row;
}

class FavouritesTest : public SelectionFixture
{
protected:
    std::string Key(const std::string& path)
    {
        // SetFavorite takes its keys as text, so the number is turned into a string here.
        return std::to_string(mController->RowWriter().GetPresetKeyForPath(Model().mDatabase, path));
    }
    std::string Favorite(const std::string& path)
    {
        std::string value;
        Model().mDatabase.ExecuteText("SELECT favorite FROM Preset_Id WHERE file_path = ?", &value, {path});
        return value;
    }
    bool FileFavorite(const std::string& path)
    {
        PresetData record;
        // An unreadable file fails the test but does not end it; the flag returned then is
        // whatever the record holds.
        EXPECT_TRUE(ReadPresetFile(path, record, true, false, true)) << path;
        return record.mId.mFavorite;
    }
    // The qualified name calls the base class's Initialize even if the controller's own class
    // overrides it.
    void Scan() { mController->PresetBrowserController::Initialize(true, false, false); }
};

TEST_F(FavouritesTest, AnEmptyKeyListDoesNothing)
{
    const std::string path = WritePreset("Pack", "a");
    Scan();
    const std::string before = CoreTest::ReadFile(path);
    mController->setBrowserComponent(&mView);
    mController->mRefilters.clear();
    // Counted after the scan and the view's connection, so that any further statement can only
    // come from SetFavorite.
    const size_t statements = Lines("[execute] ").size();
    mController->SetFavorite({}, true);
    EXPECT_EQ(Lines("[execute] ").size(), statements);
    EXPECT_EQ(Favorite(path), "0");
    EXPECT_EQ(CoreTest::ReadFile(path), before);
    EXPECT_TRUE(mController->mRefilters.empty());
}

TEST_F(FavouritesTest, TheFlagGoesIntoTheRowAndTheFileOrTheFactoryInfoFile)
{
    SPresetFields factory;
    factory.mFactory = true;
    const std::string user = WritePreset("Pack", "a");
    const std::string shipped = WritePreset("Factory", "b", factory);
    Scan();
    const std::string shippedBytes = CoreTest::ReadFile(shipped);
    std::filesystem::create_directories(GetFactoryModifiedInfoPath(shipped).parent_path());
    mController->SetFavorite({Key(user), Key(shipped)}, true);
    EXPECT_EQ(Favorite(user), "1");
    EXPECT_EQ(Favorite(shipped), "1");
    EXPECT_TRUE(FileFavorite(user));
    // The whole file is compared, not just its flag: a shipped preset must not be rewritten at
    // all, and its flag goes to the side file read below.
    EXPECT_EQ(CoreTest::ReadFile(shipped), shippedBytes);
    PresetDataId id;
    ReadFactoryModifiedInfo(shipped, id);
    EXPECT_TRUE(id.mFavorite);
}

// Where the side file's folders cannot be made (a file stands where the first goes), row and
// heart go back: a flag the files do not keep would be lost with the next library.
TEST_F(FavouritesTest, AFlagTheFilesCannotKeepSetsRowAndHeartBack)
{
    SPresetFields factory;
    factory.mFactory = true;
    const std::string user = WritePreset("Pack", "a");
    const std::string shipped = WritePreset("Factory", "b", factory);
    Scan();
    CoreTest::WriteFile(PresetsFolder() + "/FactoryEdit", "not a folder");
    mController->setBrowserComponent(&mView);
    // Connecting the view may already have called it; with the list emptied, the first two calls
    // are SetFavorite's.
    mView.mCalls.clear();
    mController->SetFavorite({Key(user), Key(shipped)}, true);
    EXPECT_EQ(Favorite(user), "1");
    EXPECT_TRUE(FileFavorite(user));
    EXPECT_EQ(Favorite(shipped), "0");
    EXPECT_EQ(Lines("[PresetBrowserController::SetFavorite] Cannot write preset " + shipped).size(), 1u);
    const std::vector<std::string> hearts{"heart " + Key(user) + " on", "heart " + Key(shipped) + " off"};
    // Guards begin() + 2 below. Calls after the two hearts are allowed and not compared.
    ASSERT_GE(mView.mCalls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(mView.mCalls.begin(), mView.mCalls.begin() + 2), hearts);
}

TEST_F(FavouritesTest, AMissingFileStillGetsItsColumnAndIsLogged)
{
    const std::string path = WritePreset("Pack", "a");
    Scan();
    const std::string key = Key(path);
    std::filesystem::remove(path);
    mController->SetFavorite({key}, true);
    // Unlike a flag that cannot be written, a preset that cannot be read keeps its new column
    // value; nothing is set back.
    EXPECT_EQ(Favorite(path), "1");
    EXPECT_EQ(Lines("[PresetBrowserController::SetFavorite] Cannot read preset " + path).size(), 1u);
}

TEST_F(FavouritesTest, ManyKeysRefilterOnce)
{
    const std::string a = WritePreset("Pack", "a");
    const std::string b = WritePreset("Pack", "b");
    Scan();
    mController->setBrowserComponent(&mView);
    mController->mRefilters.clear();
    mController->SetFavorite({Key(a), Key(b)}, true);
    // Two keys give one refilter after both, not one for each key.
    EXPECT_EQ(mController->mRefilters.size(), 1u);
}

TEST_F(FavouritesTest, TheCurrentRowsToggleChangesTheEditedPreset)
{
    const std::string a = WritePreset("Pack", "a");
    const std::string b = WritePreset("Pack", "b");
    Scan();
    mController->mRunQuery = true;
    // Fills the model's entries from the database, so that indexes 0 and 1 below stand for real
    // rows.
    mController->Refilter(true, true);
    ASSERT_EQ(Model().mEntries.size(), 2u);
    Model().mCurrentPresetPath = b;
    Model().mSelectedIndex = 1;
    // Row 0 is not the selected row 1, so the edited preset keeps its flag although a row was
    // liked. The same click on row 1 must reach it.
    mController->OnFavoriteClicked(0, FavouriteRow(true));
    EXPECT_FALSE(mManager.GetEditedPreset().mPreset.mId.mFavorite);
    mController->OnFavoriteClicked(1, FavouriteRow(true));
    EXPECT_TRUE(mManager.GetEditedPreset().mPreset.mId.mFavorite);
    EXPECT_EQ(Favorite(b), "1");
}

TEST_F(FavouritesTest, ShuffledResultsKeepTheirOrderUnlessOnlyFavouritesShow)
{
    const std::string a = WritePreset("Pack", "a");
    Scan();
    mController->setBrowserComponent(&mView);
    SetEntries({Entry("a", a)});
    // The entry is made by hand, so it gets the database key of the preset here; the click finds
    // the row to change through it.
    Model().mEntries[0].key = std::atoll(Key(a).c_str());
    mController->Query().SetShuffle(true);
    mController->mRefilters.clear();
    mController->OnFavoriteClicked(0, FavouriteRow(true));
    // A refilter would deal the shuffled rows anew under the user's hand. The flag is stored all
    // the same.
    EXPECT_TRUE(mController->mRefilters.empty());
    EXPECT_EQ(Favorite(a), "1");
    // Not shuffled: refiltered once.
    mController->Query().SetShuffle(false);
    mController->OnFavoriteClicked(0, FavouriteRow(false));
    EXPECT_EQ(mController->mRefilters.size(), 1u);
    EXPECT_EQ(Favorite(a), "0");
    // Likes the preset again, so that a stray click below that asks for false would show as "0".
    mController->OnFavoriteClicked(0, FavouriteRow(true));
    mController->mRefilters.clear();
    // With one entry only index 0 is valid; -1 and 1 lie just outside either end and must change
    // nothing.
    mController->OnFavoriteClicked(-1, FavouriteRow(false));
    mController->OnFavoriteClicked(1, FavouriteRow(false));
    EXPECT_EQ(Favorite(a), "1");
    EXPECT_TRUE(mController->mRefilters.empty());
    // Shuffled liked sounds: an un-liked row leaves the list.
    mController->Query().SetShuffle(true);
    mController->ShowLikedSounds();
    mController->mRefilters.clear();
    mController->OnFavoriteClicked(0, FavouriteRow(false));
    EXPECT_EQ(mController->mRefilters.size(), 1u);
}

TEST_F(FavouritesTest, UnlikingARowAboveTheCurrentOneInLikedSoundsLeavesTheCurrentPreset)
{
    SPresetFields liked;
    liked.mFavorite = true;
    const std::string a = WritePreset("Pack", "a", liked);
    const std::string b = WritePreset("Pack", "b", liked);
    const std::string c = WritePreset("Pack", "c", liked);
    Scan();
    mController->setBrowserComponent(&mView);
    mController->mRunQuery = true;
    mController->ShowLikedSounds();
    ASSERT_EQ(Model().mEntries.size(), 3u);
    Model().mCurrentPresetPath = b;
    Model().mSelectedIndex = 1;
    // The edited preset starts out liked like its file, so a flag cleared by mistake shows.
    mManager.EditedPreset().mPreset.mId.mFavorite = true;
    // Un-liking row 0 takes it out of the list and moves the current preset from index 1 to 0. If
    // the clicked index were compared with the selection only after the refilter, 0 would equal 0
    // and the edited preset would lose its flag.
    mController->OnFavoriteClicked(0, FavouriteRow(false));
    EXPECT_TRUE(mManager.GetEditedPreset().mPreset.mId.mFavorite);
    EXPECT_EQ(Favorite(b), "1");
    EXPECT_EQ(Favorite(a), "0");
    ASSERT_EQ(Model().mEntries.size(), 2u);
    // The selection follows the preset's path, not its old index: of the two rows left, index 1
    // would now be the third preset.
    EXPECT_EQ(Model().mEntries[static_cast<size_t>(Model().mSelectedIndex)].filePath, b);
    (void)c;
}
} // namespace
