// The controller's parameter services. A controller holds no parameter until initialisation
// creates them: lookups fail as their interfaces say, reads give nothing, and edits of an
// unknown id change nothing.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "wrapperlib/src/GUI/JucedGuiParamController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "basictools/Log.h"

#include <juce_events/juce_events.h>

#include <stdexcept>

namespace WrapperLib
{
namespace
{
// A failed check of a listener move, with where it was made and the two values it names.
void LogFailedAssertion(const char* category, const char* condition, int line, const char* firstName, uint32_t first,
                        const char* secondName, uint32_t second)
{
    CLog::Instance()->Log(category, CLog::kError, "assert fail  => ", condition, "\nat file : BaseController +", line,
                          "\n[LOG] ## ", firstName, " = ", first, "\n[LOG] ## ", secondName, " = ", second);
}

// The id is logged twice, whole and with its top bit cleared: 0x80000005 appears as 2147483653 and
// as 5.
void LogMissingParam(const char* condition, int line, const char* name, const char* indexName, uint32_t id)
{
    LogFailedAssertion("internal", condition, line, name, id, indexName, id & 0x7FFFFFFFu);
}
} // namespace

// Forwards a changed value to the processor's queue through mProcessDataManager. A value goes out
// when its descriptor is marked as transmitted or when its id is one of the slot's keyboard keys;
// others stop here without a log line.
void BaseController::SendToProcessor(uint32_t paramId, const ParamDescriptor& descriptor, const ParamValue& value)
{
    if (mProcessDataManager == nullptr || mPlugInsManager == nullptr)
        return;
    // The on-screen keyboard's keys are not processor parameters: the data manager turns them
    // into notes.
    const uint32_t slot = GetParamIdSlot(paramId);
    // The slot is checked before it indexes the table. A slot out of range gives -1, the same mark
    // FillReservedTables leaves for a name it did not find, so both cases mean "no keys".
    const int32_t firstKey = slot < kSlotCount ? mMandatoryParamIds[slot][kKeyboardNoteEntry] : -1;
    // The lower bound is tested before the subtraction, which is unsigned and would wrap for a
    // smaller id. With a first key of 500, id 503 gives 3 and is a key if kKeyboardKeyCount is
    // above 3, while id 499 stops at the comparison.
    const bool isKey = firstKey != -1 && paramId >= static_cast<uint32_t>(firstKey) &&
                       paramId - static_cast<uint32_t>(firstKey) < kKeyboardKeyCount;
    if (!descriptor.mTransmittedToProcessor && !isKey)
        return;
    const void* data = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(data, size);
    if (!mProcessDataManager->PushParamDataFromProcessorNotify(paramId, data, size, *mPlugInsManager))
        CLog::Instance()->Log("parameters", CLog::kError, "Processor: could not process internal paramdata (id:",
                              paramId, ")");
}

void BaseController::NotifyGuiValueChanged(uint32_t /*paramId*/,
                                           JuceKelvoraLib::DeclarativeUI::IViewControlled* /*view*/)
{
}

void BaseController::NotifyGuiBeginEdit(uint32_t /*paramId*/,
                                        JuceKelvoraLib::DeclarativeUI::IViewControlled* /*view*/)
{
}

void BaseController::NotifyGuiEndEdit(uint32_t /*paramId*/,
                                      JuceKelvoraLib::DeclarativeUI::IViewControlled* /*view*/)
{
}

// The returned number does not tell whether the listener was attached: an unknown id gets one too.
// Each call draws anew, even for a listener that already has a number.
int32_t BaseController::RegisterController(uint32_t paramId, IParamListener* listener)
{
    // An id without parameter is logged; the caller still gets its source number.
    if (ParamInterface* parameter = LookUpParam(paramId))
        parameter->AttachListener(listener);
    else
        CLog::Instance()->Log("internal", CLog::kError, "RegisterController: no parameter ", paramId);
    return NewSourceId();
}

int32_t BaseController::NewSourceId()
{
    // The counter's rule lives in ControllerSourceCounter; its second answer is where the
    // first one left it.
    ControllerSourceCounter counter(static_cast<int32_t>(mSequenceNumber));
    // The counter is a local object, so its progress has to be written back to mSequenceNumber.
    // Without the second Next the following registration would start from the same value and
    // receive the same source.
    const int32_t source = counter.Next();
    mSequenceNumber = static_cast<uint32_t>(counter.Next());
    return source;
}

// The result of DetachListener is ignored, so a listener that was not attached goes unreported
// here, unlike in ChangeRegisteredController.
void BaseController::UnregisterController(uint32_t paramId, IParamListener* listener)
{
    // The parameter may be gone with its slot's parameters: nothing left to detach from.
    if (ParamInterface* parameter = LookUpParam(paramId))
        parameter->DetachListener(listener);
    else
        LogMissingParam("param != nullptr", __LINE__, "inParamId", "InternalParamIds::GetParamIndex(inParamId)",
                        paramId);
}

void BaseController::ChangeRegisteredController(IParamListener* listener, uint32_t oldParamId,
                                                uint32_t newParamId)
{
    // An old id without parameter leaves the listener nowhere; one that was not registered
    // there is still moved.
    ParamInterface* previous = LookUpParam(oldParamId);
    if (previous == nullptr)
    {
        LogMissingParam("oldparam != nullptr", __LINE__, "inOldParamId",
                        "InternalParamIds::GetParamIndex(inOldParamId)", oldParamId);
        return;
    }
    if (!previous->DetachListener(listener))
        LogFailedAssertion("ChangeRegisteredController: must be registered previously", "was_registered", __LINE__,
                           "inOldParamId", oldParamId, "inNewParamId", newParamId);
    // The listener has already left the old parameter at this point. If the new id has no
    // parameter either, it stays attached to neither, and the log line is the only sign.
    if (ParamInterface* next = LookUpParam(newParamId))
        next->AttachListener(listener);
    else
        LogMissingParam("newparam != nullptr", __LINE__, "inNewParamId",
                        "InternalParamIds::GetParamIndex(inNewParamId)", newParamId);
}

float BaseController::GetParamValue(uint32_t paramId)
{
    return GetParamValue(paramId, nullptr);
}

void BaseController::GetParamData(uint32_t paramId, uint64_t& size, const void*& data, bool& modified)
{
    // The outputs are cleared before the look-up, so an unknown id yields size 0, null data and an
    // unmodified flag rather than whatever the caller had in them.
    size = 0;
    data = nullptr;
    modified = false;
    // dynamic_cast gives null for a null pointer as well as for another type, so one test covers
    // both. FindParam has by then logged an id without parameter.
    auto* parameter = dynamic_cast<BaseParameter*>(FindParam(paramId));
    if (parameter == nullptr)
        return;
    parameter->GetValue().GetDataPointer(data, size);
    modified = parameter->HasChanged();
}

bool BaseController::IsPresetManagerLoading() const
{
    return mPresetManager != nullptr && mPresetLoading;
}

bool BaseController::IsBuildingInterface(uint32_t slot) const
{
    return mEditor.IsGuiBuilding(slot);
}

void BaseController::SetParamName(uint32_t paramId, const std::string& name)
{
    ParamInterface* parameter = FindParam(paramId);
    // An unchanged name ends here too, which spares the host a component restart for nothing.
    if (parameter == nullptr || parameter->GetName() == name)
        return;
    parameter->SetName(name);
    // The parameter object is replaced whenever CreateAndAddAllParameters rebuilds its slot from
    // what mDescProxy shows. The override is kept there as well, outside the object that goes.
    mDescProxy.SetNameOverride(paramId, name);
    // Hosts read titles once; only they need telling, and only once they have read them.
    if (IsVstParamId(paramId) && mInitialized)
        mHostReports.RestartHostComponent(Steinberg::Vst::kParamTitlesChanged);
}

void BaseController::SetParamDefaultValue(uint32_t paramId, float value)
{
    ParamInterface* parameter = FindParam(paramId);
    if (parameter == nullptr)
        return;
    parameter->SetDefaultValue(value);
    // A host parameter carries its default a second time, in the info structure handed to the
    // host. Both copies have to change together, or host and plug-in would disagree on the
    // default.
    if (auto* hostParameter = dynamic_cast<VstParam*>(parameter))
        hostParameter->getInfo().defaultNormalizedValue = value;
}

void BaseController::SetParamMapping(uint32_t paramId, const MappingTools::PotardMapping& mapping)
{
    if (auto* hostParameter = dynamic_cast<VstParam*>(FindParam(paramId)))
        hostParameter->SetMapping(mapping);
    // This stands outside the test: mDescProxy is given the mapping even when the id names an
    // internal parameter or none at all.
    mDescProxy.SetMappingOverride(paramId, mapping);
}

void BaseController::SetParamUnit(uint32_t paramId, const std::string& unit)
{
    if (auto* parameter = dynamic_cast<BaseParameter*>(FindParam(paramId)))
        parameter->SetUnit(unit);
    mDescProxy.SetUnitOverride(paramId, unit);
}

ParamIdFromName BaseController::GetFunParamNameToId(uint32_t slot)
{
    // The name is resolved at each call, against the slot's description as it is then. The
    // function holds a plain pointer to the controller and must not be called after the controller
    // is gone. A miss gives kInvalidParamId, since 0 is a real id: the main slot's first host
    // parameter.
    return [this, slot](const std::string& name) -> unsigned {
        uint32_t id = 0;
        return mDescProxy.FindSlotParamIdByName(slot, name, id) ? id : kInvalidParamId;
    };
}

uint32_t BaseController::GetParamIdFromName(uint32_t slot, const std::string& name)
{
    return GetFunParamNameToId(slot)(name);
}

JuceKelvoraLib::IParameterController* BaseController::CreateParameterController(
    uint32_t paramId, JuceKelvoraLib::DeclarativeUI::SmartComponent* owner,
    JuceKelvoraLib::DeclarativeUI::IViewControlled* view)
{
    // LookUpParam is used instead of FindParam, so a missing parameter gives null without a log
    // line.
    if (LookUpParam(paramId) == nullptr)
        return nullptr;
    // No reference to the new object is kept here; the caller gets the raw pointer. The object
    // receives pointers to this controller and to two of its members, so the controller has to
    // outlive its use.
    return new JucedGuiParamController(this, paramId, owner, view, &GetParamDescriptor(paramId),
                                       &mMappingManager, &mDescProxy);
}

InstrumentParamDesc* BaseController::GetSlotParamDesc(uint32_t slot)
{
    return mDescProxy.HasInstrument(slot) ? &mDescProxy.GetInstrumentParamDesc(slot) : nullptr;
}

float BaseController::GetParamValue(uint32_t paramId, bool* changed)
{
    auto* parameter = dynamic_cast<BaseParameter*>(FindParam(paramId));
    if (parameter == nullptr)
        return 0.0f;
    // Written only for a parameter that was found: with an unknown id the caller's flag keeps its
    // earlier value, so set it before the call.
    if (changed != nullptr)
        *changed = parameter->HasChanged();
    return parameter->GetValue().GetFloat();
}

void BaseController::GetParamData(uint32_t paramId, uint32_t& size, const void*& data, bool* changed)
{
    // The types of these two locals select the 64-bit overload. Passing the bool pointer on with a
    // 32-bit size would make this function call itself.
    uint64_t wide = 0;
    bool modified = false;
    GetParamData(paramId, wide, data, modified);
    size = static_cast<uint32_t>(wide);
    if (changed != nullptr)
        *changed = modified;
}
} // namespace WrapperLib
