#pragma once

// A part instrument in the test installation: its own copy of the processor library in a
// folder of its name, declared beside the product's own processor by the main description,
// and a description of the product's parameters on that processor; and the multi presets
// that place it in the parts.

#include "CoreTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <filesystem>
#include <regex>
#include <cstdint>
#include <string>

#if defined(VEXO_TEST_PROCESSORS_DIR)
namespace TestPartResources
{
inline void InstallTestPart(const std::string& resources, const std::string& name)
{
    namespace fs = std::filesystem;
    fs::create_directories(resources + "/" + name);
    fs::copy_file(fs::path(VEXO_TEST_PROCESSORS_DIR) / "libvexosynth.so", fs::path(resources) / name / "libvexosynth.so",
                  fs::copy_options::overwrite_existing);
    const std::string main = resources + "/Vexo V.xml";
    const std::string text = CoreTest::ReadFile(main);
    const std::string processor = "<processor instance=\"" + name + " Synth\" libname=\"vexosynth\" libpath=\"" + name + "\"";
    const std::string own = std::regex_replace(text, std::regex("(<processor [^>]*)/>"), "$1 is_main=\"1\"/>");
    CoreTest::WriteFile(main, std::regex_replace(own, std::regex("(<processor [^>]*/>)"), "$1" + processor + " is_main=\"0\"/>"));
    CoreTest::WriteFile(resources + "/" + name + ".xml",
                        std::regex_replace(text, std::regex("<processor [^>]*/>"), processor + "/>"));
}

// A multi preset of the preset host with an instrument (0 for none) in each of its two parts.
inline JuceKelvoraLib::PresetData MultiPreset(const std::string& name, int32_t part1, int32_t part2)
{
    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = name;
    preset.mId.mPack = "User Pack";
    preset.mId.mInstrumentIndex = 60; // the preset host
    preset.mId.mMode = 1;
    for (int32_t instrument : {part1, part2})
    {
        JuceKelvoraLib::PresetDataId part;
        part.mName = "Part of " + name;
        part.mPack = "User Pack";
        part.mInstrumentIndex = instrument;
        preset.mSlotIds.push_back(part);
    }
    preset.mSlotChildren.resize(2);
    return preset;
}
} // namespace TestPartResources
#endif
