// The edited preset's lookups: the list reader asks them with the first lists, and the views'
// first update after the hand-over finds the answers in the lists' record instead of asking
// the database on the message thread. Any other time they go to the database.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetInfoSelection.h"

#include <type_traits>

namespace JuceKelvoraLib
{
namespace
{
int ReplayLookupRows(const Database::Rows& rows, Database::RowCallback callback, void* param)
{
    if (callback == nullptr)
        return 0;
    std::vector<char*> texts;
    std::vector<char*> names;
    for (const auto& row : rows)
    {
        texts.clear();
        for (const auto& cell : row)
            texts.push_back(cell ? const_cast<char*>(cell->c_str()) : nullptr);
        names.assign(texts.size(), nullptr);
        if (callback(param, static_cast<int>(texts.size()), texts.data(), names.data()) != 0)
            break;
    }
    return 0;
}
} // namespace

std::string SLookupAnswers::Key(const std::string& sql, const SqlValues& values)
{
    std::string key = sql;
    for (const SqlValue& value : values)
    {
        key += '\x1f';
        std::visit(
            [&key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    key += 'n';
                else if constexpr (std::is_same_v<T, std::string>)
                    key += "s" + v;
                else
                    key += (std::is_same_v<T, double> ? "d" : "i") + std::to_string(v);
            },
            value);
    }
    return key;
}

int PresetBrowserController::LookUp(const std::string& sql, const SqlValues& values, Database::RowCallback callback,
                                    void* param)
{
    if (mLookupAnswers != nullptr)
    {
        const auto found = mLookupAnswers->mRows.find(SLookupAnswers::Key(sql, values));
        if (found != mLookupAnswers->mRows.end())
            return ReplayLookupRows(found->second, callback, param);
    }
    if (mLookupRecord == nullptr)
        return mModel.mDatabase.executeValues(sql, values, callback, param);
    Database::Rows rows;
    const int result = mModel.mDatabase.ExecuteRows(sql, values, rows);
    // A failed lookup is asked again when the views need it.
    if (result == 0)
        mLookupRecord->mRows[SLookupAnswers::Key(sql, values)] = rows;
    ReplayLookupRows(rows, callback, param);
    return result;
}

std::string PresetBrowserController::LookUpText(const std::string& sql, const SqlValues& values)
{
    std::string text;
    SBoxedOutput<std::string> box{&text};
    LookUp(sql, values, &ReadFirstColumnText, &box);
    return text;
}

int32_t PresetBrowserController::InstrumentOfEditedRow(const PresetData& edited)
{
    const int32_t instrument = edited.mId.mInstrumentIndex;
    const bool hostMulti = instrument == 1 || instrument == 50 || instrument == 60;
    if (!hostMulti || edited.mId.mMode == 1)
        return instrument;
    return edited.mSlotIds.size() >= 2 ? edited.mSlotIds[0].mInstrumentIndex : 0;
}

void PresetBrowserController::RecordPresetLookups(PresetBrowserController& reader, const PresetDataId& preset,
                                                  int32_t instrument)
{
    // As the info viewer shows an edited preset that is not a playlist's copy: its keys, its
    // row, and that row's characteristics and tags; the whole characteristics list.
    reader.GetSubtypeKey(preset.mSubtype, preset.mType);
    PresetInfoSelection selection(&reader, nullptr);
    for (const bool factory : {false, true})
        selection.GetPackKey(preset.mPack, factory);
    const std::string key =
        reader.FindEditedPresetKey(std::string(), preset.mPack, instrument, preset.mName,
                                   preset.mFactory, preset.mHideInBrowser != 0);
    selection.mFields.presetKeys.push_back(key);
    // A preset without a row asks no characteristics, but its tags all the same.
    std::map<std::string, std::vector<std::string>> characteristics;
    selection.GetPresetCharacteristics(characteristics, -1);
    std::vector<std::string> tags;
    selection.GetPresetTags(tags, -1);
    reader.ListCharacteristicsByType(characteristics);
}
} // namespace JuceKelvoraLib
