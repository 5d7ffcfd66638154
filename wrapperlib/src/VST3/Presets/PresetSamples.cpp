/*
 * Fills a sample description for an instrument and passes it to the sample service, which does the
 * actual export or import. GetSampleExportInfo is the shared first step: it asks the live samples
 * manager if a slot holds the instrument, and otherwise parses the instrument's description file.
 * When it returns false, neither transfer calls the service.
 */
#include "wrapperlib/src/VST3/Presets/PresetSamples.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleExportService.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <cstring>
#include <exception>
#include <optional>

namespace WrapperLib
{
namespace
{
constexpr unsigned kSlotCount = 3;
const char* const kActionsSuffix = "_actions.xml";
const char kSamplesManagerElement[] = "samplesmanager";

// The slot whose live manager describes the instrument; the first rule that matches wins.
std::optional<unsigned> SlotHolding(const IPresetSampleSlots& slots, int32_t instrument)
{
    // Answered without asking the slots, so this id maps to slot 0 whatever that slot reports. In
    // the loop below, an instrument held by slots 1 and 2 gives 1.
    if (instrument == static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId))
        return 0u;
    for (unsigned slot = 0; slot < kSlotCount; ++slot)
        if (slots.GetSlotInstrument(slot) == instrument)
            return slot;
    return std::nullopt;
}

// Looks at direct children only; a deeper element is not found. Lengths are compared first, so
// memcmp reads exactly 14 characters and a longer name with the same beginning does not match.
const XmlTools::Node* FirstSamplesManager(const XmlTools::Node& root)
{
    const size_t length = sizeof(kSamplesManagerElement) - 1;
    for (const XmlTools::Node* child = root.first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && child->name_size() == length &&
            std::memcmp(child->name(), kSamplesManagerElement, length) == 0)
            return child;
    return nullptr;
}
} // namespace

PresetSamples::PresetSamples(const IPresetSampleSlots& slots,
                             JuceKelvoraLib::ISampleExportService& service)
    : mSlots(slots), mService(service)
{
}

bool PresetSamples::GetSampleExportInfo(int32_t instrument,
                                        JuceKelvoraLib::SampleExportInfo& info) const
{
    // Tests whether a slot was found, not its number, so slot 0 counts as a hit.
    if (const std::optional<unsigned> slot = SlotHolding(mSlots, instrument))
    {
        const JuceKelvoraLib::ISamplesManager* manager = mSlots.GetSlotSamplesManager(*slot);
        // A slot that holds the instrument settles the answer: without a manager the result is
        // false, and the description file is not tried.
        if (manager == nullptr)
            return false;
        info = mService.BuildParameterNameList(*manager);
        return true;
    }
    return ReadDescriptionFile(instrument, info);
}

bool PresetSamples::ReadDescriptionFile(int32_t instrument,
                                        JuceKelvoraLib::SampleExportInfo& info) const
{
    // Rejected before the cast, so no negative number is turned into an InstrumentId.
    if (instrument < 0)
        return false;
    const std::string name =
        JuceKelvoraLib::GetInstrumentFullName(static_cast<JuceKelvoraLib::InstrumentId>(instrument)) +
        kActionsSuffix;
    std::string path;
    if (!CSingleton<Kelvora::Resources>::Instance()->FindFilePath(name, path, false) ||
        path.empty())
        return false;
    try
    {
        // The rapidxml nodes belong to the document and point into text, so both must live until
        // the service has read the element.
        XmlTools::Document document;
        std::string text;
        const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
        if (root == nullptr)
            return false;
        const XmlTools::Node* element = FirstSamplesManager(*root);
        if (element == nullptr)
            return false;
        info = mService.GetAllParametersAndExtensions(*element, instrument);
        return true;
    }
    catch (const std::exception& exception)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError,
                                          "[XML] Error on parse file ", path, " : ",
                                          exception.what());
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError,
                                          "[XML] Error on parse file ", path);
    }
    // Reached after either handler: a file that fails to parse is logged, then looks to the caller
    // like an instrument without a description.
    return false;
}

void PresetSamples::ExportPresetSamples(JuceKelvoraLib::PresetData& preset,
                                        std::vector<JuceKelvoraLib::FileToExport>& files,
                                        bool inApp) const
{
    JuceKelvoraLib::SampleExportInfo info;
    if (GetSampleExportInfo(preset.mId.mInstrumentIndex, info))
        mService.ExportSamples(preset, files, info, "", inApp);
}

std::string PresetSamples::ImportPresetSamples(JuceKelvoraLib::PresetData& preset,
                                               std::vector<JuceKelvoraLib::FileToImport>& files,
                                               bool /*ignored*/) const
{
    JuceKelvoraLib::SampleExportInfo info;
    // The empty result is the same one a description with an empty samples folder gives; callers
    // cannot tell the two apart.
    if (!GetSampleExportInfo(preset.mId.mInstrumentIndex, info))
        return {};
    mService.ImportSamples(preset, files, info, "");
    return info.mSamplesFolder;
}
} // namespace WrapperLib
