// The configuration lists, the assignment edits and look-ups and the takeover rules of the
// controller's road; the audio road's rules live with its table.

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include "jucekelvoralib/src/Midi/MidiLogPosition.h"

#include "basictools/Assert.h"

namespace JuceKelvoraLib
{
namespace
{
// Reserved names: the first edit under either moves the working copy to a new name. "Default" also
// carries less weight as a hardware configuration, and "Empty" is what a deleted current
// configuration falls back to.
constexpr const char* kDefaultName = "Default";
constexpr const char* kEmptyName = "Empty";
constexpr const char* kAssertFile = "IMidiAssignmentManager";
} // namespace

// Publishes once at construction so that the audio face holds a table before the first selection
// or edit.
MidiConfigManager::MidiConfigManager() : mAudioFace(mGlobalTakeoverMode) { PublishAssignments(); }

MidiConfigManager::~MidiConfigManager() = default;

bool MidiConfigManager::IsReservedName(const std::string& name) { return name == kDefaultName || name == kEmptyName; }

// --- Lists.

void MidiConfigManager::DeleteConfig(const std::string& name)
{
    const int32_t index = FindConfigIndex(name, mConfigs);
    if (index == -1)
        return;
    mConfigs.erase(mConfigs.begin() + index);
    // The name was recorded by AddConfig; it goes with the configuration so that the set does not
    // keep a name the list no longer has.
    mStoredSinceWrite.erase(name);
    // Runs after the erase, so the look-up in SelectConfig can no longer find the deleted entry.
    if (name == mCurrentConfigName)
        SelectConfig(kEmptyName);
}

void MidiConfigManager::AddConfig(const std::string& name, MidiConfig& config, bool controller)
{
    StoreConfigIn(name, config, controller ? mControllerConfigs : mConfigs);
    // Only the non-controller list is tracked in this set.
    if (!controller)
        mStoredSinceWrite.insert(name);
    // The published table reads the selected controller configuration straight from its list, so
    // replacing that entry must republish. The other list feeds the table only through the working
    // copy, which this call leaves alone.
    if (controller && name == mCurrentControllerConfigName)
        PublishAssignments();
}

bool MidiConfigManager::HasConfig(const std::string& name) { return HasConfigIn(name, mConfigs); }

MidiConfig& MidiConfigManager::GetConfig(const std::string& name) { return GetConfigIn(name, mConfigs); }

std::vector<std::string> MidiConfigManager::GetConfigNames()
{
    std::vector<std::string> names;
    names.reserve(mConfigs.size());
    for (const MidiConfig& config : mConfigs)
        names.push_back(config.GetName());
    return names;
}

unsigned MidiConfigManager::GetNbConfigs() { return static_cast<unsigned>(mConfigs.size()); }

// The two answers differ in kind: true looks up the selected entry inside the controller list at
// every call, or gives the shared null configuration, while false gives the working copy, which is
// separate from its entry in the list.
MidiConfig& MidiConfigManager::GetCurrentConfig(bool controller)
{
    return controller ? GetConfigIn(mCurrentControllerConfigName, mControllerConfigs) : mCurrentConfig;
}

const std::string& MidiConfigManager::GetCurrentConfigName() { return mCurrentConfigName; }

// Loads a copy of the named entry into the working copy. Edits not yet stored with
// StoreCurrentConfig are overwritten when the name is found.
void MidiConfigManager::SelectConfig(const std::string& name)
{
    // Compared before the current name changes below. Selecting the same name again reloads the
    // entry but keeps the takeover progress of the controls.
    if (name != mCurrentConfigName)
        ResetTakeoverStates();
    const int32_t index = FindConfigIndex(name, mConfigs);
    // Passed through a MidiConfig so that the kept name has the form that class gives it.
    mCurrentConfigName = MidiConfig(name).GetName();
    if (index != -1)
        mCurrentConfig = mConfigs[static_cast<size_t>(index)];
    else
        // Its assignments stay; under the new name the next store adds it to the list.
        mCurrentConfig.SetName(mCurrentConfigName);
    PublishAssignments();
}

void MidiConfigManager::SelectControllerConfig(const std::string& name)
{
    if (name != mCurrentControllerConfigName)
        ResetTakeoverStates();
    // A name missing from the controller list is not remembered: the selection is cleared, and
    // adding a configuration of that name later does not select it.
    mCurrentControllerConfigName = HasConfigIn(name, mControllerConfigs) ? name : std::string();
    PublishAssignments();
}

std::string MidiConfigManager::GetCurrentControllerConfigName() { return mCurrentControllerConfigName; }

bool MidiConfigManager::HasControllerConfig(const std::string& name) { return HasConfigIn(name, mControllerConfigs); }

// Gives the first match in list order, or -1. The index holds only until the list is next changed.
int32_t MidiConfigManager::FindConfigIndex(const std::string& name, const std::vector<MidiConfig>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].NameEquals(name))
            return static_cast<int32_t>(i);
    return -1;
}

