/*
 * Fills the update record of a preset row from its identity and looked-up keys, and reads the path
 * and time of a preset file for the row writers.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowRecords.h"

#include "jucekelvoralib/src/PresetBrowser/Database/CanonicalPresetPath.h"

#include <sys/stat.h>

namespace JuceKelvoraLib
{
SPresetRowUpdate MakeRowUpdate(const std::string& key, const PresetDataId& id, const SPresetKeys& keys,
                               uint64_t time, bool hideInBrowser)
{
    SPresetRowUpdate update;
    update.mKey = key;
    update.mSoundDesignerKey = std::to_string(keys.mSoundDesigner);
    update.mFavorite = id.mFavorite;
    update.mComment = id.mComment;
    update.mTime = time;
    update.mMode = std::to_string(id.mMode);
    // A key of 0 becomes "0", which is not an empty text, so UpdatePresetRow does write it.
    update.mTypeKey = std::to_string(keys.mType);
    update.mSubtypeKey = std::to_string(keys.mSubtype);
    update.mPackKey = std::to_string(keys.mPack);
    update.mVariationKey = std::to_string(keys.mVariation);
    update.mHideInBrowser = hideInBrowser;
    update.mInstrument = static_cast<uint32_t>(id.mInstrumentIndex);
    update.mPart1Instrument = id.mInstrumentPart1;
    update.mPart2Instrument = id.mInstrumentPart2;
    update.mPart1VariationKey = keys.mPart1Variation;
    update.mPart2VariationKey = keys.mPart2Variation;
    // Only the address is kept: id must outlive the returned update.
    update.mMetadata = &id.mMetadata;
    return update;
}

std::string GetCanonicalPath(const std::string& path)
{
    return CanonicalPresetPath(path);
}

int64_t GetModificationTime(const std::string& path)
{
    // stat follows symbolic links, so a linked preset reports the time of its target.
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_mtime);
}
} // namespace JuceKelvoraLib
