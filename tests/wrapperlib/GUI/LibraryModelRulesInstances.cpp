// The rules of two instances side by side.

#include "LibraryModelRulesInstances.h"

#include "LibraryModelRules.h"
#include "LibraryModelRulesFilters.h"
#include "LibraryModelRulesMidi.h"

#include <algorithm>

namespace LibraryModel
{
SStep BesideBaseStep(const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kBesideSaveAs: return {EStepKind::kSaveAs, step.mA, step.mB, step.mC};
    // The info panel's name box: the field of index 0.
    case EStepKind::kBesideRenameInInfo: return {EStepKind::kEditInfo, step.mA, 0, step.mC};
    case EStepKind::kBesideDeleteThroughPopup: return {EStepKind::kDeleteThroughPopup, step.mA, step.mB, step.mC};
    case EStepKind::kBesideFavorite: return {EStepKind::kFavorite, step.mA, step.mB, step.mC};
    case EStepKind::kBesideAddToPlaylist: return {EStepKind::kAddToPlaylist, step.mA, step.mB, step.mC};
    case EStepKind::kBesideSaveMidiConfig: return {EStepKind::kSaveMidiConfig, step.mA, step.mB, step.mC};
    default: return step;
    }
}

bool IsBesideStep(EStepKind kind)
{
    return kind >= EStepKind::kBesideSaveAs && kind <= EStepKind::kBesideSaveMidiConfig;
}

namespace
{
bool AwaitsItsFix(EStepKind kind)
{
    const std::vector<EStepKind>& awaiting = StepKindsAwaitingTheirFix();
    return std::find(awaiting.begin(), awaiting.end(), kind) != awaiting.end();
}
} // namespace

bool RunsBesideAnInstance(EStepKind kind)
{
    switch (kind)
    {
    case EStepKind::kSaveAs:
    case EStepKind::kSave:
    case EStepKind::kFavorite:
    case EStepKind::kFactoryFavorite:
    case EStepKind::kLoad:
    case EStepKind::kAddToPlaylist:
    case EStepKind::kNewPlaylist:
    case EStepKind::kRemoveEntry:
        // The other instance follows no playlist edit yet.
        return !AwaitsItsFix(EStepKind::kBesideAddToPlaylist);
    case EStepKind::kLoadEntry:
    case EStepKind::kSaveMidiConfig:
    case EStepKind::kDeleteMidiConfig:
    case EStepKind::kEditInfo:
    case EStepKind::kDeleteThroughPopup:
    case EStepKind::kLearnMidiControl:
    case EStepKind::kRelearnMidiControl:
    case EStepKind::kRemoveMidiAssignment:
    case EStepKind::kSwitchMidiAssignmentMode:
        return true;
    default:
        return IsBesideStep(kind) || kind == EStepKind::kCloseInstanceBeside;
    }
}

namespace
{
// The preset a step of the second names is not the one the first has loaded: the first's
// edited preset keeps its name and sound either way, which the model does not follow.
bool SparesTheFirstsLoaded(const SState& model, const SStep& base)
{
    if (base.mKind != EStepKind::kEditInfo && base.mKind != EStepKind::kDeleteThroughPopup)
        return true;
    const SPreset* target = UserPresetAt(model, base.mA);
    return target == nullptr || model.mLoaded.mKind != SLoaded::EKind::kPreset || model.mLoaded.mFactory ||
           model.mLoaded.mPack != target->mPack || model.mLoaded.mName != target->mName;
}
} // namespace

bool AppliesInstancesStep(const SState& model, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kOpenInstanceBeside:
        return !model.mBesideLive;
    case EStepKind::kCloseInstanceBeside:
        return model.mBesideLive;
    case EStepKind::kBesideSaveMidiConfig:
        return model.mBesideLive && !model.mMidiFileDamaged && !model.mFirstSession &&
               model.mMidiConfigsInFile.count(MidiConfigNameOf(step.mA)) == 0 &&
               model.mMidiConfigs.count(MidiConfigNameOf(step.mA)) == 0;
    default:
    {
        const SStep base = BesideBaseStep(step);
        return model.mBesideLive && IsBesideStep(step.mKind) && Applies(model, base) &&
               SparesTheFirstsLoaded(model, base);
    }
    }
}

void ApplyInstancesStep(SState& model, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kOpenInstanceBeside:
        // It starts on the configuration the file names current.
        model.mBesideLive = true;
        model.mBesideMidiCurrent = model.mMidiConfigsInFile.count(model.mMidiCurrentInFile) ? model.mMidiCurrentInFile : "";
        model.mBesideMidiWorking = SecondInstancesMidiWorkingCopy(model);
        model.mBesideEdited = DefaultInfo(model);
        return;
    case EStepKind::kCloseInstanceBeside:
        // Its close writes the file, merged, naming its own current configuration.
        model.mBesideLive = false;
        model.mMidiCurrentInFile = model.mBesideMidiCurrent;
        return;
    case EStepKind::kBesideSaveMidiConfig:
        model.mMidiConfigsInFile.insert(MidiConfigNameOf(step.mA));
        model.mMidiAssignmentsInFile[MidiConfigNameOf(step.mA)] = model.mBesideMidiWorking;
        model.mMidiCurrentInFile = MidiConfigNameOf(step.mA);
        model.mBesideMidiCurrent = MidiConfigNameOf(step.mA);
        return;
    default:
    {
        // The library changes for both; what the first has loaded stays. The second's step
        // saves what the second's editor holds, which no step of the first changes (the
        // model keeps no preset loaded in the second: its editor keeps what it holds).
        const SLoaded loaded = model.mLoaded;
        model.mLoaded = SLoaded();
        std::swap(model.mEdited, model.mBesideEdited);
        Apply(model, BesideBaseStep(step));
        std::swap(model.mEdited, model.mBesideEdited);
        model.mLoaded = loaded;
        return;
    }
    }
}
} // namespace LibraryModel
