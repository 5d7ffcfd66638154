// The slots' parameter objects and the reserved-id tables.

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Controller/ReservedParamNames.h"

#include "enginelib/src/Params/InternalParam.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

#include "basictools/Log.h"

#include <algorithm>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
constexpr uint32_t kSlotActiveEntry = 2; // "SlotActive1", then "SlotActive2"
// The source of the values a part reset gives back.
constexpr int32_t kSourcePartReset = 4;
constexpr uint32_t kLastSlotValue = BaseController::kSlotCount * kParamIdsPerSlot - 1; // 179999

// The slot's table, or null when the slot has no instrument (or its table does not exist).
const InstrumentParamDesc* SlotTable(const InstrumentParamDescProxy& proxy, uint32_t slot)
{
    if (!proxy.HasInstrument(slot))
        return nullptr;
    try
    {
        return &proxy.GetInstrumentParamDesc(slot);
    }
    catch (const std::out_of_range&)
    {
        return nullptr;
    }
}

template <std::size_t Count>
void FillByName(std::array<int32_t, Count>& table, const char* const (&names)[Count],
                const InstrumentParamDescProxy& proxy, uint32_t slot)
{
    for (std::size_t entry = 0; entry < Count; ++entry)
    {
        table[entry] = -1;
        uint32_t localId = 0;
        if (names[entry] != nullptr && proxy.FindParamIdByName(slot, names[entry], localId))
            table[entry] = static_cast<int32_t>(MakeFullParamId(slot, localId));
    }
}

// The description's texts belong to the process and outlive every instance: a parameter refers
// to them. An instance's own name or unit may change or go, so the parameter copies it.
SParamTexts TextsOf(const InstrumentParamDescProxy::SShownParam& shown)
{
    const ParamDescriptor& descriptor = shown.mDescriptor;
    return {shown.mDisplayName, &shown.mDisplayName == &descriptor.mDisplayName, shown.mUnit,
            &shown.mUnit == &descriptor.mUnit, descriptor.GetItemTexts()};
}

void LogUninitialisedDescriptor()
{
    CLog::Instance()->Log("internal", CLog::kError, "descriptor is not initialized");
}

// "Part" followed by the slot number, compared on the first five characters only.
bool NamesPart(const std::string& name, uint32_t slot)
{
    const std::string prefix = "Part" + std::to_string(slot);
    return name.size() >= 5 && name.compare(0, 5, prefix, 0, 5) == 0;
}
} // namespace

