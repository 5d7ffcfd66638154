// The result list ordered beside its statement and the value lists from one pass, against
// the filter query run as it stands (SQLite's ORDER BY) and one statement per category, on
// the same database: the same rows with the same fields in the same order, and the same
// values offered by every category, for a table of sort orders, modes, selections and
// searches. The fixture has equal sort keys (which keep the order they come in), names that
// differ only in case, presets without a subtype row, presets whose designer or type the
// joins do not find, a characteristic without its type, featured presets (one featured
// twice over, which repeats its row), favourites, factory presets and a hidden preset.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultColumns.h"

#include <algorithm>
#include <sstream>

namespace
{
using namespace BrowserTest;

struct SArgs
{
    std::string mSearch;
    int32_t mSort = 1;
    bool mDescending = false;
    int32_t mSecondary = 3;
    bool mSecondaryDescending = false;
    bool mFavoritesFirst = false;
    bool mFeaturedFirst = false;
    bool mFavoritesOnly = false;
    bool mUserOnly = false;
    bool mRecentOnly = false;
};

std::string Describe(const SArgs& a)
{
    std::ostringstream text;
    text << "search '" << a.mSearch << "' sort " << a.mSort << (a.mDescending ? " desc" : "") << " then "
         << a.mSecondary << (a.mSecondaryDescending ? " desc" : "") << (a.mFavoritesFirst ? " favourites first" : "")
         << (a.mFeaturedFirst ? " featured first" : "") << (a.mFavoritesOnly ? " favourites only" : "")
         << (a.mUserOnly ? " user only" : "") << (a.mRecentOnly ? " recent only" : "");
    return text.str();
}

// A hook's condition may name any table of the query's joins.
class FastPathHookedController : public TestController
{
public:
    using TestController::TestController;
    std::string GetTrailingFilterCondition() override { return mTrailing; }
    std::string mTrailing;
};

class FilterFastPathTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields pad;
        pad.mType = "Pad";
        pad.mSubtype = "Warm Pad";
        pad.mComment = "a warm pad";
        pad.mCharacteristics = {{"Styles", {"Ambient", "Cold"}}};
        pad.mTags = {"Dark"};
        SPresetFields lead;
        lead.mType = "Synth Lead";
        lead.mSubtype = "Mono Lead";
        lead.mSoundDesigner = "Bo";
        lead.mCharacteristics = {{"Styles", {"Bright"}}};
        SPresetFields bass;
        bass.mSoundDesigner = "Cy";
        bass.mFavorite = true;
        SPresetFields factory = pad;
        factory.mFactory = true;
        factory.mSoundDesigner = "bo";
        // Equal names in one pack and across packs, names equal but for case, a designer
        // whose name differs from another's by case only.
        // Names whose first letter LOWER leaves as it is (not ASCII) but for case.
        for (const char* name : {"Same", "same", "SAME", "Alpha", "alpha b", "Zed", "\xc3\x89" "cho", "\xc3\xa9" "cho"})
        {
            WritePreset("Mine", name, pad);
            WritePreset("Other", name, lead);
        }
        WritePreset("Other", "Same 2", bass);
        WritePreset("Mine", "Bass pad", bass);
        WritePreset("Third", "Same", bass);
        WritePreset("Shipped", "Same", factory);
        WritePreset("Shipped", "Warm", factory);
        WritePreset("Mine", "Hidden", pad);
        mController = std::make_unique<FastPathHookedController>(
            DatabaseFile(), nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(true, false, false);

        Database& db = mController->GetModel().mDatabase;
        db.executeValues("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'Hidden'", {}, nullptr, nullptr);
        // A preset without a subtype row (LEFT JOIN), and the same featured index for two presets.
        db.executeValues("UPDATE Preset_Id SET subtype_v2 = 9999 WHERE name = 'Zed'", {}, nullptr, nullptr);
        for (const auto& [name, index] : {std::pair<const char*, int64_t>{"Alpha", 3}, {"Zed", 3}, {"Warm", 1}})
            db.executeValues("INSERT INTO Featured (featured_idx, instrument_key, preset_key) SELECT ?, 51, key_id "
                             "FROM Preset_Id WHERE name = ?",
                             {index, std::string(name)}, nullptr, nullptr);
        // Featured twice: the join repeats its row.
        db.executeValues("INSERT INTO Featured (featured_idx, instrument_key, preset_key) SELECT 7, 51, key_id FROM "
                         "Preset_Id WHERE name = 'Warm'",
                         {}, nullptr, nullptr);
        db.executeValues("UPDATE Preset_Id SET time_last_open = key_id * 10 WHERE name LIKE 'S%'", {}, nullptr,
                         nullptr);
        // Rows the inner joins drop: a designer without its row, a type that is no key. A second
        // instrument part of a known variation.
        db.executeValues("UPDATE Preset_Id SET sound_designer = 9998 WHERE name = 'alpha b'", {}, nullptr, nullptr);
        db.executeValues("UPDATE Preset_Id SET type_v2 = 'none' WHERE name = 'Same 2'", {}, nullptr, nullptr);
        // A characteristic without its type row, linked before every other link: it is never
        // listed, and finding it must not end the look for the others.
        db.executeValues("INSERT INTO Characteristics (key_id, name, type_key) VALUES (900, 'Orphan', 999)", {},
                         nullptr, nullptr);
        db.executeValues("INSERT INTO Preset_Characteristics (key_id, preset_key, characteristic_key) SELECT -5, "
                         "key_id, 900 FROM Preset_Id WHERE name = 'Zed' LIMIT 1",
                         {}, nullptr, nullptr);
        db.executeValues("UPDATE Preset_Id SET instrument_variation_part1_key_id = instrument_variation_key_id, "
                         "instrument_key_part1 = 51 WHERE name = 'Alpha'",
                         {}, nullptr, nullptr);
    }

