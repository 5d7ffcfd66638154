/*
 * Carries a preset's sample files through export and import. The instrument's element yields the
 * parameter names and the samples folder; both directions then look up key prefix plus name among
 * the preset's string values. Export only appends to the file list and leaves the preset as it is,
 * while import rewrites preset values and leaves the list as it is. Neither copies a file.
 */
#include "wrapperlib/src/VST3/PresetSampleFiles.h"

#include <filesystem>
#include <system_error>

namespace WrapperLib
{
namespace
{
const char* const kBundleFolder = "Samples";
} // namespace

JuceKelvoraLib::SampleExportInfo PresetSampleFiles::BuildParameterNameList(const JuceKelvoraLib::ISamplesManager&)
{
    return {};
}

JuceKelvoraLib::SampleExportInfo PresetSampleFiles::GetAllParametersAndExtensions(const XmlTools::Node& element,
                                                                                 int32_t /*instrument*/)
{
    JuceKelvoraLib::SampleExportInfo info;
    // A "sample" child without a "param" attribute is skipped.
    for (const XmlTools::Node* child = element.first_node("sample"); child != nullptr;
         child = child->next_sibling("sample"))
        if (const XmlTools::Attribute* param = child->first_attribute("param"))
            info.mSampleParamNames.emplace_back(param->value(), param->value_size());
    info.mSamplesFolder = mSamplesFolder;
    return info;
}

void PresetSampleFiles::ExportSamples(JuceKelvoraLib::PresetData& preset,
                                      std::vector<JuceKelvoraLib::FileToExport>& files,
                                      const JuceKelvoraLib::SampleExportInfo& info, const std::string& keyPrefix,
                                      bool /*inApp*/)
{
    for (const std::string& name : info.mSampleParamNames)
    {
        // The prefix selects whose values are meant: prefix "a_" and name "kick" read the key
        // "a_kick". A missing or empty value means no sample is set.
        const auto value = preset.mStringValues.find(keyPrefix + name);
        if (value == preset.mStringValues.end() || value->second.empty())
            continue;
        std::error_code error;
        const std::filesystem::path source(value->second);
        // The error_code form returns false instead of throwing, so a missing file or a folder is
        // left out and the export goes on.
        if (!std::filesystem::is_regular_file(source, error))
            continue;
        files.push_back({source.string(), std::string(kBundleFolder) + "/" + source.filename().string(), ""});
    }
}

void PresetSampleFiles::ImportSamples(JuceKelvoraLib::PresetData& preset,
                                      std::vector<JuceKelvoraLib::FileToImport>& files,
                                      const JuceKelvoraLib::SampleExportInfo& info, const std::string& keyPrefix)
{
    // Without a folder the values below would become relative paths, so the preset is left
    // untouched.
    if (info.mSamplesFolder.empty())
        return;
    for (const std::string& name : info.mSampleParamNames)
    {
        const auto value = preset.mStringValues.find(keyPrefix + name);
        if (value == preset.mStringValues.end() || value->second.empty())
            continue;
        // Taken before the loop, because a match overwrites the value it comes from.
        const std::string file = std::filesystem::path(value->second).filename().string();
        // Only files that the bundle brought are redirected. With the folder "/data",
        // "/old/kick.wav" becomes "/data/Samples/kick.wav" if "Samples/kick.wav" is listed;
        // otherwise it keeps its old path.
        for (const JuceKelvoraLib::FileToImport& imported : files)
            if (imported.mPath == std::string(kBundleFolder) + "/" + file)
                // The bundle writes the file below the samples folder by its bundle path.
                value->second = (std::filesystem::path(info.mSamplesFolder) / imported.mPath).string();
    }
}
} // namespace WrapperLib
