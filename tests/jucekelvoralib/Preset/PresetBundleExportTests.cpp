/*
 * Runs PresetBundle::Export into the fixture's home directory and checks what ends up there. The
 * zip is read back with ReadBundle, its entries are compared with the bytes EntryData gives for a
 * preset, and the log and the directory listing show side effects. Export may change the presets
 * it is given, so comparisons use the vector after the call. Failure cases also check that
 * whatever stood at the target path is still there.
 */
#include "PresetBundleTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace JuceKelvoraLib;
using namespace PresetTest;
namespace fs = std::filesystem;

namespace
{
// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class PresetBundleExport : public BundleTest
{
};
} // namespace

TEST_F(PresetBundleExport, ReplacesAnExistingBundleAndLeavesNoTemporaryFile)
{
    CoreTest::WriteFile(Home("bank.bundle"), "old bundle");
    std::vector<PresetData> presets = {MakeBundlePreset("Pack", "One", 0.1f)};
    ASSERT_TRUE(PresetBundle::Export(Home("bank.bundle"), presets, nullptr));

    EXPECT_TRUE(Logged("This file is already existing, delete it before exporting: " +
                       Home("bank.bundle")));
    EXPECT_EQ(ReadBundle(Home("bank.bundle")).entries.count("Vexo/User/Pack/One"), 1u);
    // The complete listing is compared, so any leftover temporary file would show up. log.conf is
    // expected beside the bundle.
    EXPECT_EQ(ListHome(), (std::set<std::string>{"bank.bundle", "log.conf"}));
}

TEST_F(PresetBundleExport, AFailedWriteKeepsWhatWasThere)
{
    // Something that cannot be replaced by a file stands at the bundle path.
    fs::create_directories(Home("bank.bundle/inside"));
    // The file inside keeps the directory from being empty, so it can be neither removed by a
    // plain delete nor replaced by renaming a file onto it.
    CoreTest::WriteFile(Home("bank.bundle/inside/keep.txt"), "keep");
    std::vector<PresetData> presets = {MakeBundlePreset("Pack", "One", 0.1f)};

    EXPECT_FALSE(PresetBundle::Export(Home("bank.bundle"), presets, nullptr));
    EXPECT_EQ(CoreTest::ReadFile(Home("bank.bundle/inside/keep.txt")), "keep");
    EXPECT_EQ(ListHome(), (std::set<std::string>{"bank.bundle", "bank.bundle/inside",
                                                      "bank.bundle/inside/keep.txt", "log.conf"}));
}

TEST_F(PresetBundleExport, SameNameTwiceTravelsTwiceTheSecondNumbered)
{
    // The different values make the two contents distinct, so swapped or doubled entries would be
    // noticed below.
    std::vector<PresetData> presets = {MakeBundlePreset("Pack", "One", 0.1f),
                                       MakeBundlePreset("Pack", "One", 0.7f)};
    ASSERT_TRUE(PresetBundle::Export(Home("bank.bundle"), presets, nullptr));
    const ZipFile zip = ReadBundle(Home("bank.bundle"));
    ASSERT_EQ(zip.entries.size(), 2u);
    EXPECT_EQ(zip.entries.at("Vexo/User/Pack/One"), EntryData(presets[0]));
    EXPECT_EQ(zip.entries.at("Vexo/User/Pack/One_2"), EntryData(presets[1]));
}

TEST_F(PresetBundleExport, AnEntryTheArchiveRefusesFailsTheExportByNameAndKeepsWhatWasThere)
{
    CoreTest::WriteFile(Home("bank.bundle"), "old bundle");
    // A zip entry stores its name length in 16 bits, at most 65535, so 70000 characters cannot be
    // written.
    const std::string longName(70000, 'x');
    std::vector<PresetData> presets = {MakeBundlePreset("Pack", "One", 0.1f),
                                       MakeBundlePreset("Pack", longName, 0.7f)};
    std::string refused;
    EXPECT_FALSE(PresetBundle::Export(Home("bank.bundle"), presets, nullptr, &refused));
    // Reports the preset's name, not the entry path. The first preset was fine, yet one refused
    // entry fails the whole export.
    EXPECT_EQ(refused, longName);
    EXPECT_EQ(CoreTest::ReadFile(Home("bank.bundle")), "old bundle");
}

TEST_F(PresetBundleExport, UnusableFilesAreLeftOutAndLogged)
{
    fs::create_directories(Home("src"));
    CoreTest::WriteFile(Home("src/a.wav"), "A");
    std::vector<PresetData> presets = {MakeBundlePreset("Pack", "One", 0.1f),
                                       MakeBundlePreset("Pack", "Two", 0.2f)};
    // The hook gets one preset and adds the files that travel with it, as source path and path
    // inside the bundle.
    const BundleExportHook hook = [&](PresetData& preset, std::vector<FileToExport>& files) {
        if (preset.mId.mName == "One")
        {
            files.push_back({Home("src/missing.wav"), "Samples/missing.wav", ""});
            return;
        }
        files.push_back({Home("src/a.wav"), Home("src/a.wav"), ""}); // absolute destination
        // A relative path that climbs out of the bundle is turned down just like an absolute one.
        files.push_back({Home("src/a.wav"), "../a.wav", ""});
        files.push_back({Home("src/a.wav"), "Samples/a.wav", ""});
    };
    // Files that are left out do not make the export fail; only the log tells of them.
    ASSERT_TRUE(PresetBundle::Export(Home("bank.bundle"), presets, hook));

    EXPECT_TRUE(Logged("AddFilesToStream : Couldn't find file to export: " + Home("src/missing.wav")));
    EXPECT_TRUE(Logged("File to export has no relative bundle path: " + Home("src/a.wav")));
    EXPECT_TRUE(Logged("File to export has no relative bundle path: ../a.wav"));
    const ZipFile zip = ReadBundle(Home("bank.bundle"));
    EXPECT_EQ(zip.entries.at("Vexo/User/Pack/One"), EntryData(presets[0]))
        << "no second archive when no file was collected";
    // Of the three files offered for Two, only the one with a relative path inside the bundle
    // follows the preset.
    EXPECT_EQ(zip.entries.at("Vexo/User/Pack/Two"),
              EntryData(presets[1], {FileToImport{"Samples/a.wav", "A"}}));
}

TEST_F(PresetBundleExport, SingleModeHostPresetLeavesAsItsFirstSlot)
{
    PresetData host;
    host.mId.mInstrumentIndex = 60;
    // Mode 0 is the single mode in which the first slot stands in for the host.
    host.mId.mMode = 0;
    host.mId.mPack = "Host Pack";
    host.mId.mName = "Host Preset";
    PresetDataId slot;
    slot.mInstrumentIndex = 51;
    slot.mPack = "Slot Pack";
    slot.mName = "Slot Preset";
    host.mSlotIds.push_back(slot);
    std::vector<PresetData> presets = {host};

    ASSERT_TRUE(PresetBundle::Export(Home("bank.bundle"), presets, nullptr));
    // The caller's own record was replaced by the slot, and the entry path below is built from the
    // slot's pack and name.
    EXPECT_EQ(presets[0].mId.mInstrumentIndex, 51);
    EXPECT_EQ(ReadBundle(Home("bank.bundle")).entries.count("Vexo/User/Slot Pack/Slot Preset"), 1u);
}
