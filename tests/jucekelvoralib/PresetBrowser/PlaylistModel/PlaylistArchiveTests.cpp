// Playlist archives made here with Poco's writer and imported into real playlists: good
// archives, names already taken, the "tmp" playlist, foreign presets, and archives that must
// be refused before anything is written. Each case checks that its private unpack folder went.

#include "CraftedArchives.h"
#include "CutZip64Records.h"
#include "PlaylistFixture.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <fstream>
#include <sstream>

namespace
{
using namespace PlaylistTest;
using JuceKelvoraLib::BrowserToolbarPreset;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Serves both as the archive's file name and as the top folder of the entries inside it.
constexpr const char* kArchive = "Gig.qdplaylist";

class PlaylistArchiveTest : public PlaylistFixture
{
protected:
    void SetUp() override
    {
        PlaylistFixture::SetUp();
        Configure("LogInRelease 1\ndatabase notice\npreset notice\ninternal notice\ngui notice\nplaylist notice\n");
        // The folder must exist before TMPDIR names it, and TemporaryFolderIsEmpty needs it too,
        // since fs::is_empty throws on a missing path.
        fs::create_directories(mDir.File("systemtmp"));
        mTemp = std::make_unique<CoreTest::ScopedEnv>("TMPDIR", mDir.File("systemtmp"));
    }
    void TearDown() override
    {
        mTemp.reset();
        PlaylistFixture::TearDown();
    }

    // The bytes of a preset file of this name and instrument.
    std::string PresetBytes(const std::string& name, int32_t instrument = static_cast<int32_t>(kThisInstrumentId))
    {
        // The bytes come from a real preset file, written under source/ and read back. A second
        // call with the same name writes to the same path, so callers keep the returned bytes and
        // not the file.
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Live";
        preset.mId.mInstrumentIndex = instrument;
        const std::string path = mDir.File("source/" + name);
        fs::create_directories(mDir.File("source"));
        EXPECT_TRUE(WritePresetFile(path, preset));
        return CoreTest::ReadFile(path);
    }
    // A playlist's description entry and its presets' entries, each at <id>/User/Live/<name>.
    static std::string Description(const std::vector<std::pair<std::string, std::vector<std::string>>>& playlists)
    {
        // Names go into the XML as they are, without escaping, so callers must keep to names
        // without quotes, ampersands or angle brackets. An empty list gives a root node with no
        // playlists. The preset number restarts in each playlist, so the first preset of every
        // playlist has the same id.
        std::string xml = "<rootnode>";
        for (const auto& [name, presets] : playlists)
        {
            xml += "<playlist name=\"" + name + "\" notes=\"\">";
            for (size_t i = 0; i < presets.size(); ++i)
                xml += "<preset name=\"" + presets[i] + "\" path=\"" + IdOf(i) + "/User/Live/" + presets[i] + "\"/>";
            xml += "</playlist>";
        }
        return xml + "</rootnode>";
    }
    // Ten digits as long as i stays below 90: 0 gives "0000000010" and 1 gives "0000000011".
    static std::string IdOf(size_t i) { return "00000000" + std::to_string(10 + i); }
    std::string Entry(const std::string& playlist, size_t i, const std::string& name)
    {
        // Must spell the same tail as the path in Description, or the described preset has no
        // entry. Entry("Set 1", 1, "y") gives "Gig.qdplaylist/Set 1/0000000011/User/Live/y".
        return std::string(kArchive) + "/" + playlist + "/" + IdOf(i) + "/User/Live/" + name;
    }
    std::string MakeArchive(const Entries& entries)
    {
        // Each archive is written to the same path, so a test works with one at a time.
        CraftedArchives::MakeArchive(mDir.File(kArchive), entries);
        return mDir.File(kArchive);
    }
    std::string MakeArchiveRenaming(const Entries& entries)
    {
        CraftedArchives::MakeArchiveRenaming(mDir.File(kArchive), entries);
        return mDir.File(kArchive);
    }
    bool Import(const std::string& path) { return BrowserToolbarPreset::ImportArchive(&Playlists(), path); }
    // Looks into the folder TMPDIR points to, so anything an import leaves behind in its temporary
    // place shows up here.
    bool TemporaryFolderIsEmpty() const { return fs::is_empty(mDir.File("systemtmp")); }

