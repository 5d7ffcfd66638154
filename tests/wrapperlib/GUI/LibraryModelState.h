// The library as plain containers: what the stateful test expects of the presets, the
// playlists, the projects and the loaded preset after each step. Nothing here knows the
// product; the checks compare it with what the product shows and stores.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace LibraryModel
{
// A preset of the library (a playlist copy is an entry, not a preset).
struct SPreset
{
    std::string mPack;
    std::string mName;
    bool mFactory = false;
    bool mFavorite = false;
    // The knob value a save stored; unknown for the shipped presets.
    std::optional<float> mValue;
    // The designer and the comment the info panel stored; unknown until it stored one.
    std::optional<std::string> mDesigner;
    std::optional<std::string> mComment;
    // The type and the tags the file and the row name (sorted); unknown until read or edited.
    std::optional<std::string> mType;
    std::optional<std::vector<std::string>> mTags;
};

// A playlist entry: its own copy of a preset, with what was last saved into it.
struct SEntry
{
    std::string mName;
    std::optional<float> mValue;
    // What the copy took of its preset's information: a Save As while it is loaded stores it.
    std::optional<std::string> mComment;
    std::optional<std::string> mType;
    std::optional<std::vector<std::string>> mTags;
};

// The information of what the editor holds, which a Save As stores with the new name.
struct SEditedInfo
{
    std::optional<std::string> mComment;
    std::optional<std::string> mType;
    std::optional<std::vector<std::string>> mTags;
};

struct SPlaylist
{
    std::string mName;
    std::vector<SEntry> mEntries;
};

// What the editor has loaded: a preset of the library, an entry of a playlist, or nothing
// known (the entry it came from went away).
struct SLoaded
{
    enum class EKind
    {
        kNone,
        kPreset,
        kEntry
    };
    EKind mKind = EKind::kNone;
    std::string mPack;
    std::string mName;
    bool mFactory = false;
    size_t mPlaylist = 0;
    size_t mEntry = 0;
    // The loaded preset was deleted since: the editor keeps its sound and information,
    // whatever preset another instance saves under its name later.
    bool mGone = false;
};

// A MIDI assignment of one of the steps' controllers (first channel) to one of their knobs.
struct SMidiAssignment
{
    std::string mKnob;
    bool mRelative = false;
    bool operator==(const SMidiAssignment& other) const
    {
        return mKnob == other.mKnob && mRelative == other.mRelative;
    }
};
// A configuration's assignments of the steps' controllers and knobs, by controller.
using SMidiAssignments = std::map<int, SMidiAssignment>;

struct SState
{
    std::vector<SPreset> mPresets;
    std::vector<SPlaylist> mPlaylists;
    // Each stored project's playlists as its last save left them.
    std::map<std::string, std::vector<SPlaylist>> mProjects;
    std::string mCurrentProject;
    SLoaded mLoaded;
    // The user's MIDI configurations: this instance's list, the names it read at its start,
    // and what the file they are kept in holds (written by every save and when an instance
    // closes): the user file, or once that was damaged, the file beside it.
    std::set<std::string> mMidiConfigs;
    std::set<std::string> mMidiConfigsAtStart;
    std::set<std::string> mMidiConfigsInFile;
    // The assignments of the steps' controllers and knobs: this instance's working copy (what
    // its MIDI list shows), its configurations' and those the file holds. The current
    // configuration's name when it is one of the steps' ("" for another, as "Default" or a
    // "User1" that a first learn made), and whether the working copy was changed since.
    SMidiAssignments mMidiWorking;
    std::map<std::string, SMidiAssignments> mMidiAssignments;
    std::map<std::string, SMidiAssignments> mMidiAssignmentsInFile;
    std::string mMidiCurrent;
    bool mMidiModified = false;
    // The configuration current at the file's last write, which a start chooses ("" for "Default").
    std::string mMidiCurrentInFile;
    // The user file was damaged while no instance ran: it must stay as it is, the saves go beside it.
    bool mMidiFileDamaged = false;
    // A popup told that the playlists file could not take the last change, which the database
    // keeps: the file may lag behind until the next start writes it.
    bool mPlaylistsFileBehind = false;
    // A popup told that a preset file was written whose row the library could not take: the
    // rows and the list may lag behind until the next start's scan lists it.
    bool mRowsBehind = false;
    // Likewise the MIDI configurations' file, which the close writes again.
    bool mMidiFileBehind = false;
    // A second instance runs beside this one with its editor, and the MIDI configuration
    // current in it (its working copy is never changed: "" for "Default").
    bool mBesideLive = false;
    std::string mBesideMidiCurrent;
    SMidiAssignments mBesideMidiWorking;
    // The information of what its editor holds (the shipped "Default"'s when it opened).
    SEditedInfo mBesideEdited;
    // No restart yet: the instance that made the library still runs.
    bool mFirstSession = true;
    // A playlist entry's copy was made in this library (its row may outlive the entry).
    bool mCopiesMade = false;
    // The featured presets ("pack/name"), which the list shows first in this order.
    std::vector<std::string> mFeatured;
    // The browser's filters: the banks and the types chosen (a preset shows when it is of one
    // of each category's chosen values) and the search text.
    std::set<std::string> mBankFilter;
    std::set<std::string> mTypeFilter;
    std::string mSearch;
    // The list header's ordering switches: favourites first, featured presets first.
    bool mFavoritesFirst = false;
    bool mFeaturedFirst = true;
    // The information of what the editor holds; the shipped "Default"'s at a start.
    SEditedInfo mEdited;
    // The project files exported outside the library, by the project's name they were written
    // under, with the playlists each holds.
    std::map<std::string, std::vector<SPlaylist>> mExports;

    const SPreset* Find(const std::string& pack, const std::string& name, bool factory) const
    {
        const auto found = std::find_if(mPresets.begin(), mPresets.end(), [&](const SPreset& preset) {
            return preset.mPack == pack && preset.mName == name && preset.mFactory == factory;
        });
        return found == mPresets.end() ? nullptr : &*found;
    }
    SPreset* Find(const std::string& pack, const std::string& name, bool factory)
    {
        return const_cast<SPreset*>(static_cast<const SState&>(*this).Find(pack, name, factory));
    }
    // The model's own record of a preset found through a const view of it.
    SPreset* Find(const SPreset& preset) { return Find(preset.mPack, preset.mName, preset.mFactory); }
    const SPreset* LoadedPreset() const
    {
        return mLoaded.mKind == SLoaded::EKind::kPreset ? Find(mLoaded.mPack, mLoaded.mName, mLoaded.mFactory)
                                                         : nullptr;
    }
    SPreset* LoadedPreset()
    {
        return const_cast<SPreset*>(static_cast<const SState&>(*this).LoadedPreset());
    }
    bool NameTaken(const std::string& pack, const std::string& name) const
    {
        return std::any_of(mPresets.begin(), mPresets.end(), [&](const SPreset& preset) {
            return preset.mPack == pack && preset.mName == name;
        });
    }
    size_t EntryCount() const
    {
        size_t count = 0;
        for (const SPlaylist& playlist : mPlaylists)
            count += playlist.mEntries.size();
        return count;
    }
};
} // namespace LibraryModel
