// Loading the current slot: each mapping keeps its stored target or takes the default its
// family's page names (hardware layouts, fixed driver mappings, the instrument's default
// macros with their names, ranges and envelopes); then the targets are listened to and
// re-published, and the selectors refreshed.

#include "wrapperlib/src/Macros/MappingNames.h"
#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "wrapperlib/src/Macros/MappingViews.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/Midi/MidiConfig.h"
#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
// A mapping whose target the first pass of LoadCurrentSlot has settled, queued for the second
// pass, which sets base values and refreshes the selectors.
struct SPending
{
    int32_t mOwner;
    uint32_t mTarget;
    // Which of the owner's mappings this is, counted from zero.
    uint32_t mOccurrence;
    bool mStoredMacroTarget; // a macro's target kept from the preset or the state
};

// Null for a position past the list or an entry without parameter. The pointer refers into the
// list, so it must not outlive it.
const uint32_t* AtOrNull(const std::vector<uint32_t>& ids, size_t i)
{
    return i < ids.size() && ids[i] != kNoMappingParam ? &ids[i] : nullptr;
}
} // namespace

// The item text selected in the MIDI controller parameter. It is empty without that parameter or
// when the index lies outside the items, and the caller then applies no layout.
std::string ParamMappingMgr::CurrentControllerModel()
{
    ParamInterface* model = RequiredReservedParam(MappingRequiredParam::kMidiController);
    if (model == nullptr)
        return {};
    const int32_t index = SelectedIndex(model->GetId());
    const std::vector<std::string> items = mParameterDescriptors.GetDescriptorFromParamId(model->GetId()).GetItemTexts();
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : std::string();
}

// A negative slot means the current one. An empty name fails quietly, since it means that no
// destination is wanted, while a name that cannot be found is logged.
bool ParamMappingMgr::FindDestination(int32_t destSlot, const std::string& name, uint32_t& outId)
{
    const int32_t slot = destSlot >= 0 ? destSlot : static_cast<int32_t>(mCurrentSlot);
    if (name.empty())
        return false;
    if (FindSlotParam(slot, name, outId))
        return true;
    LogParamNotFound(*CLog::Instance(), name, static_cast<int32_t>(mCurrentSlot));
    return false;
}