    // Every field the result list reads, row by row, and then every category's values.
    std::vector<std::string> Run(const SArgs& a, bool fast)
    {
        mController->Query().SetFilterFastPaths(fast);
        mController->Query().BuildFilterQuery(a.mSearch, a.mFavoritesOnly, a.mFavoritesFirst, a.mFeaturedFirst, a.mRecentOnly,
                                      a.mUserOnly, a.mSort, a.mDescending, a.mSecondary, a.mSecondaryDescending);
        std::vector<std::string> seen;
        for (const PresetBrowserEntry& e : mController->GetModel().mEntries)
        {
            std::ostringstream row;
            row << e.key << '|' << e.filePath << '|' << e.id.mName << '|' << e.id.mType << '|' << e.id.mPack << '|'
                << e.id.mSoundDesigner << '|' << e.id.mSubtype << '|' << e.id.mInstrumentIndex << '|'
                << e.id.mFavorite << e.id.mFactory << '|' << e.id.mMode << '|' << e.featured << '|'
                << e.id.mVariationIndex << '|' << e.id.mInstrumentPart1 << '|' << e.id.mInstrumentPart2 << '|'
                << e.id.mInstrumentPart1VariationIdx << '|' << e.id.mInstrumentPart2VariationIdx << '|'
                << e.quodeckFactory;
            seen.push_back(row.str());
        }
        for (SmartFilledController* controller : mController->Categories().GetFilterControllers())
        {
            std::string values = controller->mCategory.label + ":";
            for (const std::string& value : controller->mAvailableValues)
                values += " [" + value + "]";
            seen.push_back(values);
        }
        return seen;
    }

    void ExpectSameAsTheQuery(const std::vector<SArgs>& cases, const std::string& context)
    {
        for (const SArgs& a : cases)
        {
            const std::vector<std::string> query = Run(a, false);
            const std::vector<std::string> fast = Run(a, true);
            EXPECT_EQ(fast, query) << context << ", " << Describe(a);
        }
    }

    // Every sort key of the table, no order (0) and the first value past the keys, as primary
    // and as secondary, each way, and with the featured ranking first: a key whose sort source
    // disagrees with its SQL orders the rows otherwise than SQLite does.
    static std::vector<SArgs> Orders()
    {
        std::vector<int32_t> values{0, JuceKelvoraLib::ResultColumns::PastLastSortValue()};
        for (const JuceKelvoraLib::ResultColumns::SSortKey& key : JuceKelvoraLib::ResultColumns::kSortKeys)
            values.push_back(key.mValue);
        std::vector<SArgs> cases;
        for (int32_t sort : values)
            for (int32_t secondary : values)
                for (int way = 0; way < 3; ++way)
                {
                    SArgs a;
                    a.mSort = sort;
                    a.mSecondary = secondary;
                    a.mDescending = way == 1;
                    a.mSecondaryDescending = way != 1;
                    a.mFeaturedFirst = way == 2;
                    cases.push_back(a);
                }
        return cases;
    }

    static std::vector<SArgs> Modes()
    {
        std::vector<SArgs> cases;
        for (const std::string& search : {std::string(), std::string("same"), std::string("pad"), std::string("%")})
            for (int mode = 0; mode < 6; ++mode)
            {
                SArgs a;
                a.mSearch = search;
                a.mFavoritesFirst = mode == 1;
                a.mFeaturedFirst = mode == 2;
                a.mFavoritesOnly = mode == 3;
                a.mUserOnly = mode == 4;
                a.mRecentOnly = mode == 5;
                cases.push_back(a);
                a.mSort = 6;
                a.mSecondary = 2;
                cases.push_back(a);
            }
        return cases;
    }

