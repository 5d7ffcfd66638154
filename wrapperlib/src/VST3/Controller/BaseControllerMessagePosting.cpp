// Requests from other threads, carried to the message thread by the message listener, and
// the two operations the listener shares with the editor: the slot notification and the
// sample-rate warning.

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/OwnMessageLoop.h"

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "enginelib/src/Params/BaseParameter.h"

#include "basictools/Assert.h"
#include "basictools/Log.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <exception>
#include <optional>

namespace WrapperLib
{
namespace
{
// The reasons whose notification leaves out what a load did not change.
constexpr int32_t kReasonParametersLoaded = 1;
constexpr int32_t kReasonPresetLoaded = 4;

const char* const kSampleRateWarning =
    "This audio engine doesn't support sample rates higher than 96kHz. The sound can be degraded.";

// A parameter that is not a BaseParameter cannot tell; it counts as changed.
bool HasChanged(ParamInterface& parameter)
{
    const BaseParameter* base = parameter.AsBaseParameter();
    return base == nullptr || base->HasChanged();
}

// host: the host parameter, whose changed flag is asked only where it decides.
// loaded: the flags of what the load brought (a restored state brings more than a preset).
bool ShouldNotify(uint64_t flags, int32_t reason, ParamInterface* host, uint64_t loaded)
{
    if ((flags & kIgnoreOnLoad) != 0)
        return false;
    if (reason == kReasonPresetLoaded && (flags & loaded) == 0)
        return false;
    // A host parameter with kOptimizeLoad that a load left alone already shows its value.
    const bool loadReason = reason == kReasonPresetLoaded || reason == kReasonParametersLoaded;
    return !(host != nullptr && loadReason && (flags & kOptimizeLoad) != 0 && !HasChanged(*host));
}

// A parameter of ours that nobody listens to has nothing to tell: most of an instance's
// parameters at its start, when only the actions and mappings listen.
bool Unheard(ParamInterface& parameter)
{
    const BaseParameter* base = parameter.AsBaseParameter();
    return base != nullptr && !base->HasListeners();
}

void NotifyInternal(const InstrumentParamDesc& table, ParamInterface& parameter, int32_t reason, uint64_t loaded)
{
    const uint32_t id = parameter.GetId();
    if (!IsInternalParamId(id))
    {
        CSingleton<CLog>::Instance()->Log("internal", CLog::kError, "This id is Not a Internal ParamId");
        return;
    }
    if (Unheard(parameter))
        return;
    const ParamDescriptor* descriptor = table.FindDescriptor(GetSlotLocalParamId(id));
    if (descriptor != nullptr && ShouldNotify(descriptor->mFlags, reason, nullptr, loaded))
        parameter.NotifyListeners(reason);
}

void NotifyHostParameter(const InstrumentParamDesc& table, ParamInterface& parameter, int32_t reason,
                         uint64_t loaded)
{
    const uint32_t id = parameter.GetId();
    if (IsInternalParamId(id))
    {
        SoftAssert("internal", false, "This id is Not a vst ParamId");
        return;
    }
    if (Unheard(parameter))
        return;
    const ParamDescriptor* descriptor = table.FindDescriptor(GetSlotLocalParamId(id));
    if (descriptor != nullptr && ShouldNotify(descriptor->mFlags, reason, &parameter, loaded))
        parameter.NotifyListeners(reason);
}
} // namespace

void BaseController::PostToControllerThread(std::function<void()> task)
{
    // A task is the caller's own: it outlives the controller safely or checks that it may run.
    juce::MessageManager::callAsync([task = std::move(task)] {
        try
        {
            task();
        }
        catch (const std::exception& error)
        {
            CSingleton<CLog>::Instance()->Log("message", CLog::kError, "posted task failed: ", error.what());
        }
        catch (...)
        {
            CSingleton<CLog>::Instance()->Log("message", CLog::kError, "posted task failed");
        }
    });
}

std::shared_ptr<Vst2::IMessageLoop> BaseController::MakeMessageLoop(std::function<void()> tick)
{
    return std::make_shared<OwnMessageLoop>(std::move(tick), kTickMilliseconds);
}

void BaseController::NotifySlotParameters(uint32_t slot, int32_t reason)
{
    if (slot >= kSlotCount)
    {
        CSingleton<CLog>::Instance()->Log("internal", CLog::kError, LOG_SOURCE, " [ NotifySlotParameters ] ",
                                          "no slot ", slot);
        return;
    }
    SControllerSlot& record = mSlots[slot];
    record.mRefreshPending = false;
    if (!mDescProxy.HasInstrument(slot))
        return;
    const InstrumentParamDesc& table = mDescProxy.GetInstrumentParamDesc(slot);
    // A restored state also brings the song's own values ("Input Level"): their views follow.
    const uint64_t loaded = mRestoringState ? kSavedInPreset | kSavedInState : kSavedInPreset;

    // The mapping manager hears every mapped parameter told here and would publish its
    // processing copy once for each (fourteen times per editor opening): once at the end.
    const ParamMappingMgr::SnapshotScope publication(mMappingManager, false);
    // Listeners may rebuild views, but not the parameter lists: indices stay valid.
    for (size_t i = 0; i < record.mInternalParameters.size(); ++i)
        if (record.mInternalParameters[i] != nullptr)
            NotifyInternal(table, *record.mInternalParameters[i], reason, loaded);

    if (slot == 0)
    {
        // The main slot's host parameters live in the edit controller's container, their ids
        // their indices.
        const size_t count = std::min<size_t>(table.GetVstParamCount(), mMainHostParams.size());
        for (size_t index = 0; index < count; ++index)
        {
            VstParam* parameter = mMainHostParams[index].get();
            if (parameter != nullptr && parameter->HasListeners())
                NotifyHostParameter(table, *parameter, reason, loaded);
        }
        return;
    }
    for (size_t i = 0; i < record.mHostParameters.size(); ++i)
        if (record.mHostParameters[i] != nullptr)
            NotifyHostParameter(table, *record.mHostParameters[i], reason, loaded);
}

namespace
{
// The open editor's message popup shows the text; false without an editor or a popup.
bool ShowInEditorPopup(ControllerEditor& editor, const char* what, const char* title, const std::string& text)
{
    JucedUIBuilder* builder = editor.GetUIBuilder(0);
    if (builder == nullptr)
        return false;
    auto* popup = dynamic_cast<JuceKelvoraLib::DeclarativeUI::IMessagePopup*>(builder->FindComponent("MessagePopup"));
    // The message thread's caller is no place for an exception: the log says what is missing.
    if (popup == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Mandatory component MessagePopup not found");
        return false;
    }
    return !JuceKelvoraLib::LoggedFailureOf("controller", what, [&] {
        popup->ShowInfo();
        popup->SetTitleText(title);
        popup->SetMessage(text);
        popup->SetButton(0, "Ok", [] { return true; }, true, true);
        popup->OpenComponent(std::string());
    });
}
} // namespace

void BaseController::ShowSampleRateWarning()
{
    // From now on every opening of the editor shows the warning again.
    mSampleRateWarningNotNeeded = false;
    CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Warning: ", kSampleRateWarning);
    // An open editor shows it in its message popup; a closed one at its next opening.
    ShowInEditorPopup(mEditor, "sample-rate warning", "Warning", kSampleRateWarning);
    mHostReports.RestartHostComponent(Steinberg::Vst::kLatencyChanged);
}

void BaseController::TellWriteFailure(const std::string& path)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Cannot write ", path);
    // Told once: every later change fails alike. Without an editor (or off the message
    // thread) a later failure tells it.
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (mToldWriteFailures.count(path) != 0 || messages == nullptr || !messages->isThisTheMessageThread())
        return;
    if (ShowInEditorPopup(mEditor, "write failure", "Error",
                          path + " could not be written: your change holds until the plug-in closes, and is lost "
                                 "then."))
        mToldWriteFailures.insert(path);
}