// Works in a fixed order: target, macro name, total value, envelope, range ends, and last
// UpdateMacroMappingRange, which reads back what was written before it. The target comes in as the
// stored one and goes out as the one to use; if the default's name is not found in the slot, it
// keeps its incoming value.
void ParamMappingMgr::ApplyDefaultMacroMapping(const FamilyMappings& lists, const MappingFamily& family, size_t i,
                                               uint32_t occurrence, int32_t destSlot, uint32_t& target)
{
    const uint32_t s = mCurrentSlot;
    const uint32_t mappingParam = lists.mMappingParamIds[i];
    const int32_t instrument = mSlots[s].mInstrumentId;
    // The sign is tested before the cast, which would turn a negative instrument into a large
    // index.
    if (instrument < 0 || static_cast<uint32_t>(instrument) >= kMappingInstrumentCount)
    {
        // Only once per load: the caller stops asking after the first refusal.
        CLog::Instance()->Log("macro", CLog::kError, LOG_SOURCE, "No default macros for instrument ", instrument,
                              " in slot ", s);
        mSkipDefaultMacros = true;
        return;
    }
    const std::vector<DefaultMappingMacro>& defaults = mDefaultMacros[static_cast<uint32_t>(instrument)];
    // A family without index gets a position past the end, so the lookup below finds no default
    // for it.
    const size_t k = family.mIndex < 0 ? defaults.size() : static_cast<size_t>(family.mIndex);
    std::string macroName;
    std::string displayParam;
    ResolvedMapping resolved;
    if (k < defaults.size())
    {
        macroName = defaults[k].mName;
        displayParam = defaults[k].mDisplayParamName;
        // A mapping beyond the macro's defaults leaves the resolved name empty and is cleared
        // below.
        if (occurrence < defaults[k].mMappings.size())
            resolved = ResolveMapping(defaults[k].mMappings[occurrence], static_cast<int32_t>(s));
    }
    if (!resolved.mName.empty())
    {
        uint32_t found = kNoMappingParam;
        if (FindDestination(destSlot, resolved.mName, found))
        {
            target = found;
            // Comes before the assignment, so that another macro lets go of the target before this
            // one takes it. The mapping's own position is passed along to be left out of the
            // search.
            ReleaseDefaultTargetFromOtherMacros(target, family, i);
            SetMappingTarget(mappingParam, destSlot, target);
        }
    }
    else
    {
        // No default here: -1 is stored as the unassigned mark. The macro goes back to 0 for its
        // first mapping only, as its other mappings share the same macro parameter.
        mParamManager.SetParamValue(kSourceProgrammatic, mappingParam, StoredTargetValue(-1));
        target = kNoMappingParam;
        if (occurrence == 0 && k < mSlots[s].mMacroParamIds.size())
            mParamManager.SetParamValue(kSourceMappingTarget, mSlots[s].mMacroParamIds[k], 0.0f);
    }
    // A macro without name parameter (a part's macro may have none) keeps no name.
    if (k < mSlots[s].mMacroNameParamIds.size() && mSlots[s].mMacroNameParamIds[k] != kNoMappingParam)
    {
        std::string text = macroName;
        uint32_t shown = 0;
        // A display parameter's content replaces the fixed macro name; if it cannot be found, the
        // fixed name stays.
        if (!displayParam.empty() && FindSlotParam(static_cast<int32_t>(s), displayParam, shown))
            if (ParamInterface* parameter = FindParam(shown))
            {
                const void* bytes = nullptr;
                uint64_t size = 0;
                parameter->GetValue().GetDataPointer(bytes, size);
                text.assign(static_cast<const char*>(bytes), size);
            }
        // A name parameter keeps its size (a state compares byte for byte): padded with zeros.
        if (ParamInterface* nameParam = FindParam(mSlots[s].mMacroNameParamIds[k]))
            if (!nameParam->GetValue().IsFloat() && nameParam->GetValue().GetSize() > text.size())
                text.resize(nameParam->GetValue().GetSize(), '\0');
        mParamManager.SetParamValue(kSourceProgrammatic, mSlots[s].mMacroNameParamIds[k],
                                    ParamValue(text.data(), text.size()));
    }
    // The name above is written even for a macro without target, but a range and an envelope need
    // a target's value to start from.
    if (target == kNoMappingParam)
        return;
    const float current = ParamFloat(target);
    // Formulas can refer to the target's present value as _CUR_: with the target at 0.4, a formula
    // of just _CUR_ gives 0.4. As the map is not empty, plain numbers go through the evaluator as
    // well.
    const std::map<std::string, double> variables = {{"_CUR_", static_cast<double>(current)}};
    const auto formula = [this, &variables](const std::string& text, float fallback) {
        return EvaluateMappingFormula(text, variables, fallback);
    };
    const auto write = [this](const uint32_t* id, float value) {
        if (id != nullptr)
            mParamManager.SetParamValue(kSourceMappingTarget, *id, value);
    };
    // UpdateMacroMappingRange takes this as the value to keep, so it has to be written before the
    // call at the end.
    write(AtOrNull(lists.mTotalValueParamIds, i), current);
    const MappingRange& range = resolved.mRange;
    if (i < lists.mEnvelopes.size())
    {
        const MappingEnvelope& envelope = lists.mEnvelopes[i];
        EnvelopeWriter writer(mParamManager, kSourceMappingTarget, envelope);
        // Starts from one straight segment across the whole travel, by default from 0 to 1.
        // SetEnvelopeMidPoint reads the envelope back, so these points must be in place before it
        // runs.
        writer.Steps(1.0f);
        writer.Point(0, 0.0f, formula(range.mEnvYMin, 0.0f));
        writer.Point(1, 1.0f, formula(range.mEnvYMax, 1.0f));
        // A middle height takes precedence over steps. A middle x alone has no effect, as the
        // height decides whether a middle point is set.
        if (!range.mEnvYMid.empty())
            SetEnvelopeMidPoint(envelope, formula(range.mEnvXMid, 0.5f), formula(range.mEnvYMid, 0.5f));
        else if (!range.mEnvSteps.empty())
        {
            std::vector<std::string> steps = range.mEnvSteps;
            const size_t n = steps.size();
            // n steps need n + 1 points, so the last value is repeated to close the last step. The
            // steps 0 and 1 become (0, 0), (0.5, 1), (1, 1), the shape in which SwitchTravel reads
            // a segment's starting height as its value.
            steps.push_back(steps.back());
            for (size_t p = 0; p <= n; ++p)
                writer.Point(p, static_cast<float>(p) / static_cast<float>(n), formula(steps[p], 0.0f));
            // The count is raised after the points, so that it does not cover points that still
            // hold old values.
            writer.Steps(static_cast<float>(n));
        }
    }
    const float low = formula(range.mMin, 0.0f);
    const float high = formula(range.mMax, 1.0f);
    // The range is widened until it holds the present value; otherwise no macro position could
    // give it. For 0.2 .. 0.8 with the target at 0.9 the maximum becomes 0.9; for the inverted 0.8
    // .. 0.2 the minimum does. Equal ends are treated as inverted: 0.5 and 0.5 with the target at
    // 0.7 give 0.7 .. 0.5.
    write(AtOrNull(lists.mMinValueParamIds, i), high > low ? std::min(low, current) : std::max(low, current));
    write(AtOrNull(lists.mMaxValueParamIds, i), high > low ? std::max(high, current) : std::min(high, current));
    // Derives the amount from the range and fits the macro or the envelope to the target's value.
    UpdateMacroMappingRange(kSourceProgrammatic, static_cast<int32_t>(k), static_cast<int32_t>(occurrence));
}

