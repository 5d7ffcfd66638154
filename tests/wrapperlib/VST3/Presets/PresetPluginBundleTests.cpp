// Presets with samples leaving in a bundle and coming back, through the real plug-in's
// preset manager; and the hardware display after a browser load (the browser's text).

#include "PresetPluginTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "ziptool/src/ZipFile.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <utility>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;
using JuceKelvoraLib::PresetData;
namespace fs = std::filesystem;

namespace
{
constexpr int32_t kSampledInstrument = 47; // "Test Instrument", loaded in no slot
using AudioSample = JuceKelvoraLib::ISamplesManager::AudioSample;

// Gives the plug-in an instrument that plays samples, and helpers for both ends of a bundle's
// journey. Sampled and SourceSample build a preset and the file it refers to, while
// PresetFilesNamed and FilesBelow read the disk back, so a test judges an import by what it wrote
// and not just by its return value.
class PresetPluginBundleTest : public PluginFixture
{
protected:
    // The XML names "Sample Path" as the string parameter that holds a sample and "Kits" as its
    // export subfolder. That subfolder comes back in the paths of imported samples, for example
    // User/Kits/Drones/one.wav, so changing it here breaks the expected paths in the tests.
    void PrepareResources(const std::string& resources) override
    {
        CoreTest::WriteFile(resources + "/Test Instrument_actions.xml",
                            "<rootnode><samplesmanager><indexer param=\"Sample Index\"/>"
                            "<sample param=\"Sample Path\" processor_param=\"Sample Processor Path\" "
                            "export-subfolder=\"Kits\"/></samplesmanager></rootnode>");
        // SamplesFolder ends in the same instrument name as the actions file above; the two must
        // stay in step.
        fs::create_directories(SamplesFolder());
    }

    // The instrument's samples folder on this machine.
    std::string SamplesFolder() const { return mDir.File("xdg/Kelvora/Samples/Test Instrument"); }

    // A preset stores a sample as the saved text of an AudioSample, not as a bare path. Comparing
    // an imported value with Reference(name) therefore also requires the two numbers beside the
    // name to have come back as zero.
    static std::string Reference(const std::string& name) { return AudioSample(name, 0, 0).SaveToString(); }

    static std::string NameOf(const std::string& value)
    {
        // The reverse of Reference: parses the stored text and keeps the name, for checks where
        // the other fields don't matter.
        return AudioSample::FromString(value.data(), static_cast<uint32_t>(value.size())).mName;
    }

    // A preset whose sample is the file of that name below the samples folder.
    PresetData Sampled(const std::string& name, const std::string& sample)
    {
        PresetData preset;
        preset.mId.mName = name;
        // The pack name becomes a folder of the imported sample's path, so "Drones" here is the
        // "Drones" in User/Kits/Drones.
        preset.mId.mPack = "Drones";
        preset.mId.mInstrumentIndex = kSampledInstrument;
        // A plain number beside the sample, to show that ordinary values survive the trip as well.
        preset.mValues["Volume"] = 0.4f;
        preset.mStringValues["Sample Path"] = Reference(sample);
        return preset;
    }

    // Writes the sample below the samples folder; its name relative to that folder.
    std::string SourceSample(const std::string& name, const std::string& bytes)
    {
        // "Recorded" is a folder the import doesn't write to, so a source file can't be mistaken
        // for an imported copy. SourceSample("one.wav", ...) writes <samples>/Recorded/one.wav and
        // returns "Recorded/one.wav", the form Sampled expects.
        const std::string path = SamplesFolder() + "/Recorded/" + name;
        fs::create_directories(fs::path(path).parent_path());
        CoreTest::WriteFile(path, bytes);
        return "Recorded/" + name;
    }
    // The preset files of that name below the folder.
    static std::vector<std::string> PresetFilesNamed(const std::string& folder, const std::string& name)
    {
        std::vector<std::string> found;
        std::error_code error;
        // The error code keeps a missing folder from throwing: the walk ends at once and the list
        // is empty, which is what a check before an import needs. The comparison is with the whole
        // file name, so "Drone One" doesn't match "Drone One 1".
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file() && it->path().filename() == name)
                found.push_back(it->path().string());
        return found;
    }

