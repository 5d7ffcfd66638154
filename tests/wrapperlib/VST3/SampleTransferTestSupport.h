#pragma once

// Sample export and import tests: the samples manager's test instrument in slot 0 of the real
// controller (Sample0 and Sample1 exported below "Kits", ".aif" and "Factory" ignored,
// extensions ".wav;.aif"), presets of the pack Basics, and bundles written and read through
// the bundle code with the controller's hooks. The source machine's samples folder is the
// fixture's; SwitchToTarget moves to a second data folder, as another machine would be.

#include "SamplesManagerTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include "basictools/Resources.h"
#include "ziptool/src/ZipFile.h"

#include <fstream>
#include <map>
#include <sstream>

namespace JuceKelvoraLib
{
inline bool operator==(const FileToExport& first, const FileToExport& second)
{
    return first.mSourcePath == second.mSourcePath && first.mDestinationPath == second.mDestinationPath &&
           first.mExtra == second.mExtra;
}

inline std::ostream& operator<<(std::ostream& out, const FileToExport& file)
{
    return out << "(" << file.mSourcePath << ", " << file.mDestinationPath << ", " << file.mExtra << ")";
}

} // namespace JuceKelvoraLib

namespace SamplesTest
{
using JuceKelvoraLib::FileToExport;
using JuceKelvoraLib::FileToImport;
using JuceKelvoraLib::PresetData;

class SampleTransferFixture : public SamplesFixture
{
protected:
    static std::string TransferElement(const std::string& subfolder0 = "Kits")
    {
        return "<samplesmanager ignore-export-ext=\".aif\" ignore-export-folders=\"Factory\" full-inapp-export=\"1\">"
               "<indexer param=\"Indexer0\" extension=\".wav;.aif\"/><indexer param=\"Indexer1\"/>"
               "<sample param=\"Sample0\" processor_param=\"Path0\" export-subfolder=\"" +
               subfolder0 +
               "\"/>"
               "<sample param=\"Sample1\" processor_param=\"Path1\" export-subfolder=\"Kits\"/></samplesmanager>";
    }

    // The description installed and slot 0's manager made from the element.
    void Prepare(const std::string& element = TransferElement())
    {
        const std::string base = std::string("Transfer") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Install(base);
        InstallManager(element);
    }

    void InstallManager(const std::string& element = TransferElement())
    {
        mController->GetSlots()[0].mActions.mSamplesManager.reset();
        mController->GetSlots()[0].mActions.mSamplesManager = Create(element);
    }

    SamplesManager& SlotManager()
    {
        return static_cast<SamplesManager&>(*mController->GetSlots()[0].mActions.mSamplesManager);
    }

    // Another machine: its own data folder, samples folder and manager.
    void SwitchToTarget()
    {
        mTargetHome = std::make_unique<CoreTest::ScopedEnv>("XDG_DATA_HOME", mDir.File("target"));
        std::filesystem::create_directories(mDir.File("target/Kelvora/Samples"));
        mTarget = std::filesystem::canonical(mDir.File("target/Kelvora/Samples")).string();
        CSingleton<Kelvora::Resources>::DeleteInstance();
        CSingleton<Kelvora::Resources>::Instance()->InitPaths(mBinary);
        InstallManager();
    }

    static std::string Ref(const std::string& name, int32_t indexer = 0, int32_t node = 0)
    {
        return AudioSample(name, indexer, node).SaveToString();
    }

    static AudioSample Read(const std::string& bytes)
    {
        return AudioSample::FromString(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    static PresetData Preset(const std::string& name, const std::map<std::string, std::string>& values,
                             bool factory = false)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Basics";
        preset.mId.mInstrumentIndex = 0;
        preset.mId.mFactory = factory;
        preset.mValues["Volume"] = 0.5f;
        for (const auto& [key, value] : values)
            preset.mStringValues[key] = value;
        return preset;
    }

    // A tiny WAV of its own bytes.
    std::string Wav(const std::string& relative, const std::string& marker)
    {
        const std::string bytes = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + marker;
        Place(relative, bytes);
        return bytes;
    }

    // Exports through the bundle code with the controller's hook; the lists the hook made.
    std::vector<std::vector<FileToExport>> Export(std::vector<PresetData>& presets, bool inApp = false)
    {
        std::vector<std::vector<FileToExport>> lists;
        std::filesystem::create_directories(mDir.File("out"));
        EXPECT_TRUE(JuceKelvoraLib::PresetBundle::Export(Bundle(), presets, [&](PresetData& preset,
                                                                              std::vector<FileToExport>& files) {
            mController->ExportPresetSamples(preset, files, inApp);
            lists.push_back(files);
        }));
        return lists;
    }

    // Imports through the bundle code with the controller's hook; the lists the hook left.
    std::vector<std::vector<FileToImport>> Import(std::vector<PresetData>& presets, bool expected = true)
    {
        std::vector<std::vector<FileToImport>> lists;
        EXPECT_EQ(JuceKelvoraLib::PresetBundle::Import(
                      Bundle(), presets,
                      [&](PresetData& preset, std::vector<FileToImport>& files) {
                          std::string root = mController->ImportPresetSamples(preset, files, false);
                          lists.push_back(files);
                          return root;
                      },
                      mDir.File("user-samples")),
                  expected);
        return lists;
    }

    // A bundle written by hand: one preset with the given additional files.
    void WriteBundle(const PresetData& preset, const std::vector<FileToImport>& files)
    {
        std::stringstream entry;
        PresetData stored = preset;
        JuceKelvoraLib::SavePresetDataToStream(entry, stored);
        if (!files.empty())
            JuceKelvoraLib::SaveFilesToImportToStream(entry, files);
        ZipFile zip;
        zip.AddFile(JuceKelvoraLib::GetBundleEntryName(preset.mId), entry);
        std::filesystem::create_directories(mDir.File("out"));
        std::ofstream out(Bundle(), std::ios::binary);
        zip.Write(out);
    }

    std::string Bundle() const { return mDir.File("out/Basics.bundle"); }

    // Every file below the folder with its bytes.
    static std::map<std::string, std::string> FilesBelow(const std::string& folder)
    {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file())
                files[it->path().string()] = CoreTest::ReadFile(it->path().string());
        return files;
    }

    std::unique_ptr<CoreTest::ScopedEnv> mTargetHome;
    std::string mTarget;
};
} // namespace SamplesTest
