/*
 * Collects the settings that sample export and import work with, either from a live samples
 * manager or by reading its element. Both ways return the same SampleExportInfo, so the code that
 * uses it need not know where it came from.
 */
#include "wrapperlib/src/actions/SampleExportHelper.h"

#include "wrapperlib/src/actions/SamplesManager.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Exception.h"

namespace WrapperLib
{
namespace
{
// Fixed texts for the exception's place, which do not follow the code when it moves.
constexpr const char* kHelperSource = "wrapperlib/src/actions/SampleExportHelper";
constexpr int kNoElementLine = 88;
} // namespace

JuceKelvoraLib::SampleExportInfo SampleExportService::BuildParameterNameList(
    const JuceKelvoraLib::ISamplesManager& manager)
{
    // The pointer form of the cast yields null for another kind of manager, where the reference
    // form would throw.
    const auto* samples = dynamic_cast<const SamplesManager*>(&manager);
    return samples != nullptr ? samples->BuildParameterNameList() : JuceKelvoraLib::SampleExportInfo();
}

JuceKelvoraLib::SampleExportInfo SampleExportService::GetAllParametersAndExtensions(const XmlTools::Node& element,
                                                                                   int32_t instrument)
{
    // Taking the address picks the pointer overload, which does the work.
    return GetAllParametersAndExtensions(&element, instrument);
}

JuceKelvoraLib::SampleExportInfo SampleExportService::GetAllParametersAndExtensions(const XmlTools::Node* element,
                                                                                   int32_t instrument)
{
    if (element == nullptr)
        throw CException("No samplesmanager node.", kHelperSource, kNoElementLine);
    JuceKelvoraLib::SampleExportInfo info;
    // The folder depends on the instrument alone, not on the element. A negative number is
    // replaced by kInstrumentCount before the name is looked up.
    info.mSamplesFolder = JuceKelvoraLib::ISamplesManager::FindSamplesFolder(JuceKelvoraLib::GetInstrumentFullName(
        static_cast<JuceKelvoraLib::InstrumentId>(instrument < 0 ? JuceKelvoraLib::kInstrumentCount : instrument)));
    SamplesManager::SDescription description = SamplesManager::ReadDescription(*element, {}, true);
    // The description is a local copy, so its lists can be moved out.
    info.mIndexerParamNames = std::move(description.mIndexerParamNames);
    info.mSampleParamNames = std::move(description.mSampleParamNames);
    info.mProcessorPathParamNames = std::move(description.mProcessorPathParamNames);
    info.mIgnoredExportExtensions = std::move(description.mIgnoredExportExtensions);
    info.mIgnoredExportFolders = std::move(description.mIgnoredExportFolders);
    info.mExportSubfolders = std::move(description.mExportSubfolders);
    info.mExtensions = std::move(description.mExtensions);
    info.mFullInAppExport = description.mFullInAppExport;
    return info;
}
} // namespace WrapperLib
