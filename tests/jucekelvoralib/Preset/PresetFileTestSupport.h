#pragma once

// Surroundings of the preset file tests: HOME and XDG_DATA_HOME in a temporary folder, the
// "preset" and "description" categories logged into a recording sink, and small helpers
// to make preset records and list what lies on disk.

#include "CoreTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace PresetFileTest
{
class PresetFileFixture : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\npreset debug\ndescription debug\ninit debug\n");
    }

    std::string DataHome() const { return mDir.Path() + "/share"; }

    // Every regular file and folder under the temporary HOME, as relative paths.
    std::set<std::string> ListHome() const
    {
        std::set<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mDir.Path()))
            entries.insert(std::filesystem::relative(entry.path(), mDir.Path()).string());
        return entries;
    }

    // Whether a sink line contains text.
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.Path() + "/share"};
};

inline JuceKelvoraLib::PresetData MakePreset(const std::string& pack, const std::string& name, bool factory = false)
{
    JuceKelvoraLib::PresetData preset;
    preset.mId.mPack = pack;
    preset.mId.mName = name;
    preset.mId.mFactory = factory;
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mVariationIndex = 0;
    preset.mValues = {{"Cutoff", 0.5f}, {"Volume", 0.75f}};
    preset.mStringValues = {{"Sample", "kick.wav"}};
    return preset;
}

// Writes the archive of the record directly, without any of the operations under test.
inline void WriteArchive(const std::string& path, JuceKelvoraLib::PresetData preset)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    JuceKelvoraLib::SavePresetDataToStream(file, preset);
}

inline JuceKelvoraLib::PresetData ReadArchive(const std::string& path)
{
    JuceKelvoraLib::PresetData preset;
    std::ifstream file(path, std::ios::binary);
    JuceKelvoraLib::LoadPresetDataFromStream(preset, file);
    return preset;
}

inline std::set<std::string> ListFolder(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}
} // namespace PresetFileTest
