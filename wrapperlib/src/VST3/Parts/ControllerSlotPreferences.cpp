/*
 * Moves values between a slot's preferences and its parameters, and reaches both only through the
 * hooks. Applying walks the stored entries, finds each parameter by name and sets it, with an
 * extra direct send for the main slot while its processor still waits for values. Saving goes the
 * other way: it collects current values into the preferences object and then has that object save
 * itself. The named settings bypass the parameters and work on slot 0's preferences alone.
 */
#include "wrapperlib/src/VST3/Parts/ControllerSlotPreferences.h"

#include "enginelib/src/Params/ParamId.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace WrapperLib
{
namespace
{
// Exact name match by linear scan. SaveAll asks it last, after the cheaper flag and default tests,
// so the scan runs only for an optimised parameter at its default.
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
    // Has to come before the clamp: comparisons with NaN are false, so std::clamp would hand it
    // through to the cast.
    if (std::isnan(value))
        return 0;
    // The lower limit, -2^31, is exact as a float, while 2^31 - 1 is not and would round up to
    // 2^31, one past the range. So 3e9 gives 2147483520, and -2.7 is cut to -2.
    constexpr float kMin = static_cast<float>(std::numeric_limits<int32_t>::min());
    constexpr float kMax = 2147483520.0f; // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(value, kMin, kMax));
}
} // namespace

void ControllerSlotPreferences::Apply(uint32_t slot)
{
    const Preferences* preferences = mHooks.SlotPreferences(slot);
    if (preferences == nullptr)
        return;

    // During initialize the main processor has not had its values yet: they go to it directly,
    // once it is known to be there.
    bool direct = slot == 0 && mHooks.MainProcessorNeedsDirectValues();
    // Makes the processor question a one-time one per call, put at the first entry that has a
    // processor index. A missing processor is thus logged once, not per entry, and not at all when
    // no entry would be sent.
    bool checked = false;
    auto sendsDirectly = [&](const ParamDescriptor& descriptor) {
        if (!direct || descriptor.mProcessorParamIndex == -1)
            return false;
        if (!checked)
        {
            checked = true;
            if (!mHooks.HasMainProcessor())
            {
                CLog::Instance()->Log("process", CLog::kError, "invalid processor slot id");
                direct = false;
            }
        }
        return direct;
    };

    for (const Preferences::SFloatEntry& entry : preferences->GetParams())
    {
        uint32_t id = 0;
        if (!mHooks.FindSlotParamId(slot, entry.mName, id))
            continue;
        // The controller's own value is set in every case; the direct send below comes on top of
        // it and does not replace it.
        mHooks.SetPreferredValue(id, ParamValue(entry.mValue));
        const ParamDescriptor& descriptor = mHooks.PreferenceDescriptor(id);
        if (sendsDirectly(descriptor))
            mHooks.SendToMainProcessor(descriptor, entry.mValue);
    }

    for (const Preferences::SDataEntry& entry : preferences->GetDataParams())
    {
        uint32_t id = 0;
        if (!mHooks.FindSlotParamId(slot, entry.mName, id))
            continue;
        mHooks.SetPreferredValue(id, ParamValue(entry.mBytes.data(), entry.mBytes.size()));
        const ParamDescriptor& descriptor = mHooks.PreferenceDescriptor(id);
        if (sendsDirectly(descriptor))
            mHooks.SendDataToMainProcessor(descriptor, entry.mBytes.data(), static_cast<uint32_t>(entry.mBytes.size()));
    }
}

bool ControllerSlotPreferences::Save(uint32_t slot, int32_t paramId)
{
    Preferences* preferences = mHooks.SlotPreferences(slot);
    if (preferences == nullptr)
        return true;
    // Both branches end in the file save below, even when no entry was written.
    if (paramId != -1)
        SaveOne(*preferences, static_cast<uint32_t>(paramId));
    else
    {
        // Internal ones first; a failure while collecting one kind ends that kind only.
        SaveAll(slot, *preferences, false);
        SaveAll(slot, *preferences, true);
    }
    return preferences->Save();
}