bool BaseController::CreateAndAddAllParameters(uint32_t slot, uint32_t instrumentId)
{
    CLog* log = CLog::Instance();
    if (slot >= kSlotCount)
    {
        log->Log("internal", CLog::kError, LOG_SOURCE, " [ ", "CreateAndAddAllParameters", " ] ",
                 "Bad slot id ", slot);
        return false;
    }

    mMappingManager.ResetSlotMappings(slot);
    if (slot != 0)
        mDescProxy.SetInstrumentIndexForSlot(slot, instrumentId == 0 ? -1 : static_cast<int32_t>(instrumentId));
    SControllerSlot& record = mSlots[slot];
    const InstrumentParamDesc* table = SlotTable(mDescProxy, slot);

    record.mInternalParameters.clear();
    const uint32_t internalCount = table != nullptr ? table->GetInternalParamCount() : 0;
    record.mInternalParameters.reserve(internalCount);
    for (uint32_t index = 0; index < internalCount; ++index)
    {
        const uint32_t id = BuildParamId(slot, index, false);
        const InstrumentParamDescProxy::SShownParam shown =
            mDescProxy.GetShownParam(id, table->GetInternalParamDescriptors(), index);
        const ParamDescriptor& descriptor = shown.mDescriptor;
        if (descriptor.mName.empty())
            LogUninitialisedDescriptor();
        record.mInternalParameters.push_back(
            std::make_unique<InternalParam>(id, descriptor.mHasItems, TextsOf(shown), descriptor.mDefaultValue));
    }

    const uint32_t hostCount = table != nullptr ? table->GetVstParamCount() : 0;
    if (slot == 0)
    {
        mMainHostParams.clear();
        mMainHostParams.reserve(hostCount);
    }
    else
    {
        record.mHostParameters.clear();
        record.mHostParameters.reserve(hostCount);
    }
    // The description's titles and units are widened once per process; a pool that does not
    // match the table (it grew after the pool was made) is not used.
    const HostTextPool* hostTexts = hostCount != 0 ? &table->GetHostTexts() : nullptr;
    if (hostTexts != nullptr && hostTexts->GetCount() != hostCount)
        hostTexts = nullptr;
    for (uint32_t index = 0; index < hostCount; ++index)
    {
        const uint32_t id = BuildParamId(slot, index, true);
        const InstrumentParamDescProxy::SShownParam shown =
            mDescProxy.GetShownParam(id, table->GetVstParamDescriptors(), index);
        const ParamDescriptor& descriptor = shown.mDescriptor;
        if (descriptor.mName.empty())
            LogUninitialisedDescriptor();
        // A data default reads as 0 after its log line.
        const float defaultValue = descriptor.mDefaultValue.GetFloat();
        // Only the table's own descriptor has its texts in the pool.
        SWidenedHostTexts widened{};
        const bool pooled = hostTexts != nullptr && &descriptor == &table->GetVstParamDescriptors()[index];
        if (pooled)
            widened = hostTexts->At(index);
        auto parameter =
            std::make_unique<VstParam>(id, descriptor.mHasItems, TextsOf(shown), descriptor.mVstFlags, defaultValue,
                                       descriptor.mVstUnitId, shown.mMapping, pooled ? &widened : nullptr);
        if (slot == 0)
            mMainHostParams.emplace_back(parameter.release(), false); // the list takes the reference
        else
            record.mHostParameters.push_back(std::move(parameter));
    }

    ResetPartParameters(slot);
    FillReservedTables(slot);

    if (mPresetManager == nullptr)
        return true;
    const bool loaded = mMappingManager.LoadConfig(mPresetManager.get(), static_cast<int32_t>(mSlots[0].mInstrumentIndex));
    const uint32_t catalogueIndex = slot == 0 ? record.mInstrumentIndex : instrumentId;
    try
    {
        mMappingManager.InitializeSlot(slot, static_cast<int32_t>(JuceKelvoraLib::FindInstrumentIdByFullName(
                                                 JuceKelvoraLib::GetInstrumentFullName(catalogueIndex))));
    }
    catch (const std::exception& error)
    {
        // A description whose mapping parameters do not add up: the slot has no mappings.
        log->Log("parameters", CLog::kError, LOG_SOURCE, " [ ", "CreateAndAddAllParameters", " ] ", error.what());
        return false;
    }
    return loaded;
}

void BaseController::ResetPartParameters(uint32_t slot)
{
    // A part that gets new parameters starts from the defaults of the main slot's parameters
    // that stand for it. A host state being applied brings its own values.
    if (!mInitialized || mRestoringState)
        return;
    const InstrumentParamDesc* mainTable = SlotTable(mDescProxy, 0);
    if (mainTable == nullptr)
        return;
    const std::vector<ParamDescriptor>& descriptors = mainTable->GetVstParamDescriptors();
    for (uint32_t index = 0; index < descriptors.size(); ++index)
    {
        const ParamDescriptor& descriptor = descriptors[index];
        if (!descriptor.mMappable || descriptor.mNbMapping != 1 || !descriptor.mMapAssignable ||
            !NamesPart(descriptor.mName, slot))
            continue;
        auto* parameter = dynamic_cast<BaseParameter*>(LookUpParam(BuildParamId(0, index, true)));
        if (parameter == nullptr)
            continue;
        // A host parameter holds a float; a data default reads as 0, as at creation.
        const ParamValue value = descriptor.mDefaultValue.IsFloat() ? descriptor.mDefaultValue : ParamValue(0.0f);
        parameter->StoreValueAndNotify(value, kSourcePartReset, BaseParameter::kNotifyAlways);
    }
}

void BaseController::FillReservedTables(uint32_t slot)
{
    if (SlotTable(mDescProxy, slot) == nullptr)
    {
        mMandatoryParamIds[slot].fill(-1);
        mMidiAndBrowseParamIds[slot].fill(-1);
        mControllerInternalParamIds[slot].fill(-1);
        return;
    }
    FillByName(mMandatoryParamIds[slot], ReservedParamNames::kMandatory, mDescProxy, slot);
    FillByName(mMidiAndBrowseParamIds[slot], ReservedParamNames::kHost, mDescProxy, slot);
    FillByName(mControllerInternalParamIds[slot], ReservedParamNames::kInternal, mDescProxy, slot);
}

