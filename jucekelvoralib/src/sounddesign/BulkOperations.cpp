// The rewriting bulk operations: what each changes and reports around the shared loop.

#include "jucekelvoralib/src/sounddesign/BulkOperations.h"
#include "jucekelvoralib/src/sounddesign/BulkRewriteLoop.h"

#include "jucekelvoralib/src/Preset/Conversions/PartMacroParameters.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
constexpr int kBulkError = SoundDesignerModeController::kStatusError;
constexpr int kBulkSuccess = SoundDesignerModeController::kStatusSuccess;
constexpr int kBulkBusy = SoundDesignerModeController::kStatusBusy;
// Multis of the host product: its own entry and the one it superseded.
constexpr int32_t kBulkHostMulti = 60;
// Both indices count as host multis when the macros are reset; the conversion and the effects copy
// test for kBulkHostMulti alone.
constexpr int32_t kBulkOldHostMulti = 1;
constexpr int32_t kBulkMultiMode = 1;

// Does nothing for a snapshot that was not taken from the result list. It must run before the
// loop, which goes through mSnapshot.mPresets.
void ReadListedIdentities(SBulkInputs& inputs)
{
    if (inputs.mSnapshot.mResultList)
        ReadResultListPresets(inputs.mSnapshot);
}

// A job that reads the result list's identities, then runs the body with its reporter.
BulkJob MakeBulkJob(SBulkInputs inputs,
                    std::function<void(const SBulkReporter& reporter, const SBulkInputs& inputs)> body)
{
    // The identities are read when the job runs, not when it is made. The lambda is mutable for
    // that, as it fills its own copy of the inputs; the body then sees them as const.
    return [inputs = std::move(inputs), body = std::move(body)](SJob& job) mutable {
        ReadListedIdentities(inputs);
        body(ReporterOf(job), inputs);
    };
}

void RemoveSlotMacros(PresetData& preset, std::initializer_list<int32_t> slots)
{
    for (const int32_t slot : slots)
        RemoveMacroParametersForSlot(preset, slot);
}

// Both parts must be filled, because ResetHostMultiMacros has the plug-in reset part 1 and part 2.
// A multi with one empty part only gets its macros removed.
bool IsResettableHostMulti(const PresetDataId& id)
{
    return id.mMode == kBulkMultiMode && (id.mInstrumentIndex == kBulkHostMulti || id.mInstrumentIndex == kBulkOldHostMulti) &&
           id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0;
}

// The running plug-in rebuilds the multi's default macros of both parts; false when it could
// not take the preset.
bool ResetHostMultiMacros(IPresetManager& manager, PresetData& preset)
{
    // The old macros go before the plug-in takes the preset, so that they cannot come back in the
    // state captured below.
    RemoveSlotMacros(preset, {0, 1, 2});
    // On false the preset has already lost its macros in memory; the caller must not save it.
    if (!manager.ApplyStateFromPresetData(preset))
        return false;
    // The order matters: both parts are reset in the running plug-in first, and only then is its
    // state captured.
    manager.ResetMacros(1);
    manager.ResetMacros(2);
    PresetData captured = manager.GetCurrentPresetData();
    // The capture can hold macros of the single parts again; these are dropped, while those of
    // slot 0 stay in the result.
    RemoveSlotMacros(captured, {1, 2});
    // Only the values, the strings, the identity and the slots are taken over from the capture.
    // Whatever else the preset holds stays as it was read from its file.
    preset.mValues = std::move(captured.mValues);
    preset.mStringValues = std::move(captured.mStringValues);
    preset.mId = std::move(captured.mId);
    preset.mSlotIds = std::move(captured.mSlotIds);
    preset.mSlotChildren = std::move(captured.mSlotChildren);
    return true;
}

