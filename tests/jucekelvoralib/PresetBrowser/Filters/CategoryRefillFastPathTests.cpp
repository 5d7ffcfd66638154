// The smart-filled controllers' update from one pass over the presets, against one statement
// per category as it stands, on the same database: every category's values in the same
// order (names equal but for case, which the statements keep in the order their first preset
// or link comes, included), the subtypes' groups, the characteristics' types, the designers'
// counts and the selections the update keeps. The databases are drawn from a seed: ids that
// join no row, hidden presets, presets of other instruments, packs of one name with another
// factory flag (and factory flags that sort as texts), links written in another order than
// their presets'.

#include "BrowserControllerTestSupport.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace
{
using namespace BrowserTest;

// Runs the same update twice on one database, once by the statements and once by the one pass, and
// compares the results as lines of text. Fill makes the library, Update runs one way and writes
// down what the controllers hold, and ExpectSameLists compares the two and checks that the one
// pass really ran.
class CategoryRefillFastPathTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        mController = Make();
        mController->Initialize(true, false, false);
        // The setting belongs to the controller's query, so a test that makes a new controller has
        // to switch it on again.
        mController->Query().SetCategoryRefillInOnePass(true);
    }

    // The controller's own connection. Db() is another one on the same library, a difference the
    // test of the kept pass depends on.
    Database& Browser() { return mController->GetModel().mDatabase; }
    void Run(const std::string& sql, const SqlValues& values = {})
    {
        // A failed assertion leaves Run only; its caller goes on with the next statement.
        ASSERT_EQ(Browser().executeValues(sql, values, nullptr, nullptr), 0) << sql;
    }

    // A library drawn from the seed, in place of what the database held.
    void Fill(uint32_t seed)
    {
        // One seed gives the same library at every run with the same standard library; another
        // implementation of the distribution may draw differently.
        std::mt19937 random(seed);
        // Repeated values act as weights: {0, 0, 0, 0, 0, 1} gives 1 in one draw of six.
        const auto pick = [&](std::initializer_list<int64_t> pool) {
            return *(pool.begin() + std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random));
        };
        Database::Transaction transaction(Browser());
        // The rows below use the same key_ids at every call, so those of the previous seed must go
        // first.
        for (const char* table : {"Preset_Id", "Preset_Tags", "Preset_Characteristics", "Types_V2", "Subtypes_V2",
                                  "Packs", "Sound_Designers", "Variations", "Tags", "Characteristics",
                                  "Characteristics_Types"})
            Run(std::string("DELETE FROM ") + table);
        // Keys 1, 2 and 4 are one name but for case, so the order in which presets refer to them
        // decides their place in the list.
        Run("INSERT INTO Types_V2 (key_id, name) VALUES (1, 'Pad'), (2, 'pad'), (3, 'Bass'), (4, 'PAD'), (5, 'Keys'), "
            "(6, 'Zed')");
        // The three spellings of Warm hang on the three spellings of Pad, and Warm also on Bass,
        // so the groups by type must keep apart what the flat list of subtypes puts together.
        Run("INSERT INTO Subtypes_V2 (key_id, name, type_key) VALUES (1, 'Warm', 1), (2, 'warm', 2), (3, 'Warm', 3), "
            "(4, 'Sub', 3), (5, 'sub', 5), (6, 'WARM', 4)");
        // Mine comes with both factory flags. The flags 2 and 10 tell a sort by number from one by
        // text, where '10' comes before '2'; NULL and 'yes' are no numbers at all.
        Run("INSERT INTO Packs (key_id, name, factory) VALUES (1, 'Factory', 1), (2, 'Mine', 0), (3, 'mine', 0), "
            "(4, 'Mine', 1), (5, 'Other', NULL), (6, 'Two', 2), (7, 'Ten', 10), (8, 'factory', 1), (9, 'Text', 'yes')");
        Run("INSERT INTO Sound_Designers (key_id, name) VALUES (1, 'Ann'), (2, 'ann'), (3, 'Bo'), (4, 'Cy'), (5, 'bo')");
        // Keys 1 and 4 share a name to the letter, and key 2 differs from them by case.
        Run("INSERT INTO Variations (key_id, name, variation_idx, instrument_id) VALUES (1, 'Vexo V', 0, 51), "
            "(2, 'vexo v', 1, 51), (3, 'Quodeck', 2, 51), (4, 'Vexo V', 3, 51)");
        // Key 5 is missing from the links drawn below, so Unused is a tag that no preset has.
        Run("INSERT INTO Tags (key_id, name) VALUES (1, 'Dark'), (2, 'dark'), (3, 'DARK'), (4, 'Bright'), "
            "(5, 'Unused'), (6, 'bright')");
        Run("INSERT INTO Characteristics_Types (key_id, name) VALUES (1, 'Styles'), (2, 'Moods')");
        // Lost refers to a type without a row, so it has no type name to be grouped under.
        Run("INSERT INTO Characteristics (key_id, name, type_key) VALUES (1, 'Cold', 1), (2, 'cold', 2), "
            "(3, 'Warmth', 2), (4, 'Lost', 99), (5, 'COLD', 1)");

        constexpr int kPresets = 90;
        std::vector<int64_t> keys(kPresets);
        // Keys run 10, 13, 16 up to 277, with gaps between them. Shuffled, they make the order of
        // insertion differ from the order of the keys.
        for (int i = 0; i < kPresets; ++i)
            keys[static_cast<size_t>(i)] = 10 + 3 * i;
        std::shuffle(keys.begin(), keys.end(), random);
        std::vector<std::pair<int64_t, int64_t>> tagLinks;
        std::vector<std::pair<int64_t, int64_t>> characteristicLinks;
        for (int i = 0; i < kPresets; ++i)
        {
            const int64_t key = keys[static_cast<size_t>(i)];
            // The 99s refer to no row in their tables. Instrument 51 is drawn four times in six,
            // so most presets belong to the browser's instrument and the rest must be left out.
            // The values stand in a braced list, which is evaluated from left to right, so the
            // draws keep their order for a given seed.
            Run("INSERT INTO Preset_Id (key_id, name, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
                "file_path, time_last_save, hide_in_browser, mode, instrument_variation_key_id) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, '0', ?, ?, ?)",
                {key, "Preset " + std::to_string(i), pick({1, 2, 3, 4, 5, 6, 99}), pick({1, 2, 3, 4, 5, 6, 99}),
                 pick({51, 51, 51, 51, 52, 1}), pick({1, 2, 3, 4, 5, 99}), pick({1, 2, 3, 4, 5, 6, 7, 8, 9, 99}),
                 "/presets/" + std::to_string(key), pick({0, 0, 0, 0, 0, 1}), pick({0, 0, 1}),
                 pick({1, 1, 2, 3, 4, 99})});
            // Each preset gets each tag with a chance of one in three, the missing tag 99
            // included.
            for (const int64_t tag : {1, 2, 3, 4, 6, 99})
                if (pick({0, 0, 1}) == 1)
                    tagLinks.push_back({key, tag});
            for (const int64_t characteristic : {1, 2, 3, 4, 5, 99})
                if (pick({0, 0, 1}) == 1)
                    characteristicLinks.push_back({key, characteristic});
        }
        // The links are shuffled apart from the presets, so the first link of a name need not
        // belong to its first preset. An order taken from the wrong table then shows in the lists.
        std::shuffle(tagLinks.begin(), tagLinks.end(), random);
        std::shuffle(characteristicLinks.begin(), characteristicLinks.end(), random);
        for (const auto& [preset, tag] : tagLinks)
            Run("INSERT INTO Preset_Tags (preset_key, tag_key) VALUES (?, ?)", {preset, tag});
        for (const auto& [preset, characteristic] : characteristicLinks)
            Run("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES (?, ?)",
                {preset, characteristic});
        ASSERT_EQ(transaction.Commit(), 0);
    }

    // Everything the update sets, category by category, after it ran with these selections.
    std::vector<std::string> Update(bool fast, const std::map<size_t, std::set<std::string>>& selections)
    {
        const auto controllers = mController->Categories().GetFilterControllers();
        for (size_t i = 0; i < controllers.size(); ++i)
        {
            const auto chosen = selections.find(i);
            // A category without an entry is emptied, otherwise what the previous update kept
            // selected would carry over into this one.
            controllers[i]->mSelectedValues = chosen != selections.end() ? chosen->second : std::set<std::string>();
        }
        mController->Query().SetFilterFastPaths(fast);
        // The base class's own update is called by its qualified name, so that the real refill
        // runs whatever TestController overrides.
        mController->PresetBrowserController::UpdateSmartFilledControllers(false);
        // Back to the fast paths, so that an update by statements leaves no trace for the code
        // that follows.
        mController->Query().SetFilterFastPaths(true);
        std::vector<std::string> seen;
        const auto line = [&](const std::string& head, const auto& values) {
            std::string text = head + ":";
            // Brackets keep names with spaces apart: Mine and Two give "[Mine] [Two]", and an
            // empty list leaves just the head with its colon.
            for (const auto& value : values)
                text += " [" + value + "]";
            seen.push_back(text);
        };
        for (const SmartFilledController* controller : controllers)
        {
            line(controller->mCategory.label + " values", controller->mValues);
            line(controller->mCategory.label + " available", controller->mAvailableValues);
            // Read after the update, so this line shows which of the given selections survived it.
            line(controller->mCategory.label + " selected", controller->mSelectedValues);
        }
        // The casts rely on the order of the categories: 2 subtypes, 4 characteristics, 6
        // designers. Another order would make them undefined behaviour, not a failed test.
        for (const auto& [type, subtypes] : static_cast<FilterSubtypesController&>(*controllers[2]).mSubtypesByType)
            line("subtypes of " + type, subtypes);
        for (const auto& [type, values] : static_cast<FilterCharacteristicsController&>(*controllers[4]).mTypeValues)
            line("characteristics of " + type, values);
        for (const auto& [name, count] : static_cast<FilterDesignersController&>(*controllers[6]).mDesignerCounts)
            seen.push_back("designer " + name + " " + std::to_string(count));
        return seen;
    }

    // The one pass's tag statement runs at every refresh it makes; its read of every preset
    // only when the library changed since the last one.
    size_t OnePasses() const { return ExecutedStarting("SELECT t.name, LOWER(t.name), (SELECT l.key_id").size(); }
    // Both counters recognise a statement by its opening text, so a change to the start of that
    // SQL has to be made here too. Tests compare the number before and after an update, not the
    // total.
    size_t PresetPasses() const { return ExecutedStarting("SELECT pi.type_v2, pi.subtype_v2").size(); }

    void ExpectSameLists(const std::map<size_t, std::set<std::string>>& selections, const std::string& context)
    {
        const std::vector<std::string> statements = Update(false, selections);
        // Taken after the update by statements and before the fast one, so the difference belongs
        // to the fast one alone.
        const size_t passes = OnePasses();
        const std::vector<std::string> pass = Update(true, selections);
        // If the fast path fell back to the statements, the two results would be equal and prove
        // nothing; the count rules that out.
        EXPECT_EQ(OnePasses(), passes + 1) << context << ": the one pass did not run";
        ExpectSame(pass, statements, context);
    }

    // The lines that differ, each with its counterpart.
    static void ExpectSame(const std::vector<std::string>& pass, const std::vector<std::string>& statements,
                           const std::string& context)
    {
        // Ends the comparison when the lengths differ, as the loop indexes both lists by the
        // length of the first.
        ASSERT_EQ(pass.size(), statements.size()) << context;
        for (size_t i = 0; i < pass.size(); ++i)
            EXPECT_EQ(pass[i], statements[i]) << context;
    }

    std::unique_ptr<TestController> mController;
};

