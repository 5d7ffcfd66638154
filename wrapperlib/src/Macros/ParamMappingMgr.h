#pragma once

// The macro and hardware mapping manager: which parameters each mappable parameter (a macro
// knob, a hardware control) drives in each processing slot, read from the mapping XML and
// from the slots' parameter descriptors. Message thread only.

#include "wrapperlib/src/Macros/IParamMappingQueries.h"
#include "wrapperlib/src/Macros/MappingTables.h"
#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"
#include "enginelib/src/Params/IParamListener.h"
#include "enginelib/src/Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CLog;

namespace JuceKelvoraLib
{
class IPresetManager;
class MidiConfigManager;
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class IMacroContentPanel;
class IMappingUndoCapture;
class IParamManager;
class IProcessMapping;
class MappingProcessPath;
class InstrumentParamDescProxy;
class OutputMidiManager;
class ParamInterface;
struct ParamDescriptor;
struct SEnvelopeValues;

// The result of a destination's conditions.
struct ResolvedMapping
{
    std::string mName;
    MappingRange mRange;
};

class ParamMappingMgr : public IParamListener, public IParamMappingQueries
{
public:
    // The source of the manager's base-value, range and edited-macro writes. Above the first
    // controller source, so the controller starts the mapping updates, but never a number a
    // GUI parameter controller is given, so none of them takes the write for its own echo.
    static constexpr int32_t kManagerEditSource = 11;
    // Chains of single mappings followed by the name and number queries end after this many steps.
    static constexpr int kMaxMappingChain = 8;

    // The name of the sample that a sample parameter of a slot holds (empty: no sample).
    using SampleNameReader = std::function<std::string(int32_t slot, const ParamValue&)>;

    ParamMappingMgr(IParamManager& paramManager, JuceKelvoraLib::MidiConfigManager& midiConfigManager,
                    InstrumentParamDescProxy& descriptors, OutputMidiManager& outputMidiManager);
    ~ParamMappingMgr() override;
    ParamMappingMgr(const ParamMappingMgr&) = delete;
    ParamMappingMgr& operator=(const ParamMappingMgr&) = delete;

    // --- Configuration loading and the slot tables' upkeep.
    bool LoadConfig(JuceKelvoraLib::IPresetManager* presetManager, int32_t instrumentId);
    void UnloadConfig();
    bool ResetSlotMappings(uint32_t slot);
    bool RebuildMacroLists(uint32_t slot);
    uint32_t GetMacroCount();
    void BuildMappables(uint32_t slot);
    bool LoadMappedParams(const ParamMappingInstrumentData::Node* parent, const std::string& prefix,
                          int32_t blockIndex);

    // --- Slot initialisation and mapping pages.
    bool InitializeSlot(uint32_t slot, int32_t instrumentId);
    bool FindMappableByName(const std::string& name, int32_t slot, uint32_t& outId) const;
    void SetMappingTarget(uint32_t mappingParamId, int32_t destSlot, uint32_t targetId);
    uint32_t GetCurrentMappingPage(int32_t type) const;
    ResolvedMapping ResolveMapping(const Mapping& mapping, int32_t slot);
    void SetBuildingEditor(bool on);
    bool IsBuildingEditor() const { return mBuildingEditor; }
    void RefreshMappableComponents(uint32_t mappableId, uint32_t targetId, int32_t mappingIndex);
    // A macro's selectors and panel rows list its mappings that hold a target, in stored
    // order and without gaps: the stored index shown at that position. Past the last one, the
    // first free mapping (where a new target goes). Any other mappable's index as is.
    int32_t StoredMappingIndex(uint32_t mappableId, int32_t shown);
    // The macro's own name ("Time"), else its parameter's.
    std::string MacroDisplayName(uint32_t macroId);

