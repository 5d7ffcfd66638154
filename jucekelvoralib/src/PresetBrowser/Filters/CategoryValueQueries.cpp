// The value lists of the filter categories: the query that lists a category's values among
// a selection of presets, and the runs that store them.

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
// A NULL name is skipped, and 0 is returned so that the remaining rows are still read.
int ReadValueRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount >= 1 && texts[0] != nullptr)
        static_cast<std::vector<std::string>*>(param)->emplace_back(texts[0]);
    return 0;
}

struct SCharacteristicRows
{
    std::vector<std::string> mValues;
    // Type name to its values. The query is distinct over the pair of value and type, so a value
    // with two types stands twice in mValues and once under each type here.
    std::map<std::string, std::vector<std::string>> mTypeValues;
};

// A value whose type name is NULL is still listed, only without a group.
int ReadCharacteristicValueRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    auto& rows = *static_cast<SCharacteristicRows*>(param);
    if (columnCount < 1 || texts[0] == nullptr)
        return 0;
    rows.mValues.emplace_back(texts[0]);
    if (columnCount >= 2 && texts[1] != nullptr)
        rows.mTypeValues[texts[1]].emplace_back(texts[0]);
    return 0;
}

using SubtypeGroups = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Groups keep the order in which their types first appear, and the names within a group keep the
// row order. The query must give the subtype first and its type second.
int ReadSubtypeRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount < 2 || texts[0] == nullptr || texts[1] == nullptr)
        return 0;
    auto& groups = *static_cast<SubtypeGroups*>(param);
    const std::string type = texts[1];
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == type; });
    if (group == groups.end())
        groups.push_back({type, {texts[0]}});
    else
        group->second.emplace_back(texts[0]);
    return 0;
}

int ReadDesignerCountRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount < 2 || texts[0] == nullptr || texts[1] == nullptr)
        return 0;
    // Leading digits count; a text that is no number reads as 0.
    const long count = std::strtol(texts[1], nullptr, 10);
    static_cast<std::vector<std::pair<std::string, int32_t>>*>(param)->push_back(
        {texts[0], static_cast<int32_t>(count)});
    return 0;
}

// The head shared by the characteristics and tags: the selection as an inner query.
SSqlFragment InnerSelection(const std::string& joins, const SSqlFragment& conditions, const SSqlFragment& rankColumn)
{
    // The rank column is appended directly behind pKey, so its text has to bring its own comma, or
    // be empty. The conditions likewise bring their own WHERE.
    return "(SELECT pi.Name AS pName, pi.key_id AS pKey " + rankColumn + " FROM Preset_Id pi " + joins + conditions +
           ") AS res ";
}
} // namespace

SSqlFragment SmartFilledController::BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions,
                                                     const std::string& alias, const SSqlFragment& rankColumn) const
{
    SSqlFragment query = "SELECT DISTINCT " + alias + ".name " + rankColumn + " FROM Preset_Id pi " + joins + conditions;
    // With empty conditions, alias "t", column "kind", mode 1 and value "5" this adds " WHERE
    // t.kind != 5"; any other mode compares with "=". The value is written into the text, not
    // bound, so the bound values of the conditions keep their order.
    if (!mCategory.restrictionColumn.empty())
        query += (conditions.empty() ? " WHERE " : " AND ") + alias + "." + mCategory.restrictionColumn +
                 (mCategory.restrictionMode == 1 ? " != " : " = ") + mCategory.restrictionValue;
    if (mCategory.sortByName)
        query += " ORDER BY LOWER(" + alias + ".name) ASC";
    return query;
}

SSqlFragment FilterCharacteristicsController::BuildValuesQuery(const std::string& joins,
                                                               const SSqlFragment& conditions,
                                                               const std::string& alias,
                                                               const SSqlFragment& rankColumn) const
{
    // The second column is the type name ReadCharacteristicValueRow groups by. The inner joins
    // leave out a characteristic that has no row in Characteristics_Types.
    return "SELECT DISTINCT " + alias + ".name, ct.name FROM " + InnerSelection(joins, conditions, rankColumn) +
           "JOIN Preset_Characteristics pc ON res.pKey = pc.preset_key JOIN Characteristics " + alias +
           " ON pc.characteristic_key = " + alias + ".key_id JOIN Characteristics_Types ct ON ct.key_id = " + alias +
           ".type_key ORDER BY LOWER(" + alias + ".name) ASC";
}

