// What each step does to the model of the library.

#include "LibraryModelRules.h"

#include "LibraryModelRulesFilters.h"
#include "LibraryModelRulesGestures.h"
#include "LibraryModelRulesInstances.h"
#include "LibraryModelRulesMidi.h"
#include "LibraryModelRulesProjectFiles.h"

#include <algorithm>
#include <cctype>

namespace LibraryModel
{
// The name of the playlist that adding a preset makes when there is none. BeforeTheWrite and
// ApplyStep both use it, so the state in between and the final one agree.
const char* const kFirstPlaylistName = "Set";
// Names the single playlist of a new project, and is also the base of the untitled names that
// BeforeTheWrite numbers for the view's "+".
const char* const kNewProjectPlaylistName = "Untitled Song";
const char* const kTwoPresetsDesigner = "Someone Else";

namespace
{
// Names are folded byte by byte for comparing and sorting. The lambda takes an unsigned char
// because std::tolower is undefined for negative values, which a plain char can hold.
std::string Lower(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The kind is tested first because a loaded preset leaves both positions at 0; without that test
// the first entry of the first playlist would pass for loaded.
bool IsLoadedEntry(const SState& model, size_t playlist, size_t entry)
{
    return model.mLoaded.mKind == SLoaded::EKind::kEntry && model.mLoaded.mPlaylist == playlist &&
           model.mLoaded.mEntry == entry;
}

// The loaded entry's place once the entry at (playlist, entry) left its playlist.
void FollowRemoval(SState& model, size_t playlist, size_t entry)
{
    // Positions are compared, not names. With entry 3 loaded, removing entry 1 makes it entry 2,
    // removing entry 3 leaves nothing loaded, and removing entry 5 changes nothing. Entries of
    // other playlists do not matter.
    SLoaded& loaded = model.mLoaded;
    if (loaded.mKind != SLoaded::EKind::kEntry || loaded.mPlaylist != playlist)
        return;
    if (loaded.mEntry == entry)
        loaded = SLoaded();
    else if (loaded.mEntry > entry)
        --loaded.mEntry;
}

// The instance writes its MIDI configurations into their file, those another instance saved
// since its start kept beside them, and its list takes them in.
void WriteMidiConfigs(SState& model)
{
    // A name in the file is carried over when it was not there at the start. With A at the start,
    // A and B held now, and A and C in the file, the result is A, B and C. Had this instance
    // deleted A, the result would be B and C: A was known at the start, so its absence is a
    // deletion.
    std::set<std::string> written = model.mMidiConfigs;
    for (const std::string& name : model.mMidiConfigsInFile)
        if (!model.mMidiConfigsAtStart.count(name))
            written.insert(name);
    // This call needs the instance's own names apart from the merged ones, so it comes before
    // mMidiConfigs is overwritten.
    WriteMidiAssignments(model, written, model.mMidiConfigs);
    model.mMidiConfigsInFile = written;
    model.mMidiConfigs = written;
    // The merged set becomes the new baseline. Otherwise a configuration taken in now and deleted
    // later would look like another instance's addition and come back at the next write.
    model.mMidiConfigsAtStart = written;
}

// The instance closes (writing its MIDI configurations) and a new one starts on the library's
// default.
void Restart(SState& model)
{
    // The close comes wholly before the start: the working copy is stored and the configurations
    // are written while the model still describes the old instance, and then the assignments are
    // set up for the new one.
    StoreMidiWorkingCopyAtClose(model);
    WriteMidiConfigs(model);
    RestartMidiAssignments(model);
    model.mLoaded = SLoaded();
    // A start loads the shipped "Default", and its browser shows every preset (the header's
    // switches are the user's settings, kept).
    model.mEdited = DefaultInfo(model);
    model.mSearch.clear();
    model.mBankFilter.clear();
    model.mTypeFilter.clear();
    // From here on the model is past its first session, which switches the steps tied to it in
    // Applies. mCopiesMade is not touched here, so steps that depend on playlist copies see the
    // same answer after a restart.
    model.mFirstSession = false;
    model.mPlaylistsFileBehind = false;
    model.mMidiFileBehind = false;
    model.mRowsBehind = false;
}

// The index wraps around the number of playlists, and an empty list gives null. The pointer goes
// into mPlaylists, so it does not outlast a playlist being added or removed.
SPlaylist* PlaylistAt(SState& model, uint32_t index)
{
    return model.mPlaylists.empty() ? nullptr : &model.mPlaylists[index % model.mPlaylists.size()];
}

// The entry an index names that is not the loaded one, counted on from it; false when none.
bool OtherEntryAt(const SState& model, uint32_t index, size_t& playlist, size_t& entry)
{
    // The search goes through the entries of all playlists as one ring. With three entries and the
    // loaded one at index 1, index 1 gives entry 2 and index 2 gives entry 2 as well. If the
    // loaded entry is the only one, the result is false and the two outputs are not to be used.
    const size_t count = model.EntryCount();
    for (size_t tried = 0; tried < count; ++tried)
        if (EntryAt(model, static_cast<uint32_t>(index + tried), playlist, entry) &&
            !IsLoadedEntry(model, playlist, entry))
            return true;
    return false;
}
} // namespace

// Gives the rows the browser should show, filtered and sorted. The pointers go into mPresets, so
// adding or erasing a preset makes them invalid, and changing a name, heart or filter can make the
// order stale.
std::vector<const SPreset*> ListOrder(const SState& model)
{
    std::vector<const SPreset*> order;
    for (const SPreset& preset : model.mPresets)
        if (PassesFilters(model, preset))
            order.push_back(&preset);
    // A lower number sorts earlier. In a featured list of three, the second one gets 1, while a
    // factory preset that is not listed, a user preset, or any preset with the switch off gets 3.
    // Equal numbers leave the decision to the name.
    const auto featured = [&](const SPreset* preset) {
        const auto found = std::find(model.mFeatured.begin(), model.mFeatured.end(), preset->mPack + "/" + preset->mName);
        return preset->mFactory && model.mFeaturedFirst ? found - model.mFeatured.begin()
                                                         : static_cast<std::ptrdiff_t>(model.mFeatured.size());
    };
    // The criteria are tried in turn, and a later one counts only when all before it are equal.
    // The sort must be stable because presets whose names differ in case alone compare equal, and
    // their order in mPresets then decides.
    std::stable_sort(order.begin(), order.end(), [&](const SPreset* a, const SPreset* b) {
        // A search ranks the matches of the name first, then the comment's, then a tag's.
        if (SearchRank(model, *a) != SearchRank(model, *b))
            return SearchRank(model, *a) < SearchRank(model, *b);
        // Hearts come after the search rank, so a preset with a heart that matches by its comment
        // still stands below a plain one that matches by its name.
        if (model.mFavoritesFirst && a->mFavorite != b->mFavorite)
            return a->mFavorite;
        if (featured(a) != featured(b))
            return featured(a) < featured(b);
        const std::string left = Lower(a->mName);
        const std::string right = Lower(b->mName);
        // Presets of one name keep the order they were made in.
        return left < right;
    });
    return order;
}

// The index wraps around the visible rows: with five rows, 7 names row 2. So a step's number names
// some preset whenever the list has one, and null means that the filters leave no row.
const SPreset* PresetAt(const SState& model, uint32_t index)
{
    const std::vector<const SPreset*> order = ListOrder(model);
    return order.empty() ? nullptr : order[index % order.size()];
}

// The index counts the user presets among the visible rows, in list order. The same number can
// therefore name another preset after a rename, a new heart or a filter, so a step must find its
// target before it changes anything.
const SPreset* UserPresetAt(const SState& model, uint32_t index)
{
    std::vector<const SPreset*> user;
    for (const SPreset* preset : ListOrder(model))
        if (!preset->mFactory)
            user.push_back(preset);
    return user.empty() ? nullptr : user[index % user.size()];
}

// The counterpart for factory presets, also limited to the rows that pass the filters; null when
// none is visible.
const SPreset* FactoryPresetAt(const SState& model, uint32_t index)
{
    std::vector<const SPreset*> factory;
    for (const SPreset* preset : ListOrder(model))
        if (preset->mFactory)
            factory.push_back(preset);
    return factory.empty() ? nullptr : factory[index % factory.size()];
}

// Numbers the entries through all playlists in order. With playlists of 2, 0 and 3 entries, index
// 8 wraps to 3; the first playlist takes off 2, the empty one nothing, and the result is entry 1
// of the third playlist.
bool EntryAt(const SState& model, uint32_t index, size_t& playlist, size_t& entry)
{
    const size_t count = model.EntryCount();
    if (count == 0)
        return false;
    size_t at = index % count;
    for (playlist = 0; playlist < model.mPlaylists.size(); ++playlist)
    {
        const size_t size = model.mPlaylists[playlist].mEntries.size();
        if (at < size)
        {
            entry = at;
            return true;
        }
        at -= size;
    }
    return false;
}

// The order of these names decides which project a step's number picks, for loading as well as for
// export and import.
std::vector<std::string> ProjectNames(const SState& model)
{
    std::vector<std::string> names;
    for (const auto& [name, playlists] : model.mProjects)
        names.push_back(name);
    return names;
}

// Applies and ApplyStep both ask here for the bank, so the one checked for a clash is the one the
// preset is moved to.
const std::string& BankOf(const SStep& step)
{
    return step.mKind == EStepKind::kMoveToFactoryNamedBank ? FactoryPackNameOf(step.mB) : PackNameOf(step.mB);
}

// Finds the entry a step is about from the model as it stands, so it has to be asked before the
// step is applied. Kinds that name no entry give false and leave the outputs alone.
bool StepEntry(const SState& model, const SStep& step, size_t& playlist, size_t& entry)
{
    switch (step.mKind)
    {
    case EStepKind::kLoadEntry:
        return EntryAt(model, step.mA, playlist, entry);
    case EStepKind::kRemoveEntry:
        return OtherEntryAt(model, step.mA, playlist, entry);
    case EStepKind::kRemoveLoadedEntry:
    case EStepKind::kSaveEntry:
        // Both outputs are written even if no entry is loaded; the returned value tells whether
        // they mean anything.
        playlist = model.mLoaded.mPlaylist;
        entry = model.mLoaded.mEntry;
        return model.mLoaded.mKind == SLoaded::EKind::kEntry;
    default:
        return false;
    }
}

const std::string& RenamedEntryNameOf(uint32_t index)
{
    static const std::string names[] = {"Amber Live", "Opener", "Closer"};
    return names[index % 3];
}

const std::string& RenamedPlaylistNameOf(uint32_t index)
{
    static const std::string names[] = {"Encore", "Warm Up", "Gig"};
    return names[index % 3];
}

// Letter case is ignored: with a playlist "encore" present, "Encore" is taken.
bool PlaylistNameFree(const SState& model, const std::string& name)
{
    return std::none_of(model.mPlaylists.begin(), model.mPlaylists.end(),
                        [&](const SPlaylist& playlist) { return Lower(playlist.mName) == Lower(name); });
}

// Letter case is ignored here too, so "gig" and "Gig" cannot both be handed out by
// ImportedProjectName.
bool ProjectNameFree(const SState& model, const std::string& name)
{
    return std::none_of(model.mProjects.begin(), model.mProjects.end(),
                        [&](const auto& project) { return Lower(project.first) == Lower(name); });
}

std::string ImportedProjectName(const SState& model, const std::string& name)
{
    // The number is put after the given name, not after the last try: with "Gig" and "Gig (1)"
    // present, the result is "Gig (2)". A name that is free is returned as it is.
    std::string candidate = name;
    for (int number = 1; !ProjectNameFree(model, candidate); ++number)
        candidate = name + " (" + std::to_string(number) + ")";
    return candidate;
}

// The index wraps around the projects other than the current one. An empty string means that there
// is no other, which Applies uses to rule out a deletion.
std::string OtherProject(const SState& model, uint32_t index)
{
    std::vector<std::string> others;
    for (const std::string& name : ProjectNames(model))
        if (name != model.mCurrentProject)
            others.push_back(name);
    return others.empty() ? std::string() : others[index % others.size()];
}

// Gives the state a step passes through before its last change, for steps made of several parts,
// or nothing when this function knows no such state. The model passed in is left as it is; the
// parts already done are applied to a copy.
std::optional<SState> BeforeTheWrite(const SState& model, const SStep& step)
{
    SState before = model;
    switch (step.mKind)
    {
    case EStepKind::kMultiEdit:
    case EStepKind::kMultiEditWithHearts:
    case EStepKind::kMoveToBank:
    case EStepKind::kMoveToBankBesidePlaylistCopies:
    case EStepKind::kMoveToFactoryNamedBank:
    case EStepKind::kEditInfo:
    case EStepKind::kDeleteThroughPopup:
    case EStepKind::kRename:
    case EStepKind::kDelete:
    case EStepKind::kEditType:
    case EStepKind::kEditTypeOfTwo:
    {
        const SPreset* clicked = UserPresetAt(model, step.mA);
        if (clicked == nullptr)
            return std::nullopt;
        // The click that loads the row comes before the edit, so the preset is the loaded one
        // while its name, bank and texts are still the old ones. The deletions load their row in
        // the same way.
        before.mLoaded = {SLoaded::EKind::kPreset, clicked->mPack, clicked->mName, false, 0, 0};
        return before;
    }
    case EStepKind::kNewPlaylist:
    {
        // The view's "+" makes an untitled playlist, then the typed name is written.
        std::string untitled = kNewProjectPlaylistName;
        // With "Untitled Song" taken, the playlist is "Untitled Song (1)", then "(2)", and so on
        // until a name is free.
        for (int number = 1; !PlaylistNameFree(model, untitled); ++number)
            untitled = std::string(kNewProjectPlaylistName) + " (" + std::to_string(number) + ")";
        before.mPlaylists.push_back({untitled, {}});
        return before;
    }
    case EStepKind::kAddToPlaylist:
        // The first playlist is made, then the preset added to it.
        if (!model.mPlaylists.empty())
            return std::nullopt;
        // With a playlist already there, the addition is a single change and has no state in
        // between; that case returned above.
        before.mPlaylists.push_back({kFirstPlaylistName, {}});
        return before;
    case EStepKind::kNewProject:
    case EStepKind::kNewProjectOverLoadedEntry:
    case EStepKind::kLoadProject:
        // "Yes" saved the current project; then the new one or the load could not finish.
        if (!AsksToSaveFirst(model, step) || SaveQuestionAnswer(step) != 0)
            return std::nullopt;
        // Answer 0 is "Yes". The save goes into the copy, which otherwise still has the old
        // project open with its playlists.
        SaveCurrentProject(before);
        return before;
    case EStepKind::kDragToPlaylist:
    case EStepKind::kDragTwoToPlaylist:
        return GestureBeforeTheWrite(model, step);
    case EStepKind::kExportProject:
    case EStepKind::kImportProject:
        return ProjectFileBeforeTheWrite(model, step);
    default:
        return std::nullopt;
    }
}

// These steps are expected to leave the stored library as it was. A refused move from a bank still
// changes what is loaded, since ApplyStep loads the row that was clicked.
bool IsRefusal(EStepKind kind)
{
    return kind == EStepKind::kRenameToTakenName || kind == EStepKind::kRenameWhileDatabaseLocked ||
           kind == EStepKind::kDeleteWhileDatabaseLocked || kind == EStepKind::kFavoriteWhileDatabaseLocked ||
           kind == EStepKind::kMoveFromUnremovableBank;
}

namespace
{
// Presets of one name follow a further column the model does not keep (an edit of one of
// them can change their order): Next from or onto such a preset cannot be told beforehand.
// forward: Next, which stays on the last row; else Previous, which stays on the first.
bool NextIsKnown(const SState& model, bool forward = true)
{
    const std::vector<const SPreset*> order = ListOrder(model);
    // The loaded preset is looked up by address in the filtered rows. When nothing is loaded, or
    // the filters hide the loaded preset, it is not found and the result is false, so ApplyStep
    // never reaches its list access with an index past the end.
    const auto at = std::find(order.begin(), order.end(), model.LoadedPreset());
    if (at == order.end())
        return false;
    const size_t index = static_cast<size_t>(at - order.begin());
    // The neighbour is held at the ends: with four rows, Next from row 3 gives row 3 and Previous
    // from row 0 gives row 0.
    const SPreset* next = forward ? order[index + 1 < order.size() ? index + 1 : index] : order[index == 0 ? 0 : index - 1];
    // The count includes the preset itself, so 1 means that no other visible row has its name in
    // any letter case.
    const auto alone = [&](const SPreset* preset) {
        return std::count_if(order.begin(), order.end(), [&](const SPreset* other) {
                   return Lower(other->mName) == Lower(preset->mName);
               }) == 1;
    };
    return alone(*at) && alone(next);
}
} // namespace

// Tells whether a step can be made in this state. ApplyStep relies on it: it dereferences presets
// and indexes playlists without testing them again, so a condition loosened here can turn into a
// null pointer or a division by zero there.
bool Applies(const SState& model, const SStep& step)
{
    const bool entryLoaded = model.mLoaded.mKind == SLoaded::EKind::kEntry;
    const SState& state = model;
    // While another instance is open beside this one, a step has to be one that
    // RunsBesideAnInstance accepts, before its own conditions are looked at.
    if (model.mBesideLive && !RunsBesideAnInstance(step.mKind))
        return false;
    switch (step.mKind)
    {
    case EStepKind::kSaveAs:
        return !state.NameTaken(PackNameOf(step.mB), PresetNameOf(step.mA));
    case EStepKind::kSecondInstance:
    case EStepKind::kSecondInstanceInFirstSession:
        // The two kinds share one effect and are told apart by the session, so in a given state at
        // most one of them applies.
        return !state.NameTaken(PackNameOf(step.mB), PresetNameOf(step.mA)) &&
               model.mFirstSession == (step.mKind == EStepKind::kSecondInstanceInFirstSession);
    case EStepKind::kSave:
    {
        // A loaded playlist entry has its own kind, kSaveEntry; here a preset that is not from the
        // factory must be loaded.
        const SPreset* loaded = state.LoadedPreset();
        return loaded != nullptr && !loaded->mFactory;
    }
    case EStepKind::kRename:
    case EStepKind::kRenameWhileEntryLoaded:
    {
        // The new name has to be free in the preset's own bank. The loaded entry then decides
        // which of the two kinds applies, because only the plain rename ends with the renamed
        // preset loaded in every case.
        const SPreset* target = UserPresetAt(model, step.mA);
        return target != nullptr && !state.NameTaken(target->mPack, PresetNameOf(step.mB)) &&
               entryLoaded == (step.mKind == EStepKind::kRenameWhileEntryLoaded);
    }
    case EStepKind::kRenameWhileDatabaseLocked:
        // The new name is free here, unlike in kRenameToTakenName, so the name gives no second
        // ground for refusing.
        return UserPresetAt(model, step.mA) != nullptr &&
               !state.NameTaken(UserPresetAt(model, step.mA)->mPack, PresetNameOf(step.mB));
    case EStepKind::kRenameToTakenName:
    {
        const SPreset* target = UserPresetAt(model, step.mA);
        const SPreset* other = UserPresetAt(model, step.mB);
        // Both presets must be of one bank, since a name is taken per bank; the same name in
        // another bank would not stop the rename.
        return target != nullptr && other != target && other->mPack == target->mPack;
    }
    case EStepKind::kMultiEdit:
    case EStepKind::kMultiEditWithHearts:
    {
        const SPreset* first = UserPresetAt(model, step.mA);
        const SPreset* second = UserPresetAt(model, step.mB);
        // The second preset needs no null test: if the first exists, so does the second, as both
        // come from the same list. The numbers can still wrap to one preset, as 1 and 4 do with
        // three presets, and then the step does not apply.
        return first != nullptr && first != second &&
               (first->mFavorite || second->mFavorite) == (step.mKind == EStepKind::kMultiEditWithHearts);
    }
    case EStepKind::kMoveToBank:
    case EStepKind::kMoveToBankBesidePlaylistCopies:
    case EStepKind::kMoveToFactoryNamedBank:
    case EStepKind::kMoveFromUnremovableBank:
    {
        const SPreset* target = UserPresetAt(model, step.mA);
        const std::string& bank = BankOf(step);
        // The plain move and the refused one need a library where no playlist copies were made,
        // the move beside copies needs one where they were, and the move to a factory-named bank
        // takes either.
        return target != nullptr && target->mPack != bank && !state.NameTaken(bank, target->mName) &&
               ((step.mKind != EStepKind::kMoveToBank && step.mKind != EStepKind::kMoveFromUnremovableBank) ||
                !model.mCopiesMade) &&
               (step.mKind != EStepKind::kMoveToBankBesidePlaylistCopies || model.mCopiesMade);
    }
    case EStepKind::kFavorite:
    case EStepKind::kFavoriteWhileDatabaseLocked:
    case EStepKind::kDelete:
    case EStepKind::kDeleteWhileDatabaseLocked:
    case EStepKind::kDeleteCutShortAfterSetAside:
    case EStepKind::kFileRemovedBehind:
        return UserPresetAt(model, step.mA) != nullptr;
    case EStepKind::kFileChangedBehind:
    {
        const SPreset* target = UserPresetAt(model, step.mA);
        // A file changed during the second it was saved in looks unchanged to the next scan.
        return target != nullptr && target->mValue != KnobValueOf(step.mC);
    }
    case EStepKind::kFactoryFavorite:
        return FactoryPresetAt(model, step.mA) != nullptr;
    case EStepKind::kLoad:
        return PresetAt(model, step.mA) != nullptr;
    case EStepKind::kNext:
    case EStepKind::kNextBesidePlaylistCopies:
        // The loaded row and the one after it must both have a name of their own; whether playlist
        // copies were made then picks between the two kinds.
        return state.LoadedPreset() != nullptr && NextIsKnown(model) &&
               model.mCopiesMade == (step.mKind == EStepKind::kNextBesidePlaylistCopies);
    case EStepKind::kAddToPlaylist:
    {
        const SPlaylist* playlist = model.mPlaylists.empty()
                                        ? nullptr
                                        : &model.mPlaylists[step.mB % model.mPlaylists.size()];
        // With no playlist there is no capacity to check, because the step makes the first one
        // itself.
        return PresetAt(model, step.mA) != nullptr && (playlist == nullptr || playlist->mEntries.size() < kPlaylistCapacity);
    }
    case EStepKind::kNewPlaylist:
        return PlaylistNameFree(model, ProjectNameOf(step.mA));
    case EStepKind::kReorder:
    {
        if (model.mPlaylists.empty())
            return false;
        const SPlaylist& playlist = model.mPlaylists[step.mA % model.mPlaylists.size()];
        const size_t size = playlist.mEntries.size();
        // The positions are compared after wrapping: with three entries, 1 and 4 are the same
        // place and nothing would move.
        return size >= 2 && step.mB % size != step.mC % size;
    }
    case EStepKind::kLoadEntry:
        return model.EntryCount() > 0;
    case EStepKind::kSaveEntry:
    case EStepKind::kRemoveLoadedEntry:
        return entryLoaded;
    case EStepKind::kRemoveEntry:
    {
        size_t playlist = 0, entry = 0;
        return OtherEntryAt(model, step.mA, playlist, entry);
    }
    case EStepKind::kNewProject:
    case EStepKind::kNewProjectOverLoadedEntry:
        return model.mProjects.count(ProjectNameOf(step.mA)) == 0 &&
               entryLoaded == (step.mKind == EStepKind::kNewProjectOverLoadedEntry);
    case EStepKind::kSaveProject:
        return !model.mCurrentProject.empty();
    case EStepKind::kLoadProject:
        return !model.mProjects.empty() && !entryLoaded;
    case EStepKind::kLinkedPack:
        return std::none_of(model.mPresets.begin(), model.mPresets.end(),
                            [](const SPreset& preset) { return preset.mPack == kLinkedPackName; });
    case EStepKind::kSaveMidiConfig:
        return model.mMidiConfigs.count(MidiConfigNameOf(step.mA)) == 0;
    case EStepKind::kDeleteMidiConfig:
        return model.mMidiConfigs.count(MidiConfigNameOf(step.mA)) != 0;
    case EStepKind::kSecondInstanceSavesMidiConfig:
        // The name is looked up in the file, not in this instance's list, because the other
        // instance writes there and this one may not have taken its names in yet.
        return model.mMidiConfigsInFile.count(MidiConfigNameOf(step.mA)) == 0 && !model.mMidiFileDamaged &&
               !model.mFirstSession;
    case EStepKind::kMidiFileDamagedBehind:
        return !model.mMidiFileDamaged;
    case EStepKind::kLearnMidiControl:
    case EStepKind::kRelearnMidiControl:
    case EStepKind::kRemoveMidiAssignment:
    case EStepKind::kSwitchMidiAssignmentMode:
        return AppliesMidiAssignmentStep(model, step);
    case EStepKind::kOpenInstanceBeside:
    case EStepKind::kBesideSaveAs:
    case EStepKind::kBesideRenameInInfo:
    case EStepKind::kBesideDeleteThroughPopup:
    case EStepKind::kBesideFavorite:
    case EStepKind::kBesideAddToPlaylist:
    case EStepKind::kBesideSaveMidiConfig:
    case EStepKind::kCloseInstanceBeside:
        return AppliesInstancesStep(model, step);
    case EStepKind::kDragToPlaylist:
    case EStepKind::kDragTwoToPlaylist:
    case EStepKind::kFilterBankAlso:
    case EStepKind::kFilterTypeAlso:
        return AppliesGestureStep(model, step);
    case EStepKind::kExportProject:
    case EStepKind::kImportProject:
        return AppliesProjectFileStep(model, step);
    case EStepKind::kRestart:
    case EStepKind::kDatabaseDeletedBehind:
    case EStepKind::kDatabaseDamagedBehind:
        return true;
    case EStepKind::kPrevious:
        return state.LoadedPreset() != nullptr && NextIsKnown(model, false);
    case EStepKind::kDeleteThroughPopup:
        return UserPresetAt(model, step.mA) != nullptr;
    case EStepKind::kEditInfo:
    {
        const SPreset* target = UserPresetAt(model, step.mA);
        // A clash is possible when the name is the field edited; the designer and the comment may
        // be set to anything.
        return target != nullptr && (InfoFieldOf(step.mB) != EInfoField::kName ||
                                     !state.NameTaken(target->mPack, PresetNameOf(step.mC)));
    }
    case EStepKind::kLinkedPackAwayForAStart:
        return std::any_of(model.mPresets.begin(), model.mPresets.end(),
                           [](const SPreset& preset) { return preset.mPack == kLinkedPackName; });
    case EStepKind::kRenamePlaylist:
        return !model.mPlaylists.empty() && PlaylistNameFree(model, RenamedPlaylistNameOf(step.mB));
    case EStepKind::kDeletePlaylist:
        return !model.mPlaylists.empty();
    case EStepKind::kSaveProjectAs:
    case EStepKind::kRenameProject:
        return !model.mCurrentProject.empty() && ProjectNameFree(model, ProjectNameOf(step.mA)) && !entryLoaded;
    case EStepKind::kDeleteProject:
        return !OtherProject(model, step.mA).empty();
    case EStepKind::kRenameEntry:
    {
        size_t playlist = 0, entry = 0;
        if (!EntryAt(model, step.mA, playlist, entry))
            return false;
        const std::vector<SEntry>& entries = model.mPlaylists[playlist].mEntries;
        // The entry itself is among those compared, so giving it the name it already has does not
        // apply either. Names in other playlists do not count.
        return std::none_of(entries.begin(), entries.end(),
                            [&](const SEntry& other) { return Lower(other.mName) == Lower(RenamedEntryNameOf(step.mB)); });
    }
    case EStepKind::kExportImportProject:
        return !model.mProjects.empty();
    case EStepKind::kFilterBank:
    case EStepKind::kFilterType:
    case EStepKind::kSearch:
    case EStepKind::kClearFilters:
    case EStepKind::kEditType:
    case EStepKind::kEditTypeOfTwo:
    case EStepKind::kAddToFullPlaylist:
    case EStepKind::kFavoritesFirst:
    case EStepKind::kFeaturedFirst:
        return AppliesFilterStep(model, step);
    case EStepKind::kMoveEntryAcross:
    {
        size_t playlist = 0, entry = 0;
        // The target must have room below 128 entries and be another playlist than the entry's
        // own. With two playlists, a step number of 5 means the second one, so an entry of the
        // second cannot be moved by it.
        return model.mPlaylists.size() >= 2 && EntryAt(model, step.mA, playlist, entry) &&
               model.mPlaylists[step.mB % model.mPlaylists.size()].mEntries.size() < 128 &&
               step.mB % model.mPlaylists.size() != playlist;
    }
    }
    // The switch has no default, so a compiler that warns of unhandled enumerators can point out a
    // kind added without a case; such a kind ends here and does not apply.
    return false;
}

namespace
{
// Changes the model for one step that Applies has accepted. Each case has to find its targets from
// the step's numbers before changing what those numbers depend on: names, hearts, and the presets
// and entries themselves.
void ApplyStep(SState& model, const SStep& step)
{
    switch (step.mKind)
    {
    case EStepKind::kSaveAs:
    case EStepKind::kSecondInstance:
    case EStepKind::kSecondInstanceInFirstSession:
    {
        SPreset preset;
        preset.mPack = PackNameOf(step.mB);
        preset.mName = PresetNameOf(step.mA);
        preset.mValue = KnobValueOf(step.mC);
        // A new preset goes to the end, and that place counts: ListOrder leaves presets of one
        // name in the order of this list.
        model.mPresets.push_back(preset);
        // The saved preset becomes the edited one, unless a playlist entry is (its copy stays).
        if (step.mKind == EStepKind::kSaveAs && model.mLoaded.mKind != SLoaded::EKind::kEntry)
            model.mLoaded = {SLoaded::EKind::kPreset, preset.mPack, preset.mName, false, 0, 0};
        return;
    }
    case EStepKind::kSave:
    {
        SPreset* loaded = model.LoadedPreset();
        loaded->mValue = KnobValueOf(step.mC);
        // The deleted preset's sound saved again over the one another instance saved under
        // its name since: with what the editor holds (the file's heart stays).
        if (model.mLoaded.mGone)
            SetInfo(*loaded, model.mEdited);
        // Cleared after the test above, which needs to know whether the loaded preset had been
        // deleted.
        model.mLoaded.mGone = false;
        return;
    }
    case EStepKind::kRename:
    case EStepKind::kRenameWhileEntryLoaded:
    {
        SPreset* target = model.Find(*UserPresetAt(model, step.mA));
        // What is loaded is recorded by bank and name, so whether it is this preset is asked
        // before the name changes. The record is then written again with the new name, or it would
        // point to a preset that no longer exists.
        const bool loaded = model.LoadedPreset() == target;
        target->mName = PresetNameOf(step.mB);
        // The info panel's rename clicks the row first: it loads.
        if (loaded || step.mKind == EStepKind::kRename)
            model.mLoaded = {SLoaded::EKind::kPreset, target->mPack, target->mName, false, 0, 0};
        return;
    }
    case EStepKind::kRenameToTakenName:
    case EStepKind::kRenameWhileDatabaseLocked:
    case EStepKind::kDeleteWhileDatabaseLocked:
    case EStepKind::kFavoriteWhileDatabaseLocked:
        // Refused: nothing changes.
        return;
    case EStepKind::kMoveFromUnremovableBank:
    {
        // The row is clicked (it loads); the move is refused.
        const SPreset* target = UserPresetAt(model, step.mA);
        model.mLoaded = {SLoaded::EKind::kPreset, target->mPack, target->mName, false, 0, 0};
        return;
    }
    case EStepKind::kDeleteCutShortAfterSetAside:
        // The next start puts the file back: nothing is lost.
        Restart(model);
        return;
    case EStepKind::kMultiEdit:
    case EStepKind::kMultiEditWithHearts:
    {
        // The first row clicked (it loads), the second added to the selection; the designer
        // typed for both keeps everything the model holds.
        const SPreset* first = UserPresetAt(model, step.mA);
        model.mLoaded = {SLoaded::EKind::kPreset, first->mPack, first->mName, false, 0, 0};
        model.Find(*first)->mDesigner = kTwoPresetsDesigner;
        model.Find(*UserPresetAt(model, step.mB))->mDesigner = kTwoPresetsDesigner;
        return;
    }
    case EStepKind::kMoveToBank:
    case EStepKind::kMoveToBankBesidePlaylistCopies:
    case EStepKind::kMoveToFactoryNamedBank:
    {
        // The row is clicked (it loads), then its bank typed in the info panel.
        SPreset* target = model.Find(*UserPresetAt(model, step.mA));
        // The bank changes before the loaded record is written, so that record names the preset
        // where it now is.
        target->mPack = BankOf(step);
        model.mLoaded = {SLoaded::EKind::kPreset, target->mPack, target->mName, false, 0, 0};
        return;
    }
    case EStepKind::kFileChangedBehind:
        model.Find(*UserPresetAt(model, step.mA))->mValue = KnobValueOf(step.mC);
        Restart(model);
        return;
    case EStepKind::kFileRemovedBehind:
    {
        const SPreset* target = UserPresetAt(model, step.mA);
        // The pointer from UserPresetAt goes into mPresets itself, so its distance from the start
        // of the data is the index to erase. This would not hold for a pointer to a copy.
        model.mPresets.erase(model.mPresets.begin() + (target - model.mPresets.data()));
        Restart(model);
        return;
    }
    case EStepKind::kFavorite:
    {
        SPreset* target = model.Find(*UserPresetAt(model, step.mA));
        // With hearts listed first, this can move the row, and the same step number may then name
        // another preset.
        target->mFavorite = !target->mFavorite;
        return;
    }
    case EStepKind::kFactoryFavorite:
    {
        SPreset* target = model.Find(*FactoryPresetAt(model, step.mA));
        target->mFavorite = !target->mFavorite;
        return;
    }

    case EStepKind::kLoad:
    {
        const SPreset* target = PresetAt(model, step.mA);
        // The target can be of either sort, so its factory flag is passed on here; the steps on
        // user presets write false.
        model.mLoaded = {SLoaded::EKind::kPreset, target->mPack, target->mName, target->mFactory, 0, 0};
        return;
    }
    case EStepKind::kNext:
    case EStepKind::kNextBesidePlaylistCopies:
    {
        const std::vector<const SPreset*> order = ListOrder(model);
        const SPreset* loaded = model.LoadedPreset();
        const auto at = std::find(order.begin(), order.end(), loaded);
        // The last row has none after it: Next stays there (no wrap-around).
        const size_t index = static_cast<size_t>(at - order.begin());
        // Relies on the loaded preset being among the visible rows, which NextIsKnown has checked;
        // otherwise the index would be the size of the list and the access out of range.
        const SPreset* next = order[index + 1 < order.size() ? index + 1 : index];
        model.mLoaded = {SLoaded::EKind::kPreset, next->mPack, next->mName, next->mFactory, 0, 0};
        return;
    }
    case EStepKind::kAddToPlaylist:
    {
        const SPreset* source = PresetAt(model, step.mA);
        // An entry is a copy of the preset's name and value, so later changes to the preset do not
        // reach the playlist.
        SEntry entry{source->mName, source->mValue};
        if (model.mPlaylists.empty())
            model.mPlaylists.push_back({kFirstPlaylistName, {}});
        // From now on Applies chooses the kinds meant for a library beside playlist copies, for
        // moves between banks and for Next.
        model.mCopiesMade = true;
        PlaylistAt(model, step.mB)->mEntries.push_back(entry);
        return;
    }
    case EStepKind::kNewPlaylist:
        model.mPlaylists.push_back({ProjectNameOf(step.mA), {}});
        return;
    case EStepKind::kReorder:
    {
        const size_t playlistIndex = step.mA % model.mPlaylists.size();
        std::vector<SEntry>& entries = model.mPlaylists[playlistIndex].mEntries;
        const size_t from = step.mB % entries.size();
        const size_t to = step.mC % entries.size();
        // A copy is needed because the erase below destroys or overwrites the element.
        const SEntry moved = entries[from];
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(from));
        // The target is the place in the list after the removal, which is the final index. Moving
        // 1 to 3 in A, B, C, D gives A, C, D, B.
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(to), moved);
        SLoaded& loaded = model.mLoaded;
        if (loaded.mKind == SLoaded::EKind::kEntry && loaded.mPlaylist == playlistIndex)
        {
            if (loaded.mEntry == from)
                loaded.mEntry = to;
            else
            {
                // The loaded entry is shifted first for the removal, then for the insertion.
                // Moving 1 to 3 with entry 2 loaded gives 1, and the insertion at 3 leaves it
                // there. Moving 3 to 0 with entry 1 loaded gives 2.
                size_t at = loaded.mEntry;
                if (at > from)
                    --at;
                if (at >= to)
                    ++at;
                loaded.mEntry = at;
            }
        }
        return;
    }
    case EStepKind::kLoadEntry:
    {
        size_t playlist = 0, entry = 0;
        EntryAt(model, step.mA, playlist, entry);
        // An entry belongs to no bank, so that field stays empty; the playlist and entry positions
        // are what identify it.
        model.mLoaded = {SLoaded::EKind::kEntry, "", model.mPlaylists[playlist].mEntries[entry].mName, false,
                         playlist, entry};
        return;
    }
    case EStepKind::kSaveEntry:
        // The copy in the playlist takes the value; the preset it was made from keeps its own.
        model.mPlaylists[model.mLoaded.mPlaylist].mEntries[model.mLoaded.mEntry].mValue = KnobValueOf(step.mC);
        return;
    case EStepKind::kRemoveEntry:
    {
        size_t playlist = 0, entry = 0;
        OtherEntryAt(model, step.mA, playlist, entry);
        std::vector<SEntry>& entries = model.mPlaylists[playlist].mEntries;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entry));
        // The loaded entry was ruled out as the target, so it can at most move up by one here.
        FollowRemoval(model, playlist, entry);
        return;
    }
    case EStepKind::kRemoveLoadedEntry:
    {
        // The positions are copied first because FollowRemoval clears the loaded record they come
        // from.
        const size_t playlist = model.mLoaded.mPlaylist;
        const size_t entry = model.mLoaded.mEntry;
        std::vector<SEntry>& entries = model.mPlaylists[playlist].mEntries;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entry));
        FollowRemoval(model, playlist, entry);
        return;
    }
    case EStepKind::kNewProject:
    case EStepKind::kNewProjectOverLoadedEntry:
    {
        // The old project must be saved before the playlists and the current name are replaced
        // below, or the new project's contents would be all there is to save.
        if (AsksToSaveFirst(model, step) && SaveQuestionAnswer(step) == 0)
            SaveCurrentProject(model);
        const std::string name = ProjectNameOf(step.mA);
        model.mPlaylists = {{kNewProjectPlaylistName, {}}};
        // The new project is stored at once with its one empty playlist, so it is in the list
        // without a save.
        model.mProjects[name] = model.mPlaylists;
        model.mCurrentProject = name;
        // The entry that was loaded went with the old playlists, and its positions would now point
        // into the new project. A loaded preset is not affected.
        if (model.mLoaded.mKind == SLoaded::EKind::kEntry)
            model.mLoaded = SLoaded();
        return;
    }
    case EStepKind::kSaveProject:
        // The project gets a copy. Later changes to the open playlists stay out of the stored
        // project until it is saved again.
        model.mProjects[model.mCurrentProject] = model.mPlaylists;
        return;
    case EStepKind::kLoadProject:
    {
        const std::vector<std::string> names = ProjectNames(model);
        const std::string& name = names[step.mA % names.size()];
        // The current project's row opens its view: nothing is loaded again.
        if (name == model.mCurrentProject)
            return;
        if (AsksToSaveFirst(model, step) && SaveQuestionAnswer(step) == 0)
            SaveCurrentProject(model);
        // Read after the save above, and taken as a copy, so that editing the open playlists
        // leaves the stored project alone.
        model.mPlaylists = model.mProjects[name];
        model.mCurrentProject = name;
        return;
    }
    case EStepKind::kLinkedPack:
        // Linked while no instance runs; the next start finds its preset.
        model.mPresets.push_back({kLinkedPackName, PresetNameOf(step.mA), false, false, KnobValueOf(step.mC)});
        Restart(model);
        return;
    // Written at once.
    case EStepKind::kSaveMidiConfig:
        model.mMidiConfigs.insert(MidiConfigNameOf(step.mA));
        SaveMidiAssignmentsAs(model, MidiConfigNameOf(step.mA));
        // The name must be in the instance's set before this call, since the set written is built
        // from it.
        WriteMidiConfigs(model);
        return;
    case EStepKind::kDeleteMidiConfig:
        model.mMidiConfigs.erase(MidiConfigNameOf(step.mA));
        DeleteMidiAssignments(model, MidiConfigNameOf(step.mA));
        // The merge does not bring the deleted name back from the file: it was either there at the
        // start or saved since, and each write adds what it saves to the baseline.
        WriteMidiConfigs(model);
        return;
    case EStepKind::kSecondInstanceSavesMidiConfig:
        // The file's set alone changes. This instance's own set learns of the name at its next
        // write, where WriteMidiConfigs finds it missing from the baseline and keeps it.
        model.mMidiConfigsInFile.insert(MidiConfigNameOf(step.mA));
        // The second instance's working copy, as it started; its write names it current.
        model.mMidiAssignmentsInFile[MidiConfigNameOf(step.mA)] = SecondInstancesMidiWorkingCopy(model);
        model.mMidiCurrentInFile = MidiConfigNameOf(step.mA);
        return;
    case EStepKind::kMidiFileDamagedBehind:
        // Damaged while no instance runs: the next one starts without the user's configurations,
        // and saves them beside the damaged file, where no file was yet.
        Restart(model);
        // The restart has to come first, because its close writes the configurations and would
        // fill these sets again. The assignments are started anew at the end, from the emptied
        // state.
        model.mMidiFileDamaged = true;
        model.mMidiConfigs.clear();
        model.mMidiConfigsAtStart.clear();
        model.mMidiConfigsInFile.clear();
        model.mMidiAssignments.clear();
        model.mMidiAssignmentsInFile.clear();
        model.mMidiCurrentInFile.clear();
        StartMidiAssignments(model);
        return;
    case EStepKind::kRestart:
    case EStepKind::kDatabaseDeletedBehind:
    case EStepKind::kDatabaseDamagedBehind:
    case EStepKind::kLinkedPackAwayForAStart:
        // The next start finds the library again in its files.
        Restart(model);
        return;
    case EStepKind::kPrevious:
    {
        const std::vector<const SPreset*> order = ListOrder(model);
        const auto at = std::find(order.begin(), order.end(), model.LoadedPreset());
        // The first row has none before it: Previous stays there.
        const size_t index = static_cast<size_t>(at - order.begin());
        // As with Next, the loaded preset is known to be among the visible rows, so the index is
        // valid.
        const SPreset* previous = order[index == 0 ? 0 : index - 1];
        model.mLoaded = {SLoaded::EKind::kPreset, previous->mPack, previous->mName, previous->mFactory, 0, 0};
        return;
    }
    case EStepKind::kDelete:
    case EStepKind::kDeleteThroughPopup:
    {
        // Its row clicked (it loads), then deleted: its sound and name stay loaded, with no row.
        const SPreset* target = UserPresetAt(model, step.mA);
        // The bank and name are copied before the erase, after which the target pointer no longer
        // refers to this preset.
        model.mLoaded = {SLoaded::EKind::kPreset, target->mPack, target->mName, false, 0, 0};
        model.mPresets.erase(model.mPresets.begin() + (target - model.mPresets.data()));
        return;
    }
    case EStepKind::kEditInfo:
    {
        SPreset* target = model.Find(*UserPresetAt(model, step.mA));
        switch (InfoFieldOf(step.mB))
        {
        case EInfoField::kName: target->mName = PresetNameOf(step.mC); break;
        case EInfoField::kDesigner: target->mDesigner = InfoTextOf(step.mC); break;
        case EInfoField::kComment: target->mComment = InfoTextOf(step.mC); break;
        }
        // Written after the edit, so that a changed name is the one recorded as loaded.
        model.mLoaded = {SLoaded::EKind::kPreset, target->mPack, target->mName, false, 0, 0};
        return;
    }
    case EStepKind::kRenamePlaylist:
        PlaylistAt(model, step.mA)->mName = RenamedPlaylistNameOf(step.mB);
        return;
    case EStepKind::kDeletePlaylist:
    {
        const size_t index = step.mA % model.mPlaylists.size();
        model.mPlaylists.erase(model.mPlaylists.begin() + static_cast<std::ptrdiff_t>(index));
        SLoaded& loaded = model.mLoaded;
        // With the loaded entry in playlist 2, deleting playlist 0 makes that playlist 1, deleting
        // playlist 2 leaves nothing loaded, and deleting playlist 3 changes nothing.
        if (loaded.mKind == SLoaded::EKind::kEntry && loaded.mPlaylist == index)
            loaded = SLoaded();
        else if (loaded.mKind == SLoaded::EKind::kEntry && loaded.mPlaylist > index)
            --loaded.mPlaylist;
        return;
    }
    case EStepKind::kSaveProjectAs:
        // The open playlists are stored under the new name, changes not yet saved included. The
        // project they came from stays in the list as it was last stored.
        model.mProjects[ProjectNameOf(step.mA)] = model.mPlaylists;
        model.mCurrentProject = ProjectNameOf(step.mA);
        return;
    case EStepKind::kRenameProject:
        model.mProjects.erase(model.mCurrentProject);
        // The open playlists go under the new name, not the ones stored before, so changes not yet
        // saved become part of the renamed project.
        model.mProjects[ProjectNameOf(step.mA)] = model.mPlaylists;
        model.mCurrentProject = ProjectNameOf(step.mA);
        return;
    case EStepKind::kDeleteProject:
        // The current project is never the one picked here, so neither the open playlists nor what
        // is loaded needs to change.
        model.mProjects.erase(OtherProject(model, step.mA));
        return;
    case EStepKind::kRenameEntry:
    {
        size_t playlist = 0, entry = 0;
        EntryAt(model, step.mA, playlist, entry);
        model.mPlaylists[playlist].mEntries[entry].mName = RenamedEntryNameOf(step.mB);
        // The loaded record holds the entry's name as well as its place, so it has to follow the
        // rename.
        if (IsLoadedEntry(model, playlist, entry))
            model.mLoaded.mName = RenamedEntryNameOf(step.mB);
        return;
    }
    case EStepKind::kExportImportProject:
    {
        // The name is a copy because the list it is taken from is a temporary that ends with this
        // statement.
        const std::string name = ProjectNames(model)[step.mA % model.mProjects.size()];
        // What is exported is the stored project, not the open playlists. The import adds it under
        // a free name, so "Gig" comes back as "Gig (1)", and the current project stays open.
        const std::vector<SPlaylist> stored = model.mProjects[name];
        model.mProjects[ImportedProjectName(model, name)] = stored;
        return;
    }
    case EStepKind::kMoveEntryAcross:
    {
        // Dropped at the end of the other playlist.
        size_t playlist = 0, entry = 0;
        EntryAt(model, step.mA, playlist, entry);
        const size_t to = step.mB % model.mPlaylists.size();
        // Asked before the entry leaves its playlist; afterwards the same position may belong to
        // the entry that moved up into it.
        const bool loaded = IsLoadedEntry(model, playlist, entry);
        std::vector<SEntry>& from = model.mPlaylists[playlist].mEntries;
        const SEntry moved = from[entry];
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(entry));
        // The loaded entry is left out here, because FollowRemoval would unload it, while a moved
        // entry stays loaded in its new place.
        if (!loaded)
            FollowRemoval(model, playlist, entry);
        model.mPlaylists[to].mEntries.push_back(moved);
        // The entry was added last, so its place is the new size less one: moved to a playlist of
        // two, it becomes entry 2.
        if (loaded)
            model.mLoaded = {SLoaded::EKind::kEntry, "", moved.mName, false, to, model.mPlaylists[to].mEntries.size() - 1};
        return;
    }
    case EStepKind::kFilterBank:
    case EStepKind::kFilterType:
    case EStepKind::kSearch:
    case EStepKind::kClearFilters:
    case EStepKind::kEditType:
    case EStepKind::kEditTypeOfTwo:
    case EStepKind::kAddToFullPlaylist:
    case EStepKind::kFavoritesFirst:
    case EStepKind::kFeaturedFirst:
        ApplyFilterStep(model, step);
        return;
    case EStepKind::kLearnMidiControl:
    case EStepKind::kRelearnMidiControl:
    case EStepKind::kRemoveMidiAssignment:
    case EStepKind::kSwitchMidiAssignmentMode:
        ApplyMidiAssignmentStep(model, step);
        return;
    case EStepKind::kOpenInstanceBeside:
    case EStepKind::kBesideSaveAs:
    case EStepKind::kBesideRenameInInfo:
    case EStepKind::kBesideDeleteThroughPopup:
    case EStepKind::kBesideFavorite:
    case EStepKind::kBesideAddToPlaylist:
    case EStepKind::kBesideSaveMidiConfig:
    case EStepKind::kCloseInstanceBeside:
        ApplyInstancesStep(model, step);
        return;
    case EStepKind::kDragToPlaylist:
    case EStepKind::kDragTwoToPlaylist:
    case EStepKind::kFilterBankAlso:
    case EStepKind::kFilterTypeAlso:
        ApplyGestureStep(model, step);
        return;
    case EStepKind::kExportProject:
    case EStepKind::kImportProject:
        ApplyProjectFileStep(model, step);
        return;
    }
}
} // namespace

// The way in for applying a step, to be called when Applies has accepted it. What the editor shows
// depends on the change as well as the result, so FollowEditedInfo gets the state from before the
// step along with the new one.
void Apply(SState& model, const SStep& step)
{
    const SState before = model;
    ApplyStep(model, step);
    FollowEditedInfo(model, before, step);
}
} // namespace LibraryModel
