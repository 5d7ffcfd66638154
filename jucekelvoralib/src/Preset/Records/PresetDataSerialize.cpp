// The serialize functions of the preset records. Writing uses the current class versions;
// reading takes what the archive's class version holds and leaves every other member as it
// was.

#include "jucekelvoralib/src/Preset/Records/PresetMetadata.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Preset/Records/PresetSerialization.h"
#include "jucekelvoralib/src/Preset/Records/PresetTextArchive.h"

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace JuceKelvoraLib
{
namespace
{
// Metadata key under which the separate number of identity version 6 is kept.
const char* const kSampleDurationKey = "SampleDuration";

void CheckClassVersion(const char* className, unsigned int version)
{
    // Thrown before any field of the record is read. Archive fields are found by order alone, so
    // an unknown layout would put values into the wrong members.
    if (version > kHighestReadableVersion)
        throw std::runtime_error(std::string(className) + " version " + std::to_string(version) +
                                 " is too high. Can't read preset.");
}

// Sequences of 32-bit integers have no class header: count, item version 0, the numbers.
void SaveInt32Sequence(PresetTextOArchive& archive, const std::vector<int32_t>& numbers)
{
    archive << boost::serialization::collection_size_type(numbers.size());
    archive << boost::serialization::item_version_type(0);
    for (const int32_t number : numbers)
        archive << number;
}

void LoadInt32Sequence(PresetTextIArchive& archive, std::vector<int32_t>& numbers)
{
    boost::serialization::collection_size_type count;
    boost::serialization::item_version_type itemVersion;
    archive >> count >> itemVersion;
    // Replaces the old content; a count of 0 leaves the list empty.
    numbers.resize(count);
    for (int32_t& number : numbers)
        archive >> number;
}

// Version 0 kept every value as text; those that read as numbers are numeric values.
void SortOutLegacyTextValues(PresetData& preset)
{
    for (auto entry = preset.mStringValues.begin(); entry != preset.mStringValues.end();)
    {
        try
        {
            // Since C++17 the right side of an assignment is evaluated first, so a text that fails
            // to convert leaves no stray entry in mValues. Keep the conversion ahead of the map
            // access.
            preset.mValues[entry->first] = std::stof(entry->second);
            entry = preset.mStringValues.erase(entry);
        }
        catch (const std::logic_error&)
        {
            // Both errors of stof, no number and out of range, derive from logic_error. A text
            // such as "Init" therefore stays a string value, and the loop steps on by hand because
            // nothing was erased.
            ++entry;
        }
    }
}

// The version gate, the legacy header of version 0 and the identity.
void LoadLeadingPart(PresetTextIArchive& archive, PresetData& preset, unsigned int version)
{
    // The loading paths of PresetData and of the parse helper both rely on this check and make
    // none of their own.
    CheckClassVersion("PresetData", version);
    if (version != 0)
    {
        archive >> preset.mId;
        return;
    }
    uint8_t a = 0;
    uint8_t b = 0;
    uint8_t c = 0;
    int32_t mode = 0;
    bool ignored = false;
    archive >> a >> b >> c >> mode >> ignored;
    archive >> preset.mId;
    // Assigned after the identity is read, so the header's values win over any the identity
    // brought along. The first two flags are stored crosswise: a is flag 2 and b is flag 1.
    preset.mId.mLegacyFlag2 = a;
    preset.mId.mLegacyFlag1 = b;
    preset.mId.mLegacyFlag3 = c;
    // Modes of 2 and more fold into 1, the value IsTwoPartMulti and GetSingleInstrument test for:
    // 0 stays 0, 1 stays 1, 3 becomes 1.
    preset.mId.mMode = mode < 2 ? mode : 1;
}

// The order is the file format and has to match what LoadId reads for version 7. Tags and the
// playlist mark have no field of their own here, as they travel in the metadata.
void SaveId(PresetTextOArchive& archive, PresetDataId& id)
{
    archive << id.mName << id.mPack << id.mInstrumentIndex << id.mSoundDesigner << id.mLegacyType
            << id.mCharacteristicList << id.mFactory << id.mFavorite << id.mComment
            << id.mSaveTime << id.mInstrumentVersion << id.mLegacyFlag1 << id.mLegacyFlag2
            << id.mLegacyFlag3 << id.mMode << id.mVariationIndex;
    SaveInt32Sequence(archive, id.mProductIds);
    archive << id.mExtraText;
    // Must come right before the map is written, or the archive would hold the metadata as it was
    // before the members changed. This is why the identity is not const.
    PresetMetadata::WriteMembersToMetadata(id);
    archive << id.mMetadata;
}

// Fields accumulate with the version, and each early return marks where an older layout ends. For
// example, version 3 stops after the mode, version 4 adds the variation index, and version 5 adds
// the product ids and the extra text.
void LoadId(PresetTextIArchive& archive, PresetDataId& id, unsigned int version)
{
    archive >> id.mName;
    if (version == 0)
    {
        archive >> id.mSoundDesigner >> id.mLegacyType >> id.mFactory;
        // Version 0 stored no pack, so it is derived from the factory flag.
        id.mPack = id.mFactory ? kFactoryBankWord : kUserBankWord;
        return;
    }
    archive >> id.mPack >> id.mInstrumentIndex >> id.mSoundDesigner >> id.mLegacyType >>
        id.mCharacteristicList >> id.mFactory >> id.mFavorite >> id.mComment >> id.mSaveTime >>
        id.mInstrumentVersion;
    if (version == 1)
        return;
    archive >> id.mLegacyFlag1 >> id.mLegacyFlag2 >> id.mLegacyFlag3 >> id.mMode;
    if (version <= 3)
        return;
    archive >> id.mVariationIndex;
    if (version == 4)
        return;
    LoadInt32Sequence(archive, id.mProductIds);
    archive >> id.mExtraText;
    if (version == 5)
        return;
    // Version 6 has a single number where later versions have the metadata map. A value of 48000
    // becomes the entry text "48000", 0 adds no entry, and emplace keeps an entry already present.
    if (version == 6)
    {
        uint64_t sampleDuration = 0;
        archive >> sampleDuration;
        if (sampleDuration != 0)
            id.mMetadata.emplace(kSampleDurationKey, std::to_string(sampleDuration));
        return;
    }
    archive >> id.mMetadata;
    // Needs the map just read. The separate fields of versions 8 and 9 follow, so they replace
    // what the metadata gave for tags and the playlist mark.
    PresetMetadata::ReadMembersFromMetadata(id);
    if (version >= 8)
        archive >> id.mTags;
    if (version == 9)
        archive >> id.mPlaylistPreset;
}
} // namespace

template <class Archive>
void PresetDataId::serialize(Archive& archive, unsigned int version)
{
    CheckClassVersion("PresetDataId", version);
    // The branch has to be chosen at compile time, because SaveId and LoadId each accept only one
    // of the two archive types.
    if constexpr (Archive::is_saving::value)
        SaveId(archive, *this);
    else
        LoadId(archive, *this, version);
}

template <class Archive>
void PresetData::serialize(Archive& archive, unsigned int version)
{
    if constexpr (Archive::is_saving::value)
    {
        CheckClassVersion("PresetData", version);
        // The identity goes first so that the parse helper can stop right after it.
        archive << mId << mSlotIds << mSlotChildren;
        // Changes the caller's record, not a copy: after saving, a NaN value is 0 in memory as
        // well.
        for (auto& entry : mValues)
            if (!std::isfinite(entry.second))
                entry.second = 0.0f;
        archive << mValues << mStringValues;
    }
    else
    {
        LoadLeadingPart(archive, *this, version);
        archive >> mSlotIds;
        // Older archives have no slot children, and the member then keeps what it held, so load
        // into a fresh record.
        if (version >= 3)
            archive >> mSlotChildren;
        archive >> mValues >> mStringValues;
        // Runs after both maps are loaded, because it moves entries from one to the other.
        if (version == 0)
            SortOutLegacyTextValues(*this);
    }
}

// Slots and values keep their defaults, so for a host multi read this way GetEffectiveInstrument
// has only the part members of the identity to go by.
template <class Archive>
void PresetDataParseHelper::serialize(Archive& archive, unsigned int version)
{
    static_assert(Archive::is_loading::value, "the parse helper is only read");
    // The class header met here is the one written for the file's PresetData.
    LoadLeadingPart(archive, *this, version);
}

// One field at every class version.
template <class Archive>
void PresetDataFactoryModified::serialize(Archive& archive, unsigned int)
{
    // The operator writes or reads depending on the archive. The version is ignored, so a further
    // field would need a check for older files.
    archive & mFavorite;
}

template <class Archive>
void FileToImport::serialize(Archive& archive, unsigned int)
{
    archive & mPath & mContent;
}

// The templates are defined in this source file, so each record and archive pair used elsewhere
// needs a line here. The parse helper has only the reading one, as its static_assert rejects
// writing.
template void PresetDataId::serialize(PresetTextOArchive&, unsigned int);
template void PresetDataId::serialize(PresetTextIArchive&, unsigned int);
template void PresetData::serialize(PresetTextOArchive&, unsigned int);
template void PresetData::serialize(PresetTextIArchive&, unsigned int);
template void PresetDataParseHelper::serialize(PresetTextIArchive&, unsigned int);
template void PresetDataFactoryModified::serialize(PresetTextOArchive&, unsigned int);
template void PresetDataFactoryModified::serialize(PresetTextIArchive&, unsigned int);
template void FileToImport::serialize(PresetTextOArchive&, unsigned int);
template void FileToImport::serialize(PresetTextIArchive&, unsigned int);
} // namespace JuceKelvoraLib