SSqlFragment FilterTagsController::BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions,
                                                    const std::string& alias, const SSqlFragment& rankColumn) const
{
    // The rank column stays inside the inner selection, so DISTINCT compares the tag names alone.
    return "SELECT DISTINCT " + alias + ".name FROM " + InnerSelection(joins, conditions, rankColumn) +
           "JOIN Preset_Tags pt ON res.pKey = pt.preset_key JOIN Tags " + alias + " ON pt.tag_key = " + alias +
           ".key_id ORDER BY LOWER(" + alias + ".name) ASC";
}

// Unlike the base query, this one ignores the category's restriction column.
SSqlFragment FilterVariationsController::BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions,
                                                          const std::string& alias,
                                                          const SSqlFragment& rankColumn) const
{
    SSqlFragment query =
        "SELECT DISTINCT " + alias + ".name AS variation_name " + rankColumn + " FROM Preset_Id pi " + joins + conditions;
    if (mCategory.sortByName)
        query += " ORDER BY LOWER(variation_name) ASC";
    return query;
}

SSqlFragment PacksController::BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions,
                                               const std::string& alias, const SSqlFragment& rankColumn) const
{
    // The comparison yields 1 or 0, so descending order puts the Factory pack first; the factory
    // column and then the name order the rest. The joins must provide a table under the fixed
    // alias p, besides the one named by alias.
    return "SELECT DISTINCT p.name AS packname " + rankColumn + " FROM Preset_Id pi " + joins + conditions +
           " ORDER BY packname == 'Factory' DESC, LOWER(" + alias + ".factory) DESC, LOWER(p.name) ASC";
}

// mValues is replaced only after the whole query succeeded. Without hooks no query runs, and the
// list becomes empty with true as the answer.
bool SmartFilledController::RunValueQuery(const SSqlFragment& query)
{
    std::vector<std::string> values;
    if (mHooks != nullptr &&
        ExecuteFragment(mHooks->GetBrowserDatabase(), query, &ReadValueRow, &values) != 0)
    {
        // A busy file must not cost the user the list and the selection.
        LogDatabase(CLog::kWarning, "[Filter] value query of ", mCategory.label, " failed, previous values kept");
        return false;
    }
    mValues = std::move(values);
    return true;
}

void SmartFilledController::SetAvailableValues(const std::vector<std::string>& values)
{
    mAvailableValues = std::set<std::string>(values.begin(), values.end());
    UpdateComponent();
}

void SmartFilledController::UpdateValues(const SSqlFragment& query)
{
    // After a failure StoreValues is not reached, so the available values and the selection stay
    // as they were.
    if (RunValueQuery(query))
        StoreValues(std::move(mValues));
}

void SmartFilledController::StoreValues(std::vector<std::string> values)
{
    mValues = std::move(values);
    // This has to come before the values are published: an override may reorder or drop values,
    // and a dropped one must be neither available nor selected.
    PostProcessValues(mValues);
    SetAvailableValues(mValues);
    const std::set<std::string> listed(mValues.begin(), mValues.end());
    // Selected values that are no longer listed are dropped: with A and B selected and B and C
    // listed, only B stays selected. erase returns the next position, so the loop advances in
    // either case.
    for (auto it = mSelectedValues.begin(); it != mSelectedValues.end();)
        it = listed.count(*it) == 0 ? mSelectedValues.erase(it) : std::next(it);
}

void FilterSubtypesController::UpdateValues(const SSqlFragment& query)
{
    // The base call renews the flat list first; the groups then come from a second run of the same
    // query with the type added.
    SmartFilledController::UpdateValues(query);
    if (mHooks == nullptr)
    {
        mSubtypesByType.clear();
        UpdateComponent();
        return;
    }
    SSqlFragment withType = query;
    const size_t from = withType.mText.find(" FROM ");
    // "SELECT DISTINCT s.name  FROM ..." becomes "SELECT DISTINCT s.name  , t.name  FROM ...",
    // which gives ReadSubtypeRow its second column. The joins must therefore provide the alias t.
    // The inserted text holds no placeholder, so the bound values still fit.
    if (from != std::string::npos)
        withType.mText.insert(from, " , t.name ");
    SubtypeGroups groups;
    if (ExecuteFragment(mHooks->GetBrowserDatabase(), withType, &ReadSubtypeRow, &groups) != 0)
    {
        LogDatabase(CLog::kWarning, "[Filter] subtype groups query failed, previous groups kept");
        return;
    }
    StoreGroups(std::move(groups));
}

