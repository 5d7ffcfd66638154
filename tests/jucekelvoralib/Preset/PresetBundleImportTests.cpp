/*
 * Feeds PresetBundle::Import with hand-built archives and compares the result flag, the caller's
 * preset vector, the log and the files left below a temporary home. WriteBundle packs strings from
 * EntryData, so a test can damage an entry before it is packed or change the finished file's
 * bytes. Several tests start with one preset in the vector, because import adds to the caller's
 * list and must leave what was there. Failures are mostly partial: a refused entry or file turns
 * the result false while the rest is still imported, so both sides are checked.
 */
#include "PresetBundleTestSupport.h"
#include "PresetRecordDump.h"

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace JuceKelvoraLib;
using namespace PresetTest;
namespace fs = std::filesystem;

namespace
{
class PresetBundleImport : public BundleTest
{
};
} // namespace

TEST_F(PresetBundleImport, OnlyRegularFilesAreImported)
{
    fs::create_directories(Home("folder"));
    // The first path exists but is a directory and the second does not exist. Both get the same
    // message, and the old preset stays in the list.
    for (const std::string& path : {Home("folder"), Home("missing.bundle")})
    {
        std::vector<PresetData> presets = {MakeBundlePreset("Old", "Kept", 0.9f)};
        EXPECT_FALSE(PresetBundle::Import(path, presets, nullptr, Home("samples")));
        EXPECT_TRUE(Logged("can only import regular files : " + path)) << path;
        ASSERT_EQ(presets.size(), 1u);
    }
}

TEST_F(PresetBundleImport, AFileThatIsNoZipIsNoSuccess)
{
    // Plain text and a zero-byte file end the same way: a logged error and false, not an
    // exception.
    for (const std::string& content : {std::string("just some text"), std::string()})
    {
        CoreTest::WriteFile(Home("text.bundle"), content);
        std::vector<PresetData> presets = {MakeBundlePreset("Old", "Kept", 0.9f)};
        EXPECT_FALSE(PresetBundle::Import(Home("text.bundle"), presets, nullptr, Home("s")));
        EXPECT_TRUE(Logged("Couldn't import file: " + Home("text.bundle") +
                           " With error : not a bundle"));
        EXPECT_EQ(presets.size(), 1u);
    }
}

TEST_F(PresetBundleImport, AMalformedArchiveReachesTheCaller)
{
    // One byte of the stored data changed after the checksum was taken.
    WriteBundle(Home("broken.bundle"), {{"a", EntryData(MakeBundlePreset("Pack", "One", 0.1f))}});
    std::string bytes = CoreTest::ReadFile(Home("broken.bundle"));
    // Searching the raw file for archive text works because the entry is stored uncompressed. The
    // assert must come before the write below, as npos is no valid index.
    const size_t data = bytes.find("serialization::archive");
    ASSERT_NE(data, std::string::npos);
    // Swapping one letter's case keeps all lengths and offsets, so the damage is confined to the
    // entry's data and the zip structure still reads.
    bytes[data] = 'S';
    CoreTest::WriteFile(Home("broken.bundle"), bytes);
    std::vector<PresetData> presets = {MakeBundlePreset("Old", "Kept", 0.9f)};
    // Here the error leaves Import as an exception, while a file that is no zip gives false, so a
    // caller has to handle both.
    EXPECT_ANY_THROW(PresetBundle::Import(Home("broken.bundle"), presets, nullptr, Home("s")));
    EXPECT_EQ(presets.size(), 1u);
}

TEST_F(PresetBundleImport, NamesAreTrimmedAndNamelessEntriesSkipped)
{
    // Blanks are cut at the ends but kept inside: "Lead  One " becomes "Lead  One", still with two
    // spaces in the middle.
    PresetData padded = MakeBundlePreset("My Pack  ", "Lead  One ", 0.4f);
    // Pack and name are both blank, so trimming leaves nothing to file the preset under. Skipping
    // it is no error: the result stays true and nothing is logged.
    PresetData blank = MakeBundlePreset("   ", " ", 0.5f);
    WriteBundle(Home("in.bundle"), {{"a", EntryData(padded)}, {"b", EntryData(blank)}});

    std::vector<PresetData> presets;
    EXPECT_TRUE(PresetBundle::Import(Home("in.bundle"), presets, nullptr, Home("samples")));
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].mId.mPack, "My Pack");
    EXPECT_EQ(presets[0].mId.mName, "Lead  One");
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(PresetBundleImport, ABrokenEntryIsDroppedAndTheOthersImported)
{
    // Entry a fails in its preset archive and is dropped. Entry c holds a whole preset and then a
    // file list that breaks off after its signature, so the list is lost and the preset kept.
    // Together with b that makes two presets named Good, which are not merged.
    const std::string good = EntryData(MakeBundlePreset("Pack", "Good", 0.1f));
    WriteBundle(Home("in.bundle"),
                {{"a", "not a preset"}, {"b", good}, {"c", good + "22 serialization::archive"}});

    std::vector<PresetData> presets;
    EXPECT_FALSE(PresetBundle::Import(Home("in.bundle"), presets, nullptr, Home("samples")));
    EXPECT_TRUE(Logged("Couldn't import file: a With error : "));
    EXPECT_TRUE(Logged("Failed to read additional files in imported archive. With error : "));
    ASSERT_EQ(presets.size(), 2u) << "a damaged file list still keeps its preset";
    EXPECT_EQ(presets[0].mId.mName, "Good");
    EXPECT_EQ(presets[1].mId.mName, "Good");
}

