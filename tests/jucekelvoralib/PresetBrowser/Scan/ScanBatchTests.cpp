// The library scan's batches against the single preset's writers, on one varied library: the
// same rows in every table (keys and link order included) after a first scan and after a
// scan of changed, new and deleted files; and a scan of an unchanged library writes nothing,
// also when links reach its files through two paths.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

namespace
{
using namespace BrowserTest;
namespace fs = std::filesystem;

// The scan as it wrote before its batches: every preset through the single writers.
class SinglePresetScanController : public TestController
{
public:
    using TestController::TestController;
    ~SinglePresetScanController() override { StopBackgroundTasks(); }

    void WriteScanBatch(Database& database, const ScanEntry* entries, size_t count, bool hideInBrowser,
                        std::vector<int64_t>& keys) override
    {
        for (size_t i = 0; i < count; ++i)
        {
            const ScanEntry& entry = entries[i];
            if (entry.mStored)
            {
                Scanner().updatePresetFromFile(database, entry.mId, entry.mText, entry.mTime, hideInBrowser);
                keys.push_back(std::atoll(entry.mText.c_str()));
            }
            else
                keys.push_back(addPresetFromFile(database, entry.mId, entry.mText, static_cast<uint64_t>(entry.mTime),
                                                 false, hideInBrowser));
        }
    }
};

using TableRows = std::map<std::string, Database::Rows>;

std::string RowText(const std::vector<std::optional<std::string>>& row)
{
    std::string text;
    for (const auto& value : row)
        text += (text.empty() ? "" : " | ") + value.value_or("NULL");
    return text;
}

class ScanBatchTest : public BrowserFixture
{
protected:
    // One preset of the varied library: its texts, tags and characteristics follow its number,
    // with repeated tags, empty lists, names met for the first time late in the scan, and
    // metadata.
    std::string WriteVaried(const std::string& instrumentFolder, const std::string& pack, int number, int variant = 0)
    {
        PresetData preset;
        preset.mId.mName = "Preset " + std::to_string(number);
        preset.mId.mPack = pack;
        preset.mId.mFactory = number % 3 == 0;
        preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        preset.mId.mType = number % 11 == 0 ? "" : "Type " + std::to_string((number + variant) % 4);
        preset.mId.mSubtype = "Sub " + std::to_string(number % 5);
        preset.mId.mSoundDesigner = number % 13 == 0 ? "" : "Designer " + std::to_string(number % 7);
        preset.mId.mComment = variant == 0 ? "" : "changed " + std::to_string(variant);
        preset.mId.mFavorite = number % 17 == 0;
        if (number % 9 != 0)
            preset.mId.mTags = {"Tag " + std::to_string((number + variant) % 5), "Common",
                                "Tag " + std::to_string(number % 5), "Late " + std::to_string(number / 150)};
        if (number % 8 != 0)
            preset.mId.mCharacteristics = {
                {"Styles", {"Style " + std::to_string((number + variant) % 4), "Style " + std::to_string(number / 200)}},
                {"Genres", number % 5 == 0 ? std::vector<std::string>{} : std::vector<std::string>{
                                                                              "Genre " + std::to_string(number % 6)}}};
        if (number % 4 == 0)
            preset.mId.mMetadata = {{"Mood", "calm " + std::to_string(variant)}, {"Origin", pack}};
        const std::string folder =
            instrumentFolder + "/" + (preset.mId.mFactory ? "Factory" : "User") + "/" + pack;
        fs::create_directories(folder);
        const std::string path = folder + "/" + preset.mId.mName;
        {
            // Written as they stand (the checked writer refuses repeated tags).
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            SavePresetDataToStream(file, preset);
            EXPECT_TRUE(file.good()) << path;
        }
        SetTime(path, 1'600'000'000 + number + variant * 100'000);
        return path;
    }

    std::string OtherFolder() const { return PresetsFolder() + "/" + GetInstrumentFullName(7); }