void FilterSubtypesController::StoreGroups(SubtypeGroups groups)
{
    mSubtypesByType = std::move(groups);
    UpdateComponent();
}

// This replaces the base method entirely, because its reader needs two columns. Without hooks the
// rows stay empty, and so both lists are emptied.
void FilterCharacteristicsController::UpdateValues(const SSqlFragment& query)
{
    SCharacteristicRows rows;
    if (mHooks != nullptr &&
        ExecuteFragment(mHooks->GetBrowserDatabase(), query, &ReadCharacteristicValueRow, &rows) != 0)
    {
        LogDatabase(CLog::kWarning, "[Filter] value query of ", mCategory.label, " failed, previous values kept");
        return;
    }
    StoreCharacteristics(std::move(rows.mValues), std::move(rows.mTypeValues));
}

void FilterCharacteristicsController::StoreCharacteristics(std::vector<std::string> values,
                                                           std::map<std::string, std::vector<std::string>> types)
{
    // Neither PostProcessValues nor the pruning in StoreValues runs on this path: the query's
    // order is kept, and the selection is left alone.
    mValues = std::move(values);
    mTypeValues = std::move(types);
    SetAvailableValues(mValues);
}

void FilterDesignersController::UpdateValues(const SSqlFragment& query)
{
    // The counts must be renewed before the base call at the end, since PostProcessValues orders
    // and filters the names by them.
    if (mHooks != nullptr)
    {
        std::vector<std::pair<std::string, int32_t>> counts;
        // The counts cover every preset of a designer, not just the current selection, and arrive
        // with the largest first. A failed query keeps the previous counts.
        if (mHooks->GetBrowserDatabase().execute(
                "SELECT sd.name, count(pi.key_id) FROM Sound_Designers sd JOIN Preset_Id pi ON pi.sound_designer = "
                "sd.key_id GROUP BY sd.name ORDER BY count(pi.key_id) DESC;",
                &ReadDesignerCountRow, &counts) == 0)
            mDesignerCounts = std::move(counts);
    }
    else
        mDesignerCounts.clear();
    SmartFilledController::UpdateValues(query);
}

// Types in kPresetTypeOrder come first, in that order; the others follow in the order the query
// gave. With a fixed order of X, Y, Z, the values Q, Z, X become X, Z, Q.
void FilterTypesController::PostProcessValues(std::vector<std::string>& values)
{
    std::vector<std::string> ordered;
    const std::set<std::string> present(values.begin(), values.end());
    for (const std::string& type : kPresetTypeOrder)
        if (present.count(type) != 0)
            ordered.push_back(type);
    const std::set<std::string> fixed(kPresetTypeOrder.begin(), kPresetTypeOrder.end());
    for (const std::string& value : values)
        if (fixed.count(value) == 0)
            ordered.push_back(value);
    values = std::move(ordered);
}

// Listed designers follow the order of mDesignerCounts, so those with the most presets lead.
void FilterDesignersController::PostProcessValues(std::vector<std::string>& values)
{
    std::vector<std::string> ordered;
    const std::set<std::string> present(values.begin(), values.end());
    for (const auto& [name, count] : mDesignerCounts)
        if (count >= kLeastListedPresets && present.count(name) != 0)
            ordered.push_back(name);
    // Only names without any count are added here. One that has a count below kLeastListedPresets
    // is found in mDesignerCounts, so it is left out by both loops, and StoreValues then removes
    // it from the selection too.
    for (const std::string& value : values)
    {
        const auto entry = std::find_if(mDesignerCounts.begin(), mDesignerCounts.end(),
                                        [&](const auto& counted) { return counted.first == value; });
        if (entry == mDesignerCounts.end())
            ordered.push_back(value);
    }
    values = std::move(ordered);
}
} // namespace JuceKelvoraLib
