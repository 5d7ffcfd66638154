// The row readers on real statements, and a throwing reader leaving no statement behind.

#include "DatabaseTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Database/PresetInfoFields.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include <map>
#include <set>

namespace
{
using namespace DatabaseTest;
using namespace JuceKelvoraLib;

// Runs the row readers as callbacks of real statements and checks what each leaves in the caller's
// output. The output travels as an untyped pointer, either boxed in SBoxedOutput or as the object
// itself, so a reader must be paired with the kind it expects. Results come back twice, as the
// statement's code and as the changed output, and the tests look at both. The failure cases also
// read the log and go on using the connection, since a reader that fails must not leave a
// statement open behind it.
class RowReadersTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // The columns declare no type, so SQLite keeps 'abc' as text and the number as a number.
        ASSERT_EQ(mDatabase.execute("CREATE TABLE t (a, b)", nullptr, nullptr), 0);
    }
    Database mDatabase{DbPath(), Options()};
};

TEST_F(RowReadersTest, UnsignedReaderReadsLeadingDigits)
{
    // Not reset between the cases: each expects another number than the one before, so a reader
    // that wrote nothing would show the previous result.
    uint64_t value = 0;
    SBoxedOutput<uint64_t> box{&value};
    struct SCase
    {
        const char* text;
        uint64_t expected;
    };
    // Blanks before the number and anything after its digits are passed over, and a minus sign
    // wraps around, so -1 becomes the largest 64-bit value.
    for (const SCase& c : {SCase{"42abc", 42}, SCase{"  7", 7}, SCase{"-1", UINT64_MAX}, SCase{"+3", 3}})
    {
        EXPECT_EQ(mDatabase.executeValues("SELECT ?", {std::string(c.text)}, &ReadFirstColumnUnsigned, &box), 0);
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST_F(RowReadersTest, ThrowingReaderFailsWithCodeOneAndLeavesNoStatementOpen)
{
    ASSERT_EQ(mDatabase.execute("INSERT INTO t VALUES ('abc', 1)", nullptr, nullptr), 0);
    // A value no row holds, to show below that the throw came before anything was written.
    uint64_t value = 5;
    SBoxedOutput<uint64_t> box{&value};
    // 'abc' has no leading digit, so the reader throws; execute catches that and answers 1 instead
    // of letting it through.
    EXPECT_EQ(mDatabase.execute("SELECT a FROM t", &ReadFirstColumnUnsigned, &box), 1);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(Count("| notice | [execute] PREVIOUS CMD THROW"), 1u);
    EXPECT_EQ(Count("| error  | [execute] query failed with error code 1 (Unknown sqlite error): SELECT a FROM t"), 1u);
    EXPECT_EQ(mDatabase.CountOpenStatements(), 0);

    // The connection is not pinned to an old snapshot: another connection's commit is seen,
    // and this one can still write.
    Database other(DbPath(), RawConnection::Options());
    ASSERT_EQ(other.execute("INSERT INTO t VALUES ('from other', 2)", nullptr, nullptr), 0);
    // The 'abc' row and the one just committed by the other connection.
    EXPECT_EQ(mDatabase.ExecuteCount("SELECT COUNT(*) FROM t"), 2u);
    EXPECT_EQ(mDatabase.execute("INSERT INTO t VALUES ('mine', 3)", nullptr, nullptr), 0);
    EXPECT_EQ(other.ExecuteCount("SELECT COUNT(*) FROM t"), 3u);
}

TEST_F(RowReadersTest, ReadersOverRealRows)
{
    // Last row wins.
    std::string text = "unchanged";
    SBoxedOutput<std::string> textBox{&text};
    EXPECT_EQ(mDatabase.execute("SELECT 'x' UNION ALL SELECT 'y'", &ReadFirstColumnText, &textBox), 0);
    EXPECT_EQ(text, "y");
    // No row leaves the output; two columns are skipped.
    EXPECT_EQ(mDatabase.execute("SELECT 'z' WHERE 0", &ReadFirstColumnText, &textBox), 0);
    EXPECT_EQ(mDatabase.execute("SELECT 'z', 'w'", &ReadFirstColumnText, &textBox), 0);
    EXPECT_EQ(text, "y");
    // A new file's version reads "0".
    text.clear();
    EXPECT_EQ(mDatabase.ExecuteText("PRAGMA user_version", &text), 0);
    EXPECT_EQ(text, "0");

    // NULL columns add nothing.
    std::vector<std::string> list;
    // One row of four columns: the list takes each column that has a value, not just the first.
    EXPECT_EQ(mDatabase.ExecuteList("SELECT NULL, 'b', NULL, 'd'", &list), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "d"}));

    // key_id and name in either order; an empty name stores nothing; a later key replaces.
    std::map<std::string, std::string> pairs;
    for (const char* sql : {"SELECT '4' AS key_id, 'Warm' AS name", "SELECT 'Cold' AS name, '5' AS key_id",
                            "SELECT '6' AS key_id, '' AS name", "SELECT 'Warm' AS name, '9' AS key_id",
                            "SELECT 'Odd' AS label, '1' AS key_id"})
        EXPECT_EQ(mDatabase.execute(sql, &ReadNameKeyPairs, &pairs), 0);
    // Warm got 4 from the first statement and 9 from the fourth; Cold was found with its columns
    // swapped; the last statement has no name column and adds nothing.
    EXPECT_EQ(pairs, (std::map<std::string, std::string>{{"Cold", "5"}, {"Warm", "9"}}));

    // One column per row or abort (4).
    std::vector<std::string> single;
    SBoxedOutput<std::vector<std::string>> singleBox{&single};
    EXPECT_EQ(mDatabase.execute("SELECT 'a' UNION ALL SELECT 'b'", &ReadSingleColumnOrAbort, &singleBox), 0);
    EXPECT_EQ(single, (std::vector<std::string>{"a", "b"}));
    // Where ReadFirstColumnText skips a row of two columns and succeeds, this reader stops the
    // statement.
    EXPECT_EQ(mDatabase.execute("SELECT 'a', 'b'", &ReadSingleColumnOrAbort, &singleBox), SQLITE_ABORT);
    EXPECT_EQ(Count("[execute] query failed with error code 4 (query aborted): SELECT 'a', 'b'"), 1u);
}

