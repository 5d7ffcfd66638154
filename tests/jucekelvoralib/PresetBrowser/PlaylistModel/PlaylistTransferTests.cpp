// Playlist folders prepared for export (the further files of a preset packed beside it and
// the preset marked) and for import (the files written below the samples folder, the preset
// rewritten, side file and mark gone), with the refusals of both.

#include "PlaylistFileFixture.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <fstream>

namespace
{
using namespace PlaylistTest;

// Project and samples live in separate places of the temporary folder: Outgoing() is the playlist
// folder that export and import both work on, and import writes below samples. What export has to
// pack is read from mManager.mExports under the preset's name, so a test fills that map before it
// calls the controller.
class PlaylistTransferTest : public PlaylistFileFixture
{
protected:
    void SetUp() override
    {
        PlaylistFileFixture::SetUp();
        fs::create_directories(Outgoing());
        mManager.mSamplesRoot = mDir.File("samples");
    }
    std::string Outgoing() const { return mDir.File("project/Playlist"); }
    std::string OutgoingFile() const { return Outgoing() + "/plugin.concert.xml"; }
    // Parses the playlist file anew at each call, so the path is the one the file names at that
    // moment, also after export or import has rewritten it. The index counts within the first
    // playlist only, and at() throws on a missing entry instead of reading past the end.
    std::string OutgoingPreset(size_t index)
    {
        std::vector<SPlaylist> read;
        EXPECT_TRUE(PlaylistController::ParseFromFile(read, OutgoingFile()));
        return Outgoing() + "/Live/" + read.at(0).mPresets.at(index).mFilePath;
    }
    // Writes the bytes and hands back the path, so a call can stand inside an export list. A path
    // built without it, like gone.wav below, names a file that is not there.
    std::string Source(const std::string& name, const std::string& bytes)
    {
        fs::create_directories(mDir.File("sources"));
        CoreTest::WriteFile(mDir.File("sources/" + name), bytes);
        return mDir.File("sources/" + name);
    }
    // Live: a (needs one.wav, two.wav and a missing file), b, c.
    void WriteOutgoing()
    {
        CoreTest::WriteFile(OutgoingFile(), Concert(Outgoing(), {{"Live", {"a", "b", "c"}}}));
        // The missing file sits between the two real ones, so packing that stopped at it would
        // lose two.wav. The length 3 keeps the zero byte in "T\0W"; built from the bare literal,
        // the string would end after "T".
        mManager.mExports["a"] = {{Source("one.wav", "ONE"), "Samples/one.wav", ""},
                                  {mDir.File("sources/gone.wav"), "Samples/gone.wav", ""},
                                  {Source("two.wav", std::string("T\0W", 3)), "Samples/two.wav", ""}};
    }
    static std::vector<FileToImport> ReadSide(const std::string& path)
    {
        std::ifstream stream(path, std::ios::binary);
        std::vector<FileToImport> records;
        LoadFilesToImportFromStream(records, stream);
        return records;
    }
    // The stream closes on return, so the side file is complete before an import reads it.
    static void WriteSide(const std::string& path, const std::vector<FileToImport>& records)
    {
        std::ofstream stream(path, std::ios::binary);
        SaveFilesToImportToStream(stream, records);
    }
    // A marked preset "a" whose side file holds the records.
    std::string WriteMarked(const std::vector<FileToImport>& records)
    {
        // Builds the marked state by hand instead of through PrepareForExport, so a test can pack
        // records with paths that import has to refuse. The side file's name is the preset's full
        // path with ".SampleExport" appended.
        const std::string relative = WriteCopy(Outgoing(), "Live", "a");
        CoreTest::WriteFile(OutgoingFile(), "<rootnode><playlist name=\"Live\"><preset name=\"a\" path=\"" + relative +
                                                "\" samples=\"1\"/></playlist></rootnode>");
        const std::string preset = Outgoing() + "/Live/" + relative;
        WriteSide(preset + ".SampleExport", records);
        return preset;
    }
    static std::string Comment(const std::string& preset)
    {
        PresetData data;
        EXPECT_TRUE(ReadPresetFile(preset, data, false, false, false));
        return data.mId.mComment;
    }
};

TEST_F(PlaylistTransferTest, ExportPacksTheFilesThatExistAndMarksOnlyThatPreset)
{
    WriteOutgoing();
    // Taken before the export, to show below that b's file is left byte for byte as it was.
    const std::string b = CoreTest::ReadFile(OutgoingPreset(1));
    Playlists().PrepareForExport(Outgoing());

    const std::vector<FileToImport> records = ReadSide(OutgoingPreset(0) + ".SampleExport");
    // An assertion that ends the test, because the next lines index both records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mPath, "Samples/one.wav");
    EXPECT_EQ(records[0].mContent, "ONE");
    EXPECT_EQ(records[1].mPath, "Samples/two.wav");
    EXPECT_EQ(records[1].mContent, std::string("T\0W", 3));
    EXPECT_EQ(Count("Couldn't find file to export: " + mDir.File("sources/gone.wav")), 1u);
    const std::string file = CoreTest::ReadFile(OutgoingFile());
    // The path attribute is relative to the playlist's own folder, not to Outgoing(), so "/Live"
    // is taken off as well. The text is searched literally, which also fixes the order name, path,
    // samples.
    EXPECT_NE(file.find("<preset name=\"a\" path=\"" + fs::path(OutgoingPreset(0)).lexically_relative(Outgoing() + "/Live").string() +
                        "\" samples=\"1\"/>"),
              std::string::npos)
        << file;
    // The search starts at b's entry, so it passes over the mark of a and covers c too.
    EXPECT_EQ(file.find("samples=", file.find("name=\"b\"")), std::string::npos);
    EXPECT_EQ(CoreTest::ReadFile(OutgoingPreset(1)), b);
    EXPECT_FALSE(fs::exists(OutgoingPreset(1) + ".SampleExport"));
    EXPECT_FALSE(fs::exists(OutgoingPreset(2) + ".SampleExport"));
}

// No exports are set for b, so there is nothing to pack. Comparing the whole text would also
// reveal a rewrite that kept the entries but changed the layout.
TEST_F(PlaylistTransferTest, AFolderWithNothingToMarkKeepsItsFile)
{
    const std::string text = "<rootnode><playlist name=\"Live\"><preset path=\"" + WriteCopy(Outgoing(), "Live", "b") +
                             "\"/></playlist></rootnode>";
    CoreTest::WriteFile(OutgoingFile(), text);
    Playlists().PrepareForExport(Outgoing());
    EXPECT_EQ(CoreTest::ReadFile(OutgoingFile()), text);
}

TEST_F(PlaylistTransferTest, ImportWritesTheFilesBelowTheSamplesFolderAndClearsTheMark)
{
    WriteOutgoing();
    Playlists().PrepareForExport(Outgoing());
    Playlists().PrepareForImport(Outgoing());
    // The record's path is appended whole to the samples root, hence "samples" followed by
    // "Samples".
    EXPECT_EQ(CoreTest::ReadFile(mDir.File("samples/Samples/one.wav")), "ONE");
    EXPECT_EQ(CoreTest::ReadFile(mDir.File("samples/Samples/two.wav")), std::string("T\0W", 3));
    // Each imported path is followed by a semicolon, in record order. The file gone.wav is absent
    // because export never packed it.
    EXPECT_EQ(Comment(OutgoingPreset(0)), "Samples/one.wav;Samples/two.wav;");
    EXPECT_FALSE(fs::exists(OutgoingPreset(0) + ".SampleExport"));
    EXPECT_EQ(CoreTest::ReadFile(OutgoingFile()).find("samples="), std::string::npos);
}

TEST_F(PlaylistTransferTest, AMarkedPresetWithoutSideFileStaysAsItWas)
{
    const std::string preset = WriteMarked({});
    // WriteMarked has just written a side file, so it is removed again while the mark in the
    // playlist file stays.
    fs::remove(preset + ".SampleExport");
    const std::string bytes = CoreTest::ReadFile(preset);
    const std::string file = CoreTest::ReadFile(OutgoingFile());
    Playlists().PrepareForImport(Outgoing());
    EXPECT_EQ(CoreTest::ReadFile(preset), bytes);
    EXPECT_EQ(CoreTest::ReadFile(OutgoingFile()), file);
}

TEST_F(PlaylistTransferTest, ABareNameIsSkippedAndTheOthersAreWritten)
{
    // The bare name comes first, so ok.wav is written only if the import goes on after skipping
    // it.
    WriteMarked({{"x.wav", "X"}, {"Samples/ok.wav", "OK"}});
    Playlists().PrepareForImport(Outgoing());
    EXPECT_EQ(Count("Additional file: x.wav has an empty parent directory"), 1u);
    EXPECT_EQ(CoreTest::ReadFile(mDir.File("samples/Samples/ok.wav")), "OK");
    EXPECT_FALSE(fs::exists(mDir.File("samples/x.wav")));
}

TEST_F(PlaylistTransferTest, RecordsOutsideTheSamplesFolderThroughALinkOrOverAnotherFileAreRefused)
{
    fs::create_directories(mDir.File("samples/Samples"));
    fs::create_directories(mDir.File("elsewhere"));
    // "Linked/l.wav" looks as if it lay below the samples folder, but the link leads to elsewhere.
    // Only a check on the resolved path can tell.
    fs::create_directory_symlink(mDir.File("elsewhere"), mDir.File("samples/Linked"));
    CoreTest::WriteFile(mDir.File("samples/Samples/taken.wav"), "MINE");
    mManager.mTargets["absolute"] = mDir.File("elsewhere/absolute.wav");
    // Three records lead outside: one through the absolute target set above, one by climbing and
    // one through the link. The fourth meets a file with other content, and the good one comes
    // last to show that no refusal ends the loop.
    WriteMarked({{"absolute", "A"},
                 {"../climb/c.wav", "C"},
                 {"Linked/l.wav", "L"},
                 {"Samples/taken.wav", "THEIRS"},
                 {"Samples/fine.wav", "F"}});
    Playlists().PrepareForImport(Outgoing());
    // Covers both the absolute target and the linked one, since each would have landed here.
    EXPECT_TRUE(fs::is_empty(mDir.File("elsewhere")));
    EXPECT_FALSE(fs::exists(mDir.File("climb")));
    EXPECT_EQ(CoreTest::ReadFile(mDir.File("samples/Samples/taken.wav")), "MINE");
    EXPECT_EQ(CoreTest::ReadFile(mDir.File("samples/Samples/fine.wav")), "F");
    EXPECT_EQ(Count("is outside the import folder"), 3u);
    EXPECT_EQ(Count("would replace a different existing file"), 1u);

    // Without a samples folder nothing is written at all.
    mManager.mSamplesRoot.clear();
    WriteMarked({{"Samples/none.wav", "N"}});
    Playlists().PrepareForImport(Outgoing());
    // The message names none.wav, so the three refusals counted earlier do not add to this one.
    EXPECT_EQ(Count("Additional file: Samples/none.wav is outside the import folder"), 1u);
}

TEST_F(PlaylistTransferTest, AMissingFileOrAPresetWithoutPathEndsTheWork)
{
    Playlists().PrepareForExport(mDir.File("nowhere"));
    EXPECT_EQ(Count("[PlaylistController::PrepareForExport] File not found : " + mDir.File("nowhere/plugin.concert.xml")),
              1u);

    WriteOutgoing();
    const std::string text = CoreTest::ReadFile(OutgoingFile());
    // Cuts out b's line and puts in one without a path: the text before b, the new line, then
    // everything from c on. This relies on each preset standing on its own line after a tab.
    const std::string broken = text.substr(0, text.find("\t<preset name=\"b\"")) + "\t<preset name=\"b\"/>\n" +
                               text.substr(text.find("\t<preset name=\"c\""));
    CoreTest::WriteFile(OutgoingFile(), broken);
    Playlists().PrepareForExport(Outgoing());
    EXPECT_EQ(Count("[PlaylistController::PrepareForExport] Error on parse playlist file '" + OutgoingFile() +
                    "' : Attribute (path) required not defined"),
              1u);
    // Preset a comes before the broken entry and has files to pack, yet no mark for it reaches the
    // file.
    EXPECT_EQ(CoreTest::ReadFile(OutgoingFile()), broken);
}

TEST_F(PlaylistTransferTest, TheProjectModuleWorksOnThePlaylistFolderOfAProject)
{
    PlaylistProjectModule module("Playlist", &Playlists());
    WriteOutgoing();
    // The module receives the project folder and adds its own name, "Playlist", which gives the
    // folder WriteOutgoing has filled.
    module.PrepareForExport(mDir.File("project"));
    EXPECT_TRUE(fs::exists(OutgoingPreset(0) + ".SampleExport"));
    module.PrepareForImport(mDir.File("empty"));
    EXPECT_EQ(Count("PlaylistProjectModule::PrepareForImport : 'Playlist' directory not found in " + mDir.File("empty")),
              1u);
}
} // namespace