    std::unique_ptr<CoreTest::ScopedEnv> mTemp;
};

TEST_F(PlaylistArchiveTest, TwoPlaylistsArriveWithTheirEntriesInOrder)
{
    // x and z carry the same id, 0000000010, because numbering restarts in each playlist; only the
    // playlist folder in the entry name keeps them apart.
    const std::string path =
        MakeArchive({{std::string(kArchive) + "/plugin.concert.xml", Description({{"Set 1", {"x", "y"}}, {"Set 2", {"z"}}})},
                     {Entry("Set 1", 0, "x"), PresetBytes("x")},
                     {Entry("Set 1", 1, "y"), PresetBytes("y")},
                     {Entry("Set 2", 0, "z"), PresetBytes("z")}});
    EXPECT_TRUE(Import(path));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 Set 1", "1 Set 2"}));
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 x", "1 y"}));
    EXPECT_EQ(PresetNames(1), (std::vector<std::string>{"0 z"}));
    // The copies live in the playlists' own folders, not in the unpacked archive.
    EXPECT_EQ(PresetPath(1, 0).rfind(PlaylistFolder("Set 2") + "/", 0), 0u) << PresetPath(1, 0);
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(PlaylistArchiveTest, ATakenNameIsMadeUniqueAndItsFilesAreReadUnderTheArchivedName)
{
    // Takes the name "A" first, so the archived "A" has to become "A (1)".
    FillPlaylists(Playlists(), {{"A", {WritePreset("Pack", "mine")}}});
    const std::string path = MakeArchive({{std::string(kArchive) + "/plugin.concert.xml", Description({{"A", {"theirs"}}})},
                                          {Entry("A", 0, "theirs"), PresetBytes("theirs")}});
    EXPECT_TRUE(Import(path));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 A", "1 A (1)"}));
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 mine"}));
    // The archive has entries only under "A/", so a lookup under the new name "A (1)" would find
    // no preset and leave this list empty.
    EXPECT_EQ(PresetNames(1), (std::vector<std::string>{"0 theirs"}));
}

TEST_F(PlaylistArchiveTest, TheFolderOfAPlaylistNamedTmpIsNotTheUnpackFolder)
{
    // What a playlist file from elsewhere may have put there.
    const std::string kept = PlaylistFolder("tmp") + "/0123456789/User/Live/kept";
    fs::create_directories(fs::path(kept).parent_path());
    CoreTest::WriteFile(kept, PresetBytes("kept"));
    const std::string path =
        MakeArchive({{std::string(kArchive) + "/plugin.concert.xml", Description({{"tmp", {"new"}}, {"ok", {"fine"}}})},
                     {Entry("tmp", 0, "new"), PresetBytes("new")},
                     {Entry("ok", 0, "fine"), PresetBytes("fine")}});
    // Here "tmp" is a name no playlist may take: that playlist is refused, the other comes.
    EXPECT_FALSE(Import(path));
    EXPECT_EQ(Count("Failed to create playlist tmp while importing " + path), 1u);
    // A file already below the playlists' tmp folder survives, which it would not if the import
    // unpacked there and cleared the folder afterwards.
    EXPECT_TRUE(fs::is_regular_file(kept));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"0 ok"}));
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 fine"}));
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(PlaylistArchiveTest, AForeignInstrumentsPresetIsLeftOutAndTheAnswerIsFalse)
{
    const std::string path =
        MakeArchive({{std::string(kArchive) + "/plugin.concert.xml", Description({{"Mixed", {"ours", "alien"}}})},
                     {Entry("Mixed", 0, "ours"), PresetBytes("ours")},
                     {Entry("Mixed", 1, "alien"), PresetBytes("alien", 3)}});
    // False does not mean that nothing arrived: the playlist is made with the preset that fits,
    // and only the one written for instrument 3 is missing.
    EXPECT_FALSE(Import(path));
    EXPECT_EQ(PresetNames(0), (std::vector<std::string>{"0 ours"}));
    EXPECT_EQ(Count("Failed to import playlist Mixed: preset alien made with "), 1u);
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(PlaylistArchiveTest, RefusedArchivesWriteNothing)
{
    const std::string concert = std::string(kArchive) + "/plugin.concert.xml";
    // The process id keeps a file left by another run from being taken for one that escaped in
    // this run.
    const std::string escape = "vexo-escaped-" + std::to_string(::getpid());
    // With the description in front, the loop brings this to 10002 entries.
    Entries many{{concert, Description({})}};
    for (int i = 0; i < 10001; ++i)
        many.emplace_back(std::string(kArchive) + "/f" + std::to_string(i), "x");
    struct SCase
    {
        const char* mLabel;
        Entries mEntries;
        const char* mLog;
    };
    const SCase cases[] = {
        {"no description", {{Entry("A", 0, "p"), PresetBytes("p")}}, "File not found"},
        {"climbing entry", {{concert, Description({})}, {"../" + escape, "x"}}, "was refused"},
        {"absolute entry", {{concert, Description({})}, {"/tmp/" + escape, "x"}}, "was refused"},
        {"entry beside the top folder", {{concert, Description({})}, {"Other/" + escape, "x"}}, "was refused"},
        {"too many entries", many, "too many entries"},
        {"climbing playlist name",
         {{concert, Description({{"a/../../" + escape, {"p"}}})}, {Entry("A", 0, "p"), PresetBytes("p")}},
         "its name cannot be a folder"},
    };
    for (const SCase& item : cases)
    {
        // The log keeps growing through the loop and three cases expect the same words "was
        // refused", so each case has to raise the count and not merely find the text.
        const size_t logged = Count(item.mLog);
        EXPECT_FALSE(Import(MakeArchiveRenaming(item.mEntries))) << item.mLabel;
        EXPECT_TRUE(Playlists().mPlaylists.empty()) << item.mLabel;
        EXPECT_GT(Count(item.mLog), logged) << item.mLabel;
        EXPECT_TRUE(TemporaryFolderIsEmpty()) << item.mLabel;
        // These are the places where a climbing or absolute entry could land.
        // temp_directory_path() follows TMPDIR, so its parent is the folder that holds systemtmp.
        for (const std::string& folder : {mDir.Path(), fs::temp_directory_path().parent_path().string(),
                                          std::string("/tmp"), Playlists().GetFolder()})
            EXPECT_FALSE(fs::exists(folder + "/" + escape)) << item.mLabel << " " << folder;
    }
}

TEST_F(PlaylistArchiveTest, AnEntryStoredAsALinkRefusesTheArchive)
{
    // A link in a zip archive stores its target as its content, so once marked the second entry
    // points to /etc/passwd.
    const std::string path = MakeArchive({{std::string(kArchive) + "/plugin.concert.xml", Description({{"A", {"p"}}})},
                                          {Entry("A", 0, "p"), "/etc/passwd"}});
    const std::string name = Entry("A", 0, "p");
    // Stops the test if the mark was not set, since the refusal would then have to come from
    // something else.
    ASSERT_TRUE(CraftedArchives::MarkAsLink(path, name));
    EXPECT_FALSE(Import(path));
    EXPECT_EQ(Count("\"" + name + "\" it is a link"), 1u);
    EXPECT_TRUE(Playlists().mPlaylists.empty());
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(PlaylistArchiveTest, ADamagedOrMissingArchiveAnswersFalseWithoutThrowing)
{
    std::string bytes =
        CoreTest::ReadFile(MakeArchive({{std::string(kArchive) + "/plugin.concert.xml", Description({{"A", {"p"}}})},
                                        {Entry("A", 0, "p"), PresetBytes("p")}}));
    // Bytes 0 to 29 stay whole; from there every seventh byte, 30, 37, 44 and so on, is changed.
    // XOR with a value other than zero alters each byte it touches.
    for (size_t i = 30; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    CoreTest::WriteFile(mDir.File(kArchive), bytes);
    // Starts as true, so an import that throws before answering cannot pass for one that answered
    // false.
    bool answer = true;
    EXPECT_NO_THROW(answer = Import(mDir.File(kArchive)));
    EXPECT_FALSE(answer);
    // The damage may be noticed before or after a playlist is created, so both no playlist and an
    // empty one are accepted. The left side also guards the right: PresetNames(0) throws when the
    // list is empty.
    EXPECT_TRUE(Playlists().mPlaylists.empty() || PresetNames(0).empty());
    EXPECT_TRUE(TemporaryFolderIsEmpty());
    EXPECT_FALSE(Import(mDir.File("missing.qdplaylist")));
}
// The toolbar's import of an archive whose end cuts off a ZIP64 end record's size: refused by
// name before the zip library would allocate what the short field spells, nothing imported.
TEST_F(PlaylistArchiveTest, AnArchiveWhoseEndCutsAZip64EndRecordsSizeIsRefusedByNameWithBoundedMemory)
{
    // A complete archive is the starting point, and every case's bytes are derived from it.
    const std::string valid =
        CoreTest::ReadFile(MakeArchive({{std::string(kArchive) + "/plugin.concert.xml", Description({{"A", {"p"}}})},
                                        {Entry("A", 0, "p"), PresetBytes("p")}}));
    for (const CutZip64Records::SCase& item : CutZip64Records::Cases(valid))
    {
        SCOPED_TRACE(item.mLabel);
        CoreTest::WriteFile(mDir.File(kArchive), item.mBytes);
        // The import runs inside the lambda, and the text it returns comes back as mReport
        // together with the exit state and the memory growth of that run.
        const CutZip64Records::SReaderRun read = CutZip64Records::RunReader(mDir.File("report"), [&] {
            std::string report = Import(mDir.File(kArchive)) ? "imported" : "refused";
            report += ", " + std::to_string(Playlists().mPlaylists.size()) + " playlists";
            // Only the lines about the archive go into the report, so other log output cannot
            // satisfy the checks below.
            for (const std::string& line : SinkLines())
                if (line.find("The playlist archive") != std::string::npos)
                    report += "\n" + line;
            return report;
        });
        // Without a normal exit the code, report and growth below would say nothing, so the test
        // stops here.
        ASSERT_TRUE(read.mRun.mExited);
        EXPECT_EQ(read.mRun.mCode, 0);
        // A prefix check. The line break at its end also demands that at least one matching log
        // line follows the outcome.
        EXPECT_EQ(read.mReport.rfind("refused, 0 playlists\n", 0), 0u) << read.mReport;
        EXPECT_NE(read.mReport.find(CutZip64Records::kNamed), std::string::npos) << read.mReport;
        EXPECT_LT(read.mRun.mGrowthBytes, CutZip64Records::kGrowthLimit);
        EXPECT_TRUE(TemporaryFolderIsEmpty());
    }
}
} // namespace
