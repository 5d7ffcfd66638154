/*
 * Fixes the place, the exact bytes and the failure behaviour of the side file that keeps a factory
 * preset's favourite flag outside the preset's own folder. GetFactoryModifiedInfoPath gives the
 * place, WriteFactoryModifiedInfo and ReadFactoryModifiedInfo work on it, and SideFileTree lays
 * out a matching tree in a temporary folder. Writing needs the side file's folders to exist
 * already, so tests that expect a write to succeed call CreateInfoFolders first.
 */
#include "CoreTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

TEST(PresetInfoFile, SideFileMirrorsTheLastFourLevelsUnderFactoryEdit)
{
    // The last four levels, "Inst/Factory/Bank A/Lead 1", are kept; "FactoryEdit" goes between
    // them and the rest, "/P", and ".info" is added to the name.
    EXPECT_EQ(GetFactoryModifiedInfoPath("/P/Inst/Factory/Bank A/Lead 1"),
              fs::path("/P/FactoryEdit/Inst/Factory/Bank A/Lead 1.info"));
}

namespace
{
struct SideFileTree
{
    // Makes the preset's folder but not the preset file, so the functions under test get a path at
    // which no file exists.
    SideFileTree()
    {
        preset = fs::path(root.Path()) / "Inst" / "Factory" / "Bank A" / "Lead 1";
        fs::create_directories(preset.parent_path());
        info = GetFactoryModifiedInfoPath(preset);
    }
    void CreateInfoFolders() const { fs::create_directories(info.parent_path()); }

    // Declared first, so it is destroyed last, after the paths that point into it.
    CoreTest::TempDir root;
    fs::path preset;
    fs::path info;
};
} // namespace

TEST(PresetInfoFile, WritesTheExactLineAndReadsItBack)
{
    SideFileTree tree;
    tree.CreateInfoFolders();
    for (const bool favourite : {true, false})
    {
        PresetDataId id;
        id.mFavorite = favourite;
        ASSERT_TRUE(WriteFactoryModifiedInfo(tree.preset, id));
        // Only the last digit depends on the flag; the line ends with a newline.
        EXPECT_EQ(CoreTest::ReadFile(tree.info.string()),
                  std::string("22 serialization::archive 10 0 7 ") + (favourite ? "1" : "0") + "\n");

        PresetDataId read;
        // Set to the opposite, so a read that did nothing would fail the check.
        read.mFavorite = !favourite; // what the preset file said
        ReadFactoryModifiedInfo(tree.preset, read);
        EXPECT_EQ(read.mFavorite, favourite);
    }
}

TEST(PresetInfoFile, MissingOrDamagedSideFileLeavesTheFlag)
{
    SideFileTree tree;
    // Both values are tried, so a reader that fell back to a fixed default would be caught.
    for (const bool favourite : {true, false})
    {
        PresetDataId id;
        id.mFavorite = favourite;
        ReadFactoryModifiedInfo(tree.preset, id); // no side file
        EXPECT_EQ(id.mFavorite, favourite);
    }
    tree.CreateInfoFolders();
    // In turn: text that is no archive, a good line cut off before the flag, a line with 99 where
    // the written one has 10, and an empty file.
    for (const char* damaged : {"a few words of text", "22 serialization::archive 10 0 7",
                                "22 serialization::archive 99 0 7 1\n", ""})
    {
        CoreTest::WriteFile(tree.info.string(), damaged);
        PresetDataId id;
        // True, so that a flag wrongly reset to false would show.
        id.mFavorite = true;
        EXPECT_NO_THROW(ReadFactoryModifiedInfo(tree.preset, id));
        EXPECT_TRUE(id.mFavorite) << damaged;
    }
}

TEST(PresetInfoFile, WritingNeverCreatesFolders)
{
    SideFileTree tree;
    PresetDataId id;
    id.mFavorite = true;
    EXPECT_FALSE(WriteFactoryModifiedInfo(tree.preset, id));
    EXPECT_FALSE(fs::exists(fs::path(tree.root.Path()) / "FactoryEdit"));

    // "FactoryEdit" exists, the folders below it do not.
    fs::create_directories(fs::path(tree.root.Path()) / "FactoryEdit" / "Inst");
    // A partly present path is not completed either: "Inst" is there, "Factory" below it is
    // missing, and the write still answers false.
    EXPECT_FALSE(WriteFactoryModifiedInfo(tree.preset, id));
    EXPECT_FALSE(fs::exists(fs::path(tree.root.Path()) / "FactoryEdit" / "Inst" / "Factory"));
}

// The side file is replaced whole: a reader holding the previous file (here a second link to
// it) still sees the previous content, and no partial or temporary file stays in the folder.
TEST(PresetInfoFile, ASideFileIsReplacedWholeNeverRewrittenInPlace)
{
    SideFileTree tree;
    tree.CreateInfoFolders();
    PresetDataId id;
    id.mFavorite = true;
    ASSERT_TRUE(WriteFactoryModifiedInfo(tree.preset, id));
    const std::string before = CoreTest::ReadFile(tree.info.string());
    const fs::path held = tree.info.parent_path() / "held";
    // Both names share one file on disk. Writing in place would change what "held" shows; putting
    // a new file under the old name leaves it alone.
    fs::create_hard_link(tree.info, held);

    id.mFavorite = false;
    ASSERT_TRUE(WriteFactoryModifiedInfo(tree.preset, id));

    EXPECT_EQ(CoreTest::ReadFile(held.string()), before);
    EXPECT_EQ(CoreTest::ReadFile(tree.info.string()), "22 serialization::archive 10 0 7 0\n");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(tree.info.parent_path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order. Sorting goes by byte value, so the capital "L" comes
    // before "h".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Lead 1.info", "held"}));
}