    // --- Queries and macro assignment.
    bool GetNthMappedParamId(uint32_t mappableId, uint32_t& outTargetId, uint32_t mappingNumber);
    bool GetMappedParamId(uint32_t mappableId, uint32_t& outTargetId) override;
    bool GetMappedParamIdByName(const std::string& mappableName, uint32_t& outTargetId, uint32_t mappingNumber);
    bool GetMappingOfMappable(uint32_t mappableId, uint32_t mappingNumber, uint32_t& outMappingParamId,
                              MappableAmount& record);
    void GetAllMappablesAndAmountsForMapped(uint32_t mappedId, std::vector<MappableAmount>& list);
    std::string GetMappedParamName(uint32_t paramId, bool withPrefix);
    void BuildMappedParamName(uint32_t paramId, std::string& name, std::string& prefix);
    void RefreshMappedParamName(uint32_t paramId);
    bool GetMacroNumber(uint32_t paramId, uint32_t& outMacroNumber);
    bool IsMappedToMacro(uint32_t paramId) override;
    bool IsMappedToPlainParam(uint32_t paramId) override;
    void AssignParamToMacro(uint32_t paramId);
    bool SetMappingByName(const std::string& mappableName, const std::string& targetName, uint32_t mappingNumber,
                          int32_t depth);
    void SetEditedMacro(int32_t index);
    void ResetMapping(const MappableAmount& record);
    void ListenToParam(uint32_t paramId);
    void DumpParamMapping(uint32_t paramId);
    static void LogParamNotFound(CLog& log, const std::string& name, int32_t slot);
    void ReloadCurrentSlot();
    void SetEditedPart(int32_t part);
    int32_t GetSelectedMappableId() const override { return mSelectedMappableId; }
    void MapSelectedMappable(uint32_t paramId);
    bool WillAssignToMacro();

    // --- Macros.
    bool GetEditedMacroFamily(FamilyMappings& out);
    bool GetEditedMacroFamilyOfCurrentPart(FamilyMappings& out);
    void NotifyMacroAssignedParamIdChanged(int32_t paramId, bool assigned);
    bool IsMacroAssigned(uint32_t macroIndex);
    bool PresetHasMacros(uint32_t part) const;
    // Whether the edited preset holds the macros' mapping entries at all, targets or none.
    bool PresetHoldsMacroMappings(uint32_t part) const;
    bool PresetHasHardwareMappings(uint32_t part) const;
    void ResetMacrosToDefault(int32_t parts);
    void OnMacroNameChanged(uint32_t paramId);

    // --- Mapping mode and the current part.
    void ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source) override;
    void SelectCurrentPart(uint32_t partHint);
    int32_t SelectMappable(uint32_t paramId);
    std::vector<SlotMappingEntry> GetMappingsOfCurrentSlot();
    void SetSelectedParamId(int32_t paramId);
    void SetMappingModeParam(bool on);
    void LoadCurrentSlot(int32_t source, bool applyHardwareDefaults, bool applyMacroDefaults);

    // --- Propagation on the message thread: a target is its base value plus what its
    // mappings add, clipped to 0 .. 1.
    void SetMappedParameterModel(uint32_t mappableId, uint32_t targetId, uint32_t mappingIndex);
    void OnMappedParamSet(int32_t source, uint32_t targetId, const ParamValue& value);
    void UpdateMacroMappingRange(int32_t source, int32_t macroIndex, int32_t mappingIndex);
    // An empty text gives the default; so does an invalid one, after the log.
    float EvaluateMappingFormula(const std::string& text, const std::map<std::string, double>& variables,
                                 float defaultValue);
    bool SetEnvelopeMidPoint(const MappingEnvelope& envelope, float x, float y);
    float GetMappingContribution(const MappableAmount& record, uint32_t targetId);
    void OnMappableParamChanged(int32_t source, uint32_t paramId, const ParamValue& value);
    void UpdateMappedOfMappable(int32_t source, uint32_t paramId, const ParamValue& value);
    void UpdateMappedFromAmountParam(int32_t source, uint32_t paramId, const ParamValue& value);
    void UpdateMappedBaseValue(int32_t source, uint32_t targetId, const ParamValue& value);
    void UpdateLinkedMappables(const std::vector<MappableAmount>& records, uint32_t targetId, float base, float total);
    void UpdateMappingDisplayParams(const std::vector<MappableAmount>& records, uint32_t targetId, float base,
                                    float total);
    std::vector<uint32_t> GetMappablesOfMapped(uint32_t targetId);
    void ApplyInstrumentLinks(int32_t source, uint32_t paramId);
    // A target's total the processing path played (a macro moved it, or the host played it
    // with the base it derived, hasBase): the manager keeps that base and shows both, and
    // moves nothing. sequence > 0 is the played base's number, published with the tables.
    void TakeTargetFromProcess(uint32_t targetId, float total, bool hasBase, float base, uint32_t sequence);
    // A macro value the processing path played is held by its parameter: the next published
    // copy tells the processing path so.
    void TakePlayedSequence(uint32_t sequence);
    // The target's entry of the base values (not clipped); false when it has none yet.
    bool GetBaseValue(uint32_t targetId, float& out) const;

