// The featured list and the descriptions read into the database, and the favourites written
// into the presets' info side files.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"

namespace
{
using namespace BrowserTest;
namespace fs = std::filesystem;

// UpdateFeatured and UpdateDescriptions read XML files into tables, which the tests query with
// SQL. A featured item names a preset by path and is stored with that preset's key, so the presets
// must be written and scanned before the list is read. The favourites step goes the other way,
// from the favorite column to side files, and runs when Initialize gets true as its third
// argument. A marker file keeps it from running again.
class FeaturedTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        mFirst = WritePreset("Pads", "First");
        mThird = WritePreset("Pads", "Third");
        mController = Make();
        mController->Initialize(true, false, false);
    }
    void WriteFeatured(const std::string& items)
    {
        CoreTest::WriteFile(OwnFolder() + "/presets.featured.xml", "<rootnode>" + items + "</rootnode>");
    }
    std::vector<std::string> Featured()
    {
        // Gives each row as name and number, such as "First 1". The inner join leaves out a
        // featured row whose preset has no row.
        return List("SELECT pi.name || ' ' || f.featured_idx FROM Featured f INNER JOIN Preset_Id pi ON "
                    "pi.key_id = f.preset_key ORDER BY f.featured_idx");
    }
    Database& MyDb() { return mController->GetModel().mDatabase; }

    std::unique_ptr<TestController> mController;
    std::string mFirst;
    std::string mThird;
};

TEST_F(FeaturedTest, AMissingPresetKeepsItsNumber)
{
    WriteFeatured("<item path=\"/Vexo V/User/Pads/First\"/><item path=\"/Vexo V/User/Pads/Gone\"/>"
                  "<item path=\"/Vexo V/User/Pads/Third\"/>");
    mController->UpdateFeatured(MyDb());
    // Numbers count the items of the file from 1, found or not: the missing second item uses up 2,
    // so the third stays 3.
    EXPECT_EQ(Featured(), (std::vector<std::string>{"First 1", "Third 3"}));
    EXPECT_EQ(Count("| error  | Preset " + GetCanonicalPath(PresetsFolder()) +
                    "/Vexo V/User/Pads/Gone from presets.featured.xml not found in db."),
              1u);
}

TEST_F(FeaturedTest, AnEmptyListRemovesTheRowsAndAMissingFileKeepsThem)
{
    WriteFeatured("<item path=\"/Vexo V/User/Pads/First\"/>");
    mController->UpdateFeatured(MyDb());
    ASSERT_EQ(Featured().size(), 1u);
    // No file says nothing about the list, so the stored rows stay. A file with an empty root is a
    // list of no items and clears them.
    fs::remove(OwnFolder() + "/presets.featured.xml");
    mController->UpdateFeatured(MyDb());
    EXPECT_EQ(Featured().size(), 1u);
    WriteFeatured("");
    mController->UpdateFeatured(MyDb());
    EXPECT_TRUE(Featured().empty());
}

TEST_F(FeaturedTest, ABrokenItemLeavesTheStoredList)
{
    WriteFeatured("<item path=\"/Vexo V/User/Pads/First\"/>");
    mController->UpdateFeatured(MyDb());
    // The good item stands before the broken one, so an update that stored items as it read them
    // would leave "Third 1" behind. The old list must survive whole.
    WriteFeatured("<item path=\"/Vexo V/User/Pads/Third\"/><item/>");
    EXPECT_THROW(mController->UpdateFeatured(MyDb()), std::exception);
    EXPECT_EQ(Featured(), (std::vector<std::string>{"First 1"}));
}

TEST_F(FeaturedTest, DescriptionsAreStoredAsWrittenAndTheFirstOfTwoEqualItemsWins)
{
    // The apostrophe would end a string literal if the text were pasted into a statement. Two
    // items are equal when both table and name match; their descriptions may differ.
    CoreTest::WriteFile(SharedFolder() + "/descriptions.xml",
                        "<rootnode><item table_display_name=\"Types\" name=\"Bass\" description=\"It's low\"/>"
                        "<item table_display_name=\"Banks\" name=\"Pads\" description=\"first\"/>"
                        "<item table_display_name=\"Banks\" name=\"Pads\" description=\"second\"/></rootnode>");
    mController->UpdateDescriptions(MyDb());
    EXPECT_EQ(List("SELECT table_display_name || '/' || name || '/' || description FROM Descriptions ORDER BY key_id"),
              (std::vector<std::string>{"Types/Bass/It's low", "Banks/Pads/first"}));

    // Known rows are updated in place; a filter category loads its own.
    CoreTest::WriteFile(SharedFolder() + "/descriptions.xml",
                        "<rootnode><item table_display_name=\"Types\" name=\"Bass\" description=\"Deep\"/></rootnode>");
    mController->UpdateDescriptions(MyDb());
    EXPECT_EQ(Text("SELECT description FROM Descriptions WHERE name = 'Bass'"), "Deep");
    SmartFilledController types;
    FilterCategoryInfo category;
    // The label picks the rows by table_display_name, so the map holds Bass and nothing from
    // Banks.
    category.label = "Types";
    types.Init(category, &mController->HooksAs<ICategoryHooks>());
    EXPECT_EQ(types.GetDescriptions(), (std::map<std::string, std::string>{{"Bass", "Deep"}}));
}

class FavouritesStepTest : public BrowserFixture
{
};

TEST_F(FavouritesStepTest, WritesTheProductsFavouritesOnceAndMarksIt)
{
    SPresetFields fields;
    fields.mFactory = true;
    const std::string liked = WritePreset("Pads", "Liked", fields);
    const std::string plain = WritePreset("Pads", "Plain", fields);
    {
        auto setUp = Make();
        setUp->Initialize(true, false, false);
        // Set by SQL alone, which writes no side file, so one found later comes from the step
        // under test. The block ends this controller before the next one starts.
        Db().executeValues("UPDATE Preset_Id SET favorite = 1 WHERE file_path = ?", {liked}, nullptr, nullptr);
    }
    const std::string marker = PresetsFolder() + "/FactoryEdit/Vexo V/info.txt";
    auto controller = Make();
    // Only the favourites step is asked for; the rows are those of the first scan.
    controller->Initialize(false, false, true);
    EXPECT_TRUE(fs::exists(marker));
    ASSERT_TRUE(fs::exists(GetFactoryModifiedInfoPath(liked)));
    EXPECT_FALSE(fs::exists(GetFactoryModifiedInfoPath(plain)));
    PresetDataId id;
    ReadFactoryModifiedInfo(liked, id);
    EXPECT_TRUE(id.mFavorite);

    // A second start writes nothing.
    fs::remove(GetFactoryModifiedInfoPath(liked));
    Make()->Initialize(false, false, true);
    EXPECT_FALSE(fs::exists(GetFactoryModifiedInfoPath(liked)));

    // An instrument without favourites writes nothing.
    controller->SaveFavoritesToInfoFiles(7);
    EXPECT_FALSE(fs::exists(PresetsFolder() + "/FactoryEdit/" + GetInstrumentFullName(7)));
}
} // namespace