// Searches the current slot's macro families for mappings that already drive the target and
// unassigns them, except for the given position in the given family.
void ParamMappingMgr::ReleaseDefaultTargetFromOtherMacros(uint32_t target, const MappingFamily& family, size_t position)
{
    const uint32_t s = mCurrentSlot;
    for (uint32_t a = 1; a <= GetMacroCount(); ++a)
    {
        const std::string name = MacroFamilyName(a);
        const auto lists = mSlots[s].mFamilyMappings.find(name);
        const MappingFamily* other = FindFamilyByName(name);
        if (lists == mSlots[s].mFamilyMappings.end() || other == nullptr)
            continue;
        // Decoded with the family's destination, as every stored index is.
        const auto holds = [&](const FamilyMappings& mappings, size_t j) {
            // The mapping about to receive the target may already store it and must not be
            // released.
            if (other == &family && j == position)
                return false;
            const int32_t stored = StoredTargetOf(mappings.mMappingParamIds[j]);
            const int32_t owner = j < mappings.mOwnerIds.size() ? mappings.mOwnerIds[j] : -1;
            // A mapping without stored target or without owner holds nothing. The owner is needed
            // because the release below addresses the mapping by owner and occurrence.
            return stored != -1 && owner != -1 && DecodeStoredTarget(stored, other->mDestSlot, s) == target;
        };
        // Looked at in place: the copy the releases below need (they may change the lists) is
        // only made when another macro holds the target, which should never happen.
        bool held = false;
        for (size_t j = 0; j < lists->second.mMappingParamIds.size() && !held; ++j)
            held = holds(lists->second, j);
        if (!held)
            continue;
        const FamilyMappings mappings = lists->second;
        for (size_t j = 0; j < mappings.mMappingParamIds.size(); ++j)
        {
            // Tested again for each entry: the list is a copy, but the stored target is read from
            // the parameter, so earlier releases are taken into account.
            if (!holds(mappings, j))
                continue;
            const int32_t owner = mappings.mOwnerIds[j];
            CLog::Instance()->Log("macro", CLog::kError, LOG_SOURCE,
                                  "Safety handling of parameters shared between multiple macros - should never happened");
            SetMappedParameterModel(static_cast<uint32_t>(owner), kNoMappingParam, OccurrenceOf(mappings, j));
        }
    }
}