    // --- The processing path's copy of the mappings. Every operation that changes what it
    // reads runs in a scope; the outermost scope's end publishes one new copy.
    class SnapshotScope
    {
    public:
        // A scope that only defers (changes false) publishes at its end only what the scopes
        // inside it changed.
        explicit SnapshotScope(ParamMappingMgr& manager, bool changes = true);
        ~SnapshotScope();
        SnapshotScope(const SnapshotScope&) = delete;
        SnapshotScope& operator=(const SnapshotScope&) = delete;

    private:
        ParamMappingMgr& mManager;
    };
    void MarkProcessSnapshotDirty() { mSnapshotDirty = true; }
    bool IsProcessSnapshotDirty() const { return mSnapshotDirty; }
    // Builds and publishes the copy now.
    void PublishProcessSnapshot();
    // The processing path's entry (audio thread and part worker).
    IProcessMapping* GetProcessMapping();
    const MappingProcessPath& GetProcessPath() const { return *mProcessPath; }

    // --- Controller and editor hooks.
    void SetReady(bool ready) { mReady = ready; }
    bool IsReady() const { return mReady; }
    void SetPartSelectionSuspended(bool suspended) { mPartSelectionSuspended = suspended; }
    bool IsPartSelectionSuspended() const { return mPartSelectionSuspended; }
    // The parameter selector's macro shortcut, used on a converted preset: the next part
    // selection keeps the macros the user chose.
    void SetMacroChosenAfterConversion() { mMacroChosenAfterConversion = true; }
    uint32_t GetCurrentPart() const { return mCurrentPart; }
    uint32_t GetCurrentSlot() const { return mCurrentSlot; }
    bool IsMappingInProgress() const { return mMappingInProgress; }
    // The parameter is a mappable of its own slot's tables.
    bool HasMappings(uint32_t paramId) const;
    void SetMacroContentPanel(IMacroContentPanel* panel) { mMacroContentPanel = panel; }
    // Null: a control's changes are not recorded for undo (the controller sets it).
    void SetUndoCapture(IMappingUndoCapture* capture) { mUndoCapture = capture; }
    // Registers a component bound to a mappable of a slot (no effect for an unknown mappable).
    void AddMappableComponent(uint32_t slot, uint32_t mappableId, IMappableComponent* component);
    void RemoveMappableComponent(IMappableComponent* component);
    void SetSampleNameReader(SampleNameReader reader) { mSampleNameReader = std::move(reader); }

    // --- What the parameter selectors ask of the manager besides the mapping operations.
    IMacroContentPanel* GetMacroContentPanel() const { return mMacroContentPanel; }
    const InstrumentParamDescProxy& GetDescriptors() const { return mParameterDescriptors; }
    bool IsMapAssignModeOn();
    void SetSelectedMappableId(int32_t id) { mSelectedMappableId = id; }
    bool IsMacroChosenAfterConversion() const { return mMacroChosenAfterConversion; }
    // "CurrentParamIdSelectedForMidiCCAssignment" := the id (no effect without the parameter).
    void SelectForMidiCCAssignment(uint32_t paramId);
    // The preset manager's edited part (no effect without a preset manager).
    void SetPresetEditedPart(int32_t part);
    // What the macro panel reads: "CurrentMapAssignTargetParamId" truncated (-1 when absent
    // or none), the edited macro's index (-1 without "Macro Edited") and "MIDI Assign".
    int32_t GetCurrentAssignTarget();
    int32_t GetEditedMacroIndex();
    bool IsMidiAssignOn();
    int32_t GetEditedPart() const { return mEditedPart; }
    // The edited preset marked modified for the main slot (no effect without a preset manager).
    void AnnounceMainSlotEdit();