ParamInterface* BaseController::FindParam(uint32_t paramId)
{
    if (ParamInterface* parameter = LookUpParam(paramId))
        return parameter;
    CLog::Instance()->Log("internal", CLog::kError, "Error on read parameters ", "\n[LOG] ## ",
                          "inParamId", " = ", paramId, "\n[LOG] ## ",
                          "InternalParamIds::GetParamIndex(inParamId)", " = ", paramId & kParamIdValueMask,
                          "\n[LOG] ## ", "mSlots[0].mInternalParameters.size()", " = ",
                          mSlots[0].mInternalParameters.size(), "\n[LOG] ## ",
                          "parameters.getParameterCount()", " = ", mMainHostParams.size());
    return nullptr;
}

ParamInterface* BaseController::LookUpParam(uint32_t paramId) const
{
    if (IsVstParamId(paramId))
        return LookUpVstParam(paramId);
    const uint32_t value = paramId & kParamIdValueMask;
    if (value > kLastSlotValue)
        return nullptr;
    // Decoded here rather than by DecodeParamId, which the compiler kept out of line: this is
    // the look-up every change and query of an internal parameter makes.
    const uint32_t slot = value / kParamIdsPerSlot;
    const uint32_t index = value - slot * kParamIdsPerSlot;
    const auto& internals = mSlots[slot].mInternalParameters;
    return index < internals.size() ? internals[index].get() : nullptr;
}

VstParam* BaseController::LookUpVstParam(uint32_t paramId) const
{
    // The main slot's host ids are their indices: the host's ids, asked for most, skip the division.
    if (paramId < kParamIdsPerSlot)
        return paramId < mMainHostParams.size() ? mMainHostParams[paramId].get() : nullptr;
    const uint32_t value = paramId & kParamIdValueMask;
    if (value > kLastSlotValue)
        return nullptr;
    const SParamIdParts parts = DecodeParamId(paramId);
    if (!parts.mIsVst)
        return nullptr;
    if (parts.mSlot == 0)
        return parts.mIndex < mMainHostParams.size() ? mMainHostParams[parts.mIndex].get() : nullptr;
    const auto& hosts = mSlots[parts.mSlot].mHostParameters;
    return parts.mIndex < hosts.size() ? hosts[parts.mIndex].get() : nullptr;
}

bool BaseController::GetReservedHostParamId(uint32_t entry, uint32_t slot, int32_t& outId) const
{
    if (entry >= kMandatoryCount || slot >= kSlotCount || mMandatoryParamIds[slot][entry] == -1)
        return false;
    outId = mMandatoryParamIds[slot][entry];
    return true;
}

bool BaseController::GetControllerParamId(uint32_t entry, uint32_t slot, int32_t& outId) const
{
    if (entry >= kControllerInternalCount || slot >= kSlotCount || mControllerInternalParamIds[slot][entry] == -1)
        return false;
    outId = mControllerInternalParamIds[slot][entry];
    return true;
}

const ParamDescriptor& BaseController::GetParamDescriptor(uint32_t paramId) const
{
    return mDescProxy.GetDescriptorFromParamId(paramId);
}

void BaseController::SetSlotActive(uint32_t part, uint32_t instrumentIndex)
{
    int32_t firstId = -1;
    if (!GetReservedHostParamId(kSlotActiveEntry, 0, firstId))
        return;
    // "SlotActive1" and "SlotActive2" are the only ones: any other part would name a parameter
    // that has nothing to do with slot activity.
    if (part < 1 || part >= kSlotCount)
    {
        CLog::Instance()->Log("audio_engine", CLog::kError, LOG_SOURCE, " [ ", "SetSlotActive", " ] ",
                              "no SlotActive parameter for slot ", part);
        return;
    }
    CLog::Instance()->Log("audio_engine", CLog::kNotice, "[Controller] set param SlotActive to ", instrumentIndex,
                          " on slot ", part);
    SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(firstId) + part - 1,
                  instrumentIndex != 0 ? 1.0f : 0.0f);
}

bool BaseController::IsAnySlotBusy() const
{
    return std::any_of(mSlotLoading.begin(), mSlotLoading.end(), [](bool loading) { return loading; });
}
} // namespace WrapperLib