// The text decides the kind of parameter: one that reads as a number goes to mValues, any other to
// mStringValues. A refusal sets its status here and skips this preset, so the loop goes on with
// the next.
EBulkChange SetOneParameter(PresetData& preset, const std::string& name, const std::string& value, bool addMissing,
                            const SBulkReporter& reporter)
{
    const std::string missing = "Can't set the value : " + value + " to parameter: " + name;
    if (!IsNumber(value))
    {
        // A string is only replaced, never added: addMissing has no effect on this branch.
        const auto found = preset.mStringValues.find(name);
        if (found == preset.mStringValues.end())
        {
            reporter.mStatus(missing, kBulkError);
            return EBulkChange::kSkip;
        }
        found->second = value;
        return EBulkChange::kWrite;
    }
    // Covers numbers with no usable float too: they give none and get the same message as 1.5 or
    // -0.1. Both ends are allowed, so 0 and 1 are written.
    const std::optional<float> number = ToParameterValue(value);
    if (!number || *number < 0.0f || *number > 1.0f)
    {
        reporter.mStatus("The value must be between 0 and 1", kBulkError);
        return EBulkChange::kSkip;
    }
    // With addMissing a preset without the parameter gains it; without addMissing it is skipped
    // and its file stays untouched.
    const auto found = preset.mValues.find(name);
    if (found != preset.mValues.end())
        found->second = *number;
    else if (addMissing)
        preset.mValues[name] = *number;
    else
    {
        reporter.mStatus(missing, kBulkError);
        return EBulkChange::kSkip;
    }
    return EBulkChange::kWrite;
}
} // namespace

// Collects everything a job needs from the controller up front, so that later changes to the list
// or to the multi setting do not reach a job already made.
SBulkInputs TakeBulkInputs(SoundDesignerModeController& controller, bool withExportFolder)
{
    SBulkInputs inputs;
    inputs.mSnapshot = controller.MakePackSnapshot();
    inputs.mHostMulti = controller.mHostMulti;
    // Asked for only on request, because fetching the folder can set a status of its own.
    if (withExportFolder)
        inputs.mExportFolder = controller.GetExportFolder();
    // The reader is a member of the inputs and not a direct call, so the loops depend only on this
    // signature. False means that the preset could not be read.
    inputs.mReadPreset = [](const std::string& path, PresetData& preset) {
        return ReadPresetFile(path, preset, false, false, true);
    };
    return inputs;
}

// The new name changes where the preset is stored, so the loop saves it at the new place and then
// removes the old file. If removing finds no affix, name and place stay the same and the preset is
// saved over itself.
BulkJob AddOrRemoveAffix(SoundDesignerModeController& controller, SBulkInputs inputs, std::string affix, bool prefix,
                         bool add)
{
    return MakeBulkJob(std::move(inputs), [&controller, affix = std::move(affix), prefix,
                                           add](const SBulkReporter& reporter, const SBulkInputs& listed) {
        reporter.mStatus("Setting Affix", kBulkBusy);
        const SBulkOutcome outcome = RunRewriteLoop(
            controller, reporter, listed, {true, EBulkProgress::kEveryEntry, false, {}},
            [&](PresetData& preset, const PresetDataId&) {
                // Only the name inside the identity is changed; the target path is worked out from
                // that identity at the save.
                preset.mId.mName = AffixPresetName(preset.mId.mName, affix, prefix, add);
                return EBulkChange::kWrite;
            });
        ReportBulkEnd(reporter, outcome, "Affix Changed");
    });
}

// Works like the affix change: a name such as "WARM PAD" becomes "Warm Pad", and the save follows
// the identity. A name that is already in this form is written again in place.
BulkJob FormatPresetNames(SoundDesignerModeController& controller, SBulkInputs inputs)
{
    return MakeBulkJob(std::move(inputs), [&controller](const SBulkReporter& reporter, const SBulkInputs& listed) {
        reporter.mStatus("Setting AAA -> Aaa", kBulkBusy);
        const SBulkOutcome outcome = RunRewriteLoop(controller, reporter, listed,
                                                    {true, EBulkProgress::kEveryEntry, false, {}},
                                                    [](PresetData& preset, const PresetDataId&) {
                                                        preset.mId.mName = FormatPresetName(preset.mId.mName);
                                                        return EBulkChange::kWrite;
                                                    });
        ReportBulkEnd(reporter, outcome, "Conversion Done");
    });
}

