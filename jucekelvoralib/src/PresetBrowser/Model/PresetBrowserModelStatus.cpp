/*
 * Reads and writes rows of the Status table on the connection the caller passes in, and copies a
 * row of the preset information query into an identity. A raise of the update counter reads the
 * stored value and time, derives the next of each through two helpers that touch no database, and
 * writes both back. A failed read ends the raise before anything is written.
 */
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
struct SStatusRow
{
    std::string* mValue;
    uint64_t* mTimestamp;
};

int ReadStatusRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    // Returning 0 lets the statement go on; the outputs keep the empty values GetStatus gave them.
    if (columnCount != 2)
        return 0;
    auto* row = static_cast<SStatusRow*>(param);
    *row->mValue = texts[0] != nullptr ? texts[0] : "";
    uint64_t timestamp = 0;
    if (texts[1] != nullptr)
    {
        const char* end = texts[1] + std::char_traits<char>::length(texts[1]);
        // Digits before other text still count, so "12x" reads as 12; a minus sign or a number
        // past 64 bits is an error and gives 0.
        if (std::from_chars(texts[1], end, timestamp).ec != std::errc())
            timestamp = 0;
    }
    *row->mTimestamp = timestamp;
    return 0;
}

const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

long ToLong(const char* text)
{
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0;
}
} // namespace

int PresetBrowserModel::GetStatus(Database& database, const std::string& name, std::string& value,
                                  uint64_t& timestamp)
{
    value.clear();
    timestamp = 0;
    SStatusRow row{&value, &timestamp};
    return database.executeValues("SELECT value,timestamp FROM Status WHERE name = ?", {name}, &ReadStatusRow, &row);
}

int PresetBrowserModel::SetStatus(Database& database, const std::string& name, const std::string& value,
                                  int64_t now)
{
    return database.executeValues("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                                  {name, value, std::to_string(now)}, nullptr, nullptr);
}

// Reads by position, so the indices must follow the column order of kSelectPresetInfo; column 0,
// the key, is not copied.
void PresetBrowserModel::ReadRowFromColumns(PresetDataId& id, char** texts)
{
    id.mName = Text(texts[1]);
    id.mInstrumentIndex = static_cast<int32_t>(std::atoi(Text(texts[2])));
    id.mInstrumentVersion = Text(texts[3]);
    id.mSoundDesigner = Text(texts[4]);
    id.mType = Text(texts[5]);
    id.mPack = Text(texts[6]);
    id.mFactory = std::string(Text(texts[8])) == "1";
    id.mComment = Text(texts[9]);
    id.mFavorite = std::string(Text(texts[7])) == "1";
    id.mMode = static_cast<int32_t>(ToLong(texts[10]));
    id.mSaveTime = static_cast<uint64_t>(texts[11] != nullptr ? std::strtoll(texts[11], nullptr, 10) : 0);
    id.mVariationIndex = static_cast<int32_t>(ToLong(texts[12]));
    id.mPlaylistPreset = static_cast<int32_t>(ToLong(texts[13]));
    id.mHideInBrowser = id.mPlaylistPreset;
    id.mSubtype = Text(texts[14]);
}

std::string PresetBrowserModel::NextUpdateCounter(const std::string& value)
{
    uint64_t number = 0;
    const char* end = value.data() + value.size();
    const auto parsed = std::from_chars(value.data(), end, number);
    // "41" becomes "42", but "41x" leaves parsed.ptr short of the end and gives "0"; so does the
    // largest number, which has no successor.
    if (value.empty() || parsed.ec != std::errc() || parsed.ptr != end || number == UINT64_MAX)
        return "0";
    return std::to_string(number + 1);
}

int64_t PresetBrowserModel::NextUpdateCounterTime(uint64_t before, int64_t now)
{
    // With before 1000, now 900 gives 1001 and now 2000 gives 2000. The bound keeps the + 1 from
    // overflowing int64_t.
    const int64_t after = before < static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(before) + 1 : now;
    return std::max(now, after);
}

int PresetBrowserModel::RaiseUpdateCounter(Database& database, int64_t now)
{
    std::string value;
    uint64_t timestamp = 0;
    // A missing row also returns 0, with an empty value, so the first raise stores "0".
    if (const int result = GetStatus(database, kStatusUpdateCounter, value, timestamp); result != 0)
        return result;
    return SetStatus(database, kStatusUpdateCounter, NextUpdateCounter(value), NextUpdateCounterTime(timestamp, now));
}
} // namespace JuceKelvoraLib