bool MidiConfigManager::HasConfigIn(const std::string& name, const std::vector<MidiConfig>& list)
{
    return FindConfigIndex(name, list) != -1;
}

// Replaces the entry found under the name, keeping its place in the list, or appends a new one.
void MidiConfigManager::StoreConfigIn(const std::string& name, MidiConfig& config, std::vector<MidiConfig>& list)
{
    const int32_t index = FindConfigIndex(name, list);
    // Cleared on the caller's object before the copy, so both the caller's object and the stored
    // entry count as unmodified.
    config.mModified = false;
    if (index != -1)
        list[static_cast<size_t>(index)] = config;
    else
        list.push_back(config);
}

// The reference points into the vector, so adding or deleting a configuration can invalidate it.
// Failed look-ups all share mNullConfig, which is reset again at the next miss.
MidiConfig& MidiConfigManager::GetConfigIn(const std::string& name, std::vector<MidiConfig>& list)
{
    const int32_t index = FindConfigIndex(name, list);
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        return list[static_cast<size_t>(index)];
    // Callers detect "not found" by the empty name: a write through an earlier answer must
    // not change that.
    mNullConfig.Reset();
    mNullConfig.mModified = false;
    return mNullConfig;
}

// Called by the edits after they change the working copy. The list is not touched here;
// StoreCurrentConfig does that. Controller configurations are not tracked as modified.
void MidiConfigManager::MarkCurrentConfigModified(bool controller)
{
    if (controller || mCurrentConfig.mModified)
        return;
    if (IsReservedName(mCurrentConfigName))
    {
        // Takes the first free number: with User1 and User3 in the list, the working copy becomes
        // User2. The reserved entry in the list thus keeps its content when the edit is stored.
        for (int n = 1;; ++n)
        {
            const std::string name = "User" + std::to_string(n);
            if (HasConfigIn(name, mConfigs))
                continue;
            mCurrentConfigName = name;
            mCurrentConfig.SetName(name);
            break;
        }
    }
    mCurrentConfig.mModified = true;
}

bool MidiConfigManager::IsCurrentConfigModified(bool controller) const
{
    return !controller && mCurrentConfig.mModified;
}

// Writes the working copy back to the list by name. Without a modification it does nothing, so an
// unedited configuration missing from the list is not added.
void MidiConfigManager::StoreCurrentConfig()
{
    if (!mCurrentConfig.mModified)
        return;
    const int32_t index = FindConfigIndex(mCurrentConfigName, mConfigs);
    // Must come before the copy into the list, or the stored entry would carry the modified flag
    // and look edited when selected again.
    mCurrentConfig.mModified = false;
    if (index != -1)
    {
        mConfigs[static_cast<size_t>(index)] = mCurrentConfig;
        return;
    }
    mConfigs.push_back(mCurrentConfig);
    CSingleton<CLog>::Instance()->Log("midi", CLog::kWarning, MIDI_LOG_POSITION("StoreCurrentConfig"),
                                      "Cannot find current midi config in list. A new one will be created.");
}

