// An export run again over its earlier file: the new file replaces the old one only when it is
// whole, so a write refused midway (a full disk) or a cancel leaves the earlier export as it was.

#include "BulkTestSupport.h"
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace BulkTest;
namespace fs = std::filesystem;

class ExportReplacementTest : public BulkFixture
{
protected:
    // Pack P: One and Two, conforming factory presets holding Cutoff.
    void WritePackP()
    {
        mManager.mSamplesFolder = mDir.File("data/Samples");
        fs::create_directories(mManager.mSamplesFolder);
        SPresetFields fields = Conforming();
        fields.mValues["Cutoff"] = 0.5f;
        WritePreset("P", "One", fields);
        WritePreset("P", "Two", fields);
        Open("P");
    }
    void RunPackExport(EPackExport which)
    {
        RunExport(which, [](SExportInputs& inputs) { inputs.mSpellIssues = {"a spelling issue"}; });
    }
    void RunFilter() { Run(FilterPresetsByParameter(*mMode, Inputs(), "Cutoff", kGreaterOrEqual, 0.0f)); }
    std::string BundlePath() const { return mFolder + "/P_InApp/20240305_09h07/P.qdkx"; }
};

TEST_F(ExportReplacementTest, AReexportThatCannotBeWrittenKeepsTheEarlierFileByteForByte)
{
    WritePackP();
    struct SCase
    {
        const char* mFile;
        std::function<void()> mRun;
        std::string mStatus;
        bool mBundleFirst = false; // the in-app export writes its bundle before the zip
    };
    const auto pack = [this](EPackExport which) { return [this, which] { RunPackExport(which); }; };
    const std::vector<SCase> cases = {
        {"P.csv", pack(EPackExport::kTable), "Error when writing file P.csv"},
        {"P_COMMENTS.txt", pack(EPackExport::kComments), "Error when writing file P_COMMENTS.txt"},
        {"preset_spell_issues.txt", pack(EPackExport::kSpellIssues),
         "Error when writing file preset_spell_issues.txt"},
        {"P_info.yml", pack(EPackExport::kDescriptor), "Error when writing file P_info.yml"},
        {"P_InApp.zip", pack(EPackExport::kInApp), "Error when writing file P_InApp.zip", true},
        {"Cutoff.csv", [this] { RunFilter(); },
         "2 presets match. See the result list. Error when writing file Cutoff.csv"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mFile);
        test.mRun();
        const std::string path = mFolder + "/" + test.mFile;
        const std::string earlier = FileBytes(path);
        ASSERT_FALSE(earlier.empty());
        const std::vector<std::string> files = Files(mFolder);
        {
            // The limit lets the bundle by, not the zip that holds it.
            const TestSupport::ScopedFileSizeLimit full(test.mBundleFirst ? fs::file_size(BundlePath()) + 32 : 16);
            test.mRun();
        }
        ExpectStatus(test.mStatus, Controller::kStatusError);
        EXPECT_EQ(FileBytes(path), earlier);
        // Nothing left beside it.
        EXPECT_EQ(Files(mFolder), files);
    }
}

TEST_F(ExportReplacementTest, ACancelledReexportKeepsTheEarlierTable)
{
    WritePackP();
    RunPackExport(EPackExport::kTable);
    const std::string earlier = Exported("P.csv");
    ASSERT_EQ(LinesOf(earlier).size(), 3u);
    RunExport(EPackExport::kTable, [&](SExportInputs& inputs) {
        auto read = inputs.mReadPreset;
        inputs.mReadPreset = [this, read](const std::string& path, PresetData& preset) {
            // Cancel is pressed while the second preset is read: one line is written.
            if (path.find("/Two") != std::string::npos)
                mMode->RequestCancel();
            return read(path, preset);
        };
    });
    ExpectStatus("Export cancelled", Controller::kStatusBusy);
    EXPECT_EQ(Exported("P.csv"), earlier);
    EXPECT_EQ(Files(mFolder), (std::vector<std::string>{"P.csv"}));
}
} // namespace
