// What the message listener does on the message thread for a host state, a slot refresh and
// the mono or stereo default preset.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/Params/BaseParameter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include "basictools/Log.h"

#include <algorithm>
#include <vector>

namespace WrapperLib
{
namespace
{
constexpr uint32_t kAllSlots = 0xFFFFFFFFu;
constexpr int32_t kReasonPresetLoaded = 4;
constexpr int32_t kReasonProgrammatic = 2;
constexpr int32_t kReservedMidiController = 7;
constexpr int32_t kReservedMidiControllerName = 8;
const char* const kStandaloneHostName = "Standalone Kelvora";

// Suspends the mapping-family selection for as long as a host state is being applied, and
// whatever way the application ends: a failed state must not leave the mappings frozen.
class SelectionSuspension
{
public:
    explicit SelectionSuspension(ParamMappingMgr& manager) : mManager(manager)
    {
        mManager.SetPartSelectionSuspended(true);
    }
    ~SelectionSuspension() { mManager.SetPartSelectionSuspended(false); }
    SelectionSuspension(const SelectionSuspension&) = delete;
    SelectionSuspension& operator=(const SelectionSuspension&) = delete;

private:
    ParamMappingMgr& mManager;
};

// The text of a data value. The bytes come from a saved state, so they may lack their
// terminating zero: nothing past the value's size is read.
std::string ReadText(const ParamValue& value)
{
    if (!value.IsData())
        return {};
    const void* bytes = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(bytes, size);
    if (bytes == nullptr || size == 0)
        return {};
    const char* text = static_cast<const char*>(bytes);
    return std::string(text, std::find(text, text + size, '\0'));
}

// The float i / (n - 1) of the item that names the configuration in "MIDI Controller".
bool FindItemValue(const std::vector<std::string>& items, const std::string& name, float& outValue)
{
    const auto found = std::find(items.begin(), items.end(), name);
    if (found == items.end())
        return false;
    const size_t count = items.size();
    outValue = count == 1 ? 0.0f
                          : static_cast<float>(found - items.begin()) / static_cast<float>(count - 1);
    return true;
}
} // namespace

void BaseController::ApplyHostState()
{
    ApplyPendingStateQuietly();
    // A host may have read the values back before the state was applied: it is told once,
    // when every value is in place, to read them again, from the next turn of the message loop:
    // never inside its own setState, and once for the states it gave in a row.
    mHostReports.AskHostToRereadValues(true);
}

void BaseController::ApplyPendingStateQuietly()
{
    // Nothing the application moves is told to the host one value at a time.
    struct SQuietHostValues
    {
        explicit SQuietHostValues(BaseController& controller) : mController(controller)
        {
            mController.mHostReports.BeginChange();
        }
        ~SQuietHostValues() { mController.mHostReports.EndChangeUntold(); }
        SQuietHostValues(const SQuietHostValues&) = delete;
        SQuietHostValues& operator=(const SQuietHostValues&) = delete;
        BaseController& mController;
    } quiet(*this);
    // One copy of the mappings for the processing path once the state is applied and the
    // mappings' part is chosen, not one per change.
    const ParamMappingMgr::SnapshotScope snapshot(mMappingManager);
    {
        const SelectionSuspension suspension(mMappingManager);
        // However the application ends, the parameters then hold what getState must report.
        struct SPendingEnd
        {
            ~SPendingEnd() { mState.ClearPending(); }
            ControllerHostState& mState;
        } pendingEnd{mHostState};
        setStateFromPresetData(mHostState.GetPendingState(), true);
        if (mHostName != kStandaloneHostName)
        {
            // The state brings back the MIDI controller configuration it was saved with.
            const std::string name =
                ReadText(GetReservedInternalParam(kReservedMidiControllerName, 0)->GetValue());
            if (!mMidiLearn.HasControllerConfig(name))
            {
                CSingleton<CLog>::Instance()->Log("state", CLog::kWarning,
                                                  "Unknown midi controller config in the state, kept the current one: \"",
                                                  name, "\"");
            }
            else
            {
                mMidiLearn.SelectControllerConfig(name);
                mHardware.GetOutputMidiManager().SendControllerInit(name);
                CSingleton<CLog>::Instance()->Log("state", CLog::kNotice, "Reset the midi controller config to ",
                                                  name, " for state except for standalone");
                ParamInterface* controller = GetReservedInternalParam(kReservedMidiController, 0);
                float value = 0.0f;
                if (FindItemValue(GetParamDescriptor(controller->GetId()).GetItemTexts(), name, value))
                    SetParamValue(kSourceProgrammatic, controller->GetId(), value);
            }
        }
    }
    mMappingManager.SelectCurrentPart(0);
}

void BaseController::RefreshSlotParameters(int32_t reason, uint32_t slot)
{
    if (slot == 0 || slot == kAllSlots)
    {
        for (uint32_t each = 0; each < kSlotCount; ++each)
            if (mSlots[each].mRefreshPending && mSlots[each].mInstrumentIndex != 0)
                NotifySlotParameters(each, reason);
    }
    else if (slot < kSlotCount && mSlots[slot].mRefreshPending)
    {
        NotifySlotParameters(slot, reason);
    }
    if (reason != kReasonPresetLoaded)
        return;
    // A preset was loaded into the slot.
    if (slot >= kSlotCount)
    {
        CSingleton<CLog>::Instance()->Log("message", CLog::kError, LOG_SOURCE, " [ RefreshSlotParameters ] ",
                                          "preset loaded into no slot ", slot);
        return;
    }
    mMappingManager.SelectCurrentPart(slot);
    if (slot == 0)
    {
        // The new sound's controls start from their own values: no CC picks up where the
        // previous preset's controls were.
        mMidiLearn.ResetTakeoverStates();
        mHardware.GetHardwareDisplay().ResetPresetState();
    }
    else
    {
        mSlots[slot].mPreferences.Load();
        mSlotPreferences.Apply(slot);
    }
    if (mPresetManager != nullptr)
        CorrectCurrentPart(*mPresetManager);
    // The browser takes the applied preset as its current one; the load of the slot ends here,
    // with a browser or without one.
    if (mPresetManager != nullptr)
    {
        // The browser that has made no lists yet finds the entry when it makes them.
        if (JuceKelvoraLib::IPresetBrowserController* browser = mPresetManager->GetUnpreparedPresetBrowserController())
            browser->SelectEntryOfCurrentPreset(static_cast<int32_t>(slot));
        mPresetManager->SetPresetLoading(false, slot);
    }
}

void BaseController::CorrectCurrentPart(JuceKelvoraLib::IPresetManager& presets)
{
    const int32_t current = presets.GetCurrentSlot();
    if (current == 0)
        return;
    // A part shown for an empty slot moves to the one part that holds an instrument.
    const std::vector<int32_t> parts = presets.GetPartSelectionState().mPartInstrumentIds;
    int32_t part = current;
    // A preset without both part records has nothing to correct the part by.
    if (parts.size() >= 2)
    {
        if (parts[0] != 0 && parts[1] == 0)
            part = 1;
        else if (parts[0] == 0 && parts[1] != 0)
            part = 2;
    }
    presets.SetCurrentSlot(part);
}

void BaseController::LoadMonoStereoDefaultPreset(const ParamValue& selector)
{
    if (!selector.IsFloat() || (selector.GetFloat() != 1.0f && selector.GetFloat() != 0.5f))
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning,
                                          "Unknown value sent to message eLoadMonoStereoDefaultPreset in "
                                          "BaseController, will not load a default preset.");
        return;
    }
    // The host's own state wins over any default.
    if (mHostState.WasReceived())
        return;
    const float value = selector.GetFloat();
    const std::vector<const char*> names = value == 1.0f ? std::vector<const char*>{"Mono", "Factory"}
                                                         : std::vector<const char*>{"MonoToStereo", "Stereo", "Factory"};
    bool loaded = false;
    for (size_t i = 0; i < names.size() && !loaded; ++i)
        loaded = LoadInitPreset(names[i]);
    // The start-up record still holds whatever it held before: applying it would not be
    // the preset asked for.
    if (!loaded)
        return;

    if (mDescProxy.HasInstrument(0))
    {
        const InstrumentParamDesc& table = mDescProxy.GetInstrumentParamDesc(0);
        for (const auto& parameter : mSlots[0].mInternalParameters)
        {
            if (parameter == nullptr)
                continue;
            const uint32_t id = parameter->GetId();
            const ParamDescriptor* descriptor = table.FindDescriptor(GetSlotLocalParamId(id));
            if (descriptor == nullptr || descriptor->mName != "Variations")
                continue;
            if (!IsInternalParamId(id))
            {
                CSingleton<CLog>::Instance()->Log("internal", CLog::kError, "This id is Not a Internal ParamId");
                continue;
            }
            if (auto* base = dynamic_cast<BaseParameter*>(parameter.get()))
            {
                base->StoreValueAndNotify(value, kReasonProgrammatic, BaseParameter::kNotifyAlways);
            }
            else
            {
                parameter->SetValue(value, kReasonProgrammatic);
                parameter->NotifyListeners(kReasonProgrammatic);
            }
            UpdateEditedVariationIndex(value);
        }
    }
    setStateFromPresetData(mInitPreset, false);
}

void BaseController::UpdateEditedVariationIndex(float selector)
{
    const JuceKelvoraLib::SInstrumentVariation* variation =
        JuceKelvoraLib::FindInstrumentVariation(JuceKelvoraLib::kThisInstrumentId);
    if (variation == nullptr || mPresetManager == nullptr)
        return;
    // The browser and the saved preset show the variation the default preset was chosen for.
    JuceKelvoraLib::PresetDataId identity = mPresetManager->GetEditedPreset().mPreset.mId;
    const size_t names = variation->mNames.size();
    identity.mVariationIndex = names == 0 ? 0 : static_cast<int32_t>(static_cast<float>(names - 1) * selector);
    mPresetManager->SetEditedPresetState(identity, static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId));
}
} // namespace WrapperLib
