// The lookup tables registered in bulk (one bound statement per table) and the Variations rows.

#include "BrowserControllerTestSupport.h"

namespace
{
using namespace BrowserTest;

// Each test gets a controller of its own. The tests write through that controller's database and
// read the result back with the base fixture's helpers, which also give the log of executed
// statements.
class LookupRegistrationTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        // Make() is inherited, so the base set-up has to run before the controller is made.
        BrowserFixture::SetUp();
        mController = Make();
    }
    Database& MyDb() { return mController->GetModel().mDatabase; }
    std::unique_ptr<TestController> mController;
};

TEST_F(LookupRegistrationTest, NameTablesTakeOneStatementOfBoundGroups)
{
    // The log is cumulative: this count cuts off what was logged earlier, and the comparison below
    // sees what the three calls add.
    const size_t before = ExecutedStarting("INSERT OR IGNORE INTO Types_V2").size();
    // Two names become two placeholder groups in one statement. The apostrophe needs no escaping
    // because the names are bound and never become part of the SQL text.
    mController->Lookups().InsertTypesV2(MyDb(), {"Bass", "Pad's"});
    mController->Lookups().InsertTypesV2(MyDb(), {"Keys"});
    // An empty set must execute nothing, as VALUES without a group is not valid SQL: three calls,
    // two expected statements.
    mController->Lookups().InsertTypesV2(MyDb(), {});
    const std::vector<std::string> statements = ExecutedStarting("INSERT OR IGNORE INTO Types_V2");
    EXPECT_EQ(std::vector<std::string>(statements.begin() + static_cast<long>(before), statements.end()),
              (std::vector<std::string>{"INSERT OR IGNORE INTO Types_V2 (name) VALUES (?), (?)",
                                        "INSERT OR IGNORE INTO Types_V2 (name) VALUES (?)"}));
    EXPECT_EQ(List("SELECT name FROM Types_V2 ORDER BY name"), (std::vector<std::string>{"Bass", "Keys", "Pad's"}));
}

TEST_F(LookupRegistrationTest, LargeSetsAreSplitAtTheLibrarysValueLimit)
{
    // The limit counts bound values, not rows. A tag binds one value, so five names split as 4 +
    // 1. A pack binds its name and its factory flag, so two packs fill a statement and three need
    // two.
    MyDb().SetBoundValueLimit(4);
    mController->Lookups().InsertTagNames(MyDb(), {"a", "b", "c", "d", "e"});
    mController->Lookups().InsertPacks(MyDb(), {{"P1", true}, {"P2", false}, {"P3", true}});
    EXPECT_EQ(ExecutedStarting("INSERT OR IGNORE INTO Tags"),
              (std::vector<std::string>{"INSERT OR IGNORE INTO Tags (name) VALUES (?), (?), (?), (?)",
                                        "INSERT OR IGNORE INTO Tags (name) VALUES (?)"}));
    EXPECT_EQ(ExecutedStarting("INSERT OR IGNORE INTO Packs").size(), 2u);
    EXPECT_EQ(CountRows("Tags"), 5u);
    EXPECT_EQ(CountRows("Packs"), 3u);
}

TEST_F(LookupRegistrationTest, InstrumentsBeyondTheCatalogueGetEmptyNameVersionZeroAndCategoryZero)
{
    mController->Lookups().InsertInstruments(MyDb(), {62, 70});
    // In SQLite, || with a NULL operand gives NULL, so the expected texts also show that name,
    // version and category are stored as values and not left NULL.
    EXPECT_EQ(List("SELECT key_id || '|' || name || '|' || version || '|' || category_id FROM Instruments WHERE "
                   "key_id >= 62 ORDER BY key_id"),
              (std::vector<std::string>{"62||0|0", "70||0|0"}));
}

TEST_F(LookupRegistrationTest, APackBothFactoryAndUserGivesTwoRows)
{
    // Name and flag together identify a pack. If the name alone were unique, OR IGNORE would
    // silently drop the second row.
    mController->Lookups().InsertPacks(MyDb(), {{"Pads", true}, {"Pads", false}});
    EXPECT_EQ(List("SELECT name || factory FROM Packs ORDER BY factory"), (std::vector<std::string>{"Pads0", "Pads1"}));
}

TEST_F(LookupRegistrationTest, CharacteristicsOfAllTypesGoInOneStatementAndEmptyTypesAreNotLookedUp)
{
    const size_t lookups = Executed("SELECT key_id FROM Characteristics_Types WHERE name = ?");
    mController->Lookups().InsertCharacteristicsTypes(MyDb(), {{"Empty", {}}, {"Styles", {"Ambient", "Dark's"}}});
    // Looked up, added, looked up again: "Empty" not at all.
    EXPECT_EQ(Executed("SELECT key_id FROM Characteristics_Types WHERE name = ?") - lookups, 2u);
    // The space ending the prefix keeps statements on Characteristics_Types out of the match. Both
    // rows carry the key of "Styles", which must therefore be known before this insert.
    EXPECT_EQ(ExecutedStarting("INSERT OR IGNORE INTO Characteristics "),
              (std::vector<std::string>{"INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES (?, ?), (?, ?)"}));
    EXPECT_EQ(List("SELECT c.name || '/' || ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON "
                   "ct.key_id = c.type_key ORDER BY c.name"),
              (std::vector<std::string>{"Ambient/Styles", "Dark's/Styles"}));
    // A type without names leaves no row of its own either.
    EXPECT_EQ(List("SELECT name FROM Characteristics_Types"), (std::vector<std::string>{"Styles"}));
}

