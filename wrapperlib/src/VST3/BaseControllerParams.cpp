// The controller's parameter services. A controller holds no parameter until initialisation
// creates them: lookups fail as their interfaces say, reads give nothing, and edits of an
// unknown id change nothing.

#include "VST3/BaseController.h"

#include "SampleBrowser/ISamplesManager.h"

#include "Log.h"

#include <stdexcept>

namespace WrapperLib
{
namespace
{
// By reserved index 0..15.
const char* const kReservedInternalNames[ParametersModifierData::kControllerInternalCount] = {
    "__Mapped__0",
    "__HW_Mapped__0",
    "MIDI Assign",
    "CurrentParamIdSelectedForMidiCCAssignment",
    "ParamIdMidiAssignmentChanged",
    "MIDI Channel",
    "CPU",
    "MIDI Controller",
    "MidiControllerName",
    "Hardware Display",
    "Preview Mode",
    "Hardware TastroTwo Filter Mode",
    "Hardware TastroTwo Filter Display",
    "GUI Visible",
    "Minimalistic View",
    "PluginHostType",
};
} // namespace

void BaseController::SetLastSelectedParameterId(uint32_t /*paramId*/, bool /*unselect*/, bool /*flag*/,
                                                JuceKelvoraLib::DeclarativeUI::SmartComponent* /*component*/)
{
}

void BaseController::ClearSelectedParamIdForMidiAssignment()
{
}

uint32_t BaseController::MIDICCAssignmentParamChanged()
{
    return kInvalidParamId;
}

void BaseController::BeginParamEdit(int32_t /*source*/, uint32_t /*paramId*/)
{
}

void BaseController::EndParamEdit(int32_t /*source*/, uint32_t /*paramId*/)
{
}

int32_t BaseController::SetParamValue(int32_t /*source*/, uint32_t paramId, const ParamValue& /*value*/)
{
    CLog::Instance()->Log("parameters", CLog::kWarning, "SetParamValue: no parameter ", paramId);
    return 0;
}

void BaseController::NotifyGuiValueChanged(uint32_t /*paramId*/,
                                           JuceKelvoraLib::DeclarativeUI::SmartComponent* /*component*/)
{
}

void BaseController::NotifyGuiBeginEdit(uint32_t /*paramId*/,
                                        JuceKelvoraLib::DeclarativeUI::SmartComponent* /*component*/)
{
}

void BaseController::NotifyGuiEndEdit(uint32_t /*paramId*/,
                                      JuceKelvoraLib::DeclarativeUI::SmartComponent* /*component*/)
{
}

int32_t BaseController::RegisterController(uint32_t paramId, IParamListener* /*listener*/)
{
    GetParamInterface(paramId);
    return 0;
}

void BaseController::UnregisterController(uint32_t /*paramId*/, IParamListener* /*listener*/)
{
}

void BaseController::ChangeRegisteredController(IParamListener* /*listener*/, uint32_t oldParamId,
                                                uint32_t /*newParamId*/)
{
    GetParamInterface(oldParamId);
}

ParamInterface* BaseController::GetParamInterface(uint32_t paramId)
{
    CLog::Instance()->Log("parameters", CLog::kError, "paraminterface is null ", paramId);
    throw std::out_of_range("ParamInterface " + std::to_string(paramId) + " not found");
}

ParamInterface* BaseController::GetInternalParam(int32_t /*index*/, int32_t /*slot*/)
{
    return nullptr;
}

ParamInterface* BaseController::GetReservedInternalParam(int32_t index, int32_t /*slot*/)
{
    const bool known = index >= 0 && index < static_cast<int32_t>(kControllerInternalCount);
    const std::string name = known ? kReservedInternalNames[index] : std::to_string(index);
    throw std::out_of_range("ParamInterface for reserved internal " + name + " not found");
}

void BaseController::ExecuteSpecialCommand(int32_t /*source*/, uint32_t /*paramId*/, const ParamValue& /*value*/,
                                           int32_t /*force*/)
{
}

float BaseController::GetParamValue(uint32_t /*paramId*/)
{
    return 0.0f;
}

void BaseController::GetParamData(uint32_t /*paramId*/, uint64_t& size, const void*& data, bool& modified)
{
    size = 0;
    data = nullptr;
    modified = false;
}

bool BaseController::IsPresetManagerLoading() const
{
    return mPresetManager != nullptr && mPresetLoadingValue != 0;
}

bool BaseController::IsBuildingInterface(uint32_t /*slot*/) const
{
    return false;
}

void BaseController::SetParamName(uint32_t paramId, const std::string& name)
{
    mDescProxy.SetNameOverride(paramId, name);
}

void BaseController::SetParamDefaultValue(uint32_t /*paramId*/, float /*value*/)
{
}

void BaseController::SetParamMapping(uint32_t paramId, const MappingTools::PotardMapping& mapping)
{
    mDescProxy.SetParamMapping(paramId, mapping);
}

void BaseController::SetParamUnit(uint32_t paramId, const std::string& unit)
{
    mDescProxy.SetParamUnit(paramId, unit);
}

ParamIdFromName BaseController::GetFunParamNameToId(uint32_t slot)
{
    return [this, slot](const std::string& name) -> unsigned {
        uint32_t id = 0;
        return mDescProxy.FindSlotParamIdByName(slot, name, id) ? id : kInvalidParamId;
    };
}

void BaseController::BuildActionsNode(uint32_t slot, const XmlTools::Node* node,
                                      JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    if (slot >= kSlotCount)
        throw std::out_of_range("BuildActionsNode: slot " + std::to_string(slot));
    ActionDescription::BuildActionsNode(*this, slot, mSlots[slot].mActions, node, shared);
}

void BaseController::CreateParamAction(std::unique_ptr<IParamAction>& /*out*/, uint32_t /*slot*/,
                                       const XmlTools::Node* /*node*/,
                                       JuceKelvoraLib::DeclarativeUI::SShared& /*shared*/,
                                       const ParamIdFromName& /*paramIdFromName*/)
{
}

std::unique_ptr<JuceKelvoraLib::ISamplesManager> BaseController::CreateSamplesManager(
    const XmlTools::Node* /*node*/, const std::string& /*name*/, const ParamIdFromName& /*paramIdFromName*/,
    int32_t /*instrumentIndex*/, bool /*flag*/)
{
    return nullptr;
}

bool BaseController::IsMidiAssignModeOn()
{
    return false;
}

void BaseController::ParamChangedNotification(uint32_t /*paramId*/, const ParamValue& /*value*/,
                                              int32_t /*source*/)
{
}

InstrumentParamDesc* BaseController::GetSlotParamDesc(uint32_t slot)
{
    return mDescProxy.HasInstrument(slot) ? &mDescProxy.GetInstrumentParamDesc(slot) : nullptr;
}

float BaseController::GetParamValue(uint32_t /*paramId*/, bool* /*changed*/)
{
    return 0.0f;
}

void BaseController::GetParamData(uint32_t /*paramId*/, uint32_t& size, const void*& data, bool* changed)
{
    size = 0;
    data = nullptr;
    if (changed != nullptr)
        *changed = false;
}
} // namespace WrapperLib
