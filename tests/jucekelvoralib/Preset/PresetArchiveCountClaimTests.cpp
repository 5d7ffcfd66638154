// A count within the bytes left can still claim far more memory than those bytes hold: an
// element takes more room in memory than its text. A claim the data does not back ends in
// the reader's error, with the memory the input's size justifies.

#include "ArchiveClaims.h"
#include "CoreTestSupport.h"
#include "PeakMemory.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace JuceKelvoraLib;

namespace
{
constexpr size_t kArchiveBytes = 2 * 1024 * 1024;
constexpr size_t kPeakLimit = 100 * 1024 * 1024;
// The additional files of a bundle entry: one genuine file, its content 2 MB, then nothing
// where the claimed others would be.
std::string FilesClaiming(size_t claim)
{
    std::ostringstream out;
    SaveFilesToImportToStream(out, {FileToImport{"Samples/a.wav", std::string(kArchiveBytes, 'r')}});
    std::string text = out.str();
    const std::string header = "serialization::archive 10 0 0 1 ";
    const size_t at = text.find(header);
    if (at == std::string::npos)
        return {};
    text.replace(at, header.size(), "serialization::archive 10 0 0 " + std::to_string(claim) + " ");
    return text;
}

struct SClaimCase
{
    const char* mName;
    std::string mArchive;
    bool mFiles; // read as a file list, else as a preset
};
} // namespace

TEST(PresetArchiveCountClaim, ClaimsTheDataDoesNotBackEndInTheReadersErrorWithBoundedMemory)
{
    const std::vector<SClaimCase> cases = {
        {"3 million slot identities", CoreTest::PresetClaimingSlots("Claim", 3000000, kArchiveBytes), false},
        {"2 million slot identities, within the bytes left", CoreTest::PresetClaimingSlots("Claim", 2000000, kArchiveBytes), false},
        {"3 million additional files", FilesClaiming(3000000), true},
        {"2 million additional files, within the bytes left", FilesClaiming(2000000), true},
    };
    for (const SClaimCase& row : cases)
    {
        SCOPED_TRACE(row.mName);
        ASSERT_GE(row.mArchive.size(), kArchiveBytes);
        ASSERT_LT(row.mArchive.size(), kArchiveBytes + 4096);
        const CoreTest::SChildRun run = CoreTest::RunInChild([&] {
            std::istringstream stream(row.mArchive);
            try
            {
                if (row.mFiles)
                {
                    std::vector<FileToImport> files;
                    LoadFilesToImportFromStream(files, stream);
                }
                else
                {
                    PresetData preset;
                    LoadPresetDataFromStream(preset, stream);
                }
            }
            catch (const std::exception&)
            {
                return 0; // the reader's error
            }
            return 1; // read without error
        });
        ASSERT_TRUE(run.mExited);
        EXPECT_EQ(run.mCode, 0);
        EXPECT_LT(run.mGrowthBytes, kPeakLimit) << run.mGrowthBytes;
    }
}

TEST(PresetArchiveCountClaim, GenuineSlotListsStillReadWhole)
{
    PresetData preset;
    preset.mId.mName = "Layers";
    preset.mSlotIds.resize(3);
    preset.mSlotChildren.resize(3);
    for (size_t index = 0; index < preset.mSlotIds.size(); ++index)
    {
        preset.mSlotIds[index].mName = "Slot " + std::to_string(index);
        preset.mSlotChildren[index].resize(index);
    }
    std::ostringstream out;
    SavePresetDataToStream(out, preset);
    std::istringstream in(out.str());
    PresetData read;
    LoadPresetDataFromStream(read, in);
    ASSERT_EQ(read.mSlotIds.size(), 3u);
    EXPECT_EQ(read.mSlotIds[2].mName, "Slot 2");
    ASSERT_EQ(read.mSlotChildren.size(), 3u);
    EXPECT_EQ(read.mSlotChildren[2].size(), 2u);
}
