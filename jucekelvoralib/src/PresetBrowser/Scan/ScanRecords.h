#pragma once

// The records of the library scan (the preset row writers': PresetRowRecords.h).

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
// A path the scan knows: a stored row's time_last_save and key_id, and whether the walk met
// the file already (a second path to it, through a link, is then passed over). The walk adds
// the new paths it meets, met and without a row, and marks the stored ones whose time differs
// (their rows are written, shown or hidden as their files read).
struct SKnownPresetFile
{
    std::string mTime;
    std::string mKey;
    bool mMet = false;
    bool mChanged = false;
};
// file_path -> what the scan knows of it.
using KnownPresetFiles = std::unordered_map<std::string, SKnownPresetFile>;

struct ScanEntry
{
    PresetDataId mId;
    // The row's key for a changed file, the file's path for a new one.
    std::string mText;
    int64_t mTime = -1;
    // A changed file of a stored row.
    bool mStored = false;
    // The identity was read from the file (else it holds the defaults).
    bool mRead = false;
    // The pack folder's number in the walk: a transaction holds one folder's presets.
    uint32_t mFolder = 0;
};

// The lookup values of the presets read in one scan; the first preset that brings a
// characteristic type decides that type's list.
struct ScanLookupValues
{
    std::set<uint32_t> mInstruments;
    std::set<std::pair<std::string, bool>> mPacks;
    std::set<std::string> mTypesV2;
    std::set<std::string> mLegacyTypes;
    std::map<std::string, std::vector<std::string>> mCharacteristics;
    std::set<std::string> mTags;
    std::set<std::string> mSoundDesigners;
    std::set<std::pair<std::string, std::string>> mSubtypes;

    void Add(const PresetDataId& id);
};

// A file the walk found to write, before its identity is read: at 100 000 files a whole
// identity each would hold some 74 MB for the length of the scan, and a copy of each path
// some 11 MB more. The texts are the walk's known files' (its path, a changed file's key),
// which outlive the writes.
struct SScanFile
{
    // The canonical path, and a changed file's stored key (nullptr for a new file).
    const std::string* mPath = nullptr;
    const std::string* mKey = nullptr;
    // A new file's name in its folder when its path ends otherwise (a link's target): the
    // designer of a preset that names none.
    std::string mLinkName;
    int64_t mTime = -1;
    uint32_t mFolder = 0;

    bool IsStored() const { return mKey != nullptr; }
    // The name a new file has in its folder.
    std::string FileName() const;
};

// What the walk of one instrument folder found to write: the changed files first, then the
// new ones, in the order of the walk. Their identities are read a batch at a time.
struct SFolderScan
{
    std::vector<SScanFile> mFiles;
};

// One batch's entries with their identities read, and the lookup values they bring in the
// order of the walk (the first preset that brings a characteristic type decides its list).
struct SScanBatch
{
    std::vector<ScanEntry> mEntries;
    ScanLookupValues mValues;
};

// The one integer a statement answers; nullopt when it fails or its answer is no number.
std::optional<int64_t> ReadInteger(Database& database, const std::string& sql);

// PRAGMA data_version on this connection: it changes when another connection commits.
std::optional<int64_t> ReadDataVersion(Database& database);

// GetModificationTime (PresetRowRecords.h) for a file of an open folder: the folder's path is
// not looked up again.
int64_t GetModificationTimeAt(int folder, const char* name);
// A file's time as it is stored: unsigned decimal, so -1 reads 18446744073709551615.
std::string TimeText(int64_t time);
// The stored text read back as a time; nullopt-like -2 when it holds no number.
bool ParseStoredTime(const std::string& text, int64_t& time);
} // namespace JuceKelvoraLib
