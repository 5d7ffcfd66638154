// The first step of every parameter change, run before the value is stored: the echo of a
// macro the host moved is not captured, two instruments' commands name their undo steps,
// and a qualifying change enters the undo history with its old value.

#include "wrapperlib/src/VST3/Parts/ControllerUndoCapture.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "enginelib/src/Params/ParamId.h"
#include "wrapperlib/src/Undo/UndoSystem.h"
#include "wrapperlib/src/Undo/UndoableChange.h"

#include "basictools/Log.h"

#include <memory>
#include <string>

namespace WrapperLib
{
namespace
{
constexpr uint32_t kSequencerInstrument = 22;
constexpr uint32_t kVoiceConversionInstrument = 26;
constexpr int32_t kVoiceCount = 10;

const char* const kSequencerPrefixes[] = {"ArpSeq_Pitch",     "ArpSeq_Octave",     "ArpSeq_Velocity",
                                          "ArpSeq_TrigProba", "ArpSeq_GateLength", "ArpSeq_Slide"};

// The per-step parameters: a prefix followed by something (its step number).
bool MatchesSequencerPrefix(const std::string& name)
{
    for (const char* prefix : kSequencerPrefixes)
    {
        const std::string text(prefix);
        // The strict size test refuses the bare prefix: ArpSeq_Pitch alone does not match,
        // ArpSeq_Pitch1 does.
        if (name.size() > text.size() && name.compare(0, text.size(), text) == 0)
            return true;
    }
    return false;
}

// A command parameter fires on a float above 0.5; data is logged by GetFloat and never fires.
bool Fires(const ParamValue& value)
{
    const float level = value.GetFloat();
    return value.IsFloat() && level > 0.5f;
}

// Voice 3 with "_ConvertToSynthesis" gives "Voice3_ConvertToSynthesis"; voices count from 1.
std::string VoiceName(int32_t voice, const char* suffix)
{
    return "Voice" + std::to_string(voice) + suffix;
}
} // namespace

// The order matters: skip marks first, then command names, then the recording. A name must be set
// before AddChange for the change to fall under it, and the whole must run before the new value is
// stored, because the parameter is asked for its old one.
void ControllerUndoCapture::Capture(int32_t source, uint32_t paramId, const ParamValue& value, int32_t force)
{
    if (mHooks.IsTerminating())
        return;
    const ParamDescriptor& descriptor = mHooks.CapturedDescriptor(paramId);
    if (descriptor.mName.empty())
        return;

    // When the host moves a parameter that a mapping drives, the driver's id is marked, while the
    // host's own change carries on below. The driver's next change then finds its mark, erases it
    // and stops, so a mark swallows one change only.
    if (source == kSourceHost && mHooks.IsDrivenByMapping(paramId))
    {
        uint32_t driver = 0;
        if (mHooks.FindMappingDriver(paramId, driver))
            mSkipIds.insert(driver);
    }
    else if (mSkipIds.erase(paramId) != 0)
    {
        return;
    }

    uint32_t instrument = 0;
    // Commands run before the history test, so a command parameter can name or open a step even
    // when its own change is not recorded.
    if (mHooks.InstrumentOfParam(paramId, instrument))
    {
        if (instrument == kSequencerInstrument)
            RunSequencerCommand(source, descriptor, value);
        else if (instrument == kVoiceConversionInstrument)
            RunVoiceConversionCommand(descriptor, value);
    }

    ParamInterface* parameter = mHooks.FindCapturedParam(paramId);
    if (parameter == nullptr)
        return;
    std::string key;
    // False for a parameter that presets do not keep; its old value then comes from the parameter
    // object alone.
    const bool recorded = RecordKeyOf(paramId, descriptor, key);
    // A change that enters no history (a load's values, the processor's) only becomes the old
    // value of the next one that does.
    if (force == 0 && !Qualifies(source, descriptor))
    {
        if (recorded)
            mLastRecordedValues[key] = value;
        return;
    }
    // Still the previous value, since the new one has not been stored yet.
    ParamValue old = parameter->GetValue();
    if (recorded)
        old = TakeLastRecordedValue(key, old, value);
    // An unchanged value adds no step to the history.
    if (old == value)
        return;
    // The step keeps the address of mUndoAccess, so that object must live as long as the history
    // does.
    mUndo.AddChange(std::make_unique<ParameterUndoableChange>(paramId, old, value, &mUndoAccess));
    mHooks.ChangeCaptured(source, paramId, value);
}

ParamValue ControllerUndoCapture::TakeLastRecordedValue(const std::string& key, const ParamValue& current,
                                                        const ParamValue& value)
{
    // With no record, a live value of 0.2 and a new one of 0.5, this records 0.5 and returns 0.2.
    // A next change to 0.8 returns the recorded 0.5, whatever the live value is by then.
    const auto [found, added] = mLastRecordedValues.try_emplace(key, value);
    if (added)
        return current;
    // Moved out before the slot is overwritten, or the old value would be lost.
    ParamValue old = std::move(found->second);
    found->second = value;
    return old;
}

bool ControllerUndoCapture::RecordKeyOf(uint32_t paramId, const ParamDescriptor& descriptor, std::string& key) const
{
    if ((descriptor.mFlags & kSavedInPreset) == 0)
        return false;
    // Two parts may hold the same instrument, whose parameters share their names.
    key = MakeSlotParamName(GetParamIdSlot(paramId), descriptor.mName);
    return true;
}

// Touches neither the history nor the skip marks, so a pending mark still waits for its change.
void ControllerUndoCapture::RecordValue(uint32_t paramId, const ParamValue& value)
{
    if (mHooks.IsTerminating())
        return;
    std::string key;
    if (RecordKeyOf(paramId, mHooks.CapturedDescriptor(paramId), key))
        mLastRecordedValues[key] = value;
}

bool ControllerUndoCapture::Qualifies(int32_t source, const ParamDescriptor& descriptor) const
{
    if (mUndo.IsBusy() || !mUndo.IsEnabled() || mHooks.IsStateBeingApplied())
        return false;
    const uint64_t flags = descriptor.mFlags;
    // One of the two flags is enough: a sample path that no preset keeps can still be undone. A
    // file indexer is refused whatever its other flags are.
    if ((flags & kIsFileIndexer) != 0 || (flags & (kSavedInPreset | kIsAudioSamplePath)) == 0)
        return false;
    // Processor changes are settled here by their own ignore flag, before the threshold for
    // controller sources is looked at.
    if (source == kSourceProcessor)
        return (flags & kHistoryIgnoreFromProcessor) == 0;
    return source >= kFirstControllerSource && (flags & kHistoryIgnoreFromUI) == 0;
}

void ControllerUndoCapture::RunSequencerCommand(int32_t source, const ParamDescriptor& descriptor, const ParamValue& value)
{
    const std::string& name = descriptor.mName;
    if (name == "ArpSeq_Randomize")
    {
        if (Fires(value))
            mUndo.SetNextTransactionName("Sequencer Regen");
        return;
    }
    if (name == "ArpSeq_Apply")
    {
        if (Fires(value))
            mUndo.SetNextTransactionName("Sequencer Apply Random Values");
        return;
    }
    // A name already pending is left alone, so step changes that follow a Regen command keep that
    // command's name.
    if (source != kSourceProcessor || !MatchesSequencerPrefix(name) || mUndo.HasPendingTransactionName() ||
        !mUndo.WillStartNewTransaction())
        return;
    const auto current = static_cast<unsigned>(mUndo.GetCurrentTransactionNumber());
    // When the current step is already an auto-regen, its change time is refreshed instead of
    // naming another step.
    if (mUndo.GetTransactionDescription(current) == "Sequencer Auto-Regen")
        mUndo.MarkChangeTime();
    else
        mUndo.SetNextTransactionName("Sequencer Auto-Regen");
}

void ControllerUndoCapture::RunVoiceConversionCommand(const ParamDescriptor& descriptor, const ParamValue& value)
{
    const std::string& name = descriptor.mName;
    for (int32_t voice = 1; voice <= kVoiceCount; ++voice)
    {
        if (name == VoiceName(voice, "_ConvertToSynthesis"))
        {
            // Needs exactly 1.0, unlike the sequencer commands, which fire above 0.5.
            if (!value.IsFloat() || value.GetFloat() != 1.0f)
                continue;
            // The conversion's burst of processor changes becomes one named step.
            mUndo.BeginTransaction("Track " + std::to_string(voice) + " Convert To Synthesis", false);
            mAnalysisPending = true;
            return;
        }
        // Closes the transaction opened by a conversion at the first wavetable path change after
        // it. Without a pending conversion, a path change leaves the undo system alone.
        if (mAnalysisPending && name == VoiceName(voice, "_WavetableVoicePath"))
        {
            mUndo.EndTransaction(false);
            mAnalysisPending = false;
            return;
        }
    }
}

void ControllerUndoCapture::BeginEdit(int32_t source, uint32_t paramId)
{
    // The same test as for changes, so a gesture on a parameter that enters no history opens
    // nothing.
    if (Qualifies(source, mHooks.CapturedDescriptor(paramId)))
        mUndo.OnBeginEdit(paramId);
}

void ControllerUndoCapture::EndEdit(int32_t source, uint32_t paramId)
{
    if (Qualifies(source, mHooks.CapturedDescriptor(paramId)))
        mUndo.OnEndEdit(paramId);
}
} // namespace WrapperLib