TEST_F(CategoryRefillFastPathTest, EveryCategoryListsTheValuesOfItsStatementInItsOrder)
{
    // Banks, types, subtypes, variations, tags and designers chosen, some of them gone.
    const std::map<size_t, std::set<std::string>> selections = {
        {0, {"Mine", "Gone"}}, {1, {"pad"}}, {2, {"warm", "Gone"}}, {3, {"Quodeck"}}, {5, {"dark", "Gone"}},
        {6, {"bo"}},           {7, {"Two"}}};
    // Eight libraries, each with and without my banks and with and without selections, make 32
    // comparisons on one controller.
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        Fill(seed);
        for (const bool myBanks : {false, true})
        {
            mController->Query().SetMyBanksMode(myBanks);
            const std::string context = "seed " + std::to_string(seed) + (myBanks ? ", my banks" : "");
            // The run without selections comes first; Update sets every category's selection anew,
            // so neither run affects the other.
            ExpectSameLists({}, context);
            ExpectSameLists(selections, context + ", with selections");
        }
        mController->Query().SetMyBanksMode(false);
    }
}

TEST_F(CategoryRefillFastPathTest, TwoInstrumentsAndAnEmptyLibraryGiveTheListsOfTheStatements)
{
    Fill(11);
    // Fill gives about one preset in six to instrument 52, so the second key brings in rows that
    // the other tests leave out.
    mController->GetModel().mInstrumentKeys.push_back("52");
    ExpectSameLists({}, "two instruments");
    // The list of instruments stays empty from here on, so the last comparison has neither an
    // instrument nor a preset.
    mController->GetModel().mInstrumentKeys.clear();
    ExpectSameLists({}, "no instrument");
    Fill(12);
    // Only the presets go: the names and the links stay, so links now point at presets that do not
    // exist. The selection of Pad checks what happens to a chosen value when no preset is left to
    // offer it.
    Run("DELETE FROM Preset_Id");
    ExpectSameLists({{1, {"Pad"}}}, "no preset");
}

