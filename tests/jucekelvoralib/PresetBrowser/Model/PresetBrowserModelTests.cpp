// Registering instruments in the Instruments table.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Exception.h"

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

class AddInstrumentsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        mModel.CreateTables();
    }
    // Ordered by key, so the expected rows do not depend on the order of registration. Each value
    // arrives as optional text, so numbers are compared as strings.
    Database::Rows Instruments()
    {
        Database::Rows rows;
        mModel.mDatabase.ExecuteRows("SELECT key_id, name, version, category_id FROM Instruments ORDER BY key_id", {},
                                     rows);
        return rows;
    }
    PresetBrowserModel mModel{DbPath(), Options()};
};

TEST_F(AddInstrumentsTest, EmptyListWithRememberEmptiesTheKeysAndLogsNothing)
{
    // A key left from before shows that the list is cleared even when there is nothing to add.
    mModel.mInstrumentKeys = {"51"};
    const size_t lines = SinkLines().size();
    mModel.AddInstruments({}, true);
    EXPECT_TRUE(mModel.mInstrumentKeys.empty());
    EXPECT_EQ(SinkLines().size(), lines);
}

TEST_F(AddInstrumentsTest, ShortAndFullNamesRegisterTheirKeys)
{
    // "Vexo" is entry 51's short name, "Vexo V" its full name.
    const std::string full = GetInstrumentFullName(kThisInstrumentId);
    // Counted before the call, because building the model and its tables may already have logged
    // such lines. Only the difference belongs to AddInstruments.
    const size_t successes = Count("| notice | -> success");
    mModel.AddInstruments({"Vexo", full, "Pellan", "No Such Synth", full}, true);
    // Keys follow the order of the names and repeats are kept, while the unknown name adds none:
    // five names give four keys, but only two rows.
    EXPECT_EQ(mModel.mInstrumentKeys, (std::vector<std::string>{"51", "51", "16", "51"}));
    const Database::Rows rows = Instruments();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::optional<std::string>>{"16", "Pellan", "1", "2"}));
    // The row of the last registration of 51 stays.
    EXPECT_EQ(rows[1], (std::vector<std::optional<std::string>>{"51", full, "1", "1"}));
    EXPECT_EQ(Count("No valid instrument id found for instrument: No Such Synth"), 1u);
    EXPECT_EQ(Count("| notice | Adding Instruments : "), 1u);
    EXPECT_EQ(Count("| notice | -> success") - successes, 1u);
}

TEST_F(AddInstrumentsTest, AnApostropheSurvivesAndCategoryIsNeverNull)
{
    // The lookup is replaced so that a name with an apostrophe has a record. Its fields come back
    // below as key 12, version 3 and category 0.
    mModel.SetInstrumentLookup([](const std::string& name) {
        SInstrumentRecord record;
        if (name == "Bob's Keys")
            record = {12, 3, 0};
        return record;
    });
    // Without remember the row is stored, but the list of keys stays empty.
    mModel.AddInstruments({"Bob's Keys"}, false);
    EXPECT_TRUE(mModel.mInstrumentKeys.empty());
    EXPECT_EQ(Instruments(), (Database::Rows{{"12", "Bob's Keys", "3", "0"}}));
    EXPECT_EQ(mModel.mDatabase.ExecuteCount("SELECT COUNT(*) FROM Instruments WHERE category_id IS NULL"), 0u);
}

TEST_F(AddInstrumentsTest, MajorVersionZeroThrowsAfterTheEarlierNamesWereStored)
{
    // Entry 47 ("Test Instrument") has major version 0.
    try
    {
        // The failing name stands in the middle: Vexo before it is stored and remembered, Pellan
        // after it is never reached.
        mModel.AddInstruments({"Vexo", GetInstrumentFullName(47), "Pellan"}, true);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // Finding the text at position 0 checks only how the message begins, so details may follow
        // it.
        EXPECT_EQ(std::string(error.what()).rfind("ERROR: Instrument major version will never be 0", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(mModel.mInstrumentKeys, (std::vector<std::string>{"51"}));
    ASSERT_EQ(Instruments().size(), 1u);
}
} // namespace
