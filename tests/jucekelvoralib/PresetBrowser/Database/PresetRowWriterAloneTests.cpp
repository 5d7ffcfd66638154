// The row writer on a bare database and a fake view of the browser: what it takes from the
// view (the time, the variation and type keys, the characteristic types) ends up in the rows.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowWriter.h"

#include <map>
#include <string>
#include <vector>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

// Stands in for the browser with fixed answers that are easy to recognise in the rows. Names it
// does not know get an empty key.
class FakeRowHooks : public IPresetRowHooks
{
public:
    int64_t Now() const override { return 1234; }
    // Index 2 gives 7 and any other index gives 1. Since 1 is also the column's default, a 7 in
    // the row can have come from nowhere but this call.
    int GetVariationKey(Database&, int32_t index, uint32_t, bool) override { return index == 2 ? 7 : 1; }
    std::string GetTypeKey(Database&, const std::string& type) override { return type == "Bass" ? "41" : ""; }
    std::string GetCharacteristicsTypeKey(Database&, const std::string& type) override
    {
        return type == "Mood" ? "5" : "";
    }
    // Writes real rows, because the writer links a preset to characteristics that must exist by
    // then. The fixed type key 5 has to match what GetCharacteristicsTypeKey() answers for "Mood";
    // OR IGNORE lets a name that is already registered pass.
    void InsertCharacteristicsTypes(Database& database,
                                    const std::map<std::string, std::vector<std::string>>& characteristics) override
    {
        for (const auto& [type, names] : characteristics)
            for (const std::string& name : names)
                database.executeValues("INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES (?, 5)", {name},
                                       nullptr, nullptr);
        mInserted.push_back(characteristics.size());
    }

    // One entry per call, holding the number of types in that call, not of names.
    std::vector<size_t> mInserted;
};

class RowWriterAloneTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        mModel.CreateTables();
        mId.mName = "Warm";
        mId.mPack = "Pads";
        mId.mInstrumentIndex = 51;
        mId.mVariationIndex = 2;
        mId.mType = "Bass";
        mId.mSubtype = "Sub Bass";
        mId.mSoundDesigner = "Ann";
    }
    // Has no WHERE clause, so it relies on the test having written a single preset.
    std::string Column(const std::string& column)
    {
        return QueryText(mModel.mDatabase, "SELECT " + column + " FROM Preset_Id");
    }

    PresetBrowserModel mModel{DbPath(), Options()};
    // Declared before mWriter because members are built in this order and the writer's constructor
    // takes the hooks.
    FakeRowHooks mRowHooks;
    PresetRowWriter mWriter{mRowHooks};
    PresetDataId mId;
    // The folder does not exist, so there is no file whose time could be read.
    const std::string mPath = "/no/such/folder/Warm.kpreset";
};

TEST_F(RowWriterAloneTest, AFileWithoutStatusIsStampedWithTheViewsTime)
{
    const uint32_t key = mWriter.addPresetFromFile(mModel.mDatabase, mId, mPath, 0, true, false);
    ASSERT_NE(key, PresetRowWriter::kAddFailed);
    EXPECT_EQ(Column("time_last_save"), "1234");
    // Adding returns an unsigned key, while the lookup is signed to leave room for -1, hence the
    // cast.
    EXPECT_EQ(mWriter.GetPresetKeyForPath(mModel.mDatabase, mPath), static_cast<int32_t>(key));
    EXPECT_EQ(mWriter.GetPresetPath(mModel.mDatabase, std::to_string(key)), mPath);
}

TEST_F(RowWriterAloneTest, TheVariationAndTheSubtypesTypeComeFromTheView)
{
    ASSERT_NE(mWriter.AddOrUpdatePresetRow(mModel.mDatabase, mId, mPath, 9, true), PresetRowWriter::kAddFailed);
    // The 7 is the view's key for variation 2; the 9 is the time passed in, which wins over the
    // view's 1234.
    EXPECT_EQ(Column("instrument_variation_key_id || '/' || time_last_save"), "7/9");
    EXPECT_EQ(QueryText(mModel.mDatabase, "SELECT type_key FROM Subtypes_V2 WHERE name = 'Sub Bass'"), "41");
}

TEST_F(RowWriterAloneTest, CharacteristicsAreRegisteredThroughTheViewThenLinked)
{
    mId.mCharacteristics = {{"Mood", {"Dark", "Soft"}}};
    const uint32_t key = mWriter.AddOrUpdatePresetRow(mModel.mDatabase, mId, mPath, 9, true);
    ASSERT_NE(key, PresetRowWriter::kAddFailed);
    // A single call that carried one type, "Mood", with its two names.
    EXPECT_EQ(mRowHooks.mInserted, std::vector<size_t>{1});
    // The inner query sorts first, so the joined text has a stable order. A link without its
    // characteristic row would drop out of the join.
    EXPECT_EQ(QueryText(mModel.mDatabase, "SELECT group_concat(name, ',') FROM (SELECT c.name AS name FROM "
                                          "Preset_Characteristics pc INNER JOIN Characteristics c ON c.key_id = "
                                          "pc.characteristic_key ORDER BY c.name)"),
              "Dark,Soft");
}

TEST_F(RowWriterAloneTest, APathWithoutRowHasNoKey)
{
    EXPECT_EQ(mWriter.GetPresetKeyForPath(mModel.mDatabase, mPath), -1);
}
} // namespace
