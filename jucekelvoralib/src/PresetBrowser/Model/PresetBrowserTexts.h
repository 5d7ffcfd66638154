#pragma once

// The fixed texts of the preset browser: shared SQL fragments and queries, the names of the
// Status rows, preference keys, the character sets of names, playlist file names and drag
// descriptions. Created before the plug-in's first object and never changed.

#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

#include <string>

namespace JuceKelvoraLib
{
// SQL fragments and queries; trailing and doubled blanks belong to them.
extern const std::string kPresetRowColumns;
extern const std::string kSelectDistinctPresetRows;
extern const std::string kSelectPresetInstrumentParts;
extern const std::string kFromPresetId;
extern const std::string kJoinTypes;
extern const std::string kJoinSubtypes;
extern const std::string kJoinPacks;
extern const std::string kJoinVariations;
extern const std::string kJoinSoundDesigners;
extern const std::string kJoinTags;
// Ends with "f.instrument_key = ": the caller appends the instrument key.
extern const std::string kPresetRowJoins;
// The row joins without the tags, whose rows would repeat each preset once per tag.
extern const std::string kPresetValueJoins;
extern const std::string kSelectCharacteristics;
extern const std::string kSelectPresetCharacteristics;
extern const std::string kSelectTags;
extern const std::string kSelectPresetTags;
extern const std::string kJoinPresetInfo;
extern const std::string kSelectPresetInfo;
extern const std::string kJoinMetadata;
extern const std::string kCountTables;
extern const std::string kSelectCharacteristicIds;
// Ends with "IN (": the caller appends the key list and ")".
extern const std::string kSelectPresetDetails;
extern const std::string kSelectCharacteristicsOfPresets;
extern const std::string kSelectTagsOfPresets;

// Rows of the Status table.
extern const std::string kStatusDbUpdate;
extern const std::string kStatusUpdateCounter;

// Preference keys.
extern const std::string kPrefResultListColumn2Type;
extern const std::string kPrefResultListFavorites;
extern const std::string kPrefResultListFeatured;
// The result list's sort (ResultColumns::StoredSort).
extern const std::string kPrefResultListSort;
extern const std::string kPrefWarnAboutPresetDuplication;
extern const std::string kPrefBypassPlaylistPresetAutosave;
// Present once the legacy playlist file, and then the split into projects, were handled.
extern const std::string kPrefLegacyPlaylistAlreadyLoaded;
extern const std::string kPrefLegacyPlaylistV2AlreadyLoaded;
extern const std::string kPrefSoundDesignExportFolderPath;

// Playlist files.
extern const std::string kPlaylistExtension;
extern const std::string kPlaylistFileName;
extern const std::string kConcertFileName;
extern const std::string kSampleExportSuffix;
extern const std::string kPlaylistPlaceholder;
extern const std::string kPlaylistUserFolder;
extern const std::string kPlaylistRootFolder;
extern const std::string kPlaylistXmlPlaylist;
extern const std::string kPlaylistXmlSamples;
extern const std::string kPlaylistXmlPreset;
extern const std::string kPlaylistXmlPath;
extern const std::string kPlaylistXmlNotes;
extern const std::string kPlaylistXmlName;
extern const std::string kPlaylistBackupInfix;
// The project the legacy playlists are carried into.
extern const std::string kLegacyPlaylistsProjectName;

// Drag-and-drop descriptions.
extern const std::string kDragPresetsFromPlaylists;
extern const std::string kDragResultRows;
} // namespace JuceKelvoraLib
