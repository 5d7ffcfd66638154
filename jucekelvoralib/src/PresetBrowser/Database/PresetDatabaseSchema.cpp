/*
 * Builds the CREATE TABLE statements of the preset database once and hands out the same list to
 * each caller. An entry pairs a table's name with its full SQL, so whoever walks the list can run
 * the statement and still name the table it belongs to. Nothing here touches a database: the order
 * of the vector is the creation order, and running the statements is up to the caller. The two
 * defaults that are spliced into the SQL text are constants at the top; the other column defaults
 * are written straight into the statements.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/PresetDatabaseSchema.h"

namespace JuceKelvoraLib
{
namespace
{
// Becomes the DEFAULT of the three variation key columns of Preset_Id (the main one and those of
// part 1 and part 2), so a row inserted without them points at variation key 1.
constexpr int kDefaultVariationKey = 1;
// Default of Preset_Id's featured_idx only; the Featured table has a column of the same name that
// takes no default and must be given a value. SQLite keeps the default inside the stored table
// definition, so a new number here reaches only tables created afterwards.
constexpr int kDefaultFeaturedIndex = 10000;

// A statement may reference a table that comes later in the list: Preset_Characteristics names
// Preset_Id, and Preset_Playlists names Playlists, before either exists. SQLite accepts that,
// since it does not look for the parent table when it creates the child. With IF NOT EXISTS a
// table already in the file keeps its old columns, so editing a column here does not alter
// existing files.
std::vector<STableDefinition> BuildTables()
{
    // The numbers are turned into std::string first because the pieces around them are plain
    // literals: adjacent literals are joined by the compiler, and + then needs a string on one
    // side. The result reads, for example, "INTEGER DEFAULT 1, ".
    const std::string variation = std::to_string(kDefaultVariationKey);
    const std::string featured = std::to_string(kDefaultFeaturedIndex);
    // The name in front must match the one inside its statement; nothing checks it. The UNIQUE
    // constraints are more than documentation, because the row writer's INSERT OR IGNORE
    // statements rely on them to skip what is already there. Packs is unique on name and factory
    // together, so a user pack and a factory pack may share a name as two rows. An INTEGER PRIMARY
    // KEY that an insert leaves out is assigned by SQLite.
    return {
        {"Status", "CREATE TABLE IF NOT EXISTS `Status` (`name` TEXT NOT NULL PRIMARY KEY, `value` TEXT NOT NULL, "
                   "`timestamp` TEXT NOT NULL)"},
        {"Characteristics_Types",
         "CREATE TABLE IF NOT EXISTS `Characteristics_Types` (`key_id` INTEGER PRIMARY KEY, `name` TEXT UNIQUE NOT NULL)"},
        {"Characteristics",
         "CREATE TABLE IF NOT EXISTS `Characteristics` (`key_id` INTEGER PRIMARY KEY, `name` TEXT UNIQUE NOT NULL, "
         "`type_key` INTEGER REFERENCES `Characteristics_Types`(`key_id`))"},
        {"Instruments", "CREATE TABLE IF NOT EXISTS `Instruments` (`key_id` INTEGER PRIMARY KEY, `name` TEXT NOT NULL, "
                        "`version` TEXT NOT NULL, `category_id` INTEGER)"},
        {"Packs", "CREATE TABLE IF NOT EXISTS `Packs` (`key_id` INTEGER PRIMARY KEY, `name` TEXT NOT NULL, "
                  "`factory` INTEGER DEFAULT 0, CONSTRAINT `uc_Pack` UNIQUE (`name`, `factory`))"},
        {"Preset_Characteristics",
         "CREATE TABLE IF NOT EXISTS `Preset_Characteristics` (`key_id` INTEGER NOT NULL PRIMARY KEY, "
         "`preset_key` INTEGER REFERENCES `Preset_Id`(`key_id`), "
         "`characteristic_key` INTEGER REFERENCES `Characteristics`(`key_id`), "
         "CONSTRAINT `uc_Preset_Char` UNIQUE (`preset_key`, `characteristic_key`))"},
        {"Preset_Id",
         "CREATE TABLE IF NOT EXISTS `Preset_Id` (`key_id` INTEGER PRIMARY KEY, `name` TEXT NOT NULL, "
         "`type` INTEGER NOT NULL DEFAULT 0, `type_v2` INTEGER NOT NULL DEFAULT 0, "
         "`subtype_v2` INTEGER NOT NULL DEFAULT 0, "
         "`instrument_key` INTEGER NOT NULL REFERENCES `Instruments`(`key_id`), "
         "`sound_designer` INTEGER NOT NULL, `rating` REAL NOT NULL DEFAULT 0.0, `pack` INTEGER NOT NULL, "
         "`comment` TEXT NOT NULL DEFAULT '', `file_path` TEXT UNIQUE NOT NULL, `time_last_save` TEXT NOT NULL, "
         "`time_last_open` TEXT NOT NULL DEFAULT 0, `favorite` INTEGER DEFAULT 0, "
         "`instrument_variation_key_id` INTEGER DEFAULT " + variation + ", "
         "`featured_idx` INTEGER DEFAULT " + featured + ", `mode` INTEGER DEFAULT 0, "
         "`instrument_key_part1` INTEGER DEFAULT 0, `instrument_key_part2` INTEGER DEFAULT 0, "
         "`instrument_variation_part1_key_id` INTEGER DEFAULT " + variation + ", "
         "`instrument_variation_part2_key_id` INTEGER DEFAULT " + variation + ", "
         "`hide_in_browser` INTEGER DEFAULT 0, `quodeck_factory` INTEGER DEFAULT 0, "
         "`sample_duration` INTEGER DEFAULT 0)"},
        {"Preset_Recommendation_Names", "CREATE TABLE IF NOT EXISTS `Preset_Recommendation_Names` "
                                        "(`key_id` INTEGER PRIMARY KEY, `file_path` TEXT UNIQUE NOT NULL)"},
        {"Preset_Recommendation_Coords",
         "CREATE TABLE IF NOT EXISTS `Preset_Recommendation_Coords` (`key_id` INTEGER PRIMARY KEY, "
         "`note_value` INTEGER, `coordinates` BLOB, "
         "`preset_id` INTEGER REFERENCES `Preset_Recommendation_Names`(`key_id`), `version` INTEGER DEFAULT 1)"},
        {"Sound_Designers",
         "CREATE TABLE IF NOT EXISTS `Sound_Designers` (`key_id` INTEGER PRIMARY KEY, `name` TEXT UNIQUE NOT NULL)"},
        {"Types", "CREATE TABLE IF NOT EXISTS `Types` (`key_id` INTEGER PRIMARY KEY, `name` TEXT UNIQUE NOT NULL)"},
        {"Variations", "CREATE TABLE IF NOT EXISTS `Variations` (`key_id` INTEGER PRIMARY KEY, `name` TEXT NOT NULL, "
                       "`variation_idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, "
                       "CONSTRAINT `uc_Variation` UNIQUE (`variation_idx`, `name`, `instrument_id`))"},
        {"Preset_Playlists",
         "CREATE TABLE IF NOT EXISTS `Preset_Playlists` (`key_id` INTEGER NOT NULL PRIMARY KEY, "
         "`preset_key` INTEGER DEFAULT -1 REFERENCES `Preset_Id`(`key_id`), "
         "`playlist_key` INTEGER REFERENCES `Playlists`(`key_id`), `idx` INTEGER DEFAULT 0)"},
        {"Playlists", "CREATE TABLE IF NOT EXISTS `Playlists` (`key_id` INTEGER PRIMARY KEY, "
                      "`name` TEXT NOT NULL DEFAULT '', `idx` INTEGER DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, "
                      "`factory` INTEGER DEFAULT 0, `notes` TEXT NOT NULL DEFAULT '')"},
        {"Preset_Metadata",
         "CREATE TABLE IF NOT EXISTS `Preset_Metadata` (`key_id` INTEGER NOT NULL PRIMARY KEY, "
         "`preset_key` INTEGER NOT NULL REFERENCES `Preset_Id`(`key_id`), `name` TEXT NOT NULL, "
         "`value` TEXT NOT NULL, CONSTRAINT `uc_Metadata` UNIQUE (`preset_key`, `name`))"},
        {"Tags", "CREATE TABLE IF NOT EXISTS `Tags` (`key_id` INTEGER PRIMARY KEY, `name` TEXT UNIQUE NOT NULL)"},
        // Without IF NOT EXISTS, as it always was: a second creation reports that it exists.
        {"Preset_Tags", "CREATE TABLE `Preset_Tags` (`key_id` INTEGER NOT NULL PRIMARY KEY, "
                        "`preset_key` INTEGER REFERENCES `Preset_Id`(`key_id`), "
                        "`tag_key` INTEGER REFERENCES `Tags`(`key_id`), "
                        "CONSTRAINT `uc_Preset_tags` UNIQUE (`preset_key`, `tag_key`))"},
        {"Featured", "CREATE TABLE IF NOT EXISTS `Featured` (`key_id` INTEGER NOT NULL PRIMARY KEY, "
                     "`featured_idx` INTEGER NOT NULL, "
                     "`instrument_key` INTEGER NOT NULL REFERENCES `Instruments`(`key_id`), "
                     "`preset_key` INTEGER NOT NULL REFERENCES `Preset_Id`(`key_id`), "
                     "CONSTRAINT `uc_Featured` UNIQUE (`preset_key`, `instrument_key`, `featured_idx`))"},
        {"Types_V2",
         "CREATE TABLE IF NOT EXISTS `Types_V2` (`key_id` INTEGER PRIMARY KEY, `name` TEXT UNIQUE NOT NULL)"},
        {"Subtypes_V2", "CREATE TABLE IF NOT EXISTS `Subtypes_V2` (`key_id` INTEGER NOT NULL PRIMARY KEY, "
                        "`name` TEXT NOT NULL DEFAULT '', "
                        "`type_key` INTEGER NOT NULL REFERENCES `Types_V2`(`key_id`) REFERENCES `Preset_Id`(`type`), "
                        "CONSTRAINT `uc_Subtypes` UNIQUE (`name`, `type_key`))"},
        {"Descriptions", "CREATE TABLE IF NOT EXISTS `Descriptions` (`key_id` INTEGER NOT NULL PRIMARY KEY, "
                         "`table_display_name` TEXT NOT NULL, `name` TEXT NOT NULL, `description` TEXT, "
                         "CONSTRAINT `uc_Descriptions` UNIQUE (`table_display_name`, `name`))"},
    };
}
} // namespace

const std::vector<STableDefinition>& GetPresetDatabaseTables()
{
    // Built on the first call, and the language guarantees that this happens once even with
    // several threads calling. The returned reference stays valid until the program's static
    // objects are destroyed, so callers need no copy.
    static const std::vector<STableDefinition> tables = BuildTables();
    return tables;
}
} // namespace JuceKelvoraLib
