// Binding the SQLite library: which library is chosen, what a lacking one leaves, and our
// sqlite3_exec_blob.

#include "DatabaseTestSupport.h"

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
using namespace DatabaseTest;

// Builds Database objects on a throwaway file with hand-picked library candidates and checks which
// library gets bound and how the object behaves when none is. A usable library leads to real
// statements and a database file. A missing, refused or unloadable one leaves IsLoaded false,
// makes execute answer kNotLoaded and, where the tests look for it, leaves no file behind. The log
// lines kept by the fixture tell the kinds of failure apart. The last test reads the binaries' own
// ELF tables to show that SQLite is reached at run time and not through linking.
class DatabaseBindingTest : public DatabaseFixture
{
protected:
    SDatabaseOptions WithCandidates(std::vector<std::string> candidates)
    {
        // Starting from the fixture's options means the candidate list is the one setting these
        // tests change.
        SDatabaseOptions options = Options();
        options.mLibraryCandidates = std::move(candidates);
        return options;
    }
};

TEST_F(DatabaseBindingTest, LibraryWithEveryNameLoadsAndItsOwnExecBlobIsCalled)
{
    Database database(DbPath(), WithCandidates({VEXO_SQLITE_FORWARD_FULL}));
    ASSERT_TRUE(database.IsLoaded());
    EXPECT_EQ(database.execute("CREATE TABLE t (a)", nullptr, nullptr), 0);
    // The forwarder's own sqlite3_exec_blob answers SQLITE_MISUSE.
    EXPECT_EQ(database.ExecBlob("SELECT 1", nullptr, nullptr, nullptr), SQLITE_MISUSE);
}

struct SBlobRows
{
    std::vector<std::string> mValues;
    std::vector<std::string> mNames;
    int mNulls = 0;
};

// Blob rows come with a length per column, and the copy uses it because a value may hold NUL
// bytes. A NULL column has no pointer and is only counted, so mValues can be shorter than mNames.
// Answering 0 lets the statement go on to its next row.
int CollectBlobRow(void* param, int count, char** values, char** names, int* lengths)
{
    auto* rows = static_cast<SBlobRows*>(param);
    for (int i = 0; i < count; ++i)
    {
        if (values[i] == nullptr)
            ++rows->mNulls;
        else
            rows->mValues.emplace_back(values[i], static_cast<size_t>(lengths[i]));
        rows->mNames.emplace_back(names[i]);
    }
    return 0;
}

TEST_F(DatabaseBindingTest, WithoutExecBlobOursHandsBackBlobsWithTheirNulBytes)
{
    Database database(DbPath(), WithCandidates({VEXO_SQLITE_FORWARD_PLAIN}));
    ASSERT_TRUE(database.IsLoaded());
    // The forwarder lacks the name, so the answers below can only come from our own
    // implementation.
    ASSERT_EQ(database.GetApi()->mExecBlob, nullptr);
    SBlobRows rows;
    std::string error;
    // Three statements run in one call, and only the SELECT yields a row. The blob is the six
    // bytes 61 00 62 00 00 63; a copy that stopped at the first NUL would bring back just "a".
    const int result = database.ExecBlob("CREATE TABLE b (data, label); INSERT INTO b VALUES (x'610062000063', NULL);"
                                         "SELECT data, label FROM b",
                                         &CollectBlobRow, &rows, &error);
    EXPECT_EQ(result, 0) << error;
    ASSERT_EQ(rows.mValues.size(), 1u);
    EXPECT_EQ(rows.mValues[0], std::string("a\0b\0\0c", 6));
    EXPECT_EQ(rows.mNulls, 1);
    EXPECT_EQ(rows.mNames, (std::vector<std::string>{"data", "label"}));

    // An error comes back as SQLite's text.
    EXPECT_EQ(database.ExecBlob("SELECT * FROM missing", &CollectBlobRow, &rows, &error), SQLITE_ERROR);
    EXPECT_EQ(error, "no such table: missing");
}

TEST_F(DatabaseBindingTest, LibraryLackingARequiredNameOrThreadsIsRefused)
{
    for (const char* library : {VEXO_SQLITE_FORWARD_NO_BIND_BLOB, VEXO_SQLITE_FORWARD_SINGLE_THREAD})
    {
        SCOPED_TRACE(library);
        // Both passes write to the same log, so each one looks for exactly one line more than it
        // started with.
        const size_t before = Count("Failed to load sqlite functions");
        Database database(DbPath(), WithCandidates({library}));
        EXPECT_FALSE(database.IsLoaded());
        EXPECT_EQ(Count("Failed to load sqlite functions"), before + 1);
        EXPECT_EQ(database.execute("SELECT 1", nullptr, nullptr), Database::kNotLoaded);
        EXPECT_FALSE(std::filesystem::exists(DbPath()));
    }
}