TEST_F(PresetBundleImport, AdditionalFilesGoBelowTheRootOrAreRefused)
{
    fs::create_directories(Home("outside"));
    fs::create_directories(Home("samples/Present"));
    CoreTest::WriteFile(Home("samples/Present/same.wav"), "same");
    CoreTest::WriteFile(Home("samples/Present/other.wav"), "mine");
    // The link sits inside the import root but leads out of it, so the text of
    // escape/through-link.wav looks acceptable and the refusal has to come from resolving the
    // link.
    fs::create_directory_symlink(Home("outside"), Home("samples/escape"));
    // The link's target does not exist. A plain existence test would report nothing at this path,
    // yet a write through it would create outside/target.wav.
    fs::create_symlink(Home("outside/target.wav"), Home("samples/Present/dangling.wav"));

    // Deep/Er/new.wav and the absolute path below samples are the two that get written.
    // Deep/../../climb2.wav goes one level down and two up, so it would land beside samples.
    // Present/same.wav matches the bytes on disk, while Present/other.wav differs from them and
    // must not replace the user's file.
    const std::vector<FileToImport> files = {
        {"Deep/Er/new.wav", "new"},
        {"bare.wav", "bare"},
        {Home("samples/Absolute/inside.wav"), "inside"},
        {Home("outside/abs.wav"), "x"},
        {"/etc/vexo-never.wav", "x"},
        {"../climb.wav", "x"},
        {"Deep/../../climb2.wav", "x"},
        {"escape/through-link.wav", "x"},
        {"Present/dangling.wav", "x"},
        {"Present/same.wav", "same"},
        {"Present/other.wav", "theirs"},
    };
    const PresetData preset = MakeBundlePreset("Pack", "Files", 0.1f);
    // Entry names are checked as well as file paths: the same valid preset is refused under an
    // absolute name and under a climbing one.
    WriteBundle(Home("in.bundle"), {{"Vexo/User/Pack/Files", EntryData(preset, files)},
                                    {"/abs/entry", EntryData(preset)},
                                    {"../climbing/entry", EntryData(preset)}});
    // Taken after in.bundle is written and before the import, so the later difference is exactly
    // what the import created.
    const std::set<std::string> before = ListHome();

    std::vector<PresetData> presets;
    EXPECT_FALSE(PresetBundle::Import(Home("in.bundle"), presets, nullptr, Home("samples")));

    ASSERT_EQ(presets.size(), 1u) << "entries with climbing or absolute names are refused";
    EXPECT_EQ(presets[0].mId.mName, "Files");
    EXPECT_TRUE(Logged("Couldn't import file: /abs/entry With error : "));
    EXPECT_TRUE(Logged("Couldn't import file: ../climbing/entry With error : "));
    EXPECT_TRUE(Logged("Additional file: bare.wav has an empty parent directory"));
    for (const char* refused : {"/etc/vexo-never.wav", "../climb.wav", "Deep/../../climb2.wav",
                                "escape/through-link.wav", "Present/dangling.wav"})
        EXPECT_TRUE(Logged(std::string("Additional file: ") + refused +
                           " is outside the import folder"))
            << refused;
    EXPECT_TRUE(Logged("Additional file: Present/other.wav would replace a different existing file"));

    // Comparing the whole listing also catches stray folders made for a path that was refused
    // afterwards.
    std::set<std::string> expected = before;
    expected.insert({"samples/Deep", "samples/Deep/Er", "samples/Deep/Er/new.wav",
                     "samples/Absolute", "samples/Absolute/inside.wav"});
    EXPECT_EQ(ListHome(), expected);
    EXPECT_EQ(CoreTest::ReadFile(Home("samples/Deep/Er/new.wav")), "new");
    EXPECT_EQ(CoreTest::ReadFile(Home("samples/Absolute/inside.wav")), "inside");
    EXPECT_EQ(CoreTest::ReadFile(Home("samples/Present/other.wav")), "mine");
    EXPECT_FALSE(fs::exists(Home("outside/target.wav")));
    // This path lies outside the home that ListHome covers, so it needs a check of its own.
    EXPECT_FALSE(fs::exists("/etc/vexo-never.wav"));
}