// Covers both roads: the controller's states are reset at once, the audio road's through a request
// to its face.
void MidiConfigManager::ResetTakeoverStates()
{
    for (TakeoverState& state : mTakeoverStates)
        state.Reset();
    mAudioFace.RequestResetAll();
}

void MidiConfigManager::AddListener(IListener* listener)
{
    // ForEachListener hands out references, so a null pointer must never enter the set.
    if (listener != nullptr)
        mListeners.insert(listener);
}

void MidiConfigManager::RemoveListener(IListener* listener) { mListeners.erase(listener); }

void MidiConfigManager::NotifyConfigsChanged()
{
    ForEachListener([](IListener& listener) { listener.OnMidiConfigsChanged(); });
}

void MidiConfigManager::NotifyParamSelected(uint32_t paramId)
{
    ForEachListener([paramId](IListener& listener) { listener.OnParamSelectedForMidiAssignment(paramId); });
}

// --- Assignments.

void MidiConfigManager::GetAssignmentForCC(int32_t controller, int32_t channel, int32_t& paramId, float& min,
                                           float& max, bool& relative, int32_t& takeoverMode,
                                           bool withControllerConfig)
{
    AssignmentForKey(MidiAssignmentConfig::GetCCKey(controller, channel), GetCurrentConfig(true), paramId, min, max,
                     relative, takeoverMode, withControllerConfig);
}

// Decides precedence for a key assigned in both configurations. An unnamed hardware configuration
// never wins, one named "Default" wins only over an unnamed working copy, and one with another
// name always wins.
bool MidiConfigManager::HardwareWins(const MidiConfig& hardware) const
{
    return hardware.HasName() && (!hardware.NameEquals(kDefaultName) || !mCurrentConfig.HasName());
}

void MidiConfigManager::CopyAssignment(const MidiCCAssignment& assignment, int32_t& paramId, float& min, float& max,
                                       bool& relative, int32_t& takeoverMode)
{
    // Stored limits are in steps of 1/127: 0 gives 0.0, 127 gives 1.0 and 64 gives about 0.504.
    constexpr float kStep = 1.0f / 127.0f;
    paramId = static_cast<int32_t>(assignment.mParamId);
    min = static_cast<float>(assignment.mMin) * kStep;
    max = static_cast<float>(assignment.mMax) * kStep;
    relative = assignment.mRelative == 1;
    takeoverMode = assignment.mTakeoverMode;
}

// Resolves one key. Precedence applies per key: a winning hardware configuration without this key
// still leaves the working copy's assignment in force. PublishAssignments builds the table by the
// same rule, so the two must change together.
void MidiConfigManager::AssignmentForKey(int32_t key, const MidiConfig& hardware, int32_t& paramId, float& min,
                                         float& max, bool& relative, int32_t& takeoverMode,
                                         bool withControllerConfig) const
{
    const MidiCCAssignment* h = hardware.FindCC(key);
    const MidiCCAssignment* w = mCurrentConfig.FindCC(key);
    const MidiCCAssignment* chosen = w;
    if (withControllerConfig && h != nullptr && HardwareWins(hardware))
        chosen = h;
    if (chosen == nullptr)
    {
        // An unassigned key fills every output too, so callers can recognise it by paramId -1 and
        // never read stale values.
        paramId = -1;
        min = 0.0f;
        max = 1.0f;
        relative = false;
        takeoverMode = e_none;
        return;
    }
    CopyAssignment(*chosen, paramId, min, max, relative, takeoverMode);
}