TEST_F(RowReadersTest, PresetDetailsMergeAcrossRowsAndNameTheMissingSubtype)
{
    SPresetInfoFields fields;
    // Only the first and last columns, the preset's key and its subtype's name, are bound; the
    // constants between them are the same for both rows.
    const std::string columns = "SELECT ?, 'c', 'Pad', '3', '51', 'Ann', '2', 'Keys', 'Bank', '0', '/p/', '8', ?";
    // The subtype name is bound as NULL, so it is made from the type's name: Keys gives Other
    // Keys.
    EXPECT_EQ(mDatabase.executeValues(columns, {int64_t{10}, nullptr}, &ReadPresetDetailsRow, &fields), 0);
    EXPECT_EQ(fields.subtypeName, "Other Keys");
    EXPECT_EQ(mDatabase.executeValues(columns, {int64_t{11}, std::string("Soft")}, &ReadPresetDetailsRow, &fields), 0);
    // Keys are collected row by row, while the other fields hold one value shared by the presets.
    EXPECT_EQ(fields.presetKeys, (std::vector<std::string>{"10", "11"}));
    EXPECT_EQ(fields.name, "Pad");
    EXPECT_EQ(fields.comment, "c");
    EXPECT_EQ(fields.packKey, "3");
    EXPECT_EQ(fields.instrumentKey, "51");
    EXPECT_EQ(fields.designer, "Ann");
    EXPECT_EQ(fields.typeKey, "2");
    EXPECT_EQ(fields.packName, "Bank");
    EXPECT_EQ(fields.favorite, "0");
    EXPECT_EQ(fields.filePath, "/p/");
    EXPECT_EQ(fields.subtypeKey, "8");
    // The two presets differ in their subtype only.
    EXPECT_EQ(fields.subtypeName, "");
    // Bit 4 stands alone: the differing preset keys 10 and 11 do not count as a difference, and
    // the subtype key is 8 in both rows.
    EXPECT_EQ(fields.differs.to_ulong(), 1ul << 4);
}

TEST(JoinSetElementsTest, JoinsInSetOrder)
{
    const std::set<int> numbers = {3, 1, 2};
    // The old text must go: the result replaces it and is not appended.
    std::string out = "stale";
    JoinSetElements(out, ", ", numbers.begin(), numbers.end(), [](int n) { return std::to_string(n); });
    EXPECT_EQ(out, "1, 2, 3");
    const std::set<int> none;
    // An empty range still clears the output, which holds the joined numbers from before.
    JoinSetElements(out, ", ", none.begin(), none.end(), [](int n) { return std::to_string(n); });
    EXPECT_EQ(out, "");
}
} // namespace
