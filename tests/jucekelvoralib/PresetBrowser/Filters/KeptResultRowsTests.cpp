// The result list holding keys into the kept rows: the entries it makes when asked show what
// their refilter read, also once the library changed under the list; a refilter played back
// from the last statement's rows, a search taken from the rows of its conditions and the
// order taken from the kept rows' own give what the filter query gives; an entry made alone
// is the one every entry made at once holds.

#include "BrowserControllerTestSupport.h"

#include <algorithm>
#include <sstream>

namespace
{
using namespace BrowserTest;

std::string Describe(const PresetBrowserEntry& e)
{
    std::ostringstream row;
    row << e.key << '|' << e.filePath << '|' << e.id.mName << '|' << e.id.mType << '|' << e.id.mPack << '|'
        << e.id.mSoundDesigner << '|' << e.id.mSubtype << '|' << e.id.mInstrumentIndex << '|' << e.id.mFavorite
        << e.id.mFactory << '|' << e.id.mMode << '|' << e.featured << '|' << e.id.mVariationIndex << '|'
        << e.quodeckFactory;
    return row.str();
}

class KeptResultRowsTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields pad;
        pad.mType = "Pad";
        pad.mSubtype = "Warm Pad";
        pad.mComment = "an evolving pad";
        pad.mCharacteristics = {{"Styles", {"Ambient"}}};
        SPresetFields lead;
        lead.mType = "Synth Lead";
        lead.mSoundDesigner = "Bo";
        lead.mCharacteristics = {{"Styles", {"Bright"}}};
        for (const char* name : {"Golden Pad 1", "Dark Lead", "Golden Lead", "Airy", "Zed", "alpha"})
        {
            WritePreset("Mine", name, pad);
            WritePreset("Other", name, lead);
        }
        mController = Make();
        mController->Initialize(true, false, false);
    }

    void Query(const std::string& search = "", int32_t sort = 1, int32_t secondary = 3)
    {
        mController->Query().BuildFilterQuery(search, false, false, false, false, false, sort, false, secondary, false);
    }

    // The rows as the list's own accessors give them, without making every entry.
    std::vector<std::string> RowsOneByOne() const
    {
        const ResultEntries& entries = mController->GetModel().mEntries;
        std::vector<std::string> rows;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const PresetBrowserEntry entry = entries.Entry(i);
            EXPECT_EQ(entries.Name(i), entry.id.mName);
            EXPECT_EQ(entries.FilePath(i), entry.filePath);
            EXPECT_EQ(entries.Key(i), entry.key);
            EXPECT_EQ(entries.IsFavorite(i), entry.id.mFavorite);
            rows.push_back(Describe(entry));
        }
        return rows;
    }

    // Every row, and every category's values, with the filter query run as it stands.
    std::vector<std::string> Seen(bool fast, const std::string& search = "", int32_t sort = 1,
                                  int32_t secondary = 3)
    {
        mController->Query().SetFilterFastPaths(fast);
        Query(search, sort, secondary);
        std::vector<std::string> seen = RowsOneByOne();
        for (SmartFilledController* controller : mController->Categories().GetFilterControllers())
        {
            std::string values = controller->mCategory.label + ":";
            for (const std::string& value : controller->mAvailableValues)
                values += " [" + value + "]";
            seen.push_back(values);
        }
        return seen;
    }

    std::unique_ptr<TestController> mController;
};

TEST_F(KeptResultRowsTest, EntriesMadeOneByOneAreThoseMadeAllAtOnce)
{
    Query();
    ASSERT_TRUE(mController->GetModel().mEntries.HoldsKeptRows());
    const std::vector<std::string> oneByOne = RowsOneByOne();
    ASSERT_EQ(oneByOne.size(), 12u);
    std::vector<std::string> made;
    for (const PresetBrowserEntry& entry : mController->GetModel().mEntries)
        made.push_back(Describe(entry));
    EXPECT_FALSE(mController->GetModel().mEntries.HoldsKeptRows());
    EXPECT_EQ(made, oneByOne);
}

