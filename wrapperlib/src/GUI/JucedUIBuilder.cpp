/*
 * Connects layout elements to one instrument slot: a parameter name becomes a parameter id, a new
 * controller binds that id to a widget, and an existing controller can later be moved to another
 * id. Ids carry both the slot and the host or internal kind, and the name lookup and the text dump
 * rely on the same scheme. The parts received at construction are kept as plain pointers, so they
 * must outlive the builder's use of them.
 */
#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/GUI/MacroContentPanel.h"
#include "wrapperlib/src/GUI/MacroRangeDisplay.h"
#include "wrapperlib/src/GUI/MidiPortChoice.h"
#include "wrapperlib/src/GUI/ParamSelector.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <exception>
#include <iomanip>
#include <sstream>

namespace WrapperLib
{
namespace
{
// Set in the ids of internal parameters and clear in those of host parameters. In slot 1, local
// index 5 gives 60005 for the host parameter and 0x8000EA65 for the internal one.
constexpr uint32_t kInternalBit = 0x80000000u;
// The desktop among the path tools' special folders.
constexpr unsigned kDesktopFolder = 3;
constexpr const char* kMidiCCHelperName = "MIDI CC helper ";
} // namespace

JucedUIBuilder::JucedUIBuilder(const SUIBuilderParts& parts, int32_t slotIndex,
                               JuceKelvoraLib::DeclarativeUI::SmartComponent* rootComponent)
    : UIBuilder(parts.mPresetManager, parts.mMidiAssignmentManager, rootComponent, slotIndex,
                &JuceKelvoraLib::Catalogue::BuiltInElements()),
      mParamManager(parts.mParamManager), mParamDescriptors(parts.mDescriptors),
      mMappingManager(parts.mMappingManager), mMidiPorts(parts.mMidiPorts), mSlotIndex(static_cast<uint32_t>(slotIndex))
{
}

JucedUIBuilder::~JucedUIBuilder() = default;

bool JucedUIBuilder::GetPresetStateInstruments(std::vector<std::string>& entries)
{
    // On false the caller's list is left untouched; on true its earlier content is replaced, not
    // added to.
    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        return false;
    entries = mPresetManager->GetPresetBrowserController().GetInstrumentKeys();
    return true;
}

// isInternal is read as well as written: on entry it picks the word for the error text, on return
// it tells the kind found. Without the strict option an unknown name comes back as kInvalidParamId
// and isInternal keeps the caller's value.
uint32_t JucedUIBuilder::GetParamIdFromName(const std::string& componentName, const std::string& paramName,
                                            bool& isInternal)
{
    uint32_t id = kInvalidParamId;
    if (!mParamDescriptors->FindSlotParamIdByName(mSlotIndex, paramName, id))
        id = kInvalidParamId;
    if ((mOptions & kStrictParamIdsOption) != 0)
    {
        if (id == kInvalidParamId)
            THROW_EXCEPTION(std::string(isInternal ? "Internal" : "Vst") + " Parameter (name:" + paramName +
                            ",idx:" + std::to_string(static_cast<int32_t>(id)) + ") not defined for component " +
                            componentName);
        // Read only after the throw, so the bits of kInvalidParamId are never taken for a
        // parameter's kind.
        isInternal = (id & kInternalBit) != 0;
    }
    return id;
}

JuceKelvoraLib::IParameterController* JucedUIBuilder::CreateParameterController(
    uint32_t paramId, JuceKelvoraLib::DeclarativeUI::SmartComponent* owner,
    JuceKelvoraLib::DeclarativeUI::IViewControlled* view)
{
    // The controller stores this address, so the descriptor must stay in place until the
    // controller is gone or rebound.
    const ParamDescriptor& descriptor = mParamDescriptors->GetDescriptorFromParamId(paramId);
    return new JucedGuiParamController(mParamManager, paramId, owner, view, &descriptor, mMappingManager,
                                       mParamDescriptors);
}

void JucedUIBuilder::RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t paramId)
{
    auto* guiController = dynamic_cast<JucedGuiParamController*>(controller);
    if (guiController == nullptr)
        return;
    // Id and descriptor are passed together; a controller with the new id and the old descriptor
    // would answer for the wrong parameter.
    guiController->ChangeParamId(paramId, &mParamDescriptors->GetDescriptorFromParamId(paramId));
}