    SmartFilledController& Category(size_t index) { return *mController->Categories().GetFilterControllers()[index]; }

    std::unique_ptr<FastPathHookedController> mController;
};

TEST_F(FilterFastPathTest, EverySortOrderGivesTheRowsOfTheQueryInItsOrder)
{
    const std::vector<std::string> rows = Run(SArgs{}, true);
    ASSERT_GT(rows.size(), 20u);
    ExpectSameAsTheQuery(Orders(), "no selection");
}

TEST_F(FilterFastPathTest, ModesAndSearchesGiveTheRowsAndValuesOfTheQuery)
{
    ExpectSameAsTheQuery(Modes(), "no selection");
}

TEST_F(FilterFastPathTest, EachSelectionLeavesItsOwnCategoryOutOfItsValuesAsTheQueriesDo)
{
    struct SSelection
    {
        size_t mCategory;
        std::set<std::string> mValues;
    };
    // Banks, types, subtypes, designers; a characteristic (the query path on both sides), and two at once.
    const std::vector<std::vector<SSelection>> selections = {
        {{0, {"Other"}}},
        {{1, {"Pad"}}},
        {{2, {"Mono Lead"}}},
        {{1, {"Synth Lead"}}, {2, {"Warm Pad"}}},
        {{6, {"Bo"}}},
        {{4, {"Ambient"}}},
        {{0, {"Mine"}}, {6, {"Ann"}}},
        {{0, {"Shipped"}}, {1, {"Bass"}}},
    };
    for (const std::vector<SSelection>& selection : selections)
    {
        std::string context;
        for (const SSelection& chosen : selection)
        {
            Category(chosen.mCategory).mSelectedValues = chosen.mValues;
            context += Category(chosen.mCategory).mCategory.label + "=" + *chosen.mValues.begin() + " ";
        }
        ExpectSameAsTheQuery(Modes(), context);
        for (const SSelection& chosen : selection)
            Category(chosen.mCategory).mSelectedValues.clear();
    }
}

TEST_F(FilterFastPathTest, RefiltersOneAfterAnotherWriteOverTheListAsTheQueryWouldMakeIt)
{
    // Each list written over the one before it: longer, shorter, rows moved to other places,
    // a preset without a subtype where one with a subtype was.
    std::vector<SArgs> cases = Modes();
    for (const SArgs& order : Orders())
        cases.push_back(order);
    std::vector<std::vector<std::string>> expected;
    for (const SArgs& a : cases)
        expected.push_back(Run(a, false));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Run(cases[i], true), expected[i]) << Describe(cases[i]);
    for (size_t i = cases.size(); i-- > 0;)
        EXPECT_EQ(Run(cases[i], true), expected[i]) << "backwards, " << Describe(cases[i]);
}

TEST_F(FilterFastPathTest, ChangesBetweenRefiltersShowWhicheverConnectionMadeThem)
{
    const auto contains = [](const std::vector<std::string>& rows, const std::string& text) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; });
    };
    Database& db = mController->GetModel().mDatabase;
    const SArgs a;
    ASSERT_EQ(Run(a, true), Run(a, false));
    // This connection: a preset's own columns, then a category's name.
    db.executeValues("UPDATE Preset_Id SET name = 'Renamed here', favorite = 1 WHERE name = 'Zed'", {}, nullptr,
                     nullptr);
    std::vector<std::string> fast = Run(a, true);
    EXPECT_TRUE(contains(fast, "|Renamed here|"));
    EXPECT_EQ(fast, Run(a, false));
    db.executeValues("UPDATE Types_V2 SET name = 'Pads' WHERE name = 'Pad'", {}, nullptr, nullptr);
    fast = Run(a, true);
    EXPECT_TRUE(contains(fast, "|Pads|"));
    EXPECT_EQ(fast, Run(a, false));
    // Rows read inside a transaction that is then rolled back.
    {
        Database::Transaction transaction(db);
        ASSERT_TRUE(transaction.IsOpen());
        db.executeValues("UPDATE Preset_Id SET name = 'Never kept' WHERE name = 'Renamed here'", {}, nullptr,
                         nullptr);
        EXPECT_TRUE(contains(Run(a, true), "|Never kept|"));
    }
    fast = Run(a, true);
    EXPECT_TRUE(contains(fast, "|Renamed here|"));
    EXPECT_EQ(fast, Run(a, false));
    // Another connection: a rename, a deletion and a new preset (a key the rows read before
    // did not have).
    {
        Database other(DatabaseFile());
        other.executeValues("UPDATE Preset_Id SET name = 'Renamed there' WHERE name = 'Alpha'", {}, nullptr, nullptr);
        other.executeValues("DELETE FROM Preset_Id WHERE name = 'Bass pad'", {}, nullptr, nullptr);
        other.executeValues("INSERT INTO Preset_Id (name, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
                            "file_path, time_last_save) SELECT 'Added there', type_v2, subtype_v2, instrument_key, "
                            "sound_designer, pack, file_path || '.new', '0' FROM Preset_Id WHERE name = 'Same' LIMIT 1",
                            {}, nullptr, nullptr);
    }
    fast = Run(a, true);
    EXPECT_TRUE(contains(fast, "|Renamed there|"));
    EXPECT_TRUE(contains(fast, "|Added there|"));
    EXPECT_FALSE(contains(fast, "|Bass pad|"));
    EXPECT_EQ(fast, Run(a, false));
}