TEST_F(PresetBundleImport, TheHookPlacesTheFiles)
{
    const PresetData preset = MakeBundlePreset("Pack", "Files", 0.1f);
    WriteBundle(Home("in.bundle"), {{"e", EntryData(preset, {{"Samples/a.wav", "A"}})}});
    // The hook may change both arguments. Its new path decides where the file is written, and its
    // change to the preset reaches the imported list.
    const BundleImportHook hook = [&](PresetData& imported, std::vector<FileToImport>& files) {
        imported.mStringValues["Sample"] = "Moved/a.wav";
        files[0].mPath = Home("samples/Moved/a.wav");
        // Naming no folder keeps the root that was passed to Import.
        return std::string();
    };
    std::vector<PresetData> presets;
    EXPECT_TRUE(PresetBundle::Import(Home("in.bundle"), presets, hook, Home("samples")));
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].mStringValues.at("Sample"), "Moved/a.wav");
    EXPECT_EQ(CoreTest::ReadFile(Home("samples/Moved/a.wav")), "A");
    // The stored path Samples/a.wav leaves no trace, so the file was not first written there and
    // then moved.
    EXPECT_FALSE(fs::exists(Home("samples/Samples")));
}

// A preset's files go below the folder its hook names, and nowhere else: a place the hook
// chose outside it is refused like any other.
TEST_F(PresetBundleImport, TheHookNamesTheFolderOfItsPresetsFiles)
{
    const PresetData preset = MakeBundlePreset("Pack", "Files", 0.1f);
    WriteBundle(Home("in.bundle"),
                {{"e", EntryData(preset, {{"User/a.wav", "A"}, {"User/b.wav", "B"}, {"User/c.wav", "C"}})}});
    // Returning own replaces the root for all three files. The unchanged relative a.wav lands in
    // own/User, b.wav is accepted as an absolute path below own, and c.wav is refused although it
    // lies below the root passed to Import.
    const BundleImportHook hook = [&](PresetData&, std::vector<FileToImport>& files) {
        files[1].mPath = Home("own/Moved/b.wav");
        files[2].mPath = Home("samples/User/c.wav");
        return Home("own");
    };
    std::vector<PresetData> presets;
    EXPECT_FALSE(PresetBundle::Import(Home("in.bundle"), presets, hook, Home("samples")));
    EXPECT_EQ(CoreTest::ReadFile(Home("own/User/a.wav")), "A");
    EXPECT_EQ(CoreTest::ReadFile(Home("own/Moved/b.wav")), "B");
    EXPECT_FALSE(fs::exists(Home("samples")));
    EXPECT_TRUE(Logged("Additional file: " + Home("samples/User/c.wav") + " is outside the import folder"));
}

TEST_F(PresetBundleImport, AFileListClaimingMillionsOfFilesWritesNoneAndLeavesTheFolderAsItWas)
{
    fs::create_directories(Home("samples/Kept"));
    CoreTest::WriteFile(Home("samples/Kept/old.wav"), "old");
    // Two files, then a count raised to two million: the second file's bytes run out long
    // before the claim, within the 2 MB the entry holds.
    std::string entry = EntryData(MakeBundlePreset("Pack", "Claim", 0.1f),
                                  {{"Kept/old.wav", "replaced?"}, {"New/big.wav", std::string(2 << 20, 'b')}});
    // This is the head of the file list with its count of 2. The search runs from the end because
    // the preset archive in front opens with the same signature.
    const std::string list = "22 serialization::archive 10 0 0 2 1 0 1 ";
    const size_t at = entry.rfind(list);
    ASSERT_NE(at, std::string::npos);
    // The count is changed before WriteBundle runs, so the zip's sizes and checksum fit the
    // altered entry and the error comes from reading the list.
    entry.replace(at, list.size(), "22 serialization::archive 10 0 0 2000000 1 0 1 ");
    WriteBundle(Home("claim.bundle"), {{"a", entry}});

    std::vector<PresetData> presets = {MakeBundlePreset("Old", "Kept", 0.9f)};
    EXPECT_FALSE(PresetBundle::Import(Home("claim.bundle"), presets, nullptr, Home("samples")));
    EXPECT_TRUE(Logged("Failed to read additional files in imported archive. With error : "));
    EXPECT_EQ(CoreTest::ReadFile(Home("samples/Kept/old.wav")), "old");
    EXPECT_FALSE(fs::exists(Home("samples/New")));
    // Whether the entry's own preset is added is left open here; the old one must still be first.
    ASSERT_FALSE(presets.empty());
    EXPECT_EQ(presets[0].mId.mName, "Kept");
}