// The checks report a bad controller or channel but do not correct the key, so a caller that may
// pass such values still has to test it before indexing.
int32_t MidiConfigManager::MakeCCKey(int32_t controller, int32_t channel) const
{
    const int32_t result = MidiAssignmentConfig::GetCCKey(controller, channel);
    if (!(controller < MidiAssignmentConfig::kNbControllersPerChannel))
        AssertDetail::SoftFailed("internal", "inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel", kAssertFile,
                                 __LINE__, "out of range CC");
    if (!(channel < MidiAssignmentConfig::kNbChannels))
        AssertDetail::SoftFailed("internal", "channel < MidiAssignmentConfig::kNbChannels", kAssertFile, __LINE__,
                                 "out of range channel");
    // The unsigned cast lets one comparison cover both ends: a key of -1 becomes 4294967295 and
    // fails like one that is too large.
    if (!(static_cast<uint32_t>(result) < static_cast<uint32_t>(MidiAssignmentConfig::kNbAssignableControllers)))
        AssertDetail::SoftFailed("internal", "result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers",
                                 kAssertFile, __LINE__, "out of range controller index");
    return result;
}

// Returns whether there is a value to send on; value holds the current value on entry and the
// result on exit. Table 0 is the controller's road, table 1 the audio road.
bool MidiConfigManager::ApplyTakeover(int32_t table, int32_t controller, int32_t channel, int32_t mode,
                                      float& value, float input)
{
    // Resolved first, so that a global mode of e_legacy_relative also reaches the branch below.
    // Relaxed order is enough because the mode is read on its own, with no other data depending on
    // it.
    if (mode == e_global)
        mode = mGlobalTakeoverMode.load(std::memory_order_relaxed);
    // Worked out from the input alone: no takeover state is read or changed, and neither table nor
    // key is checked.
    if (mode == e_legacy_relative)
    {
        value = LegacyRelativeValue(input);
        return true;
    }
    if (table == 1)
        return mAudioFace.ApplyTakeover(controller, channel, mode, value, input);
    const int32_t key = MakeCCKey(controller, channel);
    // Outside the tables nothing may be touched: the value stays and nothing is sent.
    if (table != 0 || !MidiAssignmentConfig::IsValidCCKey(key))
        return false;
    return ApplyTakeoverRule(mTakeoverStates[static_cast<size_t>(key)], mode, value, input);
}

// Returns a copy for inspection; an invalid key gives a fresh state instead of an out-of-range
// read.
TakeoverState MidiConfigManager::GetTakeoverState(int32_t table, int32_t key) const
{
    if (!MidiAssignmentConfig::IsValidCCKey(key))
        return TakeoverState{};
    if (table == 1)
        return const_cast<MidiLearnAudioFace&>(mAudioFace).PeekState(key);
    return mTakeoverStates[static_cast<size_t>(key)];
}

void MidiConfigManager::SetGlobalTakeoverMode(int32_t mode)
{
    // e_global means "use the global mode", so storing it here would leave ApplyTakeover with
    // nothing to resolve it to.
    if (mode != e_global)
        mGlobalTakeoverMode.store(mode, std::memory_order_relaxed);
}

namespace
{
// Shared look-up for both number kinds. On false, paramId is left as the caller set it.
bool FindParamNumber(const MidiConfig& config, bool nrpn, int32_t number, int32_t channel, uint32_t& paramId)
{
    if (!config.HasName())
        return false;
    const auto& map = nrpn ? config.mNRPNAssignments : config.mRPNAssignments;
    const auto found = map.find(MidiAssignmentConfig::GetParamNumberKey(number, channel));
    if (found == map.end())
        return false;
    paramId = found->second.mParamId;
    return true;
}
} // namespace

// The flag picks one configuration and only that one is searched; unlike the CC look-up, there is
// no precedence between the two.
bool MidiConfigManager::GetParamForRPN(int32_t number, int32_t channel, uint32_t& paramId, bool controllerFlag)
{
    return FindParamNumber(GetCurrentConfig(controllerFlag), false, number, channel, paramId);
}

