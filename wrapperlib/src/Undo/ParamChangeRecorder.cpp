/*
 * Decides which parameter changes become undo steps and finds the value each of them replaces. A
 * change first passes through the preset copy, which gives up its old entry and takes the new
 * value, and only then meets the tests of undo state, flags and source. What passes and differs is
 * handed to the undo system as a change object. Edit gestures go through the same tests but leave
 * the preset copy alone.
 */
#include "wrapperlib/src/Undo/ParamChangeRecorder.h"

#include "wrapperlib/src/Undo/IUndoController.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include <memory>
#include <string>

namespace WrapperLib
{
namespace
{
// A file indexer is ruled out whatever its other flags; otherwise being saved in presets or
// holding an audio sample path is enough.
bool FlagsQualify(uint64_t flags)
{
    return (flags & kIsFileIndexer) == 0 && (flags & (kSavedInPreset | kIsAudioSamplePath)) != 0;
}

// The processor and the controller sources each have their own ignore flag. Any other source is
// not recorded unless RecordChange is forced.
bool SourceCounts(int32_t source, uint64_t flags)
{
    if (source == kSourceProcessor)
        return (flags & kHistoryIgnoreFromProcessor) == 0;
    if (source >= kFirstControllerSource)
        return (flags & kHistoryIgnoreFromUI) == 0;
    return false;
}

std::string AsText(const ParamValue& value)
{
    const void* bytes = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(bytes, size);
    // The size is passed along, so zero bytes within the data are kept.
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}
} // namespace

ParamChangeRecorder::ParamChangeRecorder(IUndoController& controller, UndoSystem& undoSystem,
                                         JuceKelvoraLib::PresetData& currentPreset)
    : mController(controller), mUndoSystem(undoSystem), mCurrentPreset(currentPreset)
{
}

bool ParamChangeRecorder::IsRecordable(int32_t source, uint32_t paramId) const
{
    if (mUndoSystem.IsBusy() || !mUndoSystem.IsEnabled() || mController.GetParamManager().IsRestoringState())
        return false;
    const uint64_t flags = mController.GetParamDescriptors().GetDescriptorFromParamId(paramId).mFlags;
    return FlagsQualify(flags) && SourceCounts(source, flags);
}

ParamValue ParamChangeRecorder::TakeOldValue(const ParamDescriptor& descriptor, uint32_t paramId,
                                             const ParamValue& newValue)
{
    // Such a parameter has no entry in the preset copy, so the live value is read, which is the
    // old one only while the controller has not stored the new value.
    if ((descriptor.mFlags & kSavedInPreset) == 0)
        return mController.GetParamManager().GetParamInterface(paramId)->GetValue();

    const std::string& name = descriptor.mName;
    ParamValue old;
    bool found = false;
    if (newValue.IsFloat())
    {
        const auto stored = mCurrentPreset.mValues.find(name);
        // The assignment inside the condition is intended. The old entry has to be read before the
        // line below overwrites it.
        if ((found = stored != mCurrentPreset.mValues.end()))
            old = stored->second;
        mCurrentPreset.mValues[name] = newValue.GetFloat();
    }
    else
    {
        const auto stored = mCurrentPreset.mStringValues.find(name);
        if ((found = stored != mCurrentPreset.mStringValues.end()))
            old = ParamValue(stored->second.data(), stored->second.size());
        mCurrentPreset.mStringValues[name] = AsText(newValue);
    }
    // A name the copy did not hold yet has just been added to it; the old value then comes from
    // the live parameter.
    if (!found)
        old = mController.GetParamManager().GetParamInterface(paramId)->GetValue();
    return old;
}

void ParamChangeRecorder::RecordChange(int32_t source, uint32_t paramId, const ParamValue& newValue,
                                       int32_t force)
{
    const ParamDescriptor& descriptor = mController.GetParamDescriptors().GetDescriptorFromParamId(paramId);
    // Must run before the tests below, since the copy has to follow unrecorded changes too. If a
    // value goes from 0.2 to 0.6 unrecorded and then to 0.9, the undo step must lead back to 0.6,
    // not 0.2.
    const ParamValue old = TakeOldValue(descriptor, paramId, newValue);
    if (force == 0 && !IsRecordable(source, paramId))
        return;
    // Setting a parameter to the value it already has leaves no step in the history, even when
    // forced.
    if (old == newValue)
        return;
    mUndoSystem.AddChange(std::make_unique<ParameterUndoableChange>(paramId, old, newValue, &mController));
}

void ParamChangeRecorder::OnBeginParamEdit(int32_t source, uint32_t paramId)
{
    if (IsRecordable(source, paramId))
        mUndoSystem.OnBeginEdit(paramId);
}

void ParamChangeRecorder::OnEndParamEdit(int32_t source, uint32_t paramId)
{
    if (IsRecordable(source, paramId))
        mUndoSystem.OnEndEdit(paramId);
}
} // namespace WrapperLib
