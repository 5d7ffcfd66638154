// The lists of the views beside the result list: pack names by mode, instrument and kind,
// the presets of a mode, and the type, subtype and characteristic names completed from the
// static tables.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetWidgets/PresetMenuRows.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

namespace
{
using namespace BrowserTest;

// Asks the controller for the lists that menus and editors show and checks them against presets
// written as files and read into a database. Some tests also look at the recorded SQL, because a
// needless condition or join would not show in the results. Others compare the lists with the
// static name tables, which fill up what the stored presets do not supply. The other fixture
// starts without these presets and tests names containing quotes and the in-memory menu rows.
class ViewListsTest : public BrowserFixture
{
protected:
    // The files are written before the controller is initialised, since the tests query the
    // database right afterwards. One factory preset in "Zeta" and two user presets in "alpha" let
    // bank, pack and type conditions be told apart.
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields factory;
        factory.mFactory = true;
        factory.mType = "Keys";
        factory.mSubtype = "Piano";
        // Deliberately out of order and in mixed case, so that both the sorting and the special
        // place of "Vintage Factory" can be seen.
        factory.mCharacteristics = {{"Characteristics", {"Zesty", "Vintage Factory", "ambient"}}};
        WritePreset("Zeta", "b", factory);
        SPresetFields user;
        WritePreset("alpha", "A", user);
        WritePreset("alpha", "c", user);
        mController = Make();
        mController->Initialize(true, false, false);
    }
    // Several queries begin alike, so the newest match is the one just run. The result is an empty
    // string if none matched.
    std::string LastStatement(const std::string& head)
    {
        const std::vector<std::string> found = ExecutedStarting(head);
        return found.empty() ? std::string() : found.back();
    }

    std::unique_ptr<TestController> mController;
};

TEST_F(ViewListsTest, PackNamesCarryOnlyTheConditionsAskedFor)
{
    // The arguments are bank, mode and instrument, and 2, 2 and 62 each stand for no restriction.
    // Sorting ignores case: by byte values "Zeta" would come before "alpha".
    EXPECT_EQ(mController->QueryPackNames(2, 2, 62), (std::vector<std::string>{"alpha", "Zeta"}));
    std::string sql = LastStatement("SELECT DISTINCT(t.name) FROM Packs");
    EXPECT_EQ(sql.find("WHERE"), std::string::npos) << sql;
    // The instruments table is joined only when an instrument is asked for.
    EXPECT_EQ(sql.find("Instruments"), std::string::npos) << sql;

    EXPECT_EQ(mController->QueryPackNames(0, 1, 51), std::vector<std::string>{});
    // Bank 0 becomes "factory = 1", which leaves out the user pack "alpha".
    EXPECT_EQ(mController->QueryPackNames(0, 0, 51), (std::vector<std::string>{"Zeta"}));
    sql = LastStatement("SELECT DISTINCT(t.name) FROM Packs");
    // The statement is compared literally, doubled spaces included, so a change in how the clauses
    // are put together has to be repeated here.
    EXPECT_NE(sql.find("INNER JOIN Instruments i ON i.key_id = pi.instrument_key  WHERE  pi.mode =0 AND  "
                       "pi.instrument_key =51 AND t.factory = 1 ORDER BY"),
              std::string::npos)
        << sql;
}

TEST_F(ViewListsTest, PackKindsAndTheMultiOnlyInstrumentClause)
{
    EXPECT_EQ(mController->BuildPacksQuery(1), (std::vector<std::string>{"alpha"}));
    EXPECT_EQ(LastStatement("SELECT DISTINCT(p.name)").find("26"), std::string::npos);
    EXPECT_EQ(mController->BuildPacksQuery(0), (std::vector<std::string>{"Zeta"}));
    mController->BuildPacksQuery(5);
    // The IS NULL branch is needed because in SQL a comparison with NULL yields NULL, and so does
    // its negation; packs without an instrument key would drop out of the result.
    EXPECT_NE(LastStatement("SELECT DISTINCT(p.name)")
                  .find(" WHERE  (pi.instrument_key IS NULL OR NOT(pi.instrument_key == 26 AND pi.mode == 0))"),
              std::string::npos);
    // The only preset in "Zeta" now meets both halves of the excluded pair, instrument 26 and mode
    // 0, so its pack disappears from kind 5.
    Db().executeValues("UPDATE Preset_Id SET instrument_key = 26 WHERE name = 'b'", {}, nullptr, nullptr);
    EXPECT_EQ(mController->BuildPacksQuery(5), (std::vector<std::string>{"alpha"}));
}

