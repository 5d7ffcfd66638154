// The parameter lookups: by id, through the three reserved-id tables, the host's normalised
// read, the host-parameter information and the parameter-name dump. They read the parameter
// objects and the tables, which only initialisation writes.

#include "wrapperlib/src/VST3/Controller/BaseControllerHostCall.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/VST3/Controller/ReservedParamNames.h"

#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Assert.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace WrapperLib
{
namespace
{
constexpr const char* kNotAHostId = "This id is Not a vst ParamId";

template <std::size_t Count>
int32_t TableEntry(const ParametersModifierData::SlotIdTable<Count>& table, int32_t index, int32_t slot)
{
    if (index < 0 || static_cast<uint32_t>(index) >= Count || slot < 0 ||
        static_cast<uint32_t>(slot) >= ParametersModifierData::kSlotCount)
        return -1;
    return table[static_cast<uint32_t>(slot)][static_cast<uint32_t>(index)];
}

// The tables have no name for an index beyond them: the index stands in.
template <std::size_t Count>
std::string EntryName(const char* const (&names)[Count], int32_t index)
{
    if (index >= 0 && static_cast<uint32_t>(index) < Count && names[index] != nullptr)
        return names[index];
    return std::to_string(index);
}

void ReportInternalId()
{
    AssertDetail::SoftFailed("internal", kNotAHostId, SourceFileName(__FILE__), __LINE__);
}
} // namespace

ParamInterface* BaseController::GetParamInterface(uint32_t paramId)
{
    if (ParamInterface* parameter = LookUpParam(paramId))
        return parameter;
    CLog& log = *CLog::Instance();
    if (log.IsEnabled("internal", CLog::kError))
        log.Log("internal", CLog::kError, "paraminterface is null ", "\n[LOG] ## ", "inParamId", " = ", paramId,
                "\n[LOG] ## ", "InternalParamIds::IsInternalParam(inParamId)", " = ",
                IsInternalParamId(paramId) ? 1 : 0);
    throw std::out_of_range("ParamInterface " + std::to_string(paramId) + " not found");
}

ParamInterface* BaseController::GetInternalParam(int32_t index, int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount) || index < 0)
        return nullptr;
    const auto& internals = mSlots[static_cast<uint32_t>(slot)].mInternalParameters;
    return static_cast<uint32_t>(index) < internals.size() ? internals[static_cast<uint32_t>(index)].get() : nullptr;
}

ParamInterface* BaseController::GetMandatoryParam(int32_t index, int32_t slot)
{
    const int32_t id = TableEntry(mMandatoryParamIds, index, slot);
    return id == -1 ? nullptr : LookUpParam(static_cast<uint32_t>(id));
}

ParamInterface* BaseController::GetReservedInternalParam(int32_t index, int32_t slot)
{
    const int32_t id = TableEntry(mControllerInternalParamIds, index, slot);
    if (id == -1)
        throw std::out_of_range("ParamInterface for reserved internal " +
                                EntryName(ReservedParamNames::kInternal, index) + " not found");
    return GetParamInterface(static_cast<uint32_t>(id));
}

ParamInterface* BaseController::GetReservedVstParam(int32_t index, int32_t slot)
{
    const int32_t id = TableEntry(mMidiAndBrowseParamIds, index, slot);
    if (id == -1)
        throw std::out_of_range("ParamInterface for reserved vst " + EntryName(ReservedParamNames::kHost, index) +
                                " not found");
    return GetParamInterface(static_cast<uint32_t>(id));
}

bool BaseController::HasReservedInternalParam(int32_t index, int32_t slot) const
{
    return TableEntry(mControllerInternalParamIds, index, slot) != -1;
}

bool BaseController::HasReservedVstParam(int32_t index, int32_t slot) const
{
    return TableEntry(mMidiAndBrowseParamIds, index, slot) != -1;
}

Steinberg::Vst::ParamValue PLUGIN_API BaseController::getParamNormalized(Steinberg::Vst::ParamID id)
{
    // A host reading values (its generic editor, its automation lanes, its re-read after a
    // restart) sees what was played and what the audio side moved, latest first: read before the
    // drain's turn, its copy would keep a value the plug-in no longer holds, and a state taken
    // later would not give back what the host shows. The thread test takes a lock, so it comes
    // after the cheap tests.
    if (mProcessDataManager != nullptr &&
        (mProcessDataManager->HasUntakenPlayedValues() || mProcessDataManager->DrainMayBeDue()) &&
        IsOnMessageThread())
    {
        // A query: what the drain moved is told after it.
        const HostCallScope call(*this, false);
        mProcessDataManager->TakeForHostCall();
    }
    if (IsInternalParamId(id))
    {
        ReportInternalId();
        return 0.0;
    }
    const VstParam* parameter = LookUpVstParam(id);
    return parameter == nullptr ? 0.0 : parameter->getNormalized();
}

Steinberg::int32 PLUGIN_API BaseController::getParameterCount()
{
    return static_cast<Steinberg::int32>(mMainHostParams.size());
}

Steinberg::tresult PLUGIN_API BaseController::getParameterInfo(Steinberg::int32 paramIndex,
                                                               Steinberg::Vst::ParameterInfo& info)
{
    if (paramIndex < 0 || static_cast<size_t>(paramIndex) >= mMainHostParams.size())
        return Steinberg::kResultFalse;
    mMainHostParams[static_cast<size_t>(paramIndex)]->CopyInfoTo(info);
    return Steinberg::kResultTrue;
}

Steinberg::Vst::Parameter* BaseController::getParameterObject(Steinberg::Vst::ParamID tag)
{
    // Only the main slot's parameters are the host's: the parts' ids name nothing to it.
    if (IsInternalParamId(tag) || DecodeParamId(tag).mSlot != 0)
        return nullptr;
    return LookUpVstParam(tag);
}

bool BaseController::GetVstParamInfo(uint32_t paramId, uint8_t& flags, int32_t& itemCount, std::string& name)
{
    if (IsInternalParamId(paramId))
    {
        ReportInternalId();
        return false;
    }
    const auto* parameter = LookUpVstParam(paramId);
    if (parameter == nullptr)
        return false;
    flags = static_cast<uint8_t>(GetParamDescriptor(paramId).mVstFlags & 0xFF);
    itemCount = parameter->GetItemCount();
    name = parameter->GetName();
    return true;
}

bool BaseController::DumpParamNames(uint32_t slot)
{
    if (slot >= kSlotCount)
        return false;
    std::string desktop;
    PathTools::GetSpecialFolder(3, desktop);
    if (!desktop.empty() && desktop.back() == '/')
        desktop.pop_back();
    const SControllerSlot& record = mSlots[slot];
    const std::string path =
        desktop + "/" + JuceKelvoraLib::GetInstrumentName(record.mInstrumentIndex) + "_ParamNames.txt";
    std::ofstream file(path, std::ios::trunc);
    if (!file)
        return true;
    auto writeLine = [&file](const char* prefix, const std::string& text) {
        file << prefix << text << '\n';
        file.flush();
    };
    if (slot == 0)
    {
        for (const auto& parameter : mMainHostParams)
            writeLine("[VST] ", parameter->GetName());
    }
    else
    {
        for (const auto& parameter : record.mHostParameters)
            if (parameter != nullptr)
                writeLine("[VST] ", parameter->GetName());
    }
    for (const auto& parameter : record.mInternalParameters)
        if (parameter != nullptr)
            writeLine("[Internal] ", parameter->GetName());
    return true;
}
} // namespace WrapperLib