    // Every file below the folder with its bytes.
    static std::map<std::string, std::string> FilesBelow(const std::string& folder)
    {
        // Keyed by full path, so two snapshots compared with == reveal a file added, removed,
        // renamed or changed. Folders aren't recorded: a new empty folder makes no difference.
        std::map<std::string, std::string> files;
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file())
                files[it->path().string()] = CoreTest::ReadFile(it->path().string());
        return files;
    }
};

TEST_F(PresetPluginBundleTest, PresetsWithSamplesTravelInABundleAndComeBackByteForByte)
{
    // The lengths are given because the zero bytes would otherwise end the text after "RIFF": 4 +
    // 4 zeros + 4 + 5 letters of "first" make 17, and "second" makes 18. With the filler the files
    // have 3017 and 5018 bytes, so a mix-up of the two shows in size as well as in content.
    const std::string first = std::string("RIFF\0\0\0\0WAVEfirst", 17) + std::string(3000, '\x11');
    const std::string second = std::string("RIFF\0\0\0\0WAVEsecond", 18) + std::string(5000, '\x7f');
    std::vector<PresetData> presets = {Sampled("Drone One", SourceSample("one.wav", first)),
                                       Sampled("Drone Two", SourceSample("two.wav", second))};
    const std::string bundle = mDir.File("out/Drones.bundle");
    // The test makes the target folder itself before the export writes into it.
    fs::create_directories(fs::path(bundle).parent_path());
    ASSERT_TRUE(mController->Presets().Export(bundle, presets));
    // The originals are gone: only the bundle can bring them back.
    fs::remove_all(SamplesFolder() + "/Recorded");
    // The preset root must hold no "Drone One" yet, or the single file found after the import
    // would prove nothing.
    const std::string presetRoot = mController->Presets().GetPresetRootFolder();
    ASSERT_TRUE(PresetFilesNamed(presetRoot, "Drone One").empty());

    std::vector<PresetData> imported;
    ASSERT_TRUE(mController->Presets().Import(bundle, imported));
    ASSERT_EQ(imported.size(), 2u);

    const std::pair<std::string, std::string> expected[] = {{"Drone One", first}, {"Drone Two", second}};
    // The new path is built from "User", the export subfolder "Kits", the pack "Drones" and the
    // bare file name; the source's own "Recorded" folder is dropped.
    const std::string files[] = {"User/Kits/Drones/one.wav", "User/Kits/Drones/two.wav"};
    for (std::size_t index = 0; index < 2; ++index)
    {
        const auto& [name, bytes] = expected[index];
        SCOPED_TRACE(name);
        const std::vector<std::string> found = PresetFilesNamed(presetRoot, name);
        // One file exactly: a second of the same name would mean the import had saved the preset
        // twice. The check also guards found[0] below.
        ASSERT_EQ(found.size(), 1u);
        PresetData read;
        ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(found[0], read, false, false, false));
        EXPECT_EQ(read.mId.mInstrumentIndex, kSampledInstrument);
        EXPECT_FLOAT_EQ(read.mValues.at("Volume"), 0.4f);
        // The reference is relative to the samples folder, where the file now lies.
        EXPECT_EQ(read.mStringValues.at("Sample Path"), Reference(files[index]));
        // Compares whole contents, so a sample cut at its first zero byte would fail here.
        EXPECT_EQ(CoreTest::ReadFile(SamplesFolder() + "/" + files[index]), bytes);
    }
    // The samples belong below the instrument's own samples folder, so the import must not have
    // created this other one.
    EXPECT_FALSE(fs::exists(mController->Presets().GetUserSamplesFolder()));
}

