#pragma once

// The in-memory preset record: parameter values, data parameter values, the preset's identity
// and, for multis, the identities of the presets held in the slots. Plain value types; the text
// archive form lives in PresetArchive.h.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{

// The identity and descriptive metadata of one preset.
struct PresetDataId
{
    // Defaults of every member are those of a new identity.
    PresetDataId() = default;
    // An identity with these fields and every other one at its default.
    PresetDataId(const std::string& pack, const std::string& name, const std::string& type,
                 const std::string& soundDesigner, int32_t mode);

    PresetDataId(const PresetDataId&) = default;
    PresetDataId(PresetDataId&&) noexcept = default;
    PresetDataId& operator=(const PresetDataId&) = default;
    PresetDataId& operator=(PresetDataId&&) noexcept = default;

    // Compares what identifies and describes a preset; metadata, product ids, variation index,
    // legacy type, characteristic list, original names and transient members are ignored.
    bool operator==(const PresetDataId& other) const;
    bool operator!=(const PresetDataId& other) const { return !(*this == other); }

    // name + " [" + type + "][" + catalogue name of the instrument + "]".
    std::string ToDisplayString() const;

    // The archive form (class version 7 written, 0 to 9 read); defined with the archive.
    template <class Archive>
    void serialize(Archive& archive, unsigned int version);

    std::string mName;
    std::string mPack;
    int32_t mInstrumentIndex = 0;
    std::string mSoundDesigner;
    std::string mLegacyType = "Unknown";
    std::string mDefaultType = "Custom"; // not archived
    std::vector<std::string> mCharacteristicList;
    bool mFactory = false;
    bool mFavorite = false;
    std::string mComment;
    uint64_t mSaveTime = 0;
    std::string mInstrumentVersion;
    int32_t mVariationIndex = -1;
    uint8_t mLegacyFlag1 = 0;
    uint8_t mLegacyFlag2 = 0;
    uint8_t mLegacyFlag3 = 0;
    int32_t mMode = 0; // 0 Single, any other value Multi
    bool mTransientFlag1 = false; // not archived: set on a record read from the host state
    bool mTransientFlag2 = false; // not archived: the edited preset was turned into a multi
    int32_t mHideInBrowser = 0;   // not archived: the database's hide_in_browser column
    std::vector<int32_t> mProductIds;
    std::string mExtraText;
    std::map<std::string, std::string> mMetadata;

    // Members that travel as metadata entries.
    std::vector<std::string> mTags;
    int32_t mPlaylistPreset = 0;
    bool mPlaylistPresetMappingInitialized = false;
    std::string mOriginalPackName;
    std::string mOriginalPresetName;
    uint32_t mInstrumentPart1 = 0;
    uint32_t mInstrumentPart2 = 0;
    int32_t mInstrumentPart1VariationIdx = -1;
    int32_t mInstrumentPart2VariationIdx = -1;
    std::string mQDVersionFirst;
    std::string mQDVersionLast;
    std::string mSubtype;
    std::string mType;
    std::map<std::string, std::vector<std::string>> mCharacteristics;
};

// One preset: its values and its identity.
struct PresetData
{
    PresetData() = default;
    PresetData(const PresetData&) = default;
    PresetData(PresetData&&) noexcept = default;
    PresetData& operator=(const PresetData&) = default;
    PresetData& operator=(PresetData&&) noexcept = default;

    // The archive form (class version 7 written, 0 to 9 read); defined with the archive.
    template <class Archive>
    void serialize(Archive& archive, unsigned int version);

    // Sets mId.mVariationIndex from the instrument variation table; false when the instrument's
    // variation parameter has no value (the index then stays 0 and the mode is untouched).
    bool ComputeVariationIndex();
    // For a host multi (instrument 1, 50 or 60): the part instruments and variations from the slots.
    void FillInstrumentPartsFromSlots();
    // The instrument that stands for the preset.
    int32_t GetEffectiveInstrument() const;
    int32_t GetSingleInstrument() const;
    // Slot 0 is the preset itself; slot k its k-th slot identity; 0 for a slot not present.
    int32_t GetSlotInstrument(unsigned slot) const;
    bool IsTwoPartMulti() const;
    // For instrument 60 records this program's version as the last (and, for a factory
    // preset, the first) preset-host version of the identity.
    static void StampQDVersion(int32_t instrumentIndex, PresetDataId& id);

    std::map<std::string, float> mValues;
    std::map<std::string, std::string> mStringValues;
    PresetDataId mId;
    std::vector<PresetDataId> mSlotIds;
    std::vector<std::vector<PresetDataId>> mSlotChildren;
};

// Reads only the leading part of a preset archive (up to and including the identity), so that
// a library scan gets the identity without parsing the values.
struct PresetDataParseHelper : PresetData
{
    template <class Archive>
    void serialize(Archive& archive, unsigned int version);
};

// The content of a factory preset's ".info" side file: the user's favourite mark.
struct PresetDataFactoryModified
{
    template <class Archive>
    void serialize(Archive& archive, unsigned int version);

    bool mFavorite = false;
};

// One additional file carried by an import or export bundle.
struct FileToImport
{
    template <class Archive>
    void serialize(Archive& archive, unsigned int version);

    std::string mPath;    // where the file is written on import
    std::string mContent; // the file's bytes, unchanged
};

// One additional file to put into an export bundle.
struct FileToExport
{
    std::string mSourcePath;      // the file on disk
    std::string mDestinationPath; // its path inside the bundle
    std::string mExtra;           // not used by the bundle
};

// This program's version text.
inline constexpr const char* kProgramVersion = "1.1.1.1263";

} // namespace JuceKelvoraLib
