#pragma once

#include "jucekelvoralib/src/SampleBrowser/SampleExportInfo.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ISamplesManager;

// The samples manager's operations that move sample files with presets in and out of bundles.
// None of them changes a samples manager or a parameter.
class ISampleExportService
{
public:
    virtual ~ISampleExportService() = default;

    // The description of a live manager.
    virtual SampleExportInfo BuildParameterNameList(const ISamplesManager& manager) = 0;
    // The description read from an instrument's "samplesmanager" element; throws CException
    // for an element it cannot read.
    virtual SampleExportInfo GetAllParametersAndExtensions(const XmlTools::Node& element,
                                                           int32_t instrument) = 0;
    // Adds the preset's sample files to the export list and points the preset at them.
    virtual void ExportSamples(PresetData& preset, std::vector<FileToExport>& files,
                               const SampleExportInfo& info, const std::string& keyPrefix,
                               bool inApp) = 0;
    // Decides where the imported preset's sample files go and leaves in the list only those
    // still to be written.
    virtual void ImportSamples(PresetData& preset, std::vector<FileToImport>& files,
                               const SampleExportInfo& info, const std::string& keyPrefix) = 0;
};
} // namespace JuceKelvoraLib