BulkJob SetInstrumentId(SoundDesignerModeController& controller, SBulkInputs inputs, int32_t instrument)
{
    return MakeBulkJob(std::move(inputs), [&controller, instrument](const SBulkReporter& reporter,
                                                                    const SBulkInputs& listed) {
        SBulkRules rules;
        // Shown after each saved preset. This operation makes no closing report, so the last such
        // status, or a later error, is what remains.
        rules.mWrittenStatus = "Instrument ID changed to " + GetInstrumentName(static_cast<InstrumentId>(instrument)) +
                               " - Please reload the bank";
        RunRewriteLoop(controller, reporter, listed, rules, [instrument](PresetData& preset, const PresetDataId&) {
            // The index is written as given, without a check against the catalogue. Nothing else
            // in the preset is converted to suit the new instrument.
            preset.mId.mInstrumentIndex = instrument;
            return EBulkChange::kWrite;
        });
    });
}

BulkJob SetParameterOnAllPresets(SoundDesignerModeController& controller, SBulkInputs inputs, std::string name,
                                 std::string value, bool addMissing)
{
    return MakeBulkJob(std::move(inputs), [&controller, name = std::move(name), value = std::move(value),
                                           addMissing](const SBulkReporter& reporter, const SBulkInputs& listed) {
        reporter.mStatus("Setting all the presets for the parameter " + name, kBulkBusy);
        bool reported = false;
        // A copy of the reporter whose mStatus also notes that something was said. Loop and change
        // both get this copy, so read errors, save errors and refused values all count. It refers
        // to locals and must not outlive this run.
        SBulkReporter watching = reporter;
        watching.mStatus = [&](const std::string& text, int kind) {
            reported = true;
            reporter.mStatus(text, kind);
        };
        const SBulkOutcome outcome = RunRewriteLoop(
            controller, watching, listed, {}, [&](PresetData& preset, const PresetDataId&) {
                return SetOneParameter(preset, name, value, addMissing, watching);
            });
        // A run that wrote nothing keeps the status that tells why.
        if (outcome.mWritten == 0 && reported)
            return;
        // The count holds presets really saved: with 10 listed, 7 saved and 3 without the
        // parameter, it says 7. An empty list reports nothing on the way and so ends here with 0,
        // shown as an error.
        const std::string text =
            name + "  changed to " + value + " for " + std::to_string(outcome.mWritten) + " presets";
        reporter.mStatus(text, outcome.mWritten == 0 || outcome.mSaveFailed ? kBulkError : kBulkSuccess);
    });
}

BulkJob ConvertPresetsToMulti(SoundDesignerModeController& controller, SBulkInputs inputs)
{
    return MakeBulkJob(std::move(inputs), [&controller](const SBulkReporter& reporter, const SBulkInputs& listed) {
        reporter.mStatus("Converting to Multi", kBulkBusy);
        const SBulkOutcome outcome =
            RunRewriteLoop(controller, reporter, listed, {true, EBulkProgress::kWritten, true, {}},
                           [](PresetData& preset, const PresetDataId&) {
                               // Such a preset is a multi already, and converting it again would
                               // nest it. As progress counts written presets only, a skipped one
                               // does not move the bar.
                               if (preset.mId.mInstrumentIndex == kBulkHostMulti)
                                   return EBulkChange::kSkip;
                               ConvertPresetToQuodeckSlot(preset, 1, kBulkMultiMode);
                               return EBulkChange::kWrite;
                           });
        ReportBulkEnd(reporter, outcome, "Conversion Done");
    });
}