TEST_F(ViewListsTest, PresetsOfAModeComeByLowerCaseName)
{
    std::vector<std::string> names;
    for (const PresetDataId& id : mController->ListPresetsOfMode(2, 62))
        names.push_back(id.mName);
    // The order runs across packs: "b" from "Zeta" stands between the two presets of "alpha".
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_TRUE(mController->ListPresetsOfMode(1, 62).empty());
}

TEST_F(ViewListsTest, TypesAndSubtypesAreCompletedFromTheStaticTable)
{
    std::vector<std::string> types;
    mController->ListTypeNames(types);
    // Asserted, because the next lines index the list.
    ASSERT_GE(types.size(), 2u);
    // The types of stored presets come first, in order, and the table's remaining ones after them.
    EXPECT_EQ(types[0], "Bass");
    EXPECT_EQ(types[1], "Keys");
    EXPECT_EQ(std::count(types.begin(), types.end(), "Keys"), 1);
    // Holds for stored types as well: "Bass" and "Keys" are in the list before the table is added
    // and must not be added twice.
    for (const auto& [type, names] : kPresetTypes)
        EXPECT_EQ(std::count(types.begin(), types.end(), type), 1) << type;

    std::vector<std::string> subtypes;
    mController->ListSubtypeNames("No Such Type", subtypes);
    EXPECT_TRUE(subtypes.empty());
    // The vector is still empty after the unknown type, so it can be used again without clearing.
    mController->ListSubtypeNames("Keys", subtypes);
    ASSERT_FALSE(subtypes.empty());
    // "Piano" leads because a stored preset uses it; the other subtypes of "Keys" follow from the
    // table.
    EXPECT_EQ(subtypes[0], "Piano");
    EXPECT_EQ(std::count(subtypes.begin(), subtypes.end(), "Piano"), 1);
}

TEST_F(ViewListsTest, VintageFactoryLeadsItsTypeAndTheStaticTableFillsTheRest)
{
    std::map<std::string, std::vector<std::string>> lists;
    mController->ListCharacteristicsByType(lists);
    const std::vector<std::string>& styles = lists.at("Characteristics");
    ASSERT_GE(styles.size(), 3u);
    // A plain sort ignoring case would give ambient, Vintage Factory, Zesty. The one name is moved
    // to the front and the others keep that order.
    EXPECT_EQ((std::vector<std::string>(styles.begin(), styles.begin() + 3)),
              (std::vector<std::string>{"Vintage Factory", "ambient", "Zesty"}));
    for (const auto& [type, names] : kCharacteristicGroups)
        for (const std::string& name : names)
            EXPECT_EQ(std::count(lists.at(type).begin(), lists.at(type).end(), name), 1) << type << "/" << name;
    std::vector<std::string> flat;
    mController->ListCharacteristicNames(flat);
    // The flat list has to be the same as flattening the grouped one, so the two calls cannot
    // drift apart.
    EXPECT_EQ(flat, PresetBrowserController::FlattenNameLists(lists));
}

// Keeps the order of the presets, so comparing the names also checks the sorting.
std::vector<std::string> NamesOf(const std::vector<PresetDataId>& presets)
{
    std::vector<std::string> names;
    for (const PresetDataId& id : presets)
        names.push_back(id.mName);
    return names;
}