    // Read access to the model.
    const std::deque<MappingFamily>& GetMappingFamilies() const { return mMappingFamilies; }
    const SlotMappings& GetSlot(uint32_t slot) const { return mSlots.at(slot); }
    const std::array<std::vector<DefaultMappingMacro>, kMappingInstrumentCount>& GetDefaultMacros() const
    {
        return mDefaultMacros;
    }
    const std::array<ParamMappingInstrumentData, kMappingInstrumentCount>& GetInstrumentData() const
    {
        return mInstrumentData;
    }
    const JuceKelvoraLib::IPresetManager* GetPresetManager() const { return mPresetManager; }

    // True when the macro mappings in use are not the defaults.
    bool mMacroMappingsEdited = false;

private:
    // The last played sequence the message thread holds, which the audio side reads.
    void AdvanceAppliedPlayedSequence(uint32_t sequence);
    struct SMappingPosition
    {
        const MappableInfo* mInfo = nullptr;
        const FamilyMappings* mFamily = nullptr;
        size_t mPosition = 0;
        uint32_t mListsSlot = 0;
    };

    // The slot whose lists a mappable's mappings live in: its mapped slot, or the current slot.
    uint32_t EffectiveSlot(const MappableInfo& info) const;
    // The first slot's entry of the mappable; skipMacros passes over entries of 2 or more mappings.
    const MappableInfo* FindMappableEntry(uint32_t mappableId, bool skipMacros) const;
    const MappableInfo* FindOwnSlotEntry(uint32_t paramId) const;
    // The mapping lookup: false when the number is too high or the lists, the position or
    // the mapping parameter are missing.
    bool LocateMapping(uint32_t mappableId, const MappableInfo& info, uint32_t mappingNumber,
                       SMappingPosition& out) const;
    // The target of the mapping at a located position (-1 when none).
    uint32_t TargetAt(const SMappingPosition& position);
    bool NthTarget(uint32_t mappableId, uint32_t& outTargetId, uint32_t mappingNumber, bool skipMacros);
    int32_t StoredTargetOf(uint32_t mappingParamId);
    ParamInterface* FindParam(uint32_t paramId);
    ParamInterface* ReservedParam(int32_t index);
    ParamInterface* RequiredReservedParam(int32_t index);
    // The number of parameters (un)subscribed.
    size_t Subscribe(bool on);
    void StopListening(uint32_t paramId);
    bool FindSlotParam(int32_t slot, const std::string& name, uint32_t& outId) const;
    float ParamFloat(uint32_t paramId);
    int32_t SelectedIndex(uint32_t paramId);
    void BuildMappedParamNameChain(uint32_t paramId, std::string& name, std::string& prefix, int depth);
    bool GetMacroNumberChain(uint32_t paramId, uint32_t& outMacroNumber, int depth);
    bool ConditionHolds(const MappingCondition& condition, int32_t slot, bool& found);
    void PlaceEnvelopeParam(FamilyMappings& family, uint32_t paramId);
    uint32_t FindMappingOwner(uint32_t slot, const ParamDescriptor& descriptor) const;
    uint32_t MacroEditedNumber();
    void LogChainTooLong(const char* operation, uint32_t paramId) const;