TEST_F(KeptResultRowsTest, TheListShowsWhatItsRefilterReadUntilTheNextRefilter)
{
    Query();
    ASSERT_TRUE(mController->GetModel().mEntries.HoldsKeptRows());
    const std::vector<std::string> before = RowsOneByOne();
    // Another connection renames a preset, a type and a pack, and removes a preset; this one
    // renames another.
    {
        Database other(DatabaseFile());
        other.executeValues("UPDATE Preset_Id SET name = 'Renamed there' WHERE name = 'Airy'", {}, nullptr, nullptr);
        other.executeValues("UPDATE Types_V2 SET name = 'Pads' WHERE name = 'Pad'", {}, nullptr, nullptr);
        other.executeValues("UPDATE Packs SET name = 'Yours' WHERE name = 'Mine'", {}, nullptr, nullptr);
        other.executeValues("DELETE FROM Preset_Id WHERE name = 'Zed'", {}, nullptr, nullptr);
    }
    mController->GetModel().mDatabase.executeValues("UPDATE Preset_Id SET name = 'Renamed here' WHERE name = 'alpha'",
                                                    {}, nullptr, nullptr);
    EXPECT_EQ(RowsOneByOne(), before);
    // The next refilter reads the library again, while a copy of the rows made before it
    // still shows what it was.
    const ResultEntries kept = mController->GetModel().mEntries;
    Query();
    const std::vector<std::string> after = RowsOneByOne();
    std::vector<std::string> query = Seen(false);
    query.resize(after.size());
    EXPECT_EQ(after, query);
    const auto has = [](const std::vector<std::string>& rows, const std::string& text) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has(after, "|Renamed there|"));
    EXPECT_TRUE(has(after, "|Renamed here|"));
    EXPECT_TRUE(has(after, "|Pads|Yours|"));
    EXPECT_FALSE(has(after, "|Zed|"));
    std::vector<std::string> copied;
    for (size_t i = 0; i < kept.size(); ++i)
        copied.push_back(Describe(kept.Entry(i)));
    EXPECT_EQ(copied, before);
}

TEST_F(KeptResultRowsTest, RepeatedRefiltersSearchesAndOrdersGiveTheRowsOfTheQuery)
{
    struct SCase
    {
        std::string mSearch;
        int32_t mSort;
        int32_t mSecondary;
    };
    // The same refilter twice (played back), a search after the refilter of its conditions
    // (its rows among them), other orders of the same rows, and back.
    const SCase cases[] = {{"", 1, 3},       {"", 1, 3},        {"golden", 1, 3}, {"evolving", 1, 3},
                           {"golden", 1, 0}, {"", 5, 1},        {"", 3, 0},       {"", 2, 5},
                           {"lead", 3, 1},   {"zzz", 1, 3},     {"", 1, 3},       {"", 1, 3}};
    for (const SCase& c : cases)
    {
        const std::vector<std::string> query = Seen(false, c.mSearch, c.mSort, c.mSecondary);
        // Twice: the second runs no statement for the rows.
        for (int run = 0; run < 2; ++run)
            EXPECT_EQ(Seen(true, c.mSearch, c.mSort, c.mSecondary), query)
                << "'" << c.mSearch << "' " << c.mSort << " " << c.mSecondary << " run " << run;
    }
}

TEST_F(KeptResultRowsTest, AWriteBetweenTwoRefiltersIsSeenByTheSecond)
{
    Seen(true);
    Seen(true, "golden");
    Database& db = mController->GetModel().mDatabase;
    db.executeValues("UPDATE Preset_Id SET favorite = 1, name = 'Golden Airy' WHERE name = 'Airy'", {}, nullptr,
                     nullptr);
    db.executeValues("DELETE FROM Preset_Characteristics WHERE characteristic_key IN "
                     "(SELECT key_id FROM Characteristics WHERE name = 'Bright')",
                     {}, nullptr, nullptr);
    for (const std::string& search : {std::string(), std::string("golden"), std::string()})
    {
        const std::vector<std::string> fast = Seen(true, search);
        EXPECT_EQ(fast, Seen(false, search)) << search;
        EXPECT_TRUE(std::none_of(fast.begin(), fast.end(),
                                 [](const std::string& row) { return row.find("[Bright]") != std::string::npos; }))
            << search;
        EXPECT_TRUE(std::any_of(fast.begin(), fast.end(),
                                [](const std::string& row) { return row.find("|Golden Airy|") != std::string::npos; }))
            << search;
    }
}
} // namespace