bool MidiConfigManager::GetParamForNRPN(int32_t number, int32_t channel, uint32_t& paramId, bool controllerFlag)
{
    return FindParamNumber(GetCurrentConfig(controllerFlag), true, number, channel, paramId);
}

bool MidiConfigManager::IsAssignmentRelative(int32_t controller, int32_t channel, bool controllerFlag)
{
    // -1 stands for "no controller", as in SetMIDICCAssigned, and must not be turned into a key.
    if (controller == -1)
        return false;
    const MidiCCAssignment* entry =
        GetCurrentConfig(controllerFlag).FindCC(MidiAssignmentConfig::GetCCKey(controller, channel));
    return entry != nullptr && entry->mRelative == 1;
}

bool MidiConfigManager::FindControllerForParam(uint32_t paramId, int32_t& controller, int32_t& channel,
                                               bool controllerFlag)
{
    return GetCurrentConfig(controllerFlag).FindControllerForParam(paramId, controller, channel);
}

// Assigns a controller to the parameter, or with controller -1 removes the one it has. Either way
// the edit goes to the working copy, whatever the flag says. False means nothing was changed and
// no listener was told.
bool MidiConfigManager::SetMIDICCAssigned(uint32_t paramId, int32_t controller, int32_t channel,
                                          bool /*controllerFlag*/, bool /*notifyHost*/)
{
    CSingleton<CLog>::Instance()->Log("midi", CLog::kInfo, MIDI_LOG_POSITION("SetMIDICCAssigned"),
                                      "MidiConfigManager::SetMIDICCAssigned [CC ", controller, ",Ch", channel, "]");
    if (controller == -1)
    {
        // Only a CC assignment can be removed this way; a parameter bound by another kind of
        // message is refused.
        const auto found = mCurrentConfig.mParamAssignments.find(paramId);
        if (found == mCurrentConfig.mParamAssignments.end() || found->second.mKind != MidiParamAssignmentRef::kCC ||
            found->second.mKey == -1)
            return false;
        // The key is copied out first because the removal below may erase the entry that found
        // points to.
        const int32_t key = found->second.mKey;
        int32_t oldController = 0;
        int32_t oldChannel = 0;
        MidiAssignmentConfig::SplitCCKey(key, oldController, oldChannel);
        mCurrentConfig.RemoveCCAssignment(oldController, oldChannel);
        MarkCurrentConfigModified(false);
        // Takeover progress belongs to the old assignment; left in place, it would carry over to
        // the next parameter put on this key.
        if (MidiAssignmentConfig::IsValidCCKey(key))
        {
            mTakeoverStates[static_cast<size_t>(key)].Reset();
            mAudioFace.RequestResetKey(key);
        }
        PublishAssignments();
        // Listeners get 0xFFFFFFFF in place of a parameter id, plus the controller and channel
        // just freed. They are called after the publication, so the new table is already handed
        // over.
        ForEachListener([&](IListener& listener) {
            listener.OnMidiCCAssignmentChanged(0xFFFFFFFFu, oldController, oldChannel, 0.0f, 0.0f);
        });
        return true;
    }
    // This check is what lets the key index mTakeoverStates below without a further test.
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0 ||
        channel >= MidiAssignmentConfig::kNbChannels)
    {
        AssertDetail::SoftFailed("internal", "false", kAssertFile, __LINE__);
        return false;
    }
    mCurrentConfig.AssignCC(controller, channel, paramId);
    const int32_t key = MakeCCKey(controller, channel);
    // A new assignment starts with the full range, so limits set earlier on this controller and
    // channel do not survive it.
    mCurrentConfig.SetAssignmentRange(controller, channel, 0.0f, 1.0f);
    MarkCurrentConfigModified(false);
    mTakeoverStates[static_cast<size_t>(key)].Reset();
    mAudioFace.RequestResetKey(key);
    PublishAssignments();
    ForEachListener([&](IListener& listener) {
        listener.OnMidiCCAssignmentChanged(paramId, controller, channel, 0.0f, 1.0f);
    });
    return true;
}