    // With `meanwhile`, another connection stores a row of that path as the scan reads its
    // first file: after the scan has read the stored rows, before its batches.
    void Scan(bool singleWriters, const std::string& meanwhile = {})
    {
        mDb.reset();
        std::atomic<bool> stored{false};
        std::atomic<bool> first{true};
        mReader->mOnRead = [&](const std::string&, int) {
            if (meanwhile.empty() || !first.exchange(false))
                return;
            SDatabaseOptions options;
            options.mCheckIntegrity = false;
            Database other(DatabaseFile(), options);
            stored = other.executeValues("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, "
                                         "file_path, time_last_save) VALUES ('Meanwhile', 51, 0, 0, ?, '0')",
                                         {meanwhile}, nullptr, nullptr) == 0;
        };
        SBrowserControllerOptions options = MakeOptions();
        std::unique_ptr<TestController> controller =
            singleWriters ? std::make_unique<SinglePresetScanController>(
                                DatabaseFile(), nullptr,
                                std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options)
                          : Make(options);
        controller->Initialize(true, false, false);
        mReader->mOnRead = nullptr;
        EXPECT_EQ(stored.load(), !meanwhile.empty());
    }

    // The database as files, every connection closed.
    void SaveDatabase(const std::string& copy)
    {
        mDb.reset();
        for (const char* suffix : {"", "-wal"})
        {
            fs::remove(copy + suffix);
            if (fs::exists(DatabaseFile() + suffix))
                fs::copy_file(DatabaseFile() + suffix, copy + suffix);
        }
    }
    void RestoreDatabase(const std::string& copy)
    {
        mDb.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(DatabaseFile() + suffix);
        for (const char* suffix : {"", "-wal"})
            if (fs::exists(copy + suffix))
                fs::copy_file(copy + suffix, DatabaseFile() + suffix);
    }

    // Every table's rows with their exact values, by key; the search indexes through their tables.
    TableRows ReadTables()
    {
        TableRows tables;
        std::vector<std::string> names;
        Db().ExecuteList("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND "
                         "name NOT LIKE '%Search!_%' ESCAPE '!' ORDER BY name",
                         &names);
        for (const std::string& name : names)
        {
            const std::string columns = name == kNameSearchTable || name == kCommentSearchTable ? "rowid, *" : "*";
            Db().ExecuteRows("SELECT " + columns + " FROM " + name + " ORDER BY rowid", {}, tables[name]);
        }
        return tables;
    }

    void ExpectSameTables(const TableRows& expected, const TableRows& actual)
    {
        ASSERT_EQ(expected.size(), actual.size());
        for (const auto& [name, rows] : expected)
        {
            const auto found = actual.find(name);
            ASSERT_NE(found, actual.end()) << name;
            EXPECT_EQ(found->second.size(), rows.size()) << name;
            const size_t count = std::min(rows.size(), found->second.size());
            size_t differing = 0;
            for (size_t i = 0; i < count && differing < 3; ++i)
                if (rows[i] != found->second[i])
                {
                    ++differing;
                    ADD_FAILURE() << name << ": row " << i << " is " << RowText(found->second[i]) << ", expected "
                                  << RowText(rows[i]);
                }
        }
    }