TEST_F(DatabaseBindingTest, NoCandidateLeavesEverythingInertAndCreatesNoFile)
{
    const std::string first = mDir.File("none/one.so");
    const std::string second = mDir.File("none/two.so");
    Database database(DbPath(), WithCandidates({first, second, mDir.File("none/three.so")}));
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_EQ(Count("| error  | Failed to find sqlite dynamic library " + first + "  ; " + second), 1u)
        << testing::PrintToString(SinkLines());
    // With no library bound there is nothing to parse the text, so even a string that is not SQL
    // gets the same answer as a valid one.
    for (const char* sql : {"SELECT 1", "CREATE TABLE t (a)", "not even sql"})
        EXPECT_EQ(database.execute(sql, nullptr, nullptr), Database::kNotLoaded);
    EXPECT_FALSE(database.ReCreateDatabase());
    EXPECT_EQ(database.ExecuteCount("SELECT 1"), 0u);
    EXPECT_FALSE(std::filesystem::exists(DbPath()));
}

TEST_F(DatabaseBindingTest, AFolderAtTheFirstCandidateIsChosenAndTheNextIsNotTried)
{
    const std::string folder = mDir.File("Shared");
    // The folder exists but cannot be loaded as a library. The second candidate could be, so
    // IsLoaded staying false shows that the choice is made by the path being there and that a
    // failed load does not move on.
    std::filesystem::create_directory(folder);
    Database database(DbPath(), WithCandidates({folder, VEXO_SQLITE_FORWARD_FULL}));
    EXPECT_FALSE(database.IsLoaded());
    const auto lines = Lines("assert fail  => loadLibrarySuccess = mSharedSQLite.LoadLib(resPath.c_str(), false)");
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(SinkLines());
    // The start, the tail and the source file name are compared, which leaves whatever follows the
    // plus sign free to change.
    const std::string ending = "Failed to load sqlite dynamic library from " + folder + "\n";
    EXPECT_EQ(lines[0].substr(lines[0].size() - ending.size()), ending);
    EXPECT_NE(lines[0].find("\nat file : DatabaseLibrary.cpp +"), std::string::npos);
    EXPECT_EQ(database.execute("SELECT 1", nullptr, nullptr), Database::kNotLoaded);
}

TEST_F(DatabaseBindingTest, RelativeCandidatesAreNeverLoaded)
{
    Database database(DbPath(), WithCandidates({"libsqlite3.so.0", "./libsqlite3.so.0"}));
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_EQ(Count("not an absolute path"), 2u);
}

TEST_F(DatabaseBindingTest, TheSystemLibraryIsLoadedByName)
{
    Database database(DbPath());
    ASSERT_TRUE(database.IsLoaded());
    EXPECT_TRUE(std::filesystem::exists(DbPath()));
}

// The NEEDED entries of an ELF file's dynamic section.
std::vector<std::string> NeededLibraries(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A short read sets the stream's fail state and gives false, so a truncated file ends the
    // search instead of leaving half-filled structures in use.
    auto read = [&file](uint64_t offset, void* out, size_t size) {
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
        return static_cast<bool>(file);
    };
    std::vector<std::string> needed;
    Elf64_Ehdr header;
    // A file that is not ELF gives an empty list, which the caller treats as a failure.
    if (!read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return needed;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!read(header.e_shoff, sections.data(), sizeof(Elf64_Shdr) * sections.size()))
        return needed;
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_type != SHT_DYNAMIC)
            continue;
        // For a dynamic section, sh_link is the index of the string table that its entries' name
        // offsets point into.
        const Elf64_Shdr& strings = sections[section.sh_link];
        std::vector<Elf64_Dyn> entries(section.sh_size / sizeof(Elf64_Dyn));
        std::string table(strings.sh_size, '\0');
        if (!read(section.sh_offset, entries.data(), sizeof(Elf64_Dyn) * entries.size()) ||
            !read(strings.sh_offset, table.data(), table.size()))
            return needed;
        // For DT_NEEDED, d_val is a byte offset into the table. The bound keeps it inside, and the
        // string's own terminator ends a name that runs up to the table's last byte.
        for (const Elf64_Dyn& entry : entries)
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < table.size())
                needed.emplace_back(table.c_str() + entry.d_un.d_val);
    }
    return needed;
}

TEST_F(DatabaseBindingTest, NothingLinksSqlite)
{
    std::vector<std::string> binaries = {std::filesystem::read_symlink("/proc/self/exe").string()};
#ifdef VEXO_BUNDLE_BINARY
    binaries.push_back(VEXO_BUNDLE_BINARY);
#endif
    for (const std::string& binary : binaries)
    {
        const std::vector<std::string> needed = NeededLibraries(binary);
        // Without this, a binary that could not be read would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE(needed.empty()) << binary;
        for (const std::string& library : needed)
            EXPECT_EQ(library.find("sqlite"), std::string::npos) << binary << " needs " << library;
    }
}
} // namespace