void MidiConfigManager::SetAssignmentRelative(bool relative, int32_t controller, int32_t channel,
                                              bool /*controllerFlag*/)
{
    // Must be asked before the entry is written; afterwards the old and new settings would agree
    // and the edit would go unmarked.
    const bool changes = ChangesRelative(controller, channel, relative);
    MidiCCAssignment* entry = mCurrentConfig.FindCC(MidiAssignmentConfig::GetCCKey(controller, channel));
    if (entry != nullptr)
        entry->mRelative = relative ? 1 : 0;
    if (changes)
        MarkCurrentConfigModified(false);
    // entry stays usable past this point: marking changes only the name and flag of the working
    // copy, and publishing only reads its assignments.
    PublishAssignments();
    if (!changes || entry == nullptr)
        return;
    // Told as an edit of the assignment, its range as it stands: the views that name the
    // configuration mark it changed.
    constexpr float kStep = 1.0f / 127.0f;
    const float min = static_cast<float>(entry->mMin) * kStep;
    const float max = static_cast<float>(entry->mMax) * kStep;
    ForEachListener([&](IListener& listener) { listener.OnMidiAssignmentRangeChanged(controller, channel, min, max); });
}

void MidiConfigManager::SetAssignmentRange(int32_t controller, int32_t channel, bool /*controllerFlag*/, float min,
                                           float max)
{
    // Compared with the stored range before it is overwritten, so that setting the same range
    // again does not mark the configuration or rename a reserved one.
    const bool changes = ChangesRange(controller, channel, min, max);
    mCurrentConfig.SetAssignmentRange(controller, channel, min, max);
    if (changes)
        MarkCurrentConfigModified(false);
    PublishAssignments();
    // Sent even when nothing changed, unlike in SetAssignmentRelative, and with the limits as
    // passed in, not read back from the entry.
    ForEachListener([&](IListener& listener) { listener.OnMidiAssignmentRangeChanged(controller, channel, min, max); });
}

// Rebuilds the whole table from the working copy and the selected controller configuration. Any
// change to either, or to which is selected, must end here, or the audio road goes on with the old
// assignments.
void MidiConfigManager::PublishAssignments()
{
    // Only assigned keys are written over the table's unassigned entries: looking every key up
    // in both configurations cost a quarter million instructions a publication, several of
    // them while an instance loads.
    // Copied from a blank table: building each of its entries anew cost more than the copy.
    static const SMidiLearnTable kBlank{};
    auto table = std::make_unique<SMidiLearnTable>(kBlank);
    const auto write = [&table](const MidiConfig& config) {
        for (const auto& [key, assignment] : config.mCCAssignments)
        {
            // The range test guards the array index. The FindCC test keeps the table in step with
            // AssignmentForKey, which treats a key FindCC does not return as unassigned.
            if (!MidiAssignmentConfig::IsValidCCKey(key) || config.FindCC(key) == nullptr)
                continue;
            SMidiLearnEntry& entry = table->mEntries[static_cast<size_t>(key)];
            CopyAssignment(assignment, entry.mParamId, entry.mMin, entry.mMax, entry.mRelative, entry.mTakeoverMode);
        }
    };
    // The hardware configuration is found by name once; where it wins, its keys go over the
    // working copy's.
    const MidiConfig& hardware = GetCurrentConfig(true);
    // The order gives the precedence: if both assign key 7 and only the working copy assigns key
    // 10, a winning hardware configuration replaces entry 7 and leaves entry 10.
    write(mCurrentConfig);
    if (HardwareWins(hardware))
        write(hardware);
    // Ownership passes to the audio face, so the table must be complete by now; later edits build
    // a new one.
    mAudioFace.Publish(std::move(table));
}
} // namespace JuceKelvoraLib
