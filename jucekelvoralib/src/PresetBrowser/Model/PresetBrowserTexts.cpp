/*
 * Defines the browser's shared SQL pieces, whole queries and fixed names. Small join pieces are
 * concatenated into larger ones while the program starts, in the order they stand here, so a piece
 * must be defined above each string built from it. The pieces agree on table aliases such as pi,
 * i, t and p, and readers take columns by position, so an alias or a column order can't be changed
 * in one place alone.
 */
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

namespace JuceKelvoraLib
{
// Twenty-one columns, from pi.name at 0 to pi.quodeck_factory at 20. Some values come twice under
// different aliases, and removing a repeat would shift the positions after it.
const std::string kPresetRowColumns =
    " pi.name AS pName, t.name AS typeName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, "
    "sd.name AS sdName, p.name AS packName, st.name AS subtypeName, i.name AS iName, pi.key_id AS pID, "
    "pi.instrument_key, pi.favorite, p.factory, pi.mode, f.featured_idx, v.variation_idx, "
    "pi.instrument_key_part1, pi.instrument_key_part2, v1.variation_idx, v2.variation_idx, pi.quodeck_factory";
// DISTINCT covers the whole row despite the parentheses: rows that differ only in their joined tag
// fold into one, as no tag column is selected. The extra key in front moves each column of
// kPresetRowColumns up by one, so pi.name is column 1.
const std::string kSelectDistinctPresetRows = "SELECT DISTINCT(pi.key_id)," + kPresetRowColumns;
// Needs both aliases pi and v, so kJoinVariations has to follow the FROM.
const std::string kSelectPresetInstrumentParts =
    "SELECT v.instrument_id, pi.instrument_key_part1, pi.instrument_key_part2";
const std::string kFromPresetId = " FROM Preset_Id pi ";
// An inner join: a preset whose type_v2 matches no type drops out of the result.
const std::string kJoinTypes = "INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 ";
// An outer join, so a preset without a subtype stays, with a NULL subtype name.
const std::string kJoinSubtypes = "LEFT OUTER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 ";
const std::string kJoinPacks = "INNER JOIN Packs p ON p.key_id = pi.pack ";
// The preset's own variation must exist; the two part variations may be missing and then read as
// NULL.
const std::string kJoinVariations =
    "INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id LEFT OUTER JOIN Variations v1 ON "
    "v1.key_id = pi.instrument_variation_part1_key_id LEFT OUTER JOIN Variations v2 ON v2.key_id = "
    "pi.instrument_variation_part2_key_id ";
const std::string kJoinSoundDesigners = "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer ";
// Keeps untagged presets and yields one row per tag, so a preset with three tags comes three times
// unless the query folds them.
const std::string kJoinTags =
    "LEFT OUTER JOIN  Preset_Tags pt ON pt.preset_key = pi.key_id LEFT OUTER JOIN Tags ta ON ta.key_id = pt.tag_key ";
// The instrument test belongs to the ON clause: presets not featured for that instrument stay,
// with a NULL featured_idx. As a WHERE condition it would remove them.
const std::string kPresetRowJoins = kJoinTypes + kJoinSubtypes +
                                    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key " + kJoinPacks +
                                    kJoinVariations + kJoinSoundDesigners + kJoinTags +
                                    "LEFT OUTER JOIN Featured f ON f.preset_key = pi.key_id AND f.instrument_key = ";
// The aliases pt and ta do not exist here, so a condition on tags can't be added to a query built
// on these joins.
const std::string kPresetValueJoins = kJoinTypes + kJoinSubtypes +
                                      "INNER JOIN Instruments i ON i.key_id = pi.instrument_key " + kJoinPacks +
                                      kJoinVariations + kJoinSoundDesigners +
                                      "LEFT OUTER JOIN Featured f ON f.preset_key = pi.key_id AND f.instrument_key = ";
// Pairs each characteristic with its type, so one name under two types gives two rows. Joins up to
// Instruments let a caller narrow by pi or i.
const std::string kSelectCharacteristics =
    "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = "
    "c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id INNER JOIN Preset_Id pi ON "
    "pi.key_id = pc.preset_key INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
// Left open after the equals sign for one preset key.
const std::string kSelectPresetCharacteristics = kSelectCharacteristics + " WHERE pc.preset_key = ";
const std::string kSelectTags =
    "SELECT DISTINCT ta.name FROM Tags ta INNER JOIN Preset_Tags pt ON pt.tag_key = ta.key_id INNER JOIN Preset_Id "
    "pi ON pi.key_id = pt.preset_key INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
const std::string kSelectPresetTags = kSelectTags + " WHERE pt.preset_key = ";
// Subtypes are joined with an inner join here, unlike in kJoinSubtypes: a preset without a
// matching subtype gives no row.
const std::string kJoinPresetInfo =
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 INNER "
    "JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
    "INNER JOIN Packs p ON p.key_id = pi.pack ";
// PresetBrowserModel::ReadRowFromColumns depends on this order: 1 is the name, 7 the favourite
// flag, 8 the pack's factory flag, 13 hide_in_browser and 14 the subtype. Add a column at the end
// only, or change the reader with it.
const std::string kSelectPresetInfo =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, sd.name AS sdName, "
    "t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, "
    "pi.time_last_save, pi.instrument_variation_key_id, pi.hide_in_browser, st.name AS subtypeName " +
    kFromPresetId + kJoinPresetInfo;
const std::string kJoinMetadata = " LEFT OUTER JOIN Preset_Metadata metadata ON metadata.preset_key = pi.key_id ";
// Counts SQLite's own tables too, such as sqlite_sequence, once they exist.
const std::string kCountTables = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'";
const std::string kSelectCharacteristicIds = "SELECT key_id, name FROM Characteristics";
// Without an ORDER BY the rows need not come in the order of the key list; match them by pID,
// column 0.
const std::string kSelectPresetDetails =
    "SELECT pi.key_id AS pID, pi.comment, pi.name AS pName,  pack AS pack_id, i.key_id AS iName, sd.name AS sdName, "
    "pi.type_v2 AS type_id, t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, pi.file_path AS pPath, "
    "pi.subtype_v2 AS subtype_id, st.name AS subtype_name FROM Preset_Id pi INNER JOIN Types_V2 t ON t.key_id = "
    "pi.type_v2 INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 INNER JOIN Instruments i ON i.key_id = "
    "pi.instrument_key INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN Packs p ON p.key_id "
    "= pi.pack WHERE pi.key_id IN (";
// Ends before the bracket, so the appended list brings both parentheses, as in "(3,7)". A value
// that presets 3 and 7 share comes once, and the row does not tell which preset has it.
const std::string kSelectCharacteristicsOfPresets =
    "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = "
    "c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id WHERE pc.preset_key IN ";
const std::string kSelectTagsOfPresets = "SELECT DISTINCT ta.name FROM Tags ta INNER JOIN Preset_Tags pt ON "
                                         "pt.tag_key = ta.key_id WHERE pt.preset_key IN ";

// These names are the lookup keys of stored rows; after a rename, existing rows would no longer be
// found.
const std::string kStatusDbUpdate = "DBUpdate";
const std::string kStatusUpdateCounter = "UpdateCounter";

const std::string kPrefResultListColumn2Type = "Pref_presetbrowserresultlist_column2_type";
const std::string kPrefResultListFavorites = "Pref_presetbrowserresultlist_favorites";
const std::string kPrefResultListFeatured = "Pref_presetbrowserresultlist_featured";
const std::string kPrefResultListSort = "Pref_presetbrowserresultlist_sort";
const std::string kPrefWarnAboutPresetDuplication = "Pref_WarnAboutPresetDuplication";
const std::string kPrefBypassPlaylistPresetAutosave = "BypassPlaylistPresetAutosave";
const std::string kPrefLegacyPlaylistAlreadyLoaded = "LegacyPlaylistAlreadyLoaded";
const std::string kPrefLegacyPlaylistV2AlreadyLoaded = "LegacyPlaylistV2AlreadyLoaded";
const std::string kPrefSoundDesignExportFolderPath = "SoundDesign_export_folder_path";


// Carries its own dot, so it goes straight after a base name.
const std::string kPlaylistExtension = ".qdplaylist";
const std::string kPlaylistFileName = "plugin.playlist.xml";
const std::string kConcertFileName = "plugin.concert.xml";
const std::string kSampleExportSuffix = ".SampleExport";
const std::string kPlaylistPlaceholder = "%%%%%%%%%%";
const std::string kPlaylistUserFolder = "User";
const std::string kPlaylistRootFolder = "Playlist";
const std::string kPlaylistXmlPlaylist = "playlist";
const std::string kPlaylistXmlSamples = "samples";
const std::string kPlaylistXmlPreset = "preset";
const std::string kPlaylistXmlPath = "path";
const std::string kPlaylistXmlNotes = "notes";
const std::string kPlaylistXmlName = "name";
const std::string kPlaylistBackupInfix = ".bck_";
const std::string kLegacyPlaylistsProjectName = "Quodeck 3 Playlists";

// The two drag texts must stay different for a comparison to tell them apart.
const std::string kDragPresetsFromPlaylists = "DRAG_PRESETS_FROM_PLAYLISTS";
const std::string kDragResultRows = "ROW_PRESET_DRAG";
} // namespace JuceKelvoraLib
