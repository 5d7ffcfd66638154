#pragma once

// The least sample service until the samples subsystem exists: an instrument's
// "samplesmanager" element lists its sample parameters ("sample" children with a "param"
// attribute); a preset's value of such a parameter is the path of a sample file. Exported
// files travel as "Samples/" + their file name; imported ones land in the samples folder
// given at construction, and the preset is pointed at them there.

#include "jucekelvoralib/src/SampleBrowser/ISampleExportService.h"

#include <string>

namespace WrapperLib
{
class PresetSampleFiles : public JuceKelvoraLib::ISampleExportService
{
public:
    explicit PresetSampleFiles(std::string samplesFolder) : mSamplesFolder(std::move(samplesFolder)) {}

    // No live samples manager exists yet: an empty description.
    JuceKelvoraLib::SampleExportInfo BuildParameterNameList(const JuceKelvoraLib::ISamplesManager& manager) override;
    JuceKelvoraLib::SampleExportInfo GetAllParametersAndExtensions(const XmlTools::Node& element,
                                                                   int32_t instrument) override;
    void ExportSamples(JuceKelvoraLib::PresetData& preset, std::vector<JuceKelvoraLib::FileToExport>& files,
                       const JuceKelvoraLib::SampleExportInfo& info, const std::string& keyPrefix, bool inApp) override;
    void ImportSamples(JuceKelvoraLib::PresetData& preset, std::vector<JuceKelvoraLib::FileToImport>& files,
                       const JuceKelvoraLib::SampleExportInfo& info, const std::string& keyPrefix) override;

private:
    std::string mSamplesFolder;
};
} // namespace WrapperLib