TEST_F(CategoryRefillFastPathTest, ALibraryWithoutTheLinkIndexesGainsThemOnceAndListsTheSame)
{
    // The controller is closed before the indexes are dropped, so that the next one meets a
    // library without them when it opens.
    mController.reset();
    Db().execute("DROP INDEX Preset_Tags_Tag", nullptr, nullptr);
    Db().execute("DROP INDEX Preset_Characteristics_Characteristic", nullptr, nullptr);
    const std::string indexes = "SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ('Preset_Tags_Tag', "
                                "'Preset_Characteristics_Characteristic') ORDER BY name";
    // Makes sure that the indexes are really gone, otherwise finding them later would not show
    // that the controller made them.
    ASSERT_TRUE(List(indexes).empty());
    // The set-up may have created indexes already, so the test looks at the growth from this
    // number.
    const size_t creations = ExecutedStarting("CREATE INDEX").size();
    mController = Make();
    mController->Initialize(true, false, false);
    mController->Query().SetCategoryRefillInOnePass(true);
    EXPECT_TRUE(mController->GetModel().mLinkIndexesReady);
    EXPECT_EQ(List(indexes), (std::vector<std::string>{"Preset_Characteristics_Characteristic", "Preset_Tags_Tag"}));
    const size_t made = ExecutedStarting("CREATE INDEX").size();
    EXPECT_GT(made, creations);
    Fill(21);
    ExpectSameLists({}, "indexes made again");
    // Opened again, the library keeps its indexes and makes none.
    mController.reset();
    // A third controller on the same file: the indexes are now there, so the number of creations
    // must stay at what the second one reached.
    mController = Make();
    mController->Initialize(true, false, false);
    EXPECT_TRUE(mController->GetModel().mLinkIndexesReady);
    EXPECT_EQ(ExecutedStarting("CREATE INDEX").size(), made);
}

