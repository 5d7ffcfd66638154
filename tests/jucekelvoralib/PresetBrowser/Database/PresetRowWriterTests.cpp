// One preset's rows: inserts that keep keys, lookup rows made on demand, and the links to
// tags, characteristics and metadata.

#include "BrowserControllerTestSupport.h"

namespace
{
using namespace BrowserTest;

// Runs the row writer through a whole controller and a preset file that exists on disk, where the
// tests on a bare database use a fake view.
class PresetRowWriterTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        mController = Make();
        mId.mName = "Warm";
        mId.mPack = "Pads";
        mId.mInstrumentIndex = 51;
        mId.mType = "Bass";
        mId.mSubtype = "Sub Bass";
        mId.mSoundDesigner = "Ann";
        mPath = WritePreset("Pads", "Warm");
    }
    // The connection of the controller's own model, handed to each writer call under test.
    Database& MyDb() { return mController->GetModel().mDatabase; }
    // Takes any SQL expression, not just a column name. Joining with || gives NULL as soon as one
    // part is NULL, so a missing value cannot pass for an empty one.
    std::string Column(const std::string& column)
    {
        return Text("SELECT " + column + " FROM Preset_Id WHERE file_path = ?", {mPath});
    }
    // Reads through the links, so a tag that exists but is not linked does not show. Links are not
    // filtered by preset, which is enough with one preset.
    std::vector<std::string> Tags()
    {
        return List("SELECT t.name FROM Preset_Tags pt INNER JOIN Tags t ON t.key_id = pt.tag_key ORDER BY t.name");
    }
    std::vector<std::string> Characteristics()
    {
        return List("SELECT c.name FROM Preset_Characteristics pc INNER JOIN Characteristics c ON "
                    "c.key_id = pc.characteristic_key ORDER BY c.name");
    }

    std::unique_ptr<TestController> mController;
    PresetDataId mId;
    std::string mPath;
};

// The row has to be updated in place. Deleting and inserting it again would hand out a new key,
// cut the links that use the old one and lose the time_last_open set here, which neither call
// passes in.
TEST_F(PresetRowWriterTest, ReAddingAPathKeepsItsKeyAndWhatHangsOnIt)
{
    const uint32_t key = mController->AddOrUpdatePresetRow(MyDb(), mId, mPath, 0, true);
    Db().executeValues("UPDATE Preset_Id SET time_last_open = '99'", {}, nullptr, nullptr);
    mId.mComment = "again";
    EXPECT_EQ(mController->addPresetFromFile(MyDb(), mId, mPath, 0, true, false), key);
    EXPECT_EQ(CountRows("Preset_Id"), 1u);
    EXPECT_EQ(Column("comment || '/' || time_last_open"), "again/99");
    // The first call stored 0, so this value is one addPresetFromFile() found by itself.
    EXPECT_EQ(Column("time_last_save"), "1600000000");
}

TEST_F(PresetRowWriterTest, SavingCreatesTheLookupRowsItNeeds)
{
    // Both kinds of quote in one name: it must reach the row unchanged, without ending the SQL
    // text early.
    mId.mName = "Pad's \"Warm\"";
    mController->AddOrUpdatePresetRow(MyDb(), mId, mPath, 5, true);
    EXPECT_EQ(Column("name"), "Pad's \"Warm\"");
    EXPECT_EQ(Text("SELECT p.name || p.factory FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack"), "Pads0");
    // Follows the preset to its subtype and from there to the type, so it also proves that the new
    // subtype was filed under "Bass".
    EXPECT_EQ(Text("SELECT st.name || '/' || t.name FROM Preset_Id pi INNER JOIN Subtypes_V2 st ON "
                   "st.key_id = pi.subtype_v2 INNER JOIN Types_V2 t ON t.key_id = st.type_key"),
              "Sub Bass/Bass");
    EXPECT_EQ(Column("time_last_save"), "5");

    // A second save updates the same row.
    mId.mComment = "edited";
    mController->AddOrUpdatePresetRow(MyDb(), mId, mPath, 6, true);
    EXPECT_EQ(CountRows("Preset_Id"), 1u);
    EXPECT_EQ(Column("comment || '/' || time_last_save"), "edited/6");
}

TEST_F(PresetRowWriterTest, EmptyPackAndTypeGiveKeyZeroAndInstrumentZeroNoRow)
{
    mId.mPack.clear();
    mId.mType.clear();
    mId.mInstrumentIndex = 0;
    mController->AddOrUpdatePresetRow(MyDb(), mId, mPath, 5, true);
    // The subtype is still "Sub Bass" here, yet its key is 0 as well: a subtype belongs to a type,
    // and there is none.
    EXPECT_EQ(Column("pack || '/' || type_v2 || '/' || subtype_v2"), "0/0/0");
    // The helper takes whatever follows FROM, so a WHERE clause can ride along with the table's
    // name.
    EXPECT_EQ(CountRows("Instruments WHERE key_id = 0"), 0u);
}

