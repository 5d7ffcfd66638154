#pragma once

#include <string>

namespace JuceKelvoraLib
{
// A preset's row, upserted on file_path: a re-added path keeps its key, and with it its
// favourite, opening time, playlists and featured place. Shared by the single writer and the
// scan's batches, which add " RETURNING key_id".
inline const std::string kPresetUpsertSql =
    "INSERT INTO Preset_Id (name, type, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
    "instrument_variation_key_id, file_path, time_last_save, comment, mode, instrument_key_part1, "
    "instrument_key_part2, instrument_variation_part1_key_id, instrument_variation_part2_key_id, favorite, "
    "hide_in_browser) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "ON CONFLICT(file_path) DO UPDATE SET name = excluded.name, type = excluded.type, "
    "type_v2 = excluded.type_v2, subtype_v2 = excluded.subtype_v2, instrument_key = excluded.instrument_key, "
    "sound_designer = excluded.sound_designer, pack = excluded.pack, "
    "instrument_variation_key_id = excluded.instrument_variation_key_id, "
    "time_last_save = excluded.time_last_save, comment = excluded.comment, mode = excluded.mode, "
    "instrument_key_part1 = excluded.instrument_key_part1, instrument_key_part2 = excluded.instrument_key_part2, "
    "instrument_variation_part1_key_id = excluded.instrument_variation_part1_key_id, "
    "instrument_variation_part2_key_id = excluded.instrument_variation_part2_key_id, "
    "favorite = excluded.favorite, hide_in_browser = excluded.hide_in_browser";
} // namespace JuceKelvoraLib
