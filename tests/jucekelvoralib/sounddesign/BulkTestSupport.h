#pragma once

// The bulk operations over the mode controller on a real browser: the pack "Mine" of user
// presets, each operation taken as its click takes it and drained by the test, which pumps
// the message loop for the operation's locked steps.

#include "ExportTestSupport.h"

#include "jucekelvoralib/src/sounddesign/BulkOperations.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace BulkTest
{
using namespace ExportTest;

class BulkFixture : public ExportFixture
{
protected:
    // The browser over the files written so far, the pack selected, and the controller.
    void Open(const std::string& pack = "Mine")
    {
        InstallBrowser();
        if (!pack.empty())
            mBrowser->Categories().SetSelectedPacks({pack});
        MakeMode();
    }
    void Run(BulkJob job)
    {
        mMode->RunJob(std::move(job));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
        ASSERT_TRUE(mQueue.DeliverAfterJoin());
    }
    SBulkInputs Inputs() { return TakeBulkInputs(*mMode, true); }
    // A list of the files as a result list gives it (the browser lists only this
    // instrument's packs).
    SBulkInputs InputsOf(const std::vector<std::string>& paths)
    {
        SBulkInputs inputs = Inputs();
        inputs.mSnapshot.mPack = Controller::kResultListName;
        inputs.mSnapshot.mResultList = true;
        inputs.mSnapshot.mPresets.clear();
        inputs.mSnapshot.mPaths = paths;
        return inputs;
    }
    // The inputs with mStatusesAtReads noting the status before each preset is read.
    SBulkInputs NotingStatuses(SBulkInputs inputs)
    {
        inputs.mReadPreset = [this](const std::string& path, PresetData& preset) {
            mStatusesAtReads.push_back(mMode->GetStatus().mText);
            return ReadPresetFile(path, preset, false, false, true);
        };
        return inputs;
    }
    std::string UserFolder(const std::string& pack = "Mine", int32_t instrument = kThisInstrumentId) const
    {
        return PresetsFolder() + "/" + GetInstrumentFullName(static_cast<InstrumentId>(instrument)) + "/User/" + pack;
    }
    // The file names in the pack's folder, sorted.
    std::vector<std::string> Files(const std::string& folder) const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    PresetData Read(const std::string& path) const
    {
        PresetData preset;
        EXPECT_TRUE(ReadPresetFile(path, preset, false, false, true)) << path;
        return preset;
    }
    std::string Key(const std::string& path)
    {
        return Text("SELECT key_id FROM Preset_Id WHERE file_path=?", {path});
    }
    std::vector<std::string> mStatusesAtReads;

    static SPresetFields WithValues(std::map<std::string, float> values)
    {
        SPresetFields fields;
        fields.mValues = std::move(values);
        return fields;
    }
};
} // namespace BulkTest
