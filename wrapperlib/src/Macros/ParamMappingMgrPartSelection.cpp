// The manager's reaction to the mapping gestures' parameters: mapping mode, the end of a
// range edit, the part tab and the hardware slot-select buttons, and the choice of the
// current part from the edited preset.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/IMappingUndoCapture.h"
#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "wrapperlib/src/Macros/MappingViews.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Log.h"

#include <algorithm>

namespace WrapperLib
{
namespace
{
// Sorts each parameter change into a mapping gesture or an ordinary value, and keeps the current
// part, the mapping mode and the loaded slot in step. OnParamChanged tests the reserved parameters
// first and hands what remains to the mapped-value handling. A part can change through the tab,
// through a hardware button or through SelectCurrentPart, which reads the edited preset and
// decides which slots to load with which defaults. mCurrentPart and mCurrentSlot must be set
// before LoadCurrentSlot, which takes no slot argument. Writes that must not come back as gestures
// use kSourceMappingTarget, which OnParamChanged drops.
bool Is(ParamInterface* parameter, uint32_t paramId)
{
    return parameter != nullptr && parameter->GetId() == paramId;
}

// The float of a value; data counts as 0 after the getter's own log line.
float FloatOf(const ParamValue& value)
{
    return value.GetFloat();
}

// Accepts both scales written to the tab. SelectCurrentPart writes part / 3, so 2/3 gives part 2;
// OnSlotButton writes button * 0.5, so 0.5 gives 1.5, cut to part 1, and 1.0 gives 3, limited to
// part 2.
uint32_t PartOfTab(float value)
{
    const int32_t part = static_cast<int32_t>(value * 3.0f);
    return part > 1 ? 2u : part == 1 ? 1u : 0u;
}
} // namespace

// The order of the tests matters: reserved parameters are dealt with before the last step, so they
// don't reach OnMappedParamSet.
void ParamMappingMgr::OnParamChanged(uint32_t paramId, const ParamValue& value, int32_t source)
{
    // The manager writes restored totals and the tab with kSourceMappingTarget; without this
    // return those writes would be handled as new gestures.
    if (source == kSourceShowOnly || source == kSourceMappingTarget)
        return;
    if (Is(RequiredReservedParam(MappingRequiredParam::kMidiControllerName), paramId))
    {
        // A preset load or the building of the editor also sets this parameter, but neither is a
        // request to choose the part again.
        if (source != kSourcePresetLoad && !mBuildingEditor)
            SelectCurrentPart(0);
        return;
    }
    if (Is(ReservedParam(MappingOptionalParam::kMapAssignModeOn), paramId))
    {
        OnMappingModeChanged(FloatOf(value) > 0.0f);
        return;
    }
    ParamInterface* rangeMode = ReservedParam(MappingOptionalParam::kMacroMinMaxMode);
    if (Is(rangeMode, paramId))
    {
        if (mBuildingEditor)
            return;
        const ParamValue& current = rangeMode->GetValue();
        // Saved totals exist only during a range edit, so setting the mode to 0 at other times
        // does nothing here.
        if (current.IsFloat() && current.GetFloat() == 0.0f && !mSavedTotalValues.empty())
            EndRangeEdit();
    }
    // Only controller sources count as the user choosing another macro. There is no return here:
    // IsReservedParam stops this parameter further down.
    if (Is(ReservedParam(MappingOptionalParam::kMacroEdited), paramId) && source >= kFirstControllerSource)
    {
        if (mPresetManager != nullptr)
            mPresetManager->IncrementStatistic("Macro", "Edit");
        SetSelectedParamId(-1);
        if (mMacroContentPanel != nullptr)
            mMacroContentPanel->RefreshRows();
    }
    ParamInterface* midiAssign = RequiredReservedParam(MappingRequiredParam::kMidiAssign);
    // MIDI learn and mapping mode exclude each other. Turning learn on ends mapping mode, and
    // OnMappingModeChanged turns learn off when mapping starts; that write of 0 fails this test,
    // so the two don't trigger each other endlessly.
    if (Is(midiAssign, paramId) && FloatOf(value) > 0.0f)
    {
        SetMappingModeParam(false);
        if (mMacroContentPanel != nullptr)
            mMacroContentPanel->UpdateEnablement();
        return;
    }
    ParamInterface* tab = ReservedParam(MappingOptionalParam::kMapControllerTab);
    if (Is(tab, paramId))
    {
        if (source != kSourcePresetLoad && !mBuildingEditor)
            OnPartTabChanged(PartOfTab(FloatOf(value)));
        return;
    }
    ParamInterface* firstButton = ReservedParam(MappingOptionalParam::kControllerTabSelect1);
    // The three slot buttons have consecutive ids, so the distance from the first is the slot
    // number. The >= test comes first because the unsigned subtraction would wrap for smaller ids.
    if (firstButton != nullptr && paramId >= firstButton->GetId() && paramId - firstButton->GetId() < 3)
    {
        if (tab != nullptr && value.IsFloat())
            OnSlotButton(paramId - firstButton->GetId(), value.GetFloat(), *tab);
        return;
    }
    if (IsReservedParam(paramId) || Is(rangeMode, paramId))
        return;
    // A learned MIDI controller moving a target is the user moving it too: the base follows,
    // or a state given back would replay another value. So does an undo or redo putting a
    // target back, and a reset an action makes for the user: with the base left at the old
    // value, the next pass over the target's mappings (a macro moved, a host echo) would
    // bring that value back unrecorded.
    const bool usersWrite = source == kSourceProgrammatic && mUndoCapture != nullptr &&
                            (mUndoCapture->IsHistoryStepping() || mUndoCapture->IsWritingForUser());
    if (source == kSourceHost || source == kSourceMidi || source > kSourceMacro || usersWrite)
        OnMappedParamSet(source, paramId, value);
}

// Entering mapping mode first clears the MIDI learn state and the selected mappable, so mapping
// starts with nothing chosen. Leaving it only resets the flag and the components.
void ParamMappingMgr::OnMappingModeChanged(bool on)
{
    if (on)
    {
        if (ParamInterface* learn = RequiredReservedParam(MappingRequiredParam::kMidiAssign))
            mParamManager.SetParamValue(kSourceProgrammatic, learn->GetId(), 0.0f);
        // No parameter is selected for MIDI learn (an id above every 32-bit id).
        if (ParamInterface* selected = RequiredReservedParam(MappingRequiredParam::kSelectedForMidiCCAssignment))
            mParamManager.SetParamValue(kSourceProgrammatic, selected->GetId(), 4294967296.0f);
        SelectMappable(kInvalidParamId);
    }
    mMappingInProgress = on;
    if (mCurrentPart >= mSlots.size())
        return;
    SlotMappings& part = mSlots[mCurrentPart];
    for (const SlotMappingEntry& entry : GetMappingsOfCurrentSlot())
    {
        const auto components = part.mMappableComponents.find(static_cast<uint32_t>(entry.mMappableId));
        if (components == part.mMappableComponents.end())
            continue;
        // During mapping every component found here is signalled 1, whatever its own state;
        // afterwards each one gets back what IsParamDefined reports.
        for (IMappableComponent* component : components->second)
            component->EmitSignal("SetParamDefined", mMappingInProgress ? 1 : (component->IsParamDefined() ? 1 : 0));
    }
}

// Puts back the totals saved for the range edit, then updates the mapping ranges and the base
// values of the targets.
void ParamMappingMgr::EndRangeEdit()
{
    if (mCurrentSlot >= mSlots.size())
        return;
    // Built before the edited index is reset below; index 2 gives "Macro3_Mapped".
    const std::string name = "Macro" + std::to_string(mEditedMacroIndex + 1) + "_Mapped";
    SlotMappings& slot = mSlots[mCurrentSlot];
    const auto lists = slot.mFamilyMappings.find(name);
    const MappingFamily* family = FindFamilyByName(name);
    if (lists == slot.mFamilyMappings.end() || family == nullptr)
        return;
    // Copies: the writes below may rebuild nothing, but the loops must not depend on it.
    const FamilyMappings mappings = lists->second;
    // Both lists limit the loop, since the family may hold more or fewer totals than were saved.
    for (size_t i = 0; i < mappings.mTotalValueParamIds.size() && i < mSavedTotalValues.size(); ++i)
        mParamManager.SetParamValue(kSourceMappingTarget, mappings.mTotalValueParamIds[i], mSavedTotalValues[i].first);
    // OnParamChanged ends a range edit only while this list has entries, so clearing it keeps the
    // edit from being ended twice.
    mSavedTotalValues.clear();
    mEditedMacroIndex = -1;
    mEditedMappingIndex = -1;
    const size_t count = mappings.mTotalValueParamIds.size();
    if (count > 0)
    {
        UpdateMacroMappingRange(kSourceProgrammatic, -1, 0);
        for (size_t i = 1; i < count; ++i)
            UpdateMacroMappingRange(kSourceProgrammatic, mEditedMacroIndex, static_cast<int32_t>(i));
    }
    mMinMaxEditActive = false;
    // The stored target is an index within the family's destination slot.
    for (size_t i = 0; i < mappings.mBaseValueParamIds.size() && i < mappings.mMappingParamIds.size(); ++i)
    {
        const uint32_t target =
            DecodeStoredTarget(StoredTargetOf(mappings.mMappingParamIds[i]), family->mDestSlot, mCurrentSlot);
        // Mappings without a target have no base to update.
        if (target != kNoMappingParam)
            UpdateMappedBaseValue(kManagerEditSource, target, ParamFloat(mappings.mBaseValueParamIds[i]));
    }
}

// Choosing the part already current does nothing, which also ends the round trip when OnSlotButton
// republishes an unchanged tab.
void ParamMappingMgr::OnPartTabChanged(uint32_t part)
{
    if (part == mCurrentPart)
        return;
    mCurrentPart = part;
    mCurrentSlot = part;
    // Both default flags are off: changing the tab shows the part's mappings as they are and
    // doesn't fill in defaults.
    LoadCurrentSlot(kSourceProgrammatic, false, false);
    // Without a browser the hook has nobody to tell.
    if (mPresetManager != nullptr && mPresetManager->HasPresetBrowserController())
        mPresetManager->OnBrowserCurrentPart(part);
    if (mMacroContentPanel != nullptr)
        mMacroContentPanel->RefreshRows();
    // Done after the switch because OnMappingModeChanged looks up components in mCurrentPart's
    // slot.
    SetMappingModeParam(false);
}

// A press only records that the button is held; the part is requested on release. This leaves time
// to notice that both part buttons are down, in which case neither release selects a part.
void ParamMappingMgr::OnSlotButton(uint32_t button, float value, ParamInterface& tab)
{
    CLog& log = *CLog::Instance();
    // Writes the tab's present value again, so listeners are told the part in force when a button
    // event doesn't change it.
    const auto republish = [this, &tab] {
        mParamManager.SetParamValue(kSourceProgrammatic, tab.GetId(), tab.GetValue());
    };
    if (mMappingInProgress)
    {
        log.Log("gui", CLog::kNotice, LOG_SOURCE, "Cannot process hw event to select slot : mapping in progress");
        republish();
        return;
    }
    SlotMappings& slot = mSlots[button];
    if (value == 1.0f)
    {
        slot.mSelectButtonHeld = true;
        // Pressing 1 and then 2 sets the flag. Releasing 1 keeps it, as 2 is still down, and
        // releasing 2 clears it; both releases are used up without a selection.
        if (mSlots[1].mSelectButtonHeld && mSlots[2].mSelectButtonHeld)
            mBothPartButtonsHeld = true;
        republish();
        return;
    }
    if (value != 0.0f)
    {
        republish();
        return;
    }
    // A release counts only after a recorded press. A press refused during mapping isn't recorded,
    // so letting go after mapping has ended selects nothing.
    if (!slot.mSelectButtonHeld)
        return;
    slot.mSelectButtonHeld = false;
    if (mBothPartButtonsHeld)
    {
        if (!mSlots[0].mSelectButtonHeld && !mSlots[1].mSelectButtonHeld && !mSlots[2].mSelectButtonHeld)
            mBothPartButtonsHeld = false;
        republish();
        return;
    }
    std::string text;
    bool accepted = false;
    // Without a preset manager or a browser the request counts as refused.
    if (mPresetManager != nullptr && mPresetManager->HasPresetBrowserController())
    {
        // While this is set, SelectCurrentPart leaves the tab alone; the accepted selection writes
        // it below instead.
        mSelectingFromHardware = true;
        accepted = mPresetManager->SelectPartFromHardware(mCurrentPart, button, text);
        mSelectingFromHardware = false;
    }
    if (!accepted)
    {
        republish();
        return;
    }
    log.Log("gui", CLog::kInfo, LOG_SOURCE, "Process hw event to select slot - idx = ", button);
    mParamManager.SetParamValue(kSourceProgrammatic, tab.GetId(), static_cast<float>(button) * 0.5f);
    // Text exists only after an accepted request, and acceptance implies a preset manager, so the
    // pointer needs no second test.
    if (!text.empty())
        mPresetManager->TakeHardwareSelectText(text);
}

// Chooses the current part and loads its slots from the edited preset. A partHint of 1 or 2 asks
// for that part, and 0 leaves the choice to the preset's state. Nothing happens until the manager
// is ready, or while selection is suspended.
void ParamMappingMgr::SelectCurrentPart(uint32_t partHint)
{
    if (!mReady || mPartSelectionSuspended || mPresetManager == nullptr)
        return;
    SnapshotScope snapshot(*this);
    // An open range edit is dropped here, without writing its saved totals back as EndRangeEdit
    // would.
    mSavedTotalValues.clear();
    mEditedMacroIndex = -1;
    mEditedMappingIndex = -1;

    const JuceKelvoraLib::IPresetManager::SPartSelectionState state = mPresetManager->GetPartSelectionState();
    const int32_t k = state.mInstrumentId;
    const int32_t m = state.mConvertedSingle;
    // Parts count from 1 and the list from 0. A part outside the list, including hint 0, isn't
    // reported as empty.
    const auto partEmpty = [&state](uint32_t part) {
        return part >= 1 && part <= state.mPartInstrumentIds.size() && state.mPartInstrumentIds[part - 1] == 0;
    };
    std::vector<uint32_t> slots;
    if (k != 1 && k != 60)
    {
        mCurrentPart = 0;
        slots = {0};
    }
    else if (m == 0 && partHint == 0)
    {
        // Slot 2 isn't loaded in this case; part 1 becomes current.
        mCurrentPart = 1;
        slots = {0, 1};
    }
    else
    {
        slots = {0, 1, 2};
        // A hint for an empty part moves to the other one: with part 2's id at 0, hint 2 selects
        // part 1. If no branch applies, mCurrentPart keeps its earlier value.
        if (partHint == 2 && partEmpty(2))
            mCurrentPart = 1;
        else if (partHint == 1 && partEmpty(1))
            mCurrentPart = 2;
        else if (partHint == 2 || partHint == 1)
            mCurrentPart = partHint;
        else if (m == 1 && state.mRecordedPart1 != 0 && state.mRecordedPart2 != 0)
            mCurrentPart = 0;
    }

    if (!state.mConverted)
        mMacroChosenAfterConversion = false;
    // Defaults replace the macros only for a hinted part that isn't empty. After a conversion they
    // do so only until a macro has been chosen, so that choice isn't overwritten.
    const bool reset = partHint != 0 && !partEmpty(partHint) &&
                       (m == 0 || (state.mConverted && !mMacroChosenAfterConversion));

    bool anyMacros = false;
    for (const uint32_t s : slots)
    {
        mCurrentSlot = s;
        // A host state gives the macros back as the user left them, every target taken off
        // included: the defaults are for presets that never had macros.
        const bool hasMacros = PresetHasMacros(s) || (state.mFlag1 && PresetHoldsMacroMappings(s));
        const bool hasHardware = PresetHasHardwareMappings(s);
        // The starting rule is that defaults fill in only what the preset lacks; the cases below
        // widen or narrow it.
        bool applyMacros = !hasMacros;
        bool applyHardware = !hasHardware;
        const bool quietPart = state.mFlag1 && !state.mFlag2 && state.mValue == 0;
        if (m != 0 && partHint != 0)
            applyHardware = applyHardware || s != 0;
        else if (m != 0)
            applyHardware = applyHardware || quietPart;
        else if (s == 0)
            applyHardware = true;
        else
        {
            // With m at 0, a part that has stored hardware mappings but no macros, and isn't
            // quiet, gets no hardware defaults, and macro defaults only if mText isn't empty.
            applyHardware = applyHardware || quietPart;
            if (!hasMacros && !applyHardware)
                applyMacros = !state.mText.empty();
        }
        LoadCurrentSlot(kSourcePresetLoad, applyHardware, applyMacros);
        anyMacros = anyMacros || hasMacros;
    }
    // Must follow the loop, since the default targets are read from the hardware families of the
    // loaded slots. With m at 0 both parts are reset, otherwise just the hinted one.
    if (reset)
        ResetMacrosToDefault(m != 0 ? static_cast<int32_t>(partHint) : 0);

    ParamInterface* tab = ReservedParam(MappingOptionalParam::kMapControllerTab);
    // With mFlag2 set, the tab's own value overrides the part chosen above, cut and limited to 0
    // to 2 as in PartOfTab.
    if (tab != nullptr && state.mFlag2)
        mCurrentPart = std::min<uint32_t>(static_cast<uint32_t>(std::max(0, static_cast<int32_t>(ParamFloat(tab->GetId()) * 3.0f))), 2);
    mCurrentSlot = mCurrentPart;
    // The loop leaves its last slot current, so the chosen one is loaded again, this time without
    // defaults. A single slot is already loaded and only needs the indexes set.
    if (slots.size() > 1)
        LoadCurrentSlot(kSourcePresetLoad, false, false);
    else
        mCurrentSlot = mCurrentPart = slots.front();
    if (tab != nullptr && !mSelectingFromHardware)
        mParamManager.SetParamValue(kSourceMappingTarget, tab->GetId(), static_cast<float>(mCurrentPart) / 3.0f);
    ParamInterface* rangeMode = ReservedParam(MappingOptionalParam::kMacroMinMaxMode);
    // The source matters: with it, this write doesn't reach the EndRangeEdit branch of
    // OnParamChanged.
    if (rangeMode != nullptr && ParamFloat(rangeMode->GetId()) > 0.0f)
        mParamManager.SetParamValue(kSourceMappingTarget, rangeMode->GetId(), 0.0f);
    // Set last, so that it reflects what the preset held and not changes made by the loads and the
    // reset above.
    mMacroMappingsEdited = anyMacros;
    if (mMacroContentPanel != nullptr)
        mMacroContentPanel->UpdateEnablement();
}

// Selects what the next mapping will start from, publishes its target and returns the selected id,
// or -1 for none. An unknown id clears the selection just as kInvalidParamId does.
int32_t ParamMappingMgr::SelectMappable(uint32_t paramId)
{
    uint32_t slot = 0;
    const bool none = paramId == kInvalidParamId;
    const MappableInfo* entry = nullptr;
    if (none || (mParameterDescriptors.GetSlotIdFromParamId(paramId, slot) && slot < mSlots.size()))
    {
        const auto found = mSlots[slot].mMappables.find(paramId);
        if (!none && found != mSlots[slot].mMappables.end())
            entry = &found->second;
    }
    if (entry == nullptr)
        mSelectedMappableId = -1;
    else
    {
        const ParamDescriptor& descriptor = mParameterDescriptors.GetDescriptorFromParamId(paramId);
        uint32_t target = kNoMappingParam;
        // A driver that can't be assigned stands for its target, which is only clear with exactly
        // one mapping; with 0 or 3 mappings nothing is selected.
        if (!descriptor.mMappable || (!descriptor.mMapAssignable && entry->mNbMapping != 1))
            mSelectedMappableId = -1;
        else if (descriptor.mMapAssignable)
            mSelectedMappableId = static_cast<int32_t>(paramId);
        else if (GetNthMappedParamId(paramId, target, 0))
            mSelectedMappableId = static_cast<int32_t>(target);
        else
        {
            // A fixed driver without target takes the first free assignable mappable of the part.
            std::vector<uint32_t> candidates;
            // The ids are copied first, so the search holds no iterator into mMappables when
            // SetMappedParameterModel is called.
            for (const auto& candidate : mSlots[slot].mMappables)
                candidates.push_back(candidate.first);
            for (const uint32_t q : candidates)
            {
                const ParamDescriptor& other = mParameterDescriptors.GetDescriptorFromParamId(q);
                uint32_t taken = kNoMappingParam;
                // Free means assignable, belonging to the current part and without a first target.
                // If none qualifies, mSelectedMappableId keeps its previous value.
                if (!other.mMappable || !other.mMapAssignable || other.mMappedSlot != static_cast<int32_t>(mCurrentPart) ||
                    GetNthMappedParamId(q, taken, 0))
                    continue;
                mSelectedMappableId = static_cast<int32_t>(q);
                SetMappedParameterModel(paramId, q, 0);
                break;
            }
        }
    }
    // A target is published only when the mappable has at most one mapping; with several, no
    // single one could be shown, so -1 goes out.
    int32_t shown = -1;
    uint32_t target = kNoMappingParam;
    if (mSelectedMappableId != -1 && entry != nullptr && entry->mNbMapping <= 1 && mCurrentSlot < 3 &&
        GetNthMappedParamId(static_cast<uint32_t>(mSelectedMappableId), target, 0))
        shown = static_cast<int32_t>(target);
    SetSelectedParamId(shown);
    return mSelectedMappableId;
}
} // namespace WrapperLib
