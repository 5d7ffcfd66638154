#pragma once

// The samples of presets in bundles: the settings of an instrument's samples (from a live
// samples manager or from its "samplesmanager" element), the export of a preset's sample
// files into a bundle and their import below the instrument's samples folder. Only the
// preset, the file list and the given settings change; the disk is only examined and read.

#include "jucekelvoralib/src/SampleBrowser/ISampleExportService.h"

namespace WrapperLib
{
class SampleExportService : public JuceKelvoraLib::ISampleExportService
{
public:
    // Empty settings for a manager of another kind.
    JuceKelvoraLib::SampleExportInfo BuildParameterNameList(const JuceKelvoraLib::ISamplesManager& manager) override;
    JuceKelvoraLib::SampleExportInfo GetAllParametersAndExtensions(const XmlTools::Node& element,
                                                                   int32_t instrument) override;
    // Without element: CException "No samplesmanager node.".
    JuceKelvoraLib::SampleExportInfo GetAllParametersAndExtensions(const XmlTools::Node* element, int32_t instrument);

    // Relative references resolve through the preset's own indexes, whose node 0 of index 0
    // is the samples folder. Only existing regular files of the instrument's extensions
    // travel; two different files with one bundle path get numbered paths.
    void ExportSamples(JuceKelvoraLib::PresetData& preset, std::vector<JuceKelvoraLib::FileToExport>& files,
                       const JuceKelvoraLib::SampleExportInfo& info, const std::string& keyPrefix,
                       bool inApp) override;
    // Each entry that references name gets one final place below the samples folder; a
    // reference that leads out of that folder is refused and changes nothing.
    void ImportSamples(JuceKelvoraLib::PresetData& preset, std::vector<JuceKelvoraLib::FileToImport>& files,
                       const JuceKelvoraLib::SampleExportInfo& info, const std::string& keyPrefix) override;
};
} // namespace WrapperLib
