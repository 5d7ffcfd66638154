// The product's own factory presets through the metadata checks and the rule checker, as a
// validation run of their pack meets them.

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/sounddesign/PresetMetadataChecks.h"

#include "RuleTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace RuleTest
{
namespace fs = std::filesystem;

// Reads each factory preset shipped for the instrument and sends it through the metadata checks
// and then the rule checker, in the order used here for a validation run. Both write into the same
// error and warning containers, so the second pair of comparisons covers both steps. A shipped
// preset must pass without a finding and without needing a repair.
TEST_F(RulesTest, FactoryPresetsMeetTheConventionsAndTheRules)
{
    const fs::path factory = fs::path(VEXO_SHIPPED_PRESETS_DIR) / "Vexo V" / "Factory";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(factory))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty());
    int32_t index = 0;
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        PresetData preset;
        ASSERT_TRUE(ReadPresetFile(file.string(), preset, false, false, true));
        // The pack stored in the preset has to equal the name of the folder that holds it.
        EXPECT_EQ(preset.mId.mPack, file.parent_path().filename().string());
        PresetCheckResultContainer errors("");
        PresetCheckResultContainer warnings("");
        bool repaired = false;
        // The only pack name allowed is the preset's own, which the line above has tied to its
        // folder.
        CheckPresetMetadata(errors, warnings, preset, kPresetTypeSubtypes, kPresetCharacteristics,
                            {preset.mId.mPack}, index, &repaired);
        // Comparing with an empty list, rather than a count, prints the messages when it fails.
        EXPECT_EQ(Messages(errors), std::vector<std::string>{});
        EXPECT_EQ(Messages(warnings), std::vector<std::string>{});
        EXPECT_FALSE(repaired);

        // The rules read only parameters the instrument has: a shipped preset passes.
        const size_t values = preset.mValues.size();
        // The preset is passed on as the metadata checks left it, and its number of values is
        // taken first so that an added parameter shows.
        CheckPresetRules(errors, warnings, preset, index, &repaired);
        if (preset.mId.mName == "Default")
            EXPECT_EQ(preset.mId.mType, "Template");
        EXPECT_EQ(Messages(errors), std::vector<std::string>{});
        EXPECT_EQ(Messages(warnings), std::vector<std::string>{});
        EXPECT_EQ(preset.mValues.size(), values) << "no parameter the instrument lacks is added";
        ++index;
    }
}
} // namespace RuleTest