JuceKelvoraLib::DeclarativeUI::SmartComponent* JucedUIBuilder::CreateCustomWidget(const XmlTools::Node* element,
                                                                                  const std::string& componentName)
{
    const std::string name(element->name(), element->name_size());
    if (name == "param-selector")
        return ParamSelector::Create(element, componentName, mMappingManager, mShared);
    if (name == "macro-content-panel")
        return new MacroContentPanel(componentName, mMappingManager, mMidiAssignmentManager, mShared);
    if (name == "macro-range-display")
        return MacroRangeDisplay::Create(element, componentName, mMappingManager, mShared);
    if (name == "midi-port-choice")
        return new MidiPortChoice(componentName, mMidiPorts);
    return nullptr;
}

void* JucedUIBuilder::CreateCustomObject(const XmlTools::Node* /*element*/, const std::string& /*name*/,
                                         bool& handled)
{
    handled = true;
    return nullptr;
}

std::string JucedUIBuilder::ParametersInfosText(bool includeMidiCCHelpers)
{
    std::ostringstream text;
    // Takes the descriptor and the id separately, because the descriptor is looked up by
    // slot-local index while the manager is asked by full id.
    auto writeLine = [&](const ParamDescriptor& descriptor, uint32_t id) {
        float value = 0.0f;
        try
        {
            ParamInterface* parameter = mParamManager->GetParamInterface(id);
            if (parameter != nullptr)
                value = parameter->GetValue().GetFloat();
        }
        catch (const std::exception&)
        {
            // A parameter the manager does not hold shows 0: the dump never fails.
        }
        text << std::left << "Param: " << std::setw(20) << descriptor.mName << " - Id:" << std::setw(6) << id
             << " - Val: " << std::setw(6) << value << std::endl;
        for (const std::string& item : descriptor.GetItemTexts())
            text << " ---- " << item << "\n";
    };
    const uint32_t base = mSlotIndex * kSlotIdStride;
    // A slot without an instrument has nothing to walk, so the text stays empty.
    if (mParamDescriptors->HasInstrument(mSlotIndex))
    {
        const uint32_t hostCount = mParamDescriptors->GetVstParamCount(mSlotIndex);
        for (uint32_t index = 0; index < hostCount; ++index)
        {
            const ParamDescriptor& descriptor = mParamDescriptors->GetDescriptor(mSlotIndex, index);
            // Skipping leaves the index count alone, so the ids of later parameters stay right.
            // The text is matched anywhere in the name.
            if (!includeMidiCCHelpers && descriptor.mName.find(kMidiCCHelperName) != std::string::npos)
                continue;
            writeLine(descriptor, index + base);
        }
        const uint32_t internalCount = mParamDescriptors->GetInternalParamCount(mSlotIndex);
        // The bit goes in after the slot base is added: slot 1, index 2 gives 60002, written as
        // 2147543650. The helper filter does not apply here.
        for (uint32_t index = 0; index < internalCount; ++index)
            writeLine(mParamDescriptors->GetDescriptor(mSlotIndex, index | kInternalBit), (index + base) | kInternalBit);
    }
    return text.str();
}

void JucedUIBuilder::DumpParametersInfos(bool includeMidiCCHelpers)
{
    CLog* log = CSingleton<CLog>::Instance();
    std::string desktop;
    PathTools::GetSpecialFolder(kDesktopFolder, desktop);
    // The file name is joined with its own slash, so trailing ones go first: a folder ending in
    // Desktop/ gives Desktop/param.txt with one separator.
    while (!desktop.empty() && desktop.back() == '/')
        desktop.pop_back();
    log->Log("gui", CLog::kNotice, "Parameters Infos");
    const std::string text = ParametersInfosText(includeMidiCCHelpers);
    // Written whole or not at all: an earlier dump is never left truncated.
    WriteFileAtomically(desktop + "/param.txt", text);
    log->Log("gui", CLog::kNotice, "Parameters Infos Done");
}
} // namespace WrapperLib