TEST_F(CategoryRefillFastPathTest, WithoutTheLinkIndexesTheStatementsGiveTheLists)
{
    Fill(31);
    const std::vector<std::string> fast = Update(true, {});
    // Only the flag is cleared, the indexes themselves remain. The update is still asked for the
    // fast path, so an unchanged number of passes shows that the flag alone sends it to the
    // statements.
    mController->GetModel().mLinkIndexesReady = false;
    const size_t passes = OnePasses();
    ExpectSame(Update(true, {}), fast, "without the indexes");
    EXPECT_EQ(OnePasses(), passes);
}

// The pass over every preset is kept while the library is unchanged: a second refresh reads
// only the small tables, with the same lists; a preset written by the browser's own
// connection, or committed by another one, is in the next refresh's lists, as the statements
// give them.
TEST_F(CategoryRefillFastPathTest, AnUnchangedLibraryKeepsItsPassAndEveryChangeIsReadAgain)
{
    Fill(41);
    const std::vector<std::string> first = Update(true, {});
    // Counted after the first update, so the read that filled the kept pass is already included.
    const size_t reads = PresetPasses();
    ExpectSame(Update(true, {}), first, "unchanged");
    EXPECT_EQ(PresetPasses(), reads) << "an unchanged library read again";

    // The values follow the placeholders of the insert below: key, name, type, designer, path.
    // Instrument 51 and hide_in_browser 0 are fixed there, which makes the preset one the browser
    // lists.
    const auto visiblePreset = [](int64_t key, int64_t type, int64_t designer) {
        return SqlValues{key, "Written " + std::to_string(key), type, designer, "/presets/written" + std::to_string(key)};
    };
    const std::string insert =
        "INSERT INTO Preset_Id (key_id, name, type_v2, subtype_v2, instrument_key, sound_designer, pack, file_path, "
        "time_last_save, hide_in_browser, mode, instrument_variation_key_id) VALUES (?, ?, ?, 1, 51, ?, 1, ?, '0', 0, "
        "1, 1)";
    // Takes away every preset of the type Zed and of the designer Cy, so that each name can come
    // back through one single preset. The delete is itself a change, so the next update must read
    // the presets again.
    Run("DELETE FROM Preset_Id WHERE type_v2 = 6 OR sound_designer = 4");
    const std::vector<std::string> without = Update(true, {});
    EXPECT_GT(PresetPasses(), reads);
    // Key 5000 lies well above the 277 that Fill reaches, so it meets no existing preset.
    Run(insert, visiblePreset(5000, 6, 1));
    const std::vector<std::string> own = Update(true, {});
    EXPECT_NE(own, without) << "the own connection's write was not read";
    ExpectSame(own, Update(false, {}), "after the own connection's write");
    // Guards the check for Zed: if the lines were no longer headed " values:", listsZed would be
    // false for any library.
    EXPECT_TRUE(std::any_of(without.begin(), without.end(),
                            [](const std::string& line) { return line.find(" values:") != std::string::npos; }));
    // Looks at the lines of values alone, so a Zed among the available or selected names does not
    // count.
    const auto listsZed = [](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(" values:") != std::string::npos && line.find("[Zed]") != std::string::npos;
        });
    };
    EXPECT_FALSE(listsZed(without));
    EXPECT_TRUE(listsZed(own));

    // Written through Db(), so the controller's connection has made no change itself and must
    // notice the other one's commit.
    ASSERT_EQ(Db().executeValues(insert, visiblePreset(5001, 1, 4), nullptr, nullptr), 0);
    const std::vector<std::string> other = Update(true, {});
    ExpectSame(other, Update(false, {}), "after another connection's commit");
    // The count is exactly 1, since the delete above removed all presets of designer 4 and this
    // one is the first to return.
    EXPECT_NE(std::find(other.begin(), other.end(), "designer Cy 1"), other.end());
}
} // namespace