TEST_F(ViewListsTest, TheMenuListsTakePackBankTypeAndCarryTheHiddenFlag)
{
    // The flag is set directly in the table. The hidden preset "c" is still listed, with the flag
    // in its id, so leaving it out is up to the caller.
    Db().executeValues("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'c'", {}, nullptr, nullptr);
    const std::vector<PresetDataId> alpha = mController->QueryPresetNames(2, "alpha", 2, "", 62);
    EXPECT_EQ(NamesOf(alpha), (std::vector<std::string>{"A", "c"}));
    ASSERT_EQ(alpha.size(), 2u);
    EXPECT_EQ(alpha[0].mType, "Bass");
    EXPECT_EQ(alpha[0].mHideInBrowser, 0);
    EXPECT_EQ(alpha[1].mHideInBrowser, 1);
    // An empty pack or type means no restriction. Bank 0 leaves only the factory preset.
    EXPECT_EQ(NamesOf(mController->QueryPresetNames(2, "", 0, "", 62)), std::vector<std::string>{"b"});
    // The only "Keys" preset is a factory one, so bank 1 and this type have nothing in common.
    EXPECT_EQ(NamesOf(mController->QueryPresetNames(2, "", 1, "Keys", 62)), std::vector<std::string>{});
    EXPECT_EQ(NamesOf(mController->QueryPresetNames(2, "", 2, "Keys", 51)), std::vector<std::string>{"b"});
    EXPECT_EQ(NamesOf(mController->QueryPresetNames(1, "", 2, "", 62)), std::vector<std::string>{});
    EXPECT_EQ(mController->QueryPresetTypeNames(2, "", 2, 62), (std::vector<std::string>{"Bass", "Keys"}));
    EXPECT_EQ(mController->QueryPresetTypeNames(2, "alpha", 1, 62), std::vector<std::string>{"Bass"});
    EXPECT_EQ(mController->QueryPresetTypeNames(2, "alpha", 0, 62), std::vector<std::string>{});
    // Despite its name the call returns the presets themselves, not a number.
    EXPECT_EQ(NamesOf(mController->CountPresetsQuery(2, 51)), (std::vector<std::string>{"A", "b", "c"}));
}

TEST_F(ViewListsTest, TheTypeListOfOneInstrumentLeavesTheOthersTypesOut)
{
    // Gives the "Keys" preset another instrument. Its type must then vanish from the list for 51,
    // appear alone for 50, and stay in the list for 62, which does not restrict.
    Db().executeValues("UPDATE Preset_Id SET instrument_key = 50 WHERE name = 'b'", {}, nullptr, nullptr);
    EXPECT_EQ(mController->QueryPresetTypeNames(2, "", 2, 51), std::vector<std::string>{"Bass"});
    EXPECT_EQ(mController->QueryPresetTypeNames(2, "", 2, 50), std::vector<std::string>{"Keys"});
    EXPECT_EQ(mController->QueryPresetTypeNames(2, "", 2, 62), (std::vector<std::string>{"Bass", "Keys"}));
}

// Has its own fixture without the presets of ViewListsTest, so the expected lists hold just what a
// test writes.
class MenuQueryInjectionTest : public BrowserFixture
{
};

TEST_F(MenuQueryInjectionTest, PackAndTypeNamesAreBoundValuesNotSql)
{
    SPresetFields user;
    user.mType = "Pad";
    WritePreset("x' OR '1'='1", "Evil", user);
    WritePreset("Bob's", "Own", user);
    WritePreset("Other", "Plain", user);
    std::unique_ptr<TestController> controller = Make();
    controller->Initialize(true, false, false);
    // Establishes that all three presets are found when nothing is restricted, so a shorter list
    // below is the work of the condition.
    ASSERT_EQ(NamesOf(controller->CountPresetsQuery(2, 62)), (std::vector<std::string>{"Evil", "Own", "Plain"}));

    // Pasted into the statement, this name would end its string literal and add a condition that
    // is true for every row. As a bound value it is compared as a whole and finds only its own
    // pack.
    EXPECT_EQ(NamesOf(controller->QueryPresetNames(2, "x' OR '1'='1", 2, "", 62)), std::vector<std::string>{"Evil"});
    EXPECT_EQ(NamesOf(controller->QueryPresetNames(2, "Bob's", 1, "Pad", 62)), std::vector<std::string>{"Own"});
    // The same text as a type matches no stored type, so the list is empty although the pack
    // exists.
    EXPECT_EQ(NamesOf(controller->QueryPresetNames(2, "Other", 2, "x' OR '1'='1", 62)), std::vector<std::string>{});
    EXPECT_EQ(controller->QueryPresetTypeNames(2, "x' OR '1'='1", 2, 62), std::vector<std::string>{"Pad"});
    EXPECT_EQ(controller->QueryPackNames(1, 2, 62), (std::vector<std::string>{"Bob's", "Other", "x' OR '1'='1"}));
    // Checks each recorded SELECT for the name's text, which may reach the database as a parameter
    // but not as part of the statement.
    for (const std::string& sql : ExecutedStarting("SELECT"))
        EXPECT_EQ(sql.find("'1'='1"), std::string::npos) << sql;
}