BulkJob DuplicateFxFromBasePreset(SoundDesignerModeController& controller, SBulkInputs inputs, std::string baseName)
{
    return MakeBulkJob(std::move(inputs), [&controller, baseName = std::move(baseName)](
                                              const SBulkReporter& reporter, const SBulkInputs& listed) {
        reporter.mStatus("Duplicate FX from " + baseName, kBulkBusy);
        PresetData base;
        // The loop gets its own list without the base preset, so the base is neither rewritten nor
        // checked as a target. The reader and the other inputs are copied along.
        SBulkInputs others = listed;
        others.mSnapshot.mPresets.clear();
        others.mSnapshot.mPaths.clear();
        const SPackSnapshot& snapshot = listed.mSnapshot;
        for (size_t i = 0; i < snapshot.mPresets.size(); ++i)
        {
            const std::string path = i < snapshot.mPaths.size() ? snapshot.mPaths[i] : std::string();
            // Matched by name alone: all entries with this name are left out of the targets, and
            // if several can be read, the last one serves as base.
            if (snapshot.mPresets[i].mName == baseName)
            {
                PresetData read;
                if (listed.mReadPreset(path, read))
                    base = std::move(read);
                continue;
            }
            others.mSnapshot.mPresets.push_back(snapshot.mPresets[i]);
            others.mSnapshot.mPaths.push_back(path);
        }
        // An identity without name or pack means that no base was found or read. The check comes
        // before the loop, so nothing has been written at this point.
        if (base.mId.mName.empty() || base.mId.mPack.empty())
        {
            reporter.mStatus("Base Preset " + baseName + " not initialized", kBulkError);
            return;
        }
        const SBulkOutcome outcome = RunRewriteLoop(
            controller, reporter, others, {true, EBulkProgress::kWritten, true, {}},
            [&](PresetData& preset, const PresetDataId& entry) {
                // Tested on the identity read from the file, not on the listed entry; the entry
                // only supplies the name for the message.
                if (preset.mId.mInstrumentIndex != kBulkHostMulti)
                {
                    reporter.mStatus("Preset " + entry.mName + " must be an Quodeck preset", kBulkError);
                    return EBulkChange::kSkip;
                }
                // Copies the numeric values whose name starts with "FXBus". Those missing in the
                // target are added, and target values the base does not have stay. String values
                // are not copied.
                for (const auto& [name, value] : base.mValues)
                    if (name.rfind("FXBus", 0) == 0)
                        preset.mValues[name] = value;
                return EBulkChange::kWrite;
            });
        ReportBulkEnd(reporter, outcome, "Duplicate FX from " + baseName + ": OK");
    });
}

// Checks for a running task before it takes the list; the second form checks again because it can
// be called directly.
void ResetMacros(SoundDesignerModeController& controller)
{
    if (controller.RefusedWhileBusy())
        return;
    ResetMacros(controller, TakeBulkInputs(controller, false));
}

void ResetMacros(SoundDesignerModeController& controller, SBulkInputs inputs)
{
    if (controller.RefusedWhileBusy())
        return;
    controller.SetStatus("Reseting Macros", kBulkBusy);
    ReadListedIdentities(inputs);
    // The same reporter interface as a job's, but bound to the controller, since this runs
    // directly on the message thread and there is no job to cancel.
    SBulkReporter reporter;
    reporter.mStatus = [&controller](const std::string& text, int kind) { controller.SetStatus(text, kind); };
    reporter.mCancelled = [] { return false; };
    // The window is blocked meanwhile: no bar to fill.
    reporter.mProgress = [](double) {};
    // The message thread is already held here, so the step runs at once and the lock can never
    // count as lost.
    reporter.mLocked = [](const std::function<void()>& step) {
        step();
        return true;
    };
    IPresetManager& manager = *controller.mPresetManager;
    const SBulkOutcome outcome = RunRewriteLoop(
        controller, reporter, inputs, {false, EBulkProgress::kNone, true, {}},
        [&](PresetData& preset, const PresetDataId& entry) {
            if (!IsResettableHostMulti(preset.mId))
            {
                // Covers single presets and multis with an empty part: all macros of slots 0 to 2
                // are removed, and the plug-in is not involved.
                RemoveSlotMacros(preset, {0, 1, 2});
                return EBulkChange::kWrite;
            }
            if (ResetHostMultiMacros(manager, preset))
                return EBulkChange::kWrite;
            // Stops the whole run. The loop then counts as unfinished, so ReportBulkEnd stays
            // silent and this error remains visible. Presets saved before it stay changed.
            reporter.mStatus("Error when loading preset " + entry.mName, kBulkError);
            return EBulkChange::kStop;
        });
    ReportBulkEnd(reporter, outcome, "Reset Macros Done");
    // Runs after an early stop as well, because some presets may have been rewritten by then.
    controller.NotifyStateChanged();
}
} // namespace JuceKelvoraLib::SoundDesignManager