TEST_F(FilterFastPathTest, WithoutTheSearchIndexTheQueryPathGivesTheSameRows)
{
    mController->GetModel().mSearchIndexReady = false;
    ExpectSameAsTheQuery(Modes(), "no index");
}
TEST_F(FilterFastPathTest, HookedConditionsOnTheJoinedTablesGiveTheRowsOfTheQuery)
{
    for (const char* hooked : {"p.name = 'Mine'", "LOWER(t.name) LIKE 'synth%'", "(st.key_id IS NULL OR sd.name = 'Bo')",
                               "f.featured_idx IS NOT NULL", "v.variation_idx = 0 AND i.name IS NOT NULL",
                               "pi.name LIKE 'S%'"})
    {
        mController->mTrailing = hooked;
        const std::vector<std::string> rows = Run(SArgs{}, true);
        EXPECT_GT(rows.size(), 8u) << hooked;
        ExpectSameAsTheQuery(Modes(), hooked);
    }
}

// A search that finds more presets than a handful among many more links: the found presets'
// links are read through their keys, not every link of the library, and the characteristics
// offered are still those of the query.
TEST_F(FilterFastPathTest, ASearchFindingThousandsAmongManyMoreLinksOffersTheCharacteristicsOfTheQuery)
{
    Database& db = mController->GetModel().mDatabase;
    const auto run = [&](const std::string& sql) { ASSERT_EQ(db.executeValues(sql, {}, nullptr, nullptr), 0) << sql; };
    {
        Database::Transaction transaction(db);
        run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600) INSERT INTO Preset_Id "
            "(name, type_v2, subtype_v2, instrument_key, sound_designer, pack, file_path, time_last_save) SELECT "
            "'Many ' || n.i, p.type_v2, p.subtype_v2, p.instrument_key, p.sound_designer, p.pack, '/presets/many/' || "
            "n.i, '0' FROM n, (SELECT * FROM Preset_Id WHERE name = 'Bass pad') p");
        run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16) INSERT INTO Characteristics "
            "(name, type_key) SELECT 'Extra ' || n.i, c.type_key FROM n, (SELECT type_key FROM Characteristics WHERE "
            "name = 'Cold') c");
        // Every extra characteristic but the last on the found presets; the last one only on a
        // preset the search does not find.
        run("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) SELECT pi.key_id, c.key_id FROM "
            "Preset_Id pi, Characteristics c WHERE pi.name LIKE 'Many %' AND c.name LIKE 'Extra %' AND c.name <> "
            "'Extra 16' AND (pi.key_id + c.key_id) % 7 <> 0");
        run("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) SELECT pi.key_id, c.key_id FROM "
            "Preset_Id pi, Characteristics c WHERE pi.name = 'Zed' AND c.name = 'Extra 16'");
        ASSERT_EQ(transaction.Commit(), 0);
    }
    const size_t keyed = ExecutedStarting("SELECT characteristic_key, preset_key FROM Preset_Characteristics WHERE").size();
    SArgs many;
    many.mSearch = "many";
    const std::vector<std::string> query = Run(many, false);
    const std::vector<std::string> fast = Run(many, true);
    EXPECT_EQ(fast, query);
    EXPECT_GT(fast.size(), 2600u);
    EXPECT_GT(ExecutedStarting("SELECT characteristic_key, preset_key FROM Preset_Characteristics WHERE").size(), keyed);
    const std::string& characteristics = fast[fast.size() - mController->Categories().GetFilterControllers().size() + 4];
    EXPECT_NE(characteristics.find("[Extra 15]"), std::string::npos) << characteristics;
    EXPECT_EQ(characteristics.find("[Extra 16]"), std::string::npos) << characteristics;
}
} // namespace