TEST_F(MenuQueryInjectionTest, TheMenuRowsCutInMemoryWhatTheQueriesAnswer)
{
    SPresetFields user;
    SPresetFields factory;
    factory.mFactory = true;
    // Names, packs and types mix upper and lower case, so an in-memory sort by byte values would
    // differ from the order the queries give.
    factory.mType = "keys";
    WritePreset("beta", "b1", factory);
    WritePreset("Alpha", "a2", factory);
    factory.mType = "Arp";
    WritePreset("Alpha", "A1", factory);
    user.mType = "Pad";
    WritePreset("zed", "Z", user);
    WritePreset("Bob's", "own", user);
    user.mType = "bass";
    WritePreset("Bob's", "Other", user);
    std::unique_ptr<TestController> controller = Make();
    controller->Initialize(true, false, false);

    // Built after the initialisation, for any mode and any instrument. The lists below are cut
    // from it and need no further arguments for these two.
    const PresetMenuRows rows(*controller, 2, 62);
    for (int bank : {0, 1, 2})
    {
        EXPECT_EQ(rows.PackNames(bank), controller->QueryPackNames(bank, 2, 62)) << bank;
        std::vector<std::string> packs = controller->QueryPackNames(bank, 2, 62);
        // Adds the case without a pack restriction to the real names; the types get the same
        // below. Each bank is thus tested with every pack, every type of that pack, and both left
        // open.
        packs.push_back("");
        for (const std::string& pack : packs)
        {
            EXPECT_EQ(rows.TypeNames(pack, bank), controller->QueryPresetTypeNames(2, pack, bank, 62)) << pack;
            std::vector<std::string> types = controller->QueryPresetTypeNames(2, pack, bank, 62);
            types.push_back("");
            for (const std::string& type : types)
            {
                std::vector<std::string> cut;
                for (const PresetDataId* id : rows.Presets(pack, bank, type))
                    cut.push_back(id->mName);
                // Compares the names in order, so both the selection and the sorting of the rows
                // have to agree with the query.
                EXPECT_EQ(cut, NamesOf(controller->QueryPresetNames(2, pack, bank, type, 62)))
                    << pack << "/" << type << " bank " << bank;
            }
        }
    }
}

// Overrides the one answer that matters here and inherits the rest of the interface.
class SoundDesignManager : public IPresetManager
{
public:
    bool GetSoundDesignMode() const override { return true; }
};

TEST_F(ViewListsTest, InSoundDesignModeTheListsComeFromTheStaticTablesAlone)
{
    // Declared before the controller that is given its address, so it is destroyed after it.
    SoundDesignManager manager;
    TestController designer(DatabaseFile(), &manager,
                            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, MakeOptions());
    designer.Initialize(false, false, false);
    // Counted after the initialisation, whose own queries must not be mistaken for those of the
    // list calls.
    const size_t typeQueries = ExecutedStarting("SELECT DISTINCT(t.name)").size();
    const size_t subtypeQueries = ExecutedStarting("SELECT DISTINCT(st.name)").size();

    std::vector<std::string> types;
    designer.ListTypeNames(types);
    std::vector<std::string> tableTypes;
    for (const auto& [type, names] : kPresetTypes)
        tableTypes.push_back(type);
    // Equal in full, order included: the stored types neither lead the list nor are added to it.
    EXPECT_EQ(types, tableTypes);

    // "Piano" of the stored preset leads the list only outside the mode.
    std::vector<std::string> subtypes;
    designer.ListSubtypeNames("Keys", subtypes);
    EXPECT_EQ(subtypes, kPresetTypes.at("Keys"));
    // Emptied so that the check after the unknown type does not see the subtypes of "Keys".
    subtypes.clear();
    designer.ListSubtypeNames("No Such Type", subtypes);
    EXPECT_TRUE(subtypes.empty());

    std::map<std::string, std::vector<std::string>> characteristics;
    designer.ListCharacteristicsByType(characteristics);
    EXPECT_EQ(characteristics, kCharacteristicGroups);
    // Unchanged counts show that the type and subtype queries were not run at all, rather than run
    // and their rows ignored.
    EXPECT_EQ(ExecutedStarting("SELECT DISTINCT(t.name)").size(), typeQueries);
    EXPECT_EQ(ExecutedStarting("SELECT DISTINCT(st.name)").size(), subtypeQueries);
}
} // namespace