TEST_F(PresetPluginBundleTest, SampleFilesOfABundleNeverReplaceADifferentFile)
{
    // The bundle takes its copy of the sample at export, before the file in the way is written, so
    // the two contents differ.
    std::vector<PresetData> presets = {Sampled("Drone One", SourceSample("one.wav", "bundled bytes"))};
    const std::string bundle = mDir.File("out/Drones.bundle");
    fs::create_directories(fs::path(bundle).parent_path());
    ASSERT_TRUE(mController->Presets().Export(bundle, presets));
    // This is the very path the import would choose for the sample, as the test before shows; any
    // other path would cause no clash.
    const std::string existing = SamplesFolder() + "/User/Kits/Drones/one.wav";
    fs::create_directories(fs::path(existing).parent_path());
    CoreTest::WriteFile(existing, "the user's own file");

    std::vector<PresetData> imported;
    EXPECT_TRUE(mController->Presets().Import(bundle, imported));
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(CoreTest::ReadFile(existing), "the user's own file");
    // With one.wav taken, the sample is written as one_1.wav and the preset's reference has to
    // follow it. A reference left at one.wav would play the user's file in place of the bundled
    // one.
    EXPECT_EQ(NameOf(imported[0].mStringValues.at("Sample Path")), "User/Kits/Drones/one_1.wav");
    EXPECT_EQ(CoreTest::ReadFile(SamplesFolder() + "/User/Kits/Drones/one_1.wav"), "bundled bytes");
}

// The product's instrument plays no samples: its bundles hold the presets alone, and
// importing them writes no sample file anywhere.
TEST_F(PresetPluginBundleTest, TheProductsPresetsTravelWithoutSampleFiles)
{
    // Kept apart from the list handed to Export, so that the imported values are compared with
    // what was set here.
    std::vector<PresetData> bank;
    for (const char* name : {"Glass Bells", "Saw Lead"})
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "User Pack";
        preset.mId.mInstrumentIndex = 51;
        // No string values, hence no sample reference for the export to follow. 0.5 and 0.25 are
        // exact in binary, which lets whole maps be compared with == further down.
        preset.mValues = {{"Volume", 0.5f}, {"Cutoff", 0.25f}};
        bank.push_back(preset);
    }
    const std::string bundle = mDir.File("out/Bank.bundle");
    fs::create_directories(fs::path(bundle).parent_path());
    std::vector<PresetData> leaving = bank;
    ASSERT_TRUE(mController->Presets().Export(bundle, leaving));
    ZipFile zip;
    std::ifstream in(bundle, std::ios::binary);
    zip.Read(in);
    std::vector<std::string> names;
    for (const auto& [name, data] : zip.entries)
    {
        names.push_back(name);
        // The name has just been added, so size() - 1 is the index of this entry: the first entry
        // gives 1 - 1 = 0. This relies on the bundle keeping the order of the exported list.
        PresetData alone = leaving[names.size() - 1];
        std::stringstream archive;
        JuceKelvoraLib::SavePresetDataToStream(archive, alone);
        // An entry has to be byte for byte what saving that preset by itself gives, so the bundle
        // adds no wrapping of its own around a preset.
        EXPECT_EQ(data, archive.str()) << name;
    }
    // Comparing the complete list of names also proves that nothing but the two presets is inside.
    EXPECT_EQ(names, (std::vector<std::string>{JuceKelvoraLib::GetBundleEntryName(leaving[0].mId),
                                               JuceKelvoraLib::GetBundleEntryName(leaving[1].mId)}));

    // Taken from the root of the samples folders, so a file written for another instrument would
    // be noticed too.
    const std::map<std::string, std::string> samplesBefore = FilesBelow(mDir.File("xdg/Kelvora/Samples"));
    std::vector<PresetData> imported;
    ASSERT_TRUE(mController->Presets().Import(bundle, imported));
    ASSERT_EQ(imported.size(), 2u);
    for (std::size_t index = 0; index < 2; ++index)
    {
        EXPECT_EQ(imported[index].mValues, bank[index].mValues);
        EXPECT_TRUE(imported[index].mStringValues.empty());
    }
    EXPECT_EQ(FilesBelow(mDir.File("xdg/Kelvora/Samples")), samplesBefore);
    EXPECT_FALSE(fs::exists(mController->Presets().GetUserSamplesFolder()));
}