    // The scan's new presets, with the single writers and with the batches.
    TableRows CompareScans(const std::string& start, const std::string& meanwhile = {})
    {
        RestoreDatabase(start);
        Scan(true, meanwhile);
        const TableRows expected = ReadTables();
        RestoreDatabase(start);
        Scan(false, meanwhile);
        const TableRows actual = ReadTables();
        ExpectSameTables(expected, actual);
        return actual;
    }
    // Every preset of the own folder as the browser reads it from its rows (names joined,
    // lists sorted), and as its file describes it: one text each, by canonical path.
    std::map<std::string, std::string> DescribeRows()
    {
        std::map<std::string, std::string> described;
        std::map<std::string, std::string> byKey;
        Database::Rows rows;
        Db().ExecuteRows("SELECT pi.key_id, pi.file_path, pi.name, p.name, p.factory, IFNULL(t.name, ''), "
                         "IFNULL(st.name, ''), IFNULL(sd.name, ''), pi.comment, pi.favorite FROM Preset_Id pi "
                         "LEFT JOIN Packs p ON p.key_id = pi.pack LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2 "
                         "LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 "
                         "LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer",
                         {}, rows);
        for (const auto& row : rows)
        {
            // A preset without type keeps no subtype.
            const std::string subtype = row[5]->empty() ? "" : *row[6];
            byKey[*row[0]] = *row[1];
            described[*row[1]] = *row[2] + " | " + *row[3] + " " + *row[4] + " | " + *row[5] + " / " + subtype +
                                 " | " + *row[7] + " | " + *row[8] + " | " + *row[9] + " |";
        }
        const auto append = [&](const char* sql) {
            std::map<std::string, std::vector<std::string>> lists;
            Database::Rows linked;
            Db().ExecuteRows(sql, {}, linked);
            for (const auto& row : linked)
                lists[byKey.at(*row[0])].push_back(*row[1]);
            for (auto& [path, list] : described)
            {
                std::vector<std::string>& items = lists[path];
                std::sort(items.begin(), items.end());
                for (const std::string& item : items)
                    list += " " + item;
                list += " |";
            }
        };
        append("SELECT pt.preset_key, t.name FROM Preset_Tags pt INNER JOIN Tags t ON t.key_id = pt.tag_key");
        append("SELECT pc.preset_key, ct.name || ':' || c.name FROM Preset_Characteristics pc INNER JOIN "
               "Characteristics c ON c.key_id = pc.characteristic_key INNER JOIN Characteristics_Types ct ON "
               "ct.key_id = c.type_key");
        append("SELECT preset_key, name || '=' || value FROM Preset_Metadata");
        return described;
    }
    std::map<std::string, std::string> DescribeFiles()
    {
        std::map<std::string, std::string> described;
        for (const auto& file : fs::recursive_directory_iterator(OwnFolder()))
        {
            if (!file.is_regular_file())
                continue;
            PresetDataId id;
            EXPECT_TRUE(ReadPresetId(file.path().string(), id)) << file.path();
            std::string text = id.mName + " | " + id.mPack + " " + (id.mFactory ? "1" : "0") + " | " + id.mType +
                               " / " + (id.mType.empty() ? "" : id.mSubtype) + " | " +
                               (id.mSoundDesigner.empty() ? file.path().filename().string() : id.mSoundDesigner) +
                               " | " + id.mComment + " | " + (id.mFavorite ? "1" : "0") + " |";
            std::vector<std::vector<std::string>> lists(3);
            lists[0] = id.mTags;
            for (const auto& [type, names] : id.mCharacteristics)
                for (const std::string& name : names)
                    lists[1].push_back(type + ":" + name);
            for (const auto& [name, value] : id.mMetadata)
                lists[2].push_back(name + "=" + value);
            for (std::vector<std::string>& list : lists)
            {
                std::sort(list.begin(), list.end());
                list.erase(std::unique(list.begin(), list.end()), list.end());
                for (const std::string& item : list)
                    text += " " + item;
                text += " |";
            }
            described[GetCanonicalPath(file.path().string())] = text;
        }
        return described;
    }
    void ExpectRowsOfTheirFiles()
    {
        const std::map<std::string, std::string> files = DescribeFiles();
        const std::map<std::string, std::string> rows = DescribeRows();
        EXPECT_EQ(rows.size(), files.size());
        size_t differing = 0;
        for (const auto& [path, text] : files)
        {
            const auto found = rows.find(path);
            const std::string row = found == rows.end() ? "no row" : found->second;
            if (row != text && ++differing <= 3)
                ADD_FAILURE() << path << ": row " << row << ", file " << text;
        }
        EXPECT_EQ(differing, 0u);
    }
};

TEST_F(ScanBatchTest, TheBatchesWriteTheRowsOfTheSinglePresetWriters)
{
    // 1 400 presets in four packs of two instruments, one pack through a linked folder and one
    // also under a second name; the user's folder of "Pack 0" holds 600, more than one
    // transaction takes.
    const auto packOf = [](int number) { return "Pack " + std::to_string(number < 900 ? 0 : number / 300); };
    for (int number = 0; number < 1200; ++number)
        WriteVaried(OwnFolder(), packOf(number), number);
    for (int number = 1200; number < 1300; ++number)
        WriteVaried(mDir.File("elsewhere"), "Linked", number);
    for (const char* bank : {"/Factory", "/User"})
        fs::create_directory_symlink(mDir.File("elsewhere") + bank + "/Linked", OwnFolder() + bank + "/Linked");
    // A pack folder listed twice: its files are met again in another batch.
    fs::create_directory_symlink(OwnFolder() + "/Factory/Pack 3", OwnFolder() + "/Factory/Alias 3");
    for (int number = 1300; number < 1400; ++number)
        WriteVaried(OtherFolder(), "Other", number);

    // An empty database made once, so that both scans start from the same file.
    const std::string empty = mDir.File("empty.db3");
    Make()->GetModel();
    SaveDatabase(empty);
    const TableRows first = CompareScans(empty);
    ASSERT_EQ(first.at("Preset_Id").size(), 1400u);
    ASSERT_GT(first.at("Preset_Tags").size(), 3000u);
    ASSERT_GT(first.at("Preset_Metadata").size(), 600u);
    const std::string scanned = mDir.File("scanned.db3");
    SaveDatabase(scanned);

    // Changed, new and deleted files; a key freed by a deletion is taken again.
    for (int number = 0; number < 1200; number += 7)
        WriteVaried(OwnFolder(), packOf(number), number, 1);
    for (int number = 1400; number < 1700; ++number)
        WriteVaried(OwnFolder(), "Pack New", number);
    fs::remove(OwnFolder() + "/Factory/Pack 3/Preset 1197");
    fs::remove(OwnFolder() + "/User/Pack 0/Preset 10");
    const TableRows second = CompareScans(scanned);
    EXPECT_EQ(second.at("Preset_Id").size(), 1698u);
    if (second.count(kNameSearchTable) != 0)
        EXPECT_EQ(second.at(kNameSearchTable).size(), 1698u);
}

TEST_F(ScanBatchTest, APathStoredDuringTheScanAndLinksLeftBehindGiveTheRowsOfTheSingleWriters)
{
    std::string meanwhile;
    for (int number = 0; number < 300; ++number)
    {
        const std::string path = WriteVaried(OwnFolder(), "Pack 0", number);
        if (number == 10)
            meanwhile = fs::canonical(path).string();
    }
    // Links of keys no preset holds: the first new presets take those keys.
    Make()->GetModel();
    ASSERT_EQ(Db().execute("INSERT INTO Tags (key_id, name) VALUES (900, 'Left')", nullptr, nullptr), 0);
    ASSERT_EQ(Db().execute("INSERT INTO Preset_Tags (preset_key, tag_key) VALUES (3, 900)", nullptr, nullptr), 0);
    ASSERT_EQ(Db().execute("INSERT INTO Preset_Metadata (preset_key, name, value) VALUES (2, 'Mood', 'left')",
                           nullptr, nullptr),
              0);
    const std::string start = mDir.File("start.db3");
    SaveDatabase(start);

    const TableRows rows = CompareScans(start, meanwhile);
    // The stored row of the path was rewritten from its file, not written twice.
    EXPECT_EQ(rows.at("Preset_Id").size(), 300u);
    EXPECT_EQ(std::count_if(rows.at("Preset_Id").begin(), rows.at("Preset_Id").end(),
                            [](const auto& row) { return row.size() > 1 && row[1] == "Meanwhile"; }),
              0);
}

TEST_F(ScanBatchTest, AScanOfAnUnchangedLibraryWritesNothing)
{
    for (int number = 0; number < 300; ++number)
        WriteVaried(OwnFolder(), "Pack " + std::to_string(number / 100), number);
    Make()->Initialize(true, false, false);
    const int reads = mReader->mIdReads;

    auto controller = Make();
    Database& db = controller->GetModel().mDatabase;
    const auto totalChanges = [&db] {
        std::string text;
        db.ExecuteText("SELECT total_changes()", &text);
        return text;
    };
    const std::string before = totalChanges();
    const std::string counter = Status(kStatusUpdateCounter);
    const size_t presetWrites = ExecutedStarting("INSERT INTO Preset_Id").size();
    EXPECT_TRUE(controller->Scanner().ScanLibrary(db, true));
    EXPECT_EQ(totalChanges(), before);
    EXPECT_EQ(Status(kStatusUpdateCounter), counter);
    EXPECT_EQ(ExecutedStarting("INSERT INTO Preset_Id").size(), presetWrites);
    EXPECT_EQ(mReader->mIdReads, reads);
    EXPECT_FALSE(controller->UpdateTask().IsRefreshRequested());

    // One file touched: that file alone is read and written again.
    const std::string touched = OwnFolder() + "/User/Pack 1/Preset 101";
    SetTime(touched, 1'650'000'000);
    EXPECT_TRUE(controller->Scanner().ScanLibrary(db, true));
    EXPECT_NE(totalChanges(), before);
    EXPECT_EQ(mReader->mIdReads, reads + 1);
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE file_path = ?", {touched}), "1650000000");
    EXPECT_TRUE(controller->UpdateTask().IsRefreshRequested());
}

// A library whose files are reached through two paths: 40 presets in "Pack 0", or outside the
// tree, and links that lead to them a second time.
struct SDoubleLinkCase
{
    const char* mName;
    // The presets are written outside the tree, and only links lead to them.
    bool mOutside;
    void (*mLink)(const std::string& ownFolder, const std::string& otherFolder, const std::string& outside);
};

void PrintTo(const SDoubleLinkCase& link, std::ostream* out)
{
    *out << link.mName;
}

class ScanDoubleLinkTest : public ScanBatchTest, public ::testing::WithParamInterface<SDoubleLinkCase>
{
protected:
    std::string TotalChanges(Database& db)
    {
        std::string text;
        db.ExecuteText("SELECT total_changes()", &text);
        return text;
    }
};

TEST_P(ScanDoubleLinkTest, EachFileIsOnePresetAndARescanOfTheUnchangedLibraryWritesNothing)
{
    const SDoubleLinkCase& link = GetParam();
    const std::string outside = mDir.File("outside");
    std::vector<std::string> files;
    for (int number = 0; number < 40; ++number)
        files.push_back(WriteVaried(link.mOutside ? outside : OwnFolder(), "Pack 0", number));
    link.mLink(OwnFolder(), OtherFolder(), outside);

    Make()->Initialize(true, false, false);
    // One row a file, at the file's own path whichever path the walk met first.
    EXPECT_EQ(CountRows("Preset_Id"), files.size());
    for (const std::string& file : files)
        EXPECT_FALSE(KeyOf(fs::canonical(file).string()).empty()) << file;
    const int reads = mReader->mIdReads;
    EXPECT_EQ(reads, static_cast<int>(files.size()));
    const std::vector<std::string> rows =
        List("SELECT key_id || ' ' || file_path || ' ' || time_last_save FROM Preset_Id ORDER BY key_id");

    auto controller = Make();
    Database& db = controller->GetModel().mDatabase;
    const std::string before = TotalChanges(db);
    const std::string counter = Status(kStatusUpdateCounter);
    EXPECT_TRUE(controller->Scanner().ScanLibrary(db, true));
    EXPECT_EQ(TotalChanges(db), before);
    EXPECT_EQ(Status(kStatusUpdateCounter), counter);
    EXPECT_EQ(mReader->mIdReads, reads);
    EXPECT_FALSE(controller->UpdateTask().IsRefreshRequested());
    EXPECT_EQ(List("SELECT key_id || ' ' || file_path || ' ' || time_last_save FROM Preset_Id ORDER BY key_id"),
              rows);

    // A file changed behind both paths is read once and its one row rewritten.
    const std::string touched = fs::canonical(files[7]).string();
    SetTime(touched, 1'650'000'000);
    EXPECT_TRUE(controller->Scanner().ScanLibrary(db, true));
    EXPECT_EQ(mReader->mIdReads, reads + 1);
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE file_path = ?", {touched}), "1650000000");
    EXPECT_EQ(CountRows("Preset_Id"), files.size());
}

INSTANTIATE_TEST_SUITE_P(
    Links, ScanDoubleLinkTest,
    ::testing::Values(
        SDoubleLinkCase{"TwoLinksToOneFolder", true,
                        [](const std::string& own, const std::string&, const std::string& outside) {
                            for (const char* bank : {"/Factory", "/User"})
                            {
                                fs::create_directories(own + bank);
                                fs::create_directory_symlink(outside + bank + "/Pack 0", own + bank + "/Pack 0");
                                fs::create_directory_symlink(outside + bank + "/Pack 0", own + bank + "/Pack 0 Again");
                            }
                        }},
        SDoubleLinkCase{"ALinkBesideTheFolder", false,
                        [](const std::string& own, const std::string&, const std::string&) {
                            for (const char* bank : {"/Factory", "/User"})
                                fs::create_directory_symlink(own + bank + "/Pack 0", own + bank + "/Alias");
                        }},
        SDoubleLinkCase{"ALinkFromAnotherInstrumentFolder", false,
                        [](const std::string& own, const std::string& other, const std::string&) {
                            fs::create_directories(other + "/User");
                            fs::create_directory_symlink(own + "/User/Pack 0", other + "/User/Borrowed");
                        }},
        SDoubleLinkCase{"LinkedFilesBesideTheirTargets", false,
                        [](const std::string& own, const std::string&, const std::string&) {
                            fs::create_directories(own + "/User/Picks");
                            for (const char* name : {"Preset 1", "Preset 7", "Preset 38"})
                            {
                                fs::create_symlink(own + "/User/Pack 0/" + name, own + "/User/Pack 0/" + name + " link");
                                fs::create_symlink(own + "/User/Pack 0/" + name, own + "/User/Picks/" + name);
                            }
                        }}),
    [](const ::testing::TestParamInfo<SDoubleLinkCase>& info) { return std::string(info.param.mName); });

// 1 300 presets in three packs, one of 700 (two transactions): values first met in the last
// batches (the "Late" tags, "Style 6") have their rows once, and every preset the lookups of its
// file, read a batch at a time.
TEST_F(ScanBatchTest, AFirstScanOfManyBatchesGivesEveryPresetTheLookupsOfItsFile)
{
    for (int number = 0; number < 1300; ++number)
        WriteVaried(OwnFolder(), "Pack " + std::to_string(number < 700 ? 0 : number / 300), number);
    Scan(false);
    ExpectRowsOfTheirFiles();
    EXPECT_EQ(Text("SELECT count(*) FROM Tags WHERE name LIKE 'Late %'"), "9");
    EXPECT_EQ(Text("SELECT count(*) FROM Characteristics WHERE name = 'Style 6'"), "1");
}

// A scan stopped while it reads its fourth batch leaves the batches it committed; the next
// start writes the rest, each preset once and whole.
TEST_F(ScanBatchTest, AScanStoppedHalfWayIsCompletedByTheNextStart)
{
    for (int number = 0; number < 2000; ++number)
        WriteVaried(OwnFolder(), "Pack " + std::to_string(number / 200), number);
    StartAndStopAtRead(700);
    const size_t stopped = CountRows("Preset_Id");
    EXPECT_GE(stopped, 200u);
    EXPECT_LT(stopped, 2000u);

    Scan(false);
    EXPECT_EQ(CountRows("Preset_Id"), 2000u);
    ExpectRowsOfTheirFiles();
}
} // namespace