// Runs in two passes. The first settles the target of each mapping, from its stored value or from
// the defaults that the two flags allow, and starts listening to it. The second sets base values,
// shows the targets and resets unassigned mappings. The hardware flag governs __HW_Mapped__ and
// __Mapped__, the macro flag the remaining families.
void ParamMappingMgr::LoadCurrentSlot(int32_t source, bool applyHardwareDefaults, bool applyMacroDefaults)
{
    SnapshotScope snapshot(*this);
    const uint32_t s = mCurrentSlot;
    if (s >= mSlots.size())
        return;
    // Blanks the selectors first, so that one whose mapping drops out of the load does not go on
    // showing the previous target.
    for (auto& entry : mSlots[s].mMappableComponents)
        for (IMappableComponent* component : entry.second)
        {
            component->SetTextWithoutNotification("");
            component->Repaint();
        }
    // Cleared for each load; ApplyDefaultMacroMapping sets it when the slot's instrument has no
    // default macros.
    mSkipDefaultMacros = false;
    std::vector<SPending> pending;
    // A copy: the writes below may rename, never re-shape, the slot's families.
    const std::map<std::string, FamilyMappings> families = mSlots[s].mFamilyMappings;
    for (const auto& [name, lists] : families)
    {
        const MappingFamily* family = FindFamilyByName(name);
        if (family == nullptr)
        {
            CLog::Instance()->Log("parameters", CLog::kNotice, LOG_SOURCE, " [ LoadCurrentSlot ] ",
                                  "Can't find mapping family ", name);
            continue;
        }
        // The family's type decides what the page counts, for example slots or instruments. A page
        // past the family's list skips the whole family, leaving its stored targets as they are.
        const uint32_t page = GetCurrentMappingPage(family->mType);
        if (page >= family->mPages.size())
        {
            std::string where;
            if (family->mType == kMappingTypeSlot)
                where = " in slot " + std::to_string(page);
            else if (family->mType == kMappingTypeInstrument)
                where = " in instrument " + (page < kMappingInstrumentCount
                                                 ? JuceKelvoraLib::GetInstrumentName(static_cast<JuceKelvoraLib::InstrumentId>(page))
                                                 : std::string());
            CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [ LoadCurrentSlot ] ",
                                  "No mapping for param ", name, where);
            continue;
        }
        const MappingPage& destinations = family->mPages[page];
        const int32_t destSlot = family->mDestSlot == kDestSlotCurrent ? static_cast<int32_t>(s) : family->mDestSlot;
        uint32_t occurrence = 0;
        for (size_t i = 0; i < lists.mMappingParamIds.size(); ++i)
        {
            const uint32_t mappingParam = lists.mMappingParamIds[i];
            const int32_t owner = i < lists.mOwnerIds.size() ? lists.mOwnerIds[i] : -1;
            // Counts consecutive mappings with the same owner: owners 5, 5, 8 give 0, 1, 0. This
            // agrees with OccurrenceOf as long as an owner's mappings stand next to each other. A
            // mapping without owner gets 0.
            occurrence = i > 0 && owner != -1 && owner == lists.mOwnerIds[i - 1] ? occurrence + 1 : 0;
            // The stored target is the starting point; the branches below replace it where a
            // default applies.
            uint32_t target = DecodeStoredTarget(StoredTargetOf(mappingParam), family->mDestSlot, s);
            if (name == "__HW_Mapped__")
            {
                if (!applyHardwareDefaults)
                    SetMappingTarget(mappingParam, destSlot, target);
                else
                {
                    // Stays empty when the page has no entry for this occurrence; FindDestination
                    // then refuses it and the stored target is kept.
                    std::string wanted;
                    if (occurrence < destinations.size())
                    {
                        wanted = destinations[occurrence].mName;
                        // Without a model in use (a list without items) no layout applies,
                        // not even one without name.
                        const std::string model = CurrentControllerModel();
                        // The layout of the controller model in use overrides the page's general
                        // name. There is no break, so the last matching layout decides.
                        for (const MappingLayout& layout : destinations[occurrence].mLayouts)
                            if (!model.empty() && layout.mName == model)
                                wanted = layout.mParam;
                    }
                    uint32_t found = kNoMappingParam;
                    if (FindDestination(destSlot, wanted, found))
                    {
                        target = found;
                        SetMappingTarget(mappingParam, destSlot, target);
                    }
                }
            }
            else if (name == "__Mapped__")
            {
                if (!applyHardwareDefaults)
                {
                    if (target != kNoMappingParam)
                    {
                        const std::string fullName = mParameterDescriptors.GetDescriptorFromParamId(target).mName;
                        // A stored target that is not among the page's destinations is remembered
                        // as a custom name. It goes into the slot's own family, since the list
                        // walked here is a copy.
                        const bool known = std::any_of(destinations.begin(), destinations.end(),
                                                       [&fullName](const Mapping& m) { return m.mName == fullName; });
                        if (!known)
                            mSlots[s].mFamilyMappings[name].mCustomTargetNames.insert(fullName);
                    }
                }
                else if (family->mDefaultMapping && occurrence < destinations.size())
                {
                    // The stored target is dropped before the default is looked up, so it cannot
                    // show through when there is no default.
                    target = kNoMappingParam;
                    const ResolvedMapping resolved = ResolveMapping(destinations[occurrence], static_cast<int32_t>(s));
                    uint32_t found = kNoMappingParam;
                    // An empty default name means unassigned on purpose and is stored as -1.
                    if (resolved.mName.empty())
                        mParamManager.SetParamValue(kSourceProgrammatic, mappingParam, StoredTargetValue(-1));
                    else if (FindDestination(destSlot, resolved.mName, found))
                    {
                        target = found;
                        SetMappingTarget(mappingParam, destSlot, target);
                    }
                }
                else
                {
                    // Without a default the selectors show a dash. The continue skips both the
                    // listening and the second pass for this mapping.
                    const auto components = mSlots[s].mMappableComponents.find(static_cast<uint32_t>(owner));
                    if (owner != -1 && components != mSlots[s].mMappableComponents.end())
                        for (IMappableComponent* component : components->second)
                        {
                            component->SetText("-");
                            component->Repaint();
                        }
                    continue;
                }
            }
            // Evaluated before the call that may set the skip flag: the refused mapping itself
            // still counts as defaulted, while the ones after it count as keeping their stored
            // target.
            const bool macroDefaults = name != "__HW_Mapped__" && name != "__Mapped__" && applyMacroDefaults &&
                                       !mSkipDefaultMacros;
            if (macroDefaults)
                ApplyDefaultMacroMapping(lists, *family, i, occurrence, destSlot, target);
            // A stored id may name a parameter that no longer exists. The mapping is then
            // unassigned and not queued, instead of the exception ending the whole load.
            try
            {
                ListenToParam(target);
            }
            catch (const std::out_of_range&)
            {
                CLog::Instance()->Log("common", CLog::kError, LOG_SOURCE, "Mapped Param Id not found ", target);
                mParamManager.SetParamValue(kSourceProgrammatic, mappingParam, StoredTargetValue(-1));
                continue;
            }
            pending.push_back({owner, target, occurrence,
                               name != "__HW_Mapped__" && name != "__Mapped__" && !macroDefaults});
        }
    }
    // Starts after the families are done, because a default given to a later macro can still
    // release a target from an earlier one.
    for (const SPending& entry : pending)
    {
        if (entry.mOwner == -1)
            continue;
        const uint32_t owner = static_cast<uint32_t>(entry.mOwner);
        uint32_t mappingParam = kNoMappingParam;
        MappableAmount record;
        const bool located = GetMappingOfMappable(owner, entry.mOccurrence, mappingParam, record);
        // Just a macro mapping that kept its stored target, and that has both an amount and a base
        // parameter, has a saved base to give back. The others take the OnMappedParamSet path,
        // which starts from the target's present value.
        ParamInterface* storedBase =
            located && entry.mStoredMacroTarget && record.mAmountParamId != kNoMappingParam &&
                    record.mBaseValueParamId != kNoMappingParam
                ? FindParam(record.mBaseValueParamId)
                : nullptr;
        // A kept target takes back the base its preset or state saved: deriving it from the
        // target's value again would drift whenever that value was clipped. The target itself
        // and its shown values stay as loaded: adding the contributions to the base again
        // rounds, and a state given back must read as it was saved.
        if (entry.mTarget != kNoMappingParam && storedBase != nullptr && storedBase->GetValue().IsFloat())
            KeepLoadedBaseValue(entry.mTarget, storedBase->GetValue().GetFloat());
        else if (entry.mTarget != kNoMappingParam)
            OnMappedParamSet(source, entry.mTarget, ParamFloat(entry.mTarget));
        RefreshMappableComponents(owner, entry.mTarget, static_cast<int32_t>(entry.mOccurrence));
        RefreshMappedParamName(owner);
        // The stored index is read again because the first pass may have cleared it. The record is
        // usable only if the mapping was located.
        if (located && record.mAmountParamId != kNoMappingParam && StoredTargetOf(mappingParam) == -1)
            ResetMapping(record);
    }
    // The macro names belong to slot 0's load. The loop walks a copy, so a handler that changes
    // the list cannot invalidate it.
    if (s == 0)
        for (const uint32_t nameParam : std::vector<uint32_t>(mSlots[0].mMacroNameParamIds))
            OnMacroNameChanged(nameParam);
    // The hardware controls send their positions again, so that their targets take them.
    const auto hardware = mSlots[s].mFamilyMappings.find("__HW_Mapped__");
    if (hardware != mSlots[s].mFamilyMappings.end())
        for (const int32_t owner : std::vector<int32_t>(hardware->second.mOwnerIds))
            if (owner != -1)
                if (ParamInterface* control = FindParam(static_cast<uint32_t>(owner)))
                    mParamManager.SetParamValue(kSourceMacro, control->GetId(), ParamValue(control->GetValue()));
    // Comes last because it reads the mappings as the steps above have left them.
    RefreshSelectorFlags(s);
}