TEST_F(PresetPluginBundleTest, ABundleThatFailsToReadLeavesTheCurrentSoundAndTheUsersFilesAsTheyWere)
{
    // Sets up a sound with something to lose: a preset loaded with Volume 0.3, then a Cutoff
    // changed to 0.2 without saving. A failed import must leave both the loaded value and the edit
    // alone.
    PresetData current;
    current.mId.mName = "Glass Bells";
    current.mId.mPack = "User Pack";
    current.mId.mInstrumentIndex = 51;
    current.mValues["Volume"] = 0.3f;
    JuceKelvoraLib::PresetLoader& loader = *mController->Presets().GetPresetLoader();
    // The loader works in two steps: this one reads the file and holds the preset as pending, and
    // LoadPendingPreset applies it. Without kPrepared there would be nothing to apply.
    ASSERT_EQ(loader.InitPresetToLoad(0, WritePresetFile("Glass Bells", current), false),
              JuceKelvoraLib::PresetLoader::kPrepared);
    loader.LoadPendingPreset();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    // Made once the load has ended, so it counts as an edit of the loaded preset and sets the
    // modified mark checked below.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Cutoff"), WrapperLib::ParamValue(0.2f));

    std::vector<PresetData> presets = {Sampled("Drone One", SourceSample("one.wav", std::string(4000, '\x11'))),
                                       Sampled("Drone Two", SourceSample("two.wav", std::string(4000, '\x22')))};
    const std::string good = mDir.File("out/Drones.bundle");
    fs::create_directories(fs::path(good).parent_path());
    ASSERT_TRUE(mController->Presets().Export(good, presets));
    const std::string bytes = CoreTest::ReadFile(good);
    // The browser's first database update runs in the background and writes the database
    // when it ends: the files are compared once it has.
    ASSERT_TRUE(mController->Presets().HasPresetBrowserController());
    auto* browser =
        dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(&mController->Presets().GetPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !browser->UpdateTask().IsBusy(); }));
    const std::string data = mController->GetDataFolder();
    const std::string presetRoot = mController->Presets().GetPresetRootFolder();
    // Both snapshots come after the good export, so its effects are already in them. The bundles
    // lie in "out", outside the compared folders, or writing damaged.bundle would itself count as
    // a change.
    const std::map<std::string, std::string> dataBefore = FilesBelow(data);
    const std::map<std::string, std::string> presetsBefore = FilesBelow(presetRoot);

    // Three stages of damage: a zip without its second half, and so without the directory a zip
    // keeps at its end; the signature of a zip entry followed by plain text; and a file of no
    // bytes.
    const std::pair<const char*, std::string> damaged[] = {
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
        {"no zip at all", "PK\x03\x04 not a bundle"},
        {"empty", ""},
    };
    for (const auto& [name, content] : damaged)
    {
        SCOPED_TRACE(name);
        const std::string bundle = mDir.File("out/damaged.bundle");
        CoreTest::WriteFile(bundle, content);
        // A new list for each case, so that an entry found in it can come from this import alone.
        std::vector<PresetData> imported;
        EXPECT_FALSE(mController->Presets().Import(bundle, imported));
        EXPECT_TRUE(imported.empty());
        EXPECT_EQ(FilesBelow(data), dataBefore);
        EXPECT_EQ(FilesBelow(presetRoot), presetsBefore);
        // Name, modified mark, loaded value and edited value are checked together: reloading the
        // preset from its file would keep the name but lose the mark and the Cutoff of 0.2.
        EXPECT_EQ(mController->Presets().GetEditedPreset().mPreset.mId.mName, "Glass Bells");
        EXPECT_TRUE(mController->Presets().GetEditedPreset().mModified);
        EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Volume")), 0.3f);
        EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Cutoff")), 0.2f);
    }
}