// Tests neither the save flag nor the save optimisation: the caller has chosen the parameter, so a
// value equal to its default is written too.
void ControllerSlotPreferences::SaveOne(Preferences& preferences, uint32_t paramId)
{
    const ParamDescriptor& descriptor = mHooks.PreferenceDescriptor(paramId);
    // An entry needs a name and something to hold.
    if (descriptor.mName.empty() || !mHooks.PreferenceParamExists(paramId, true))
        return;
    // The default value's type, not the current value's, decides which kind of entry is written.
    if (descriptor.mDefaultValue.IsFloat())
    {
        preferences.SetFloat(descriptor.mName, mHooks.PreferenceParamValue(paramId));
        return;
    }
    uint32_t size = 0;
    const void* data = nullptr;
    mHooks.PreferenceParamData(paramId, size, data);
    preferences.SetData(descriptor.mName, static_cast<const uint8_t*>(data), data == nullptr ? 0 : size);
}

void ControllerSlotPreferences::SaveAll(uint32_t slot, Preferences& preferences, bool host)
{
    try
    {
        const uint32_t count = mHooks.PreferenceParamCount(slot, host);
        for (uint32_t index = 0; index < count; ++index)
        {
            if (mHooks.IsPreferenceIndexOutOfRange(slot, index, host))
                continue;
            const uint32_t id = BuildParamId(slot, index, host);
            const ParamDescriptor& descriptor = mHooks.PreferenceDescriptor(id);
            // The sweep passes over absent parameters without logging them, unlike SaveOne, where
            // one parameter was asked for by id.
            if ((descriptor.mFlags & kSavedInPrefFile) == 0 || !mHooks.PreferenceParamExists(id, false))
                continue;
            // Host parameters are kept whatever their save optimisation says.
            if (host)
            {
                preferences.SetFloat(descriptor.mName, mHooks.PreferenceParamValue(id));
                continue;
            }
            uint32_t size = 0;
            const void* data = nullptr;
            mHooks.PreferenceParamData(id, size, data);
            // Example for an optimised parameter with default 0.5: at 0.5 and without an entry,
            // nothing is written; with a stored 0.8, the entry becomes 0.5.
            const bool optimized = (descriptor.mFlags & kOptimizeSave) != 0;
            if (descriptor.mDefaultValue.IsFloat())
            {
                // Guards the cast below against reading a value of another length; an entry
                // already stored stays as it is.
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
        // Entries set before the exception remain in the preferences, and Save still goes on to
        // the other kind and the file.
        CLog::Instance()->Log("internal", CLog::kError, LOG_SOURCE, " [ ", "SavePreferences", " ] ", error.what());
    }
}

// Returns false with outValue untouched when the name has no stored value, so a caller can preset
// its default. A stored 2.9 reads as 2.
bool ControllerSlotPreferences::GetValue(const std::string& name, int32_t& outValue) const
{
    float value = 0.0f;
    if (!mHooks.SlotPreferences(0)->GetGuiFloat(name, value))
        return false;
    outValue = ToInt(value);
    return true;
}

bool ControllerSlotPreferences::GetValue(const std::string& name, float& outValue) const
{
    return mHooks.SlotPreferences(0)->GetGuiFloat(name, outValue);
}

bool ControllerSlotPreferences::GetText(const std::string& name, std::string& outText) const
{
    return mHooks.SlotPreferences(0)->GetString(name, outText);
}

// The integer reader draws on this same float, so whole numbers are exact only up to 2^24:
// 16777217 comes back as 16777216.
void ControllerSlotPreferences::SetValue(const std::string& name, float value)
{
    mHooks.SlotPreferences(0)->SetGuiFloat(name, value);
}

void ControllerSlotPreferences::SetText(const std::string& name, const std::string& text)
{
    mHooks.SlotPreferences(0)->SetString(name, text);
}
} // namespace WrapperLib