TEST_F(LookupRegistrationTest, SubtypesPointAtTheirTypesKey)
{
    // Types are registered first, because a subtype names its type by text and needs that type's
    // key. "No Type" is never registered.
    mController->Lookups().InsertTypesV2(MyDb(), {"Bass"});
    mController->Lookups().InsertSubtypes(MyDb(), {{"Sub Bass", "Bass"}, {"Orphan", "No Type"}});
    EXPECT_EQ(Text("SELECT type_key FROM Subtypes_V2 WHERE name = 'Sub Bass'"), mController->Lookups().GetTypeKey(MyDb(), "Bass"));
    EXPECT_EQ(Text("SELECT type_key FROM Subtypes_V2 WHERE name = 'Orphan'"), "");
}

TEST_F(LookupRegistrationTest, VariationKeys)
{
    Database& db = MyDb();
    // Instrument 6 has three variations: an index outside them is "undecided" at once.
    const size_t statements = ExecutedStarting("").size();
    // Settled without touching the database: the number of logged statements stays the same.
    EXPECT_EQ(mController->Lookups().GetVariationKey(db, -1, 6, true), 1);
    EXPECT_EQ(ExecutedStarting("").size(), statements);

    // The call that adds the row returns 0, and only the next one finds the row and returns its
    // key. Swapping these two calls would break the test.
    EXPECT_EQ(mController->Lookups().GetVariationKey(db, 1, 6, true), 0);
    const int key = mController->Lookups().GetVariationKey(db, 1, 6, true);
    EXPECT_GT(key, 0);
    EXPECT_EQ(Text("SELECT name FROM Variations WHERE key_id = ?", {int64_t{key}}), "Estrin Wide");

    // Renamed in the table: the next registration puts the name back, keeping the key.
    db.executeValues("UPDATE Variations SET name = 'Old Name' WHERE key_id = ?", {int64_t{key}}, nullptr, nullptr);
    // The same key shows that the row was updated in place, not deleted and inserted again.
    EXPECT_EQ(mController->Lookups().GetVariationKey(db, 1, 6, true), key);
    EXPECT_EQ(Text("SELECT name FROM Variations WHERE key_id = ?", {int64_t{key}}), "Estrin Wide");

    // Without an entry the instrument has one variation, index 0, under its own name.
    mController->Lookups().GetVariationKey(db, 0, 51, true);
    // Index 7 lies outside the single variation of instrument 51 and resolves to the row of index
    // 0, which the call above registered. Instrument 6, with several variations, gave 1 for an
    // outside index.
    EXPECT_EQ(mController->Lookups().GetVariationKey(db, 7, 51, false),
              std::atoi(Text("SELECT key_id FROM Variations WHERE instrument_id = 51 AND variation_idx = 0").c_str()));
    EXPECT_EQ(Text("SELECT name FROM Variations WHERE instrument_id = 51"), "Vexo");
}
TEST_F(LookupRegistrationTest, VariationsPassRestoresEveryPairFromOneReadAndFallsBackOnOddRows)
{
    Database& db = MyDb();
    mController->Lookups().RunVariationsPass(db);
    const std::vector<std::string> registered = List("SELECT key_id || '|' || variation_idx || '|' || instrument_id || "
                                                     "'|' || name FROM Variations ORDER BY key_id");
    // Stops here if the first pass registered nothing, since the later counts are compared with
    // this size.
    ASSERT_FALSE(registered.empty());
    const std::string wide = Text("SELECT key_id FROM Variations WHERE variation_idx = 1 AND instrument_id = 6");

    // A renamed row gets its name back under its key, a deleted one comes back, the rest stay.
    db.executeValues("UPDATE Variations SET name = 'Old Name' WHERE key_id = ?", {std::string(wide)}, nullptr, nullptr);
    db.executeValues("DELETE FROM Variations WHERE instrument_id = 51", {}, nullptr, nullptr);
    // Taken after the first pass, so that growth from here on comes from pairs looked up one by
    // one.
    const size_t selects = ExecutedStarting("SELECT key_id,name FROM Variations").size();
    mController->Lookups().RunVariationsPass(db);
    // No pair was looked up on its own, although one row needed its name back and another had to
    // be added.
    EXPECT_EQ(ExecutedStarting("SELECT key_id,name FROM Variations").size(), selects);
    EXPECT_EQ(Text("SELECT name FROM Variations WHERE key_id = ?", {std::string(wide)}), "Estrin Wide");
    EXPECT_EQ(Text("SELECT name FROM Variations WHERE instrument_id = 51"), "Vexo");
    // The same total as after the first pass: the renamed row was not doubled, and the deleted one
    // came back once.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Variations"), std::to_string(registered.size()));

    // A row whose pair is no integer: every pair is looked up on its own, with the same result.
    db.executeValues("INSERT INTO Variations (name, variation_idx, instrument_id) VALUES ('Odd', 'x', 6)", {}, nullptr,
                     nullptr);
    // Renamed again, so that the fallback also has a name to restore; otherwise the check below
    // would pass on the earlier repair.
    db.executeValues("UPDATE Variations SET name = 'Old Name' WHERE key_id = ?", {std::string(wide)}, nullptr, nullptr);
    mController->Lookups().RunVariationsPass(db);
    EXPECT_GT(ExecutedStarting("SELECT key_id,name FROM Variations").size(), selects);
    EXPECT_EQ(Text("SELECT name FROM Variations WHERE key_id = ?", {std::string(wide)}), "Estrin Wide");
    // The extra row is "Odd" itself: the pass neither removes it nor adds a second row for a pair
    // that already has one.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Variations"), std::to_string(registered.size() + 1));
}
} // namespace