TEST_F(PresetPluginBundleTest, ABrowserLoadShowsThePresetsNameOnTheHardwareDisplay)
{
    // No values are set, as just the name matters for the display.
    PresetData preset;
    preset.mId.mName = "Glass Bells";
    preset.mId.mPack = "User Pack";
    preset.mId.mInstrumentIndex = 51;
    JuceKelvoraLib::PresetLoader& loader = *mController->Presets().GetPresetLoader();
    ASSERT_EQ(loader.InitPresetToLoad(0, WritePresetFile("Glass Bells", preset), false),
              JuceKelvoraLib::PresetLoader::kPrepared);
    loader.LoadPendingPreset();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    EXPECT_EQ(mController->HardwareDisplay().GetTopLine(), "Preset:");
    // A load through the browser's loader shows the name with a star in front; the star is part of
    // the expected text and doesn't come from the preset's name.
    EXPECT_EQ(mController->HardwareDisplay().GetBottomLine(), "*Glass Bells");
}
// The loaded preset, edited and not saved, leaves with the values it has now and comes back
// as a user preset with them; the presets the caller's list held already are neither saved
// again nor renamed.
TEST_F(PresetPluginBundleTest, TheLoadedPresetTravelsWithItsLiveValuesAndComesBackAsAUserPreset)
{
    PresetData saw;
    saw.mId.mName = "Saw Lead";
    saw.mId.mPack = "User Pack";
    saw.mId.mInstrumentIndex = 51;
    saw.mValues = {{"Volume", 0.5f}, {"Cutoff", 0.6f}};
    // Load gets a copy, so saw keeps its Cutoff of 0.6 for the export list below.
    PresetData loading = saw;
    ASSERT_TRUE(mController->Presets().Load(loading, 0));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Cutoff"), WrapperLib::ParamValue(0.2f));

    const std::string bundle = mDir.File("out/Saw Lead.bundle");
    fs::create_directories(fs::path(bundle).parent_path());
    // The list still says Cutoff 0.6 while the plug-in plays 0.2. Export has to notice that this
    // is the loaded preset and write the live value.
    std::vector<PresetData> leaving = {saw};
    ASSERT_TRUE(mController->Presets().Export(bundle, leaving));

    PresetData held;
    held.mId.mName = "Held Preset";
    held.mId.mPack = "User Pack";
    held.mId.mInstrumentIndex = 51;
    // The list isn't empty when the import starts: imported presets are appended, so the held one
    // stays at index 0 and the new one is at index 1.
    std::vector<PresetData> list = {held};
    ASSERT_TRUE(mController->Presets().Import(bundle, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].mId.mName, "Held Preset");
    EXPECT_EQ(list[0].mId.mPack, "User Pack");
    const std::string presetRoot = mController->Presets().GetPresetRootFolder();
    // Looks for the held preset under its own name and under a numbered one, as either file would
    // mean that the import had saved the caller's entry.
    EXPECT_TRUE(PresetFilesNamed(presetRoot, "Held Preset").empty());
    EXPECT_TRUE(PresetFilesNamed(presetRoot, "Held Preset 1").empty());

    const std::vector<std::string> files = PresetFilesNamed(presetRoot, "Saw Lead");
    ASSERT_EQ(files.size(), 1u);
    PresetData read;
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(files[0], read, false, false, false));
    // 0.2 is the live value and 0.6 the one in the exported list, so this tells which of them
    // travelled. The file and the returned entry are checked separately because they could differ.
    EXPECT_FLOAT_EQ(read.mValues.at("Cutoff"), 0.2f);
    EXPECT_FLOAT_EQ(list[1].mValues.at("Cutoff"), 0.2f);
}

// A bundle whose reader fails inside the archive is a failed import the caller hears of, not
// an exception through the toolbar's callback.
TEST_F(PresetPluginBundleTest, ABundleTheArchiveReaderRefusesIsAFailedImportAndNothingIsThrown)
{
    std::vector<PresetData> presets = {Sampled("Drone One", SourceSample("one.wav", "bytes"))};
    const std::string bundle = mDir.File("out/broken.bundle");
    fs::create_directories(fs::path(bundle).parent_path());
    ASSERT_TRUE(mController->Presets().Export(bundle, presets));
    std::string bytes = CoreTest::ReadFile(bundle);
    // One byte of the stored preset changed after its checksum was taken.
    const size_t data = bytes.find("serialization::archive");
    ASSERT_NE(data, std::string::npos);
    // One letter for another keeps the length, so offsets and sizes in the zip still fit and the
    // mismatch lies in the checksum alone.
    bytes[data] = 'S';
    CoreTest::WriteFile(bundle, bytes);

    std::vector<PresetData> imported;
    // Starts as true so that the check below passes only if Import really returned false; after an
    // exception it would still be true.
    bool result = true;
    EXPECT_NO_THROW(result = mController->Presets().Import(bundle, imported));
    EXPECT_FALSE(result);
    EXPECT_TRUE(imported.empty());
    // The failure must be logged once, with the bundle's path in the line.
    EXPECT_THAT(Logged("bundle not imported: " + bundle), ::testing::SizeIs(1));
}
} // namespace
#endif
