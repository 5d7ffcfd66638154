// The slots' preferences: parameters kept in the user's preferences file.

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/KelvoraProcessor/PlugInsManager.h"
#include "wrapperlib/src/Params/ParamId.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace WrapperLib
{
namespace
{
bool HasFloatEntry(const Preferences& preferences, const std::string& name)
{
    const std::vector<Preferences::SFloatEntry>& entries = preferences.GetParams();
    return std::any_of(entries.begin(), entries.end(),
                       [&name](const Preferences::SFloatEntry& entry) { return entry.mName == name; });
}

bool HasDataEntry(const Preferences& preferences, const std::string& name)
{
    const std::vector<Preferences::SDataEntry>& entries = preferences.GetDataParams();
    return std::any_of(entries.begin(), entries.end(),
                       [&name](const Preferences::SDataEntry& entry) { return entry.mName == name; });
}

// Saturates instead of leaving an out-of-range conversion undefined; NaN reads as 0.
int32_t ToInt(float value)
{
    if (std::isnan(value))
        return 0;
    constexpr float kMin = static_cast<float>(std::numeric_limits<int32_t>::min());
    constexpr float kMax = 2147483520.0f; // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(value, kMin, kMax));
}
} // namespace

void BaseController::ApplySlotPreferences(uint32_t slot)
{
    if (slot >= kSlotCount || (slot != 0 && mSlots[slot].mInstrumentIndex == 0))
        return;
    const Preferences& preferences = mSlots[slot].mPreferences;

    // During initialize the main processor has not had its values yet: they go to it directly.
    PlugInHandler* handler = nullptr;
    bool direct = slot == 0 && !mInitialized;
    auto mainHandler = [&]() -> PlugInHandler* {
        if (handler == nullptr && direct)
        {
            if (mPlugInsManager != nullptr && mPlugInsManager->GetSlotCount() > 0)
                handler = mPlugInsManager->GetHandler(0);
            if (handler == nullptr)
            {
                CLog::Instance()->Log("process", CLog::kError, "invalid processor slot id");
                direct = false;
            }
        }
        return handler;
    };
    auto idOf = [&](const std::string& name, uint32_t& outId) {
        uint32_t localId = 0;
        if (!mDescProxy.FindParamIdByName(slot, name, localId))
            return false;
        outId = MakeFullParamId(slot, localId);
        return true;
    };

    for (const Preferences::SFloatEntry& entry : preferences.GetParams())
    {
        uint32_t id = 0;
        if (!idOf(entry.mName, id))
            continue;
        SetParamValue(kSourceProgrammatic, id, entry.mValue);
        const ParamDescriptor& descriptor = GetParamDescriptor(id);
        if (descriptor.mProcessorParamIndex == -1 || mainHandler() == nullptr)
            continue;
        // The processor takes list parameters as its own item values, as every other send does.
        Processor::ParameterPacket packet{};
        if (handler->CreateParameterPacket(descriptor, packet, entry.mValue))
            handler->SetParameterValue(static_cast<uint32_t>(descriptor.mProcessorParamIndex), packet.mValue);
    }

    for (const Preferences::SDataEntry& entry : preferences.GetDataParams())
    {
        uint32_t id = 0;
        if (!idOf(entry.mName, id))
            continue;
        SetParamValue(kSourceProgrammatic, id, ParamValue(entry.mBytes.data(), entry.mBytes.size()));
        const ParamDescriptor& descriptor = GetParamDescriptor(id);
        if (descriptor.mProcessorParamIndex == -1 || mainHandler() == nullptr)
            continue;
        uint32_t size = static_cast<uint32_t>(entry.mBytes.size());
        handler->SetParameterData(static_cast<uint32_t>(descriptor.mProcessorParamIndex), entry.mBytes.data(), &size);
    }
}

bool BaseController::SavePreferences(uint32_t slot, int32_t paramId)
{
    if (slot >= kSlotCount)
        return false;
    if (slot != 0 && mSlots[slot].mInstrumentIndex == 0)
        return true;
    Preferences& preferences = mSlots[slot].mPreferences;

    if (paramId != -1)
    {
        const uint32_t id = static_cast<uint32_t>(paramId);
        const ParamDescriptor& descriptor = GetParamDescriptor(id);
        ParamInterface* parameter = FindParam(id);
        // An entry needs a name and something to hold.
        if (!descriptor.mName.empty() && parameter != nullptr)
        {
            const ParamValue& value = parameter->GetValue();
            if (descriptor.mDefaultValue.IsFloat())
            {
                preferences.SetFloat(descriptor.mName, GetParamValue(id, nullptr));
            }
            else
            {
                const void* data = nullptr;
                uint64_t size = 0;
                value.GetDataPointer(data, size);
                preferences.SetData(descriptor.mName, static_cast<const uint8_t*>(data), size);
            }
        }
        return preferences.Save();
    }

    CLog* log = CLog::Instance();
    try
    {
        const uint32_t count = mDescProxy.GetInternalParamCount(slot);
        for (uint32_t index = 0; index < count; ++index)
        {
            if (mDescProxy.IsIndexOutOfRange(slot, index, false))
                continue;
            const uint32_t id = BuildParamId(slot, index, false);
            const ParamDescriptor& descriptor = GetParamDescriptor(id);
            if ((descriptor.mFlags & kSavedInPrefFile) == 0 || LookUpParam(id) == nullptr)
                continue;
            uint32_t size = 0;
            const void* data = nullptr;
            GetParamData(id, size, data, nullptr);
            const bool optimized = (descriptor.mFlags & kOptimizeSave) != 0;
            if (descriptor.mDefaultValue.IsFloat())
            {
                if (size != sizeof(float) || data == nullptr)
                    continue;
                const float value = *static_cast<const float*>(data);
                // An entry already in the file takes the default too, or the old value would
                // come back at the next start.
                if (optimized && descriptor.mDefaultValue == value && !HasFloatEntry(preferences, descriptor.mName))
                    continue;
                preferences.SetFloat(descriptor.mName, value);
            }
            else
            {
                const ParamValue current(data, size);
                if (optimized && descriptor.mDefaultValue == current && !HasDataEntry(preferences, descriptor.mName))
                    continue;
                preferences.SetData(descriptor.mName, static_cast<const uint8_t*>(data), size);
            }
        }
    }
    catch (const std::exception& error)
    {
        log->Log("internal", CLog::kError, LOG_SOURCE, " [ ", "SavePreferences", " ] ", error.what());
    }

    try
    {
        const uint32_t count = mDescProxy.GetVstParamCount(slot);
        for (uint32_t index = 0; index < count; ++index)
        {
            if (mDescProxy.IsIndexOutOfRange(slot, index, true))
                continue;
            const uint32_t id = BuildParamId(slot, index, true);
            const ParamDescriptor& descriptor = GetParamDescriptor(id);
            if ((descriptor.mFlags & kSavedInPrefFile) == 0 || LookUpParam(id) == nullptr)
                continue;
            preferences.SetFloat(descriptor.mName, GetParamValue(id, nullptr));
        }
    }
    catch (const std::exception& error)
    {
        log->Log("internal", CLog::kError, LOG_SOURCE, " [ ", "SavePreferences", " ] ", error.what());
    }
    return preferences.Save();
}

bool BaseController::GetPrefValue(const std::string& name, int32_t& outValue) const
{
    float value = 0.0f;
    if (!mSlots[0].mPreferences.GetGuiFloat(name, value))
        return false;
    outValue = ToInt(value);
    return true;
}

bool BaseController::GetPrefText(const std::string& name, std::string& outText) const
{
    return mSlots[0].mPreferences.GetString(name, outText);
}

void BaseController::SetPrefValue(const std::string& name, float value)
{
    mSlots[0].mPreferences.SetGuiFloat(name, value);
}

void BaseController::SetPrefText(const std::string& name, const std::string& text)
{
    mSlots[0].mPreferences.SetString(name, text);
}
} // namespace WrapperLib
