#pragma once

// The preset file fixture (temporary HOME and XDG data home, recording logger) for the
// bundle tests, and helpers that build bundle entries by hand.

#include "CoreTestSupport.h"
#include "PresetFileTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "ziptool/src/ZipFile.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace PresetTest
{
class BundleTest : public PresetFileTest::PresetFileFixture
{
protected:
    std::string Home(const std::string& relative) const { return mDir.File(relative); }
};

inline JuceKelvoraLib::PresetData MakeBundlePreset(const std::string& pack, const std::string& name,
                                                   float value)
{
    JuceKelvoraLib::PresetData preset;
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mPack = pack;
    preset.mId.mName = name;
    preset.mId.mComment = "A preset.";
    preset.mValues["Cutoff"] = value;
    preset.mValues["Volume"] = 0.5f;
    preset.mStringValues["Sample"] = "Samples/" + name + ".wav";
    return preset;
}

// An entry's data: the preset archive, then the file list when files are given.
inline std::string EntryData(JuceKelvoraLib::PresetData preset,
                             const std::vector<JuceKelvoraLib::FileToImport>& files = {})
{
    std::ostringstream data;
    JuceKelvoraLib::SavePresetDataToStream(data, preset);
    if (!files.empty())
        JuceKelvoraLib::SaveFilesToImportToStream(data, files);
    return data.str();
}

inline void WriteBundle(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& entries)
{
    ZipFile zip;
    for (const auto& [name, data] : entries)
    {
        std::istringstream stream(data);
        zip.AddFile(name, stream);
    }
    std::ostringstream bytes;
    zip.Write(bytes);
    CoreTest::WriteFile(path, bytes.str());
}

inline ZipFile ReadBundle(const std::string& path)
{
    std::istringstream bytes(CoreTest::ReadFile(path));
    ZipFile zip;
    zip.Read(bytes);
    return zip;
}
} // namespace PresetTest
