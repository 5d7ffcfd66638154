/*
 * Exports presets to a bundle, looks at the archive with the zip reader, imports it again and
 * compares the result with the exported records. Export changes the caller's presets, so the
 * comparisons use the vector as it stands afterwards. Sample files travel through the hooks: the
 * export hook attaches them to a preset and the import hook sees their bundle paths. The last test
 * checks a name helper on its own.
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
class PresetBundleRoundTrip : public BundleTest
{
};
} // namespace

TEST_F(PresetBundleRoundTrip, ThreePresetsAndASampleComeBackEqual)
{
    // The length is explicit because a conversion from a plain literal would stop at the zero byte
    // after RIFF. The 18 bytes are the literal's 17 characters and its closing zero.
    const std::string sample = std::string("RIFF\0\x01\x02 binary\n\r\xff", 18);
    fs::create_directories(Home("src"));
    CoreTest::WriteFile(Home("src/kick.wav"), sample);
    CoreTest::WriteFile(Home("src/silence.wav"), "");

    std::vector<PresetData> presets = {MakeBundlePreset("Drums", "Kick", 0.1f),
                                       MakeBundlePreset("Drums", "Snare", 0.2f),
                                       MakeBundlePreset("Pads", "Warm Pad", 0.3f)};
    presets[2].mId.mFactory = true;
    // Files belong to the preset for which the hook adds them, so Kick gets two and the others
    // none. The empty one shows that a file without bytes is carried too.
    const BundleExportHook exportHook = [&](PresetData& preset, std::vector<FileToExport>& files) {
        if (preset.mId.mName == "Kick")
        {
            files.push_back({Home("src/kick.wav"), "Samples/Drums/kick.wav", ""});
            files.push_back({Home("src/silence.wav"), "Samples/Drums/silence.wav", ""});
        }
    };
    ASSERT_TRUE(PresetBundle::Export(Home("bank.bundle"), presets, exportHook));

    // Export writes back into the vector: it clears the factory flag and fills in the original
    // names. The comparison after the import relies on these changes.
    EXPECT_FALSE(presets[2].mId.mFactory) << "exported as a user preset";
    EXPECT_EQ(presets[2].mId.mOriginalPackName, "Pads");
    EXPECT_EQ(presets[2].mId.mOriginalPresetName, "Warm Pad");
    const ZipFile zip = ReadBundle(Home("bank.bundle"));
    std::vector<std::string> names;
    for (const auto& [name, data] : zip.entries)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Vexo/User/Drums/Kick", "Vexo/User/Drums/Snare",
                                               "Vexo/User/Pads/Warm Pad"}));
    EXPECT_EQ(zip.entries.at("Vexo/User/Drums/Snare"), EntryData(presets[1]))
        << "a preset without files holds only its archive";

    std::vector<PresetData> imported = {MakeBundlePreset("Old", "Kept", 0.9f)};
    std::vector<std::string> seenFiles;
    const BundleImportHook importHook = [&](PresetData&, std::vector<FileToImport>& files) {
        for (const FileToImport& file : files)
            seenFiles.push_back(file.mPath);
        return std::string();
    };
    ASSERT_TRUE(PresetBundle::Import(Home("bank.bundle"), imported, importHook, Home("samples")));

    ASSERT_EQ(imported.size(), 4u);
    EXPECT_EQ(Dump(imported[0]), Dump(MakeBundlePreset("Old", "Kept", 0.9f))) << "kept first";
    // Index i + 1 steps over the preset that was in the list before the import.
    for (size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ(Dump(imported[i + 1]), Dump(presets[i])) << i;
    EXPECT_EQ(seenFiles, (std::vector<std::string>{"Samples/Drums/kick.wav",
                                                   "Samples/Drums/silence.wav"}));
    EXPECT_EQ(CoreTest::ReadFile(Home("samples/Samples/Drums/kick.wav")), sample);
    // An empty file that had been skipped would be missing altogether, so its presence is checked
    // before its size.
    EXPECT_TRUE(fs::is_regular_file(Home("samples/Samples/Drums/silence.wav")));
    EXPECT_EQ(fs::file_size(Home("samples/Samples/Drums/silence.wav")), 0u);
}

TEST_F(PresetBundleRoundTrip, EmptyListGivesABundleThatImportsNothing)
{
    std::vector<PresetData> none;
    // An empty list still gives a real archive without entries, so importing it succeeds, unlike a
    // zero-byte file.
    ASSERT_TRUE(PresetBundle::Export(Home("empty.bundle"), none, nullptr));
    EXPECT_TRUE(ReadBundle(Home("empty.bundle")).entries.empty());

    std::vector<PresetData> presets = {MakeBundlePreset("Old", "Kept", 0.9f)};
    EXPECT_TRUE(PresetBundle::Import(Home("empty.bundle"), presets, nullptr, Home("samples")));
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].mId.mName, "Kept");
}

TEST_F(PresetBundleRoundTrip, RemoveNumericSuffix)
{
    // The cut is made at the last underscore if a number that fits can be read right after it.
    // "My_Bank_3" loses just "_3", "Bank_7b" counts as 7 despite the trailing letter, and "Bank_
    // -4" passes with its blank and sign. "Bank_99999999999" overflows a 32-bit integer and
    // "Bank_" has no digits, so both stay whole.
    const std::pair<const char*, const char*> cases[] = {
        {"Bank_12", "Bank"},   {"My_Bank_3", "My_Bank"}, {"Bank_x", "Bank_x"},
        {"Bank", "Bank"},      {"Bank_7b", "Bank"},      {"_5", ""},
        {"12", "12"},          {"Bank_99999999999", "Bank_99999999999"},
        {"Bank_ -4", "Bank"},  {"Bank_", "Bank_"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(RemoveNumericSuffix(name), expected) << name;
}
