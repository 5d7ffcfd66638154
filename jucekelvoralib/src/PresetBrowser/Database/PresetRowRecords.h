#pragma once

// The records of the preset row writers: a row's lookup keys, a new row's values and the
// columns an update rewrites; and a file's path and time in the form the rows store them.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <map>
#include <string>

namespace JuceKelvoraLib
{
// The lookup keys of one preset row.
struct SPresetKeys
{
    int64_t mPack = 0;
    int64_t mSoundDesigner = 0;
    int64_t mLegacyType = 0;
    int64_t mType = 0;
    int64_t mSubtype = 0;
    int64_t mVariation = 0;
    int64_t mPart1Variation = 0;
    int64_t mPart2Variation = 0;
};

// The values of a new Preset_Id row.
struct SPresetRowValues
{
    const PresetDataId* mId = nullptr;
    SPresetKeys mKeys;
    // Canonical: every stored path is.
    std::string mPath;
    uint64_t mTime = 0;
    bool mHideInBrowser = false;
};

// The columns an update rewrites; an empty text leaves its column as stored.
struct SPresetRowUpdate
{
    std::string mKey;
    std::string mSoundDesignerKey;
    bool mFavorite = false;
    // False leaves the stored flag as it is.
    bool mWriteFavorite = true;
    std::string mComment;
    bool mWriteComment = true;
    uint64_t mTime = 0;
    std::string mMode;
    std::string mTypeKey;
    std::string mSubtypeKey;
    std::string mPackKey;
    std::string mVariationKey;
    std::string mName;
    std::string mPath;
    bool mHideInBrowser = false;
    uint32_t mInstrument = 0;
    uint32_t mPart1Instrument = 0;
    uint32_t mPart2Instrument = 0;
    int64_t mPart1VariationKey = 0;
    int64_t mPart2VariationKey = 0;
    const std::map<std::string, std::string>* mMetadata = nullptr;
    bool mWriteMetadata = true;
};

// The update of a preset's row from its identity and lookup keys; name and path stay empty
// (left as stored).
SPresetRowUpdate MakeRowUpdate(const std::string& key, const PresetDataId& id, const SPresetKeys& keys,
                               uint64_t time, bool hideInBrowser);

// The canonical absolute form of a path (links, "." and ".." resolved); the path itself when
// the file system reports an error.
std::string GetCanonicalPath(const std::string& path);
// The file's last write time in whole seconds since 1970; -1 when it cannot be read.
int64_t GetModificationTime(const std::string& path);
} // namespace JuceKelvoraLib