// Stores the base without writing the target's own value. A non-finite base from the loaded data
// becomes 0, and an unknown target is ignored.
void ParamMappingMgr::KeepLoadedBaseValue(uint32_t targetId, float base)
{
    if (targetId == kNoMappingParam || FindParam(targetId) == nullptr)
        return;
    SnapshotScope snapshot(*this);
    mMacroMappingsEdited = true;
    StoreBaseValue(targetId, std::isfinite(base) ? base : 0.0f);
}

// Sets how the selectors of the slot's mapped controls present themselves: bipolar, in two steps,
// or clickable. Entries without a selector in the slot are passed over.
void ParamMappingMgr::RefreshSelectorFlags(uint32_t s)
{
    for (const SlotMappingEntry& entry : GetMappingsOfCurrentSlot())
    {
        const auto found = mSlots[s].mMappableComponents.find(static_cast<uint32_t>(entry.mMappableId));
        if (found == mSlots[s].mMappableComponents.end())
            continue;
        // A copy, so that a signal handler which registers or removes a selector does not upset
        // the loops.
        const std::vector<IMappableComponent*> selectors = found->second;
        for (IMappableComponent* selector : selectors)
        {
            // Both flags are reset first. The continue further down then leaves a selector plain,
            // rather than with the flags of its former target.
            selector->EmitSignal("SetNbDiscretizationSteps", 0);
            selector->EmitSignal("SetBipolar", 0);
        }
        int32_t controller = -1;
        int32_t channel = -1;
        mMidiConfigManager.GetCurrentConfig(true).FindControllerForParam(static_cast<uint32_t>(entry.mMappableId),
                                                                         controller, channel);
        const int32_t instrument = mSlots[s].mInstrumentId;
        // The flags need a MIDI assignment, a second target and a known instrument. The assignment
        // counts as missing when controller and channel are both -1; one of them is enough to go
        // on.
        if ((controller == -1 && channel == -1) || entry.mSecondTarget == -1 || instrument < 0 ||
            static_cast<uint32_t>(instrument) >= kMappingInstrumentCount)
            continue;
        const uint32_t second = static_cast<uint32_t>(entry.mSecondTarget);
        // Bipolar parameters are listed by name for each instrument, so the target's descriptor
        // name is what gets compared.
        const std::vector<std::string>& bipolarNames = mInstrumentData[static_cast<uint32_t>(instrument)].mBipolarParams;
        const bool bipolar = std::find(bipolarNames.begin(), bipolarNames.end(),
                                       mParameterDescriptors.GetDescriptorFromParamId(second).mName) != bipolarNames.end();
        const bool twoStates = IsSwitch(second);
        for (IMappableComponent* selector : selectors)
        {
            if (bipolar)
                selector->EmitSignal("SetBipolar", 1);
            // A switch gets two steps, one for each state; other targets keep the 0 set above.
            if (twoStates)
                selector->EmitSignal("SetNbDiscretizationSteps", 2);
            if (!selector->IsClickable())
                continue;
            // While the preset manager reports its view, clicks are turned off in both ways below.
            // Without a preset manager the selector stays clickable.
            const bool viewed = mPresetManager != nullptr && mPresetManager->QueryView();
            selector->SetInterceptsClicks(!viewed);
            selector->EmitSignal("EnableClick", viewed ? 0 : 1);
        }
    }
}
} // namespace WrapperLib