bool BaseController::setStateFromPresetData(const JuceKelvoraLib::PresetData& preset, bool fromHost)
{
    if (mPresetManager == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning, LOG_SOURCE, " [ setStateFromPresetData ] ",
                                          "no preset manager, preset not applied");
        return false;
    }
    // Both flags hold for this load only, however it ends: left set, the audio side would
    // stay silent and every later load would count as a restore.
    struct SRestoring
    {
        explicit SRestoring(BaseController& controller) : mController(controller)
        {
            mController.mRestoringState = true;
            mController.mHostState.SetApplying(true);
        }
        ~SRestoring()
        {
            mController.mHostState.SetApplying(false);
            mController.mRestoringState = false;
        }
        SRestoring(const SRestoring&) = delete;
        SRestoring& operator=(const SRestoring&) = delete;
        BaseController& mController;
    };
    try
    {
        const SRestoring restoring(*this);
        // The load converts the record it applies. The pending state is this controller's and
        // serves no one once applied: it is loaded itself, its slots as received kept aside.
        // Any other record is the caller's and is loaded from a copy.
        const bool pending = &preset == &mHostState.GetPendingState();
        std::optional<JuceKelvoraLib::PresetData> copy;
        JuceKelvoraLib::PresetData received;
        if (pending)
        {
            received.mSlotIds = preset.mSlotIds;
            received.mSlotChildren = preset.mSlotChildren;
        }
        else
        {
            copy.emplace(preset);
        }
        const bool loaded = mPresetManager->Load(pending ? mHostState.PendingStateToApply() : *copy, 0);
        // The load keeps the edited preset's own slots; a record from elsewhere brings its own.
        if (&preset != &mPresetManager->GetEditedPreset().mPreset)
            mPresetManager->SetEditedPresetSlots(pending ? received : preset);
        ShowHardwareDisplayText("Preset:\n" + preset.mId.mName);
        // A host state says whether the user had changed the preset it holds.
        const auto modified = preset.mId.mMetadata.find(kStateModifiedKey);
        if (loaded && fromHost && modified != preset.mId.mMetadata.end() && modified->second == "1")
        {
            mPresetManager->SetEditedPresetModified(true);
            // The browser shows the modified mark with the preset it announces.
            mPresetManager->AnnounceSlotPreset(mPresetManager->GetEditedPreset().mPreset.mId, 0, -1);
        }
        return loaded;
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, " [ setStateFromPresetData ] ",
                                          "preset not applied: ", error.what());
        return false;
    }
}

struct BaseController::MessageHooks final : BaseController::Hooks, IControllerMessageHooks
{
    explicit MessageHooks(BaseController& owner) : mOwner(owner) {}

    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        return mOwner.SetParamValue(source, paramId, value);
    }
    void ApplyHostState() override { mOwner.ApplyHostState(); }
    void RefreshSlotParameters(int32_t reason, uint32_t slot) override { mOwner.RefreshSlotParameters(reason, slot); }
    void ShowSampleRateWarning() override { mOwner.ShowSampleRateWarning(); }
    void LoadMonoStereoDefaultPreset(const ParamValue& selector) override
    {
        mOwner.LoadMonoStereoDefaultPreset(selector);
    }
    void ReportPostedHostValues() override { mOwner.mHostReports.ReportPostedHostValues(); }

    void MarkRefreshPending(uint32_t slot) override
    {
        if (slot < kSlotCount)
            mOwner.mSlots[slot].mRefreshPending = true;
    }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewMessageHooks(BaseController& owner)
{
    return std::make_unique<MessageHooks>(owner);
}
} // namespace WrapperLib
