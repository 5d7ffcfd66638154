// The filter query on a real database filled by the library scan: its text and bound
// values, the search ranking, the category conditions, the result modes and orderings, and
// the values still available per category.

#include "BrowserControllerTestSupport.h"

#include <algorithm>

namespace
{
using namespace BrowserTest;

// The defaults list all presets sorted by lower-cased name (sort 1) and then by LOWER(sd.name)
// (secondary 3), both ascending, as the ORDER BY of the worked example shows. mSearch has to stay
// the first member, because SQueryArgs{"Warm Pad"} fills the members in the order of their
// declaration.
struct SQueryArgs
{
    std::string mSearch;
    bool mFavoritesOnly = false;
    bool mFavoritesFirst = false;
    bool mFeaturedFirst = false;
    bool mRecentOnly = false;
    bool mUserOnly = false;
    int32_t mSort = 1;
    bool mSortDescending = false;
    int32_t mSecondary = 3;
    bool mSecondaryDescending = false;
};

class FilterQueryTest : public BrowserFixture
{
protected:
    // Makes the controller and lets it read the presets written so far, so a test writes its
    // presets first and changes rows or selections afterwards. The accessors below dereference
    // mController, which is null before this call.
    void Scan()
    {
        mController = Make();
        mController->Initialize(true, false, false);
    }
    // Runs the filter with these arguments and with whatever the category controllers have
    // selected at that moment, then reads the names back from the model in list order. Selections
    // stay in force from one call to the next until the test changes them.
    std::vector<std::string> Query(const SQueryArgs& args = {})
    {
        mController->Query().BuildFilterQuery(args.mSearch, args.mFavoritesOnly, args.mFavoritesFirst, args.mFeaturedFirst,
                                      args.mRecentOnly, args.mUserOnly, args.mSort, args.mSortDescending,
                                      args.mSecondary, args.mSecondaryDescending);
        std::vector<std::string> names;
        for (const PresetBrowserEntry& entry : mController->GetModel().mEntries)
            names.push_back(entry.id.mName);
        return names;
    }
    std::vector<std::string> Search(const std::string& text)
    {
        SQueryArgs args;
        args.mSearch = text;
        return Query(args);
    }
    // The categories are reached by their position in GetFilterControllers(), so a change of that
    // order would silently point these accessors at another category. Position 5 has no accessor
    // here.
    SmartFilledController& Banks() { return *mController->Categories().GetFilterControllers()[0]; }
    SmartFilledController& Types() { return *mController->Categories().GetFilterControllers()[1]; }
    SmartFilledController& Subtypes() { return *mController->Categories().GetFilterControllers()[2]; }
    SmartFilledController& Variations() { return *mController->Categories().GetFilterControllers()[3]; }
    SmartFilledController& Characteristics() { return *mController->Categories().GetFilterControllers()[4]; }
    SmartFilledController& Designers() { return *mController->Categories().GetFilterControllers()[6]; }
    // Belongs to the latest Query() or Search(), so read it before running another one.
    const std::string& QueryText() { return mController->Query().GetLastFilterQuery().mText; }
    // Works on its own copy, for tests where only the set of names matters and not their order.
    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<TestController> mController;
};

TEST_F(FilterQueryTest, TheWorkedExampleGivesItsTextAndBindsThePatternThrice)
{
    SPresetFields pad;
    pad.mType = "Pad";
    WritePreset("Pack", "Warm Pad 1", pad);
    Scan();
    // The query as it is without the search index (the index has its own tests).
    mController->GetModel().mSearchIndexReady = false;
    // Selected by name, while the filter works with the key: the name is looked up in Types_V2
    // first and only "type_v2=" with that key reaches the text.
    Types().mSelectedValues = {"Pad"};
    Search("Warm Pad");

    // The key is given out while the database is filled, so the expected text takes it from there
    // instead of assuming a number.
    const std::string typeKey = Text("SELECT key_id FROM Types_V2 WHERE name = 'Pad'");
    const std::string excluded = "(pi.instrument_key NOT IN (1,7,16,17,18))";
    // The whole text is compared, blanks included: the condition on the excluded instruments
    // stands in it twice, and the rank column leads the ordering ahead of the two name orders.
    const std::string expected =
        kSelectDistinctPresetRows +
        ", CASE WHEN REPLACE(LOWER(pi.name), ' ', '') LIKE ? THEN 1 WHEN REPLACE(LOWER(pi.comment), ' ', '') LIKE ? "
        "THEN 2 WHEN REPLACE(LOWER(ta.name), ' ', '') LIKE ? THEN 3 END search_found " +
        " FROM Preset_Id pi " + kPresetRowJoins + "51" + " WHERE (pi.hide_in_browser = 0) AND " + excluded +
        " AND (type_v2=" + typeKey + ") AND ( (pi.instrument_key IN (51)) ) AND " + excluded +
        " AND  search_found  ORDER BY  cast(search_found as text) ASC, LOWER(pi.name) ASC , LOWER(sd.name) ASC ";
    EXPECT_EQ(QueryText(), expected);
    // "Warm Pad" is lower-cased, loses its blank and gets a wildcard at each end. It is bound once
    // for each LIKE, in the order name, comment, tag.
    EXPECT_EQ(mController->Query().GetLastFilterQuery().mValues,
              (SqlValues{std::string("%warmpad%"), std::string("%warmpad%"), std::string("%warmpad%")}));
    // Checked before the next query, so that the count covers a single search with the type
    // selected.
    EXPECT_EQ(Executed("SELECT key_id FROM Types_V2 WHERE name IN (?)"), 1u);
    EXPECT_EQ(Query(SQueryArgs{"Warm Pad"}), (std::vector<std::string>{"Warm Pad 1"}));
}

// One preset for each place a search looks in (name, comment, tag), one with a quote in its name
// and one starting with a letter outside ASCII.
class SearchRankingTest : public FilterQueryTest
{
protected:
    void SetUp() override
    {
        FilterQueryTest::SetUp();
        WritePreset("Pack", "WARMPAD 2");
        SPresetFields comment;
        // Two blanks on purpose: with all blanks removed this is "awarmpad", which still contains
        // "warmpad".
        comment.mComment = "a warm  pad";
        WritePreset("Pack", "Commented", comment);
        SPresetFields tagged;
        tagged.mTags = {"Dark", "Warm Pad"};
        WritePreset("Pack", "Tagged", tagged);
        WritePreset("Pack", "Pod's");
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "c" of "clair" would be one.
        WritePreset("Pack", "\xC3\xA9" "clair");
        Scan();
    }
};

TEST_F(SearchRankingTest, NameBeforeCommentBeforeTagWithBlanksRemovedOnBothSides)
{
    // By name alone the order would be Commented, Tagged, WARMPAD 2; the rank puts the name match
    // first.
    EXPECT_EQ(Search("Warm Pad"), (std::vector<std::string>{"WARMPAD 2", "Commented", "Tagged"}));
}

TEST_F(SearchRankingTest, SearchTextsAndWhatTheyFind)
{
    struct SCase
    {
        const char* mText;
        std::vector<std::string> mFound;
    };
    // Each text is wrapped in wildcards after lower-casing and blank removal: "w_rmp_d" becomes
    // "%w_rmp_d%" and matches "warmpad2", while "pad warm" becomes "%padwarm%", which occurs
    // nowhere.
    const SCase cases[] = {
        {"pad warm", {}},                            // no word split
        {"d's", {"Pod's"}},                           // a quote keeps the statement valid
        {"p_d'", {"Pod's"}},                          // "_" matches one character
        {"w_rmp_d", {"WARMPAD 2", "Commented", "Tagged"}},
        {"\xC3\x89" "clair", {}},                     // only ASCII letters are lower-cased
        {"\xC3\xA9" "c", {"\xC3\xA9" "clair"}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Search(c.mText), c.mFound) << c.mText;
}

TEST_F(SearchRankingTest, RowsCarryTheRankColumnOnlyWithASearchText)
{
    // The first pair spells out its type, since the bare braces of the second give the compiler
    // nothing to deduce it from.
    for (const auto& [text, columns] : {std::pair<std::string, size_t>{"", 22}, {"warm", 23}})
    {
        Search(text);
        Database::Rows rows;
        // On the browser's connection: the search's keys are in a table of its own.
        ASSERT_EQ(mController->GetModel().mDatabase.ExecuteRows(QueryText(), mController->Query().GetLastFilterQuery().mValues,
                                                                rows),
                  0);
        ASSERT_FALSE(rows.empty()) << text;
        EXPECT_EQ(rows.front().size(), columns) << text;
    }
    // Tagged counts once although it has two tags.
    EXPECT_EQ(Search("").size(), 5u);
    EXPECT_EQ(QueryText().find("search_found"), std::string::npos);
}

// Seven presets in four banks. A1, B1 and G1 differ only in name and bank; L1 and K1 have a type
// and subtype of their own.
class FilterConditionsTest : public FilterQueryTest
{
protected:
    void SetUp() override
    {
        FilterQueryTest::SetUp();
        SPresetFields bass;
        WritePreset("Alpha", "A1", bass);
        WritePreset("Beta", "B1", bass);
        WritePreset("Gamma", "G1", bass);
        SPresetFields lead;
        lead.mType = "Synth Lead";
        lead.mSubtype = "Mono Lead";
        WritePreset("Gamma", "L1", lead);
        SPresetFields keys;
        keys.mType = "Keys";
        keys.mSubtype = "Piano";
        WritePreset("Gamma", "K1", keys);
        SPresetFields both;
        both.mType = "Pad";
        both.mCharacteristics = {{"Styles", {"Ambient", "Cold"}}};
        both.mTags = {"One", "Two"};
        WritePreset("Delta", "BothStyles", both);
        // A copy, so that OneStyle keeps the type and both tags and differs from BothStyles only
        // in lacking "Cold".
        SPresetFields one = both;
        one.mCharacteristics = {{"Styles", {"Ambient"}}};
        WritePreset("Delta", "OneStyle", one);
        Scan();
    }
    // Gives the key as text, ready to be put into an expected condition. It needs the rows of the
    // scan, which SetUp has already run.
    std::string Key(const std::string& table, const std::string& name)
    {
        return Text("SELECT key_id FROM " + table + " WHERE name = ?", {name});
    }
};

TEST_F(FilterConditionsTest, TwoBanksFormOneGroupOfTheirKeys)
{
    Banks().mSelectedValues = {"Alpha", "Beta"};
    EXPECT_EQ(Sorted(Query()), (std::vector<std::string>{"A1", "B1"}));
    const std::string group = "(pack=" + Key("Packs", "Alpha") + " OR pack=" + Key("Packs", "Beta") + ")";
    // The " AND " on both sides shows that the brackets hold the bank alternatives alone, apart
    // from the other conditions.
    EXPECT_NE(QueryText().find(" AND " + group + " AND "), std::string::npos) << QueryText();
}

TEST_F(FilterConditionsTest, ATypeAndASubtypeFormOneGroupWithOr)
{
    // L1 meets only the type and K1 only the subtype, so joining the two with AND would list
    // neither.
    Types().mSelectedValues = {"Synth Lead"};
    Subtypes().mSelectedValues = {"Piano"};
    EXPECT_EQ(Sorted(Query()), (std::vector<std::string>{"K1", "L1"}));
    const std::string group =
        "(type_v2=" + Key("Types_V2", "Synth Lead") + " OR subtype_v2=" + Key("Subtypes_V2", "Piano") + ")";
    EXPECT_NE(QueryText().find(group), std::string::npos) << QueryText();
}

// Both Delta presets have two tags. If joined rows were counted instead of different
// characteristics, OneStyle would reach two with "Ambient" alone and be listed wrongly.
TEST_F(FilterConditionsTest, EveryChosenCharacteristicIsNeededWhateverTheNumberOfTags)
{
    Characteristics().mSelectedValues = {"Ambient", "Cold"};
    EXPECT_EQ(Query(), (std::vector<std::string>{"BothStyles"}));
    EXPECT_EQ(mController->Query().GetLastFilterQuery().mValues,
              (SqlValues{std::string("Ambient"), std::string("Cold")}));
    Characteristics().mSelectedValues = {"Ambient"};
    EXPECT_EQ(Query(), (std::vector<std::string>{"BothStyles", "OneStyle"}));
}

TEST_F(FilterConditionsTest, SelectedNamesAreBoundValues)
{
    // Characteristic names are bound in the filter statement itself, so an unknown one matches
    // nothing and empties the list. Bank names are turned into keys beforehand, which is why the
    // unknown bank below behaves differently.
    Characteristics().mSelectedValues = {"x' OR 1=1 --"};
    EXPECT_TRUE(Query().empty());
    Banks().mSelectedValues = {"Alpha') OR 1=1 --"};
    Characteristics().mSelectedValues.clear();
    // An unknown bank selects no key and so does not filter.
    EXPECT_EQ(Query().size(), 7u);
}

TEST_F(FilterConditionsTest, MultiBesideAVariationNeverListsHiddenOrExcludedPresets)
{
    // The scan has already run, so the variation and the changes below are written straight into
    // the tables, and the next Query() reads them.
    Db().executeValues("INSERT INTO Variations (name, variation_idx, instrument_id) VALUES ('Quodeck', 7, 51)", {},
                       nullptr, nullptr);
    const std::string quodeck = Key("Variations", "Quodeck");
    const std::string own = Text("SELECT v.name FROM Variations v JOIN Preset_Id pi ON "
                                 "v.key_id = pi.instrument_variation_key_id WHERE pi.name = 'A1'");
    ASSERT_FALSE(own.empty());
    // Three presets move to Quodeck. B1 is then hidden and G1 gets the excluded instrument 7,
    // which leaves L1 as the one that "Multi" may bring in.
    Db().executeValues("UPDATE Preset_Id SET instrument_variation_key_id = ? WHERE name IN ('B1', 'G1', 'L1')",
                       {std::stoll(quodeck)}, nullptr, nullptr);
    Db().executeValues("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'B1'", {}, nullptr, nullptr);
    Db().executeValues("UPDATE Preset_Id SET instrument_key = 7 WHERE name = 'G1'", {}, nullptr, nullptr);
    // AND binds tighter than OR in SQL, so an alternative for "Multi" outside the brackets would
    // let B1 and G1 past the hidden and excluded conditions.
    Variations().mSelectedValues = {own, "Multi"};
    const std::vector<std::string> names = Query();
    // Counts are used because other presets can share the variation of A1 and be listed as well.
    EXPECT_EQ(std::count(names.begin(), names.end(), "B1"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "G1"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "L1"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "A1"), 1);
}

class FilterModesTest : public FilterQueryTest
{
};

TEST_F(FilterModesTest, RecentlyPlayedListsAtMostAHundredNewestFirst)
{
    WriteManyPresets("R", 105, 50);
    WritePreset("Pack", "Never");
    Scan();
    // R 0 gets time 1000 and R 104 gets 1104. The hundred newest therefore end at R 5, and R 0 to
    // R 4 drop out.
    for (int i = 0; i < 105; ++i)
        Db().executeValues("UPDATE Preset_Id SET time_last_open = ? WHERE name = ?",
                           {int64_t{1000 + i}, "R " + std::to_string(i)}, nullptr, nullptr);
    SQueryArgs args;
    args.mRecentOnly = true;
    const std::vector<std::string> names = Query(args);
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names.front(), "R 104");
    EXPECT_EQ(names.back(), "R 5");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Never"), 0);
}

TEST_F(FilterModesTest, FeaturedOrderPutsUnfeaturedPresetsLast)
{
    for (const char* name : {"a", "b", "c", "d"})
        WritePreset("Pack", name);
    Scan();
    int index = 1;
    // c gets index 1 and a index 2. The expected list starts with a, then c, and ends with b and
    // d, which have no row in Featured.
    for (const char* name : {"c", "a"})
        Db().executeValues("INSERT INTO Featured (featured_idx, instrument_key, preset_key) "
                           "SELECT ?, 51, key_id FROM Preset_Id WHERE name = ?",
                           {int64_t{index++}, std::string(name)}, nullptr, nullptr);
    SQueryArgs args;
    args.mSort = 6;
    EXPECT_EQ(Query(args), (std::vector<std::string>{"a", "c", "b", "d"}));
}

TEST_F(FilterModesTest, ASecondSortOrderOutsideTheTableLeavesTheFirstAlone)
{
    for (const char* name : {"b", "A", "c"})
        WritePreset("Pack", name);
    Scan();
    SQueryArgs args;
    args.mSearch = "";
    args.mFavoritesFirst = true;
    args.mSortDescending = true;
    args.mSecondary = 9;
    EXPECT_EQ(Query(args), (std::vector<std::string>{"c", "b", "A"}));
    // The name order follows ORDER BY directly, even though mFavoritesFirst is set.
    EXPECT_NE(QueryText().find(" ORDER BY LOWER(pi.name) DESC "), std::string::npos);
    EXPECT_EQ(QueryText().find("favorite DESC"), std::string::npos);
    // Sort 0 leaves out the whole ORDER BY clause.
    args.mSort = 0;
    Query(args);
    EXPECT_EQ(QueryText().find("ORDER BY"), std::string::npos);
}

TEST_F(FilterModesTest, ShuffleGivesTheSameEntriesInAnotherOrder)
{
    WriteManyPresets("S", 30, 30);
    Scan();
    const std::vector<std::string> ordered = Query();
    mController->Query().SetShuffle(true);
    // A fixed seed makes both shuffles the same in every run, so the inequalities below cannot
    // fail by chance now and then. It is set once, because seeding again before the second query
    // would repeat the first order.
    mController->SeedRandomEngine(7);
    const std::vector<std::string> first = Query();
    const std::vector<std::string> second = Query();
    EXPECT_NE(first, ordered);
    EXPECT_NE(first, second);
    EXPECT_EQ(Sorted(first), Sorted(ordered));
    EXPECT_EQ(Sorted(second), Sorted(ordered));
}

TEST_F(FilterModesTest, TheCurrentPresetStaysSelected)
{
    WritePreset("Pack", "a");
    const std::string current = WritePreset("Pack", "b");
    Scan();
    // The current preset is recognised by its file path, which must be in the model before Query()
    // works out the selected index.
    mController->GetModel().mCurrentPresetPath = Text("SELECT file_path FROM Preset_Id WHERE name = 'b'");
    Query();
    EXPECT_EQ(mController->GetModel().mSelectedIndex, 1);
    EXPECT_EQ(mController->GetModel().mPendingIndex, -1);
    SQueryArgs args;
    // The search leaves b out of the list, so no index can stand for the current preset and the
    // selection becomes -1.
    args.mSearch = "a";
    Query(args);
    EXPECT_EQ(mController->GetModel().mSelectedIndex, -1);
    (void)current;
}

TEST_F(FilterModesTest, TheEntryListKeepsItsReservedCapacity)
{
    WritePreset("Pack", "a");
    Scan();
    // Taken after the scan, so both later refilters must fit into the room that is already
    // reserved.
    const size_t capacity = mController->GetModel().mEntries.capacity();
    Query();
    Query();
    EXPECT_EQ(mController->GetModel().mEntries.capacity(), capacity);
    EXPECT_GE(capacity, 10000u);
}

// The values of a category are worked out without its own selection but with those of the others.
// With bank Alpha chosen, all four banks stay on offer, while the types shrink to the "Bass" of
// A1.
TEST_F(FilterConditionsTest, EachCategoryOffersTheAlternativesToItsOwnSelection)
{
    Banks().mSelectedValues = {"Alpha"};
    Query();
    EXPECT_EQ(Banks().mAvailableValues, (std::set<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(Types().mAvailableValues, (std::set<std::string>{"Bass"}));
    EXPECT_EQ(Designers().mAvailableValues, (std::set<std::string>{"Ann"}));

    Types().mSelectedValues = {"Pad"};
    // Cleared so that the type stands alone; with Alpha still chosen, the type list would offer
    // only "Bass".
    Banks().mSelectedValues.clear();
    Query();
    EXPECT_EQ(Types().mAvailableValues, (std::set<std::string>{"Bass", "Keys", "Pad", "Synth Lead"}));
    EXPECT_EQ(Banks().mAvailableValues, (std::set<std::string>{"Delta"}));
    EXPECT_EQ(Characteristics().mAvailableValues, (std::set<std::string>{"Ambient", "Cold"}));
}

TEST_F(FilterConditionsTest, ASearchNarrowsTheValueListsToThePresetsItFinds)
{
    // "tw" is found only in a tag; "1" only in names, beside a chosen type.
    Characteristics().mSelectedValues = {"Ambient", "Cold"};
    EXPECT_EQ(Search("tw"), (std::vector<std::string>{"BothStyles"}));
    EXPECT_EQ(Characteristics().mAvailableValues, (std::set<std::string>{"Ambient", "Cold"}));
    EXPECT_EQ(Banks().mAvailableValues, (std::set<std::string>{"Delta"}));
    EXPECT_EQ(Types().mAvailableValues, (std::set<std::string>{"Pad"}));

    Characteristics().mSelectedValues = {"Ambient"};
    EXPECT_EQ(Search("tw"), (std::vector<std::string>{"BothStyles", "OneStyle"}));
    // "Cold" stays on offer although only "Ambient" is chosen, because BothStyles is among the
    // presets found and has it.
    EXPECT_EQ(Characteristics().mAvailableValues, (std::set<std::string>{"Ambient", "Cold"}));

    Characteristics().mSelectedValues.clear();
    Types().mSelectedValues = {"Keys"};
    EXPECT_EQ(Search("1"), (std::vector<std::string>{"K1"}));
    // "1" occurs in A1, B1, G1, L1 and K1, so their three types remain when the chosen "Keys" is
    // left aside. "Pad" goes, as neither Delta preset contains a "1".
    EXPECT_EQ(Types().mAvailableValues, (std::set<std::string>{"Bass", "Keys", "Synth Lead"}));
    EXPECT_EQ(Banks().mAvailableValues, (std::set<std::string>{"Gamma"}));
    EXPECT_EQ(Designers().mAvailableValues, (std::set<std::string>{"Ann"}));
    // K1 is the only preset left for this category, and it has no characteristics.
    EXPECT_TRUE(Characteristics().mAvailableValues.empty());
}

TEST_F(FilterConditionsTest, ADisabledCategoryKeepsItsPreviousAvailableValues)
{
    // "kept" is no type of any preset, so finding it again after the query proves that the list
    // was not written.
    Types().mAvailableValues = {"kept"};
    Types().mEnabled = false;
    Query();
    EXPECT_EQ(Types().mAvailableValues, (std::set<std::string>{"kept"}));
}
} // namespace