TEST_F(PresetRowWriterTest, TagLinksFollowTheListAndAnUnknownTagChangesNothing)
{
    mId.mTags = {"Dark", "Soft"};
    const std::string key = std::to_string(mController->AddOrUpdatePresetRow(MyDb(), mId, mPath, 5, true));
    EXPECT_EQ(Tags(), (std::vector<std::string>{"Dark", "Soft"}));

    const size_t rollbacks = Executed("ROLLBACK");
    // Unlike saving a preset, this call does not create missing tags. "Unknown" rolls the whole
    // change back, so "Soft" stays linked although the new list leaves it out.
    mController->RowWriter().LinkPresetToTags(MyDb(), {"Dark", "Unknown"}, key, true);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"Dark", "Soft"}));
    EXPECT_EQ(Executed("ROLLBACK") - rollbacks, 1u);

    mController->RowWriter().LinkPresetToTags(MyDb(), {"Soft"}, key, true);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"Soft"}));
    // An empty list is a real answer for tags and removes the last link; for characteristics an
    // empty map changes nothing.
    mController->RowWriter().LinkPresetToTags(MyDb(), {}, key, true);
    EXPECT_EQ(Tags(), std::vector<std::string>{});
}

TEST_F(PresetRowWriterTest, CharacteristicLinksPerType)
{
    mId.mCharacteristics = {{"Genres", {"Techno"}}, {"Styles", {"Ambient", "Dark"}}};
    const std::string key = std::to_string(mController->AddOrUpdatePresetRow(MyDb(), mId, mPath, 5, true));
    EXPECT_EQ(Characteristics(), (std::vector<std::string>{"Ambient", "Dark", "Techno"}));

    // An empty map counts as "nothing said" and leaves the three links alone.
    mController->RowWriter().linkPresetToCharacteristics(MyDb(), {}, key, true);
    EXPECT_EQ(Characteristics(), (std::vector<std::string>{"Ambient", "Dark", "Techno"}));

    // A type that is named with an empty list loses its links: "Ambient" and "Dark" go, "Techno"
    // stays.
    mController->RowWriter().linkPresetToCharacteristics(MyDb(), {{"Genres", {"Techno"}}, {"Styles", {}}}, key, true);
    EXPECT_EQ(Characteristics(), (std::vector<std::string>{"Techno"}));

    // A type the preset no longer has goes as a whole.
    mController->RowWriter().linkPresetToCharacteristics(MyDb(), {{"Styles", {"Dark"}}}, key, true);
    EXPECT_EQ(Characteristics(), (std::vector<std::string>{"Dark"}));
}

// The new set takes the place of the old one, so an empty set clears the rows. The value "it's"
// checks that a quote survives the way in.
TEST_F(PresetRowWriterTest, MetadataIsReplacedAsAWhole)
{
    mId.mMetadata = {{"Type", "Bass"}, {"Note", "it's"}};
    const std::string key = std::to_string(mController->AddOrUpdatePresetRow(MyDb(), mId, mPath, 5, true));
    EXPECT_EQ(List("SELECT name || '=' || value FROM Preset_Metadata ORDER BY name"),
              (std::vector<std::string>{"Note=it's", "Type=Bass"}));
    mController->RowWriter().LinkPresetToMetadata(MyDb(), key, {});
    EXPECT_EQ(CountRows("Preset_Metadata"), 0u);
}

TEST_F(PresetRowWriterTest, TheScansInsertAddsLookupRowsThatVanishedSinceTheBatchBegan)
{
    // Registered by the scan, then removed by another instance's orphan cleaning.
    const uint32_t key = mController->addPresetFromFile(MyDb(), mId, mPath, 0, true, false);
    ASSERT_NE(key, PresetBrowserController::kAddFailed);
    // Each inner join drops the preset if its pack, type, subtype or sound designer has no row, so
    // the count is 1 when the four keys all lead somewhere and 0 when one of them dangles.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Types_V2 t "
                   "ON t.key_id = pi.type_v2 INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 INNER JOIN "
                   "Sound_Designers sd ON sd.key_id = pi.sound_designer"),
              "1");
}

// The two lookups are each other's inverse for a stored preset; a path without a row gives -1,
// which is never a valid key.
TEST_F(PresetRowWriterTest, KeyAndPathLookups)
{
    const std::string key = std::to_string(mController->AddOrUpdatePresetRow(MyDb(), mId, mPath, 5, true));
    EXPECT_EQ(mController->RowWriter().GetPresetPath(MyDb(), key), mPath);
    EXPECT_EQ(std::to_string(mController->RowWriter().GetPresetKeyForPath(MyDb(), mPath)), key);
    EXPECT_EQ(mController->RowWriter().GetPresetKeyForPath(MyDb(), "/no/such"), -1);
}
} // namespace