    // One level of the propagation, counted while it runs.
    struct SChainStep
    {
        explicit SChainStep(int& depth);
        ~SChainStep();
        SChainStep(const SChainStep&) = delete;
        SChainStep& operator=(const SChainStep&) = delete;
        int& mDepth;
    };
    bool ChainTooDeep(const char* operation, uint32_t paramId);
    bool IsSwitch(uint32_t paramId);
    bool HasItems(uint32_t paramId);
    void ReadEnvelope(const MappingEnvelope& envelope, SEnvelopeValues& out);
    float SumOfContributions(const std::vector<MappableAmount>& records, uint32_t targetId);
    // The target's base value; a target without one gets its current value as base.
    float BaseValueOf(uint32_t targetId);
    void StoreBaseValue(uint32_t targetId, float value);
    // A loaded target's base, its value and shown values left as the preset or state had them.
    void KeepLoadedBaseValue(uint32_t targetId, float base);
    const MappingFamily* FindFamilyByName(const std::string& name) const;
    // True when following the chain from 'from' reaches the mappable (or runs too long).
    bool ReachesMappable(uint32_t from, uint32_t mappableId, int depth);
    // The name of the macro the target was taken from; empty when none had it.
    std::string ReleaseTargetFromOtherMacros(uint32_t targetId, uint32_t mappableId, uint32_t mappingIndex);
    // Which mapping of its owner the family's position is.
    uint32_t OccurrenceOf(const FamilyMappings& family, size_t position) const;
    void OnParamChanged(uint32_t paramId, const ParamValue& value, int32_t source);
    void OnMappingModeChanged(bool on);
    // "MacroMinMaxMode" back to 0: the saved totals written back and the ranges re-derived.
    void EndRangeEdit();
    void OnPartTabChanged(uint32_t part);
    void OnSlotButton(uint32_t button, float value, ParamInterface& tab);
    bool IsReservedParam(uint32_t paramId);
    // The slot loading's pieces.
    std::string CurrentControllerModel();
    bool FindDestination(int32_t destSlot, const std::string& name, uint32_t& outId);
    void ApplyDefaultMacroMapping(const FamilyMappings& lists, const MappingFamily& family, size_t i,
                                  uint32_t occurrence, int32_t destSlot, uint32_t& target);
    void ReleaseDefaultTargetFromOtherMacros(uint32_t target, const MappingFamily& family, size_t position);
    // The selectors of the slot's drivers: bipolar, two-state and clickable as their driver's
    // learned MIDI controller and second target make them.
    void RefreshSelectorFlags(uint32_t slot);
    // Switch targets share the macro's travel.
    void SwitchTravel(const FamilyMappings& family, size_t e, uint32_t macro,
                      const std::function<uint32_t(size_t)>& targetOf);

    IParamManager& mParamManager;
    JuceKelvoraLib::IPresetManager* mPresetManager = nullptr;
    JuceKelvoraLib::MidiConfigManager& mMidiConfigManager;
    InstrumentParamDescProxy& mParameterDescriptors;
    OutputMidiManager& mOutputMidiManager;
    // A deque: the mappables point at families, which must not move when more are appended.
    std::deque<MappingFamily> mMappingFamilies;
    IMacroContentPanel* mMacroContentPanel = nullptr;
    IMappingUndoCapture* mUndoCapture = nullptr;
    bool mMappingInProgress = false;
    int32_t mSelectedMappableId = -1;
    uint32_t mCurrentPart = 0;
    int32_t mEditedPart = 0;
    uint32_t mCurrentSlot = 0;
    bool mSelectingFromHardware = false;
    bool mBuildingEditor = false;
    bool mReady = false;
    bool mPartSelectionSuspended = false;
    bool mMacroChosenAfterConversion = false;
    std::vector<std::pair<uint32_t, float>> mBaseValues;
    std::array<SlotMappings, 3> mSlots;
    std::array<std::vector<DefaultMappingMacro>, kMappingInstrumentCount> mDefaultMacros;
    std::array<ParamMappingInstrumentData, kMappingInstrumentCount> mInstrumentData;
    std::vector<std::pair<float, bool>> mSavedTotalValues;
    int32_t mEditedMacroIndex = -1;
    int32_t mEditedMappingIndex = -1;
    bool mMinMaxEditActive = false;
    bool mBothPartButtonsHeld = false;
    SampleNameReader mSampleNameReader;
    // How deep the propagation runs now: chains stop at kMaxMappingChain.
    int mPropagationDepth = 0;
    // Set for the rest of a slot load when its instrument has no default macros.
    bool mSkipDefaultMacros = false;
    std::unique_ptr<MappingProcessPath> mProcessPath;
    int mSnapshotScopeDepth = 0;
    bool mSnapshotDirty = false;
    uint32_t mSnapshotGeneration = 0;
    uint32_t mAppliedPlayedSequence = 0;
};
} // namespace WrapperLib
