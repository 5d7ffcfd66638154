// The host state's hooks: what the state object asks of the controller, and the host's
// state calls forwarded to that object.

#include "wrapperlib/src/VST3/Controller/BaseControllerHostCall.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/VST3/Controller/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/Presets/PresetParamWrapper.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/Conversions/LegacyPresetTypes.h"

#include <optional>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
constexpr HostApplication kHostWithComponentState = 15;
const char* const kComponentStateHostName = "VST3-AU Wrapper";
const char* const kUnnamedState = "STATE";
} // namespace

Steinberg::tresult PLUGIN_API BaseController::getState(Steinberg::IBStream* state)
{
    // What the capture's drain moves is told, if at all, once the host's call has returned:
    // some hosts hold a lock for the whole of their state calls.
    std::optional<HostCallScope> call;
    if (IsOnMessageThread())
        call.emplace(*this, false);
    return mHostState.Write(state);
}

Steinberg::tresult PLUGIN_API BaseController::setState(Steinberg::IBStream* state)
{
    // On the message thread the state is applied inside this call; the host is asked to read
    // the values again once the call has returned.
    std::optional<HostCallScope> call;
    if (IsOnMessageThread())
        call.emplace(*this, false);
    return mHostState.Receive(state);
}

Steinberg::tresult PLUGIN_API BaseController::setComponentState(Steinberg::IBStream* state)
{
    std::optional<HostCallScope> call;
    if (IsOnMessageThread())
        call.emplace(*this, false);
    return mHostState.ReceiveComponentState(state);
}

struct BaseController::HostStateHooks final : BaseController::Hooks, IHostStateHooks
{
    explicit HostStateHooks(BaseController& owner) : mOwner(owner) {}

    bool ReadStateInputs(SStateInputs& inputs) override
    {
        if (mOwner.mPresetManager == nullptr)
            return false;
        // Only this wrapper's values can be read apart from the record they go into.
        auto* wrapper = dynamic_cast<PresetParamWrapper*>(mOwner.mPresetManager->GetPresetParamWrapper());
        if (wrapper == nullptr)
            return false;
        wrapper->SelectStateParameters();
        const JuceKelvoraLib::IPresetManager::SPresetState& edited = mOwner.mPresetManager->GetEditedPreset();
        inputs.mEdited = &edited.mPreset;
        inputs.mModified = edited.mModified;
        inputs.mVersion = wrapper->GetInstrumentVersion(static_cast<unsigned>(edited.mPreset.mId.mInstrumentIndex));
        const std::vector<unsigned> ids = wrapper->GetParameterIds(0);
        inputs.mValues.clear();
        inputs.mValues.reserve(ids.size());
        SStoredValue stored;
        for (unsigned id : ids)
            if (wrapper->ReadStoredValue(id, stored))
                inputs.mValues.push_back(stored);
        return true;
    }

    JuceKelvoraLib::PresetData MakeStateRecord(const SStateInputs& inputs) override
    {
        // As the preset manager's capture makes it: the edited preset with every value stored over it.
        JuceKelvoraLib::PresetData record = *inputs.mEdited;
        for (const SStoredValue& stored : inputs.mValues)
            PresetParamWrapper::WriteStoredValue(record, stored);
        if (record.mId.mName.empty() || record.mId.mPack.empty())
        {
            record.mId.mName = kUnnamedState;
            record.mId.mPack = kUnnamedState;
        }
        // The values are this build's: without its version a restore would convert them again
        // as if an old version had saved them. With the types brought up to date as a read does,
        // a state comes back byte for byte from the first round trip on.
        if (!inputs.mVersion.empty())
            record.mId.mInstrumentVersion = inputs.mVersion;
        JuceKelvoraLib::ConvertPresetTypes(record.mId);
        record.mId.mMetadata[ControllerHostState::kModifiedKey] = inputs.mModified ? "1" : "0";
        return record;
    }

    JuceKelvoraLib::PresetData CaptureCurrentPreset() override
    {
        SStateInputs inputs;
        if (ReadStateInputs(inputs))
            return MakeStateRecord(inputs);
        if (mOwner.mPresetManager == nullptr || mOwner.mPresetManager->GetPresetParamWrapper() == nullptr)
            throw std::runtime_error("no preset manager to capture the state");
        JuceKelvoraLib::IPresetParamWrapper& wrapper = *mOwner.mPresetManager->GetPresetParamWrapper();
        wrapper.SelectStateParameters();
        JuceKelvoraLib::PresetData record = mOwner.mPresetManager->CapturePresetData(wrapper, 0);
        const JuceKelvoraLib::IPresetManager::SPresetState& edited = mOwner.mPresetManager->GetEditedPreset();
        record.mId = edited.mPreset.mId;
        if (record.mId.mName.empty() || record.mId.mPack.empty())
        {
            record.mId.mName = kUnnamedState;
            record.mId.mPack = kUnnamedState;
        }
        record.mSlotIds = edited.mPreset.mSlotIds;
        record.mSlotChildren = edited.mPreset.mSlotChildren;
        const std::string version = wrapper.GetInstrumentVersion(static_cast<unsigned>(record.mId.mInstrumentIndex));
        if (!version.empty())
            record.mId.mInstrumentVersion = version;
        JuceKelvoraLib::ConvertPresetTypes(record.mId);
        record.mId.mMetadata[ControllerHostState::kModifiedKey] = edited.mModified ? "1" : "0";
        return record;
    }

    void PrepareStateCapture() override
    {
        if (mOwner.mProcessDataManager != nullptr && mOwner.IsOnMessageThread())
        {
            // The latest value and base of each parameter played, in one pass, whatever the
            // ring holds; then what is due of the periodic drain.
            mOwner.mProcessDataManager->TakeForHostCall();
        }
    }

    void StateWritten(const JuceKelvoraLib::PresetData& state) override
    {
        mOwner.OnStateWritten(state);
    }

    const std::string& StateDebugFolder() const override
    {
        return mOwner.mDataFolder;
    }

    bool DeliversStatesTwice() const override
    {
        return mOwner.IsAAXWrapper();
    }

    bool GivesComponentStateApart() const override
    {
        return mOwner.mHostName == kComponentStateHostName && mOwner.DetectHostApplication() == kHostWithComponentState;
    }

    void StateReceived() override
    {
        if (mOwner.mPresetManager != nullptr)
            mOwner.mPresetManager->IncrementStatistic("Session", "SetState");
        // The request to read the values of a state this one replaces is not told: this
        // state's application asks once it is in place.
        mOwner.mHostReports.DropPendingValuesRestart();
        mOwner.mMessaging.Post(BaseControllerMessageListener::eStateApplied, 2, 0.0f);
    }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewHostStateHooks(BaseController& owner)
{
    return std::make_unique<HostStateHooks>(owner);
}
} // namespace WrapperLib
