// The sample import of a bundle: every text value of a preset is taken as a sample
// reference, the controller's sample service places the preset's files below the samples
// folder and the bundle code writes them there. Nothing may land outside that folder.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "wrapperlib/src/actions/SampleExportHelper.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace VexoFuzz
{
int SampleImport(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    ClearScratch();
    const std::string bundle = WriteScratchFile("bundle.vexobank", std::string(reinterpret_cast<const char*>(data), size));
    const std::string samples = ScratchFolder() + "samples";
    std::filesystem::create_directories(samples);
    WrapperLib::SampleExportService service;
    std::vector<JuceKelvoraLib::PresetData> presets;
    try
    {
        JuceKelvoraLib::PresetBundle::Import(
            bundle, presets,
            [&](JuceKelvoraLib::PresetData& preset, std::vector<JuceKelvoraLib::FileToImport>& files) {
                JuceKelvoraLib::SampleExportInfo info;
                for (const auto& value : preset.mStringValues)
                    info.mSampleParamNames.push_back(value.first);
                info.mExportSubfolders = {"Kits"};
                info.mSamplesFolder = samples;
                service.ImportSamples(preset, files, info, "");
                return samples;
            },
            ScratchFolder() + "other");
    }
    catch (const std::exception&)
    {
    }
    // Only the bundle and the samples folder may be in the scratch folder afterwards.
    AbortUnlessScratchHoldsOnly({"bundle.vexobank", "samples"});
    return 0;
}
} // namespace VexoFuzz
