// The presets' types and tags against their files and rows, and the filters the browser shows
// chosen against the model's.

#include "LibraryModelInvariants.h"

#include <algorithm>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
constexpr const char* kInfo = "I1 files = rows (type and tags)";
constexpr const char* kFilters = "I2 the list (its filters)";

std::string JoinedFilterNames(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (const std::string& item : items)
        text += (text.size() > 1 ? ", " : "") + item;
    return text + "]";
}

// Takes its own copy, so the found lists stay as they were observed.
std::vector<std::string> SortedFilterNames(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}
} // namespace

// Compares each preset's type and tags with its visible rows and its readable files, then the
// browser's search, filters and switches with the model. A preset without a matching row or file
// passes here; CheckFilesAreRows reports that.
std::optional<SBroken> CheckInfoAndFilters(const SState& model, const SFound& found)
{
    for (const SPreset& preset : model.mPresets)
    {
        const std::string name = preset.mPack + "/" + preset.mName + (preset.mFactory ? " (factory)" : "");
        for (const SFoundRow& row : found.mRows)
        {
            if (row.mHidden || row.mPlaylistCopy || row.mName != preset.mName || row.mPack != preset.mPack ||
                row.mFactory != preset.mFactory)
                continue;
            // Types and tags are looked up by the path exactly as the row stores it, not by the
            // resolved path.
            const auto type = found.mRowTypes.find(row.mPath);
            const std::string rowType = type == found.mRowTypes.end() ? "no row" : type->second;
            // Type and tags are optional in the model, and an unset one is not compared.
            if (preset.mType && rowType != *preset.mType)
                return SBroken{0, kInfo, name + "'s row of the type " + *preset.mType, rowType};
            const auto tags = found.mRowTags.find(row.mPath);
            const std::vector<std::string> rowTags = tags == found.mRowTags.end() ? std::vector<std::string>() : tags->second;
            // Rows without an entry count as having no tags, so they satisfy an empty expectation.
            // These tags are compared in the order found, unlike the file's, which are sorted
            // below.
            if (preset.mTags && rowTags != *preset.mTags)
                return SBroken{0, kInfo, name + "'s row with the tags " + JoinedFilterNames(*preset.mTags), JoinedFilterNames(rowTags)};
        }
        for (const auto& [path, file] : found.mFiles)
        {
            // Files are matched by what they say of themselves, not by path, so every readable
            // file naming this preset is checked.
            if (!file.mRead || file.mId.mName != preset.mName || file.mId.mPack != preset.mPack ||
                file.mId.mFactory != preset.mFactory)
                continue;
            if (preset.mType && file.mId.mType != *preset.mType)
                return SBroken{0, kInfo, name + "'s file of the type " + *preset.mType, file.mId.mType + " at " + path};
            // The order of tags in a file is free, but the model's own list has to be sorted for
            // this to match.
            if (preset.mTags && SortedFilterNames(file.mId.mTags) != *preset.mTags)
                return SBroken{0, kInfo, name + "'s file with the tags " + JoinedFilterNames(*preset.mTags),
                               JoinedFilterNames(SortedFilterNames(file.mId.mTags)) + " at " + path};
        }
    }
    if (found.mSearchShown != model.mSearch)
        return SBroken{0, kFilters, "the search box showing '" + model.mSearch + "'", "'" + found.mSearchShown + "'"};
    const std::vector<std::string> banks(model.mBankFilter.begin(), model.mBankFilter.end());
    // The order in which banks were chosen does not count. The model's filter is copied as it
    // iterates, so it has to run in ascending order; the types below follow the same rule.
    if (SortedFilterNames(found.mBanksChosen) != banks)
        return SBroken{0, kFilters, "the banks chosen " + JoinedFilterNames(banks), JoinedFilterNames(SortedFilterNames(found.mBanksChosen))};
    const std::vector<std::string> types(model.mTypeFilter.begin(), model.mTypeFilter.end());
    if (SortedFilterNames(found.mTypesChosen) != types)
        return SBroken{0, kFilters, "the types chosen " + JoinedFilterNames(types), JoinedFilterNames(SortedFilterNames(found.mTypesChosen))};
    // The shown switches are numbers: 1 for on, 0 for off. Any other number fails whatever the
    // model holds, and the report prints it as found.
    if (found.mFavoritesFirstShown != (model.mFavoritesFirst ? 1 : 0) ||
        found.mFeaturedFirstShown != (model.mFeaturedFirst ? 1 : 0))
        return SBroken{0, kFilters,
                       std::string("favourites first ") + (model.mFavoritesFirst ? "on" : "off") + ", featured first " +
                           (model.mFeaturedFirst ? "on" : "off"),
                       "the header's switches " + std::to_string(found.mFavoritesFirstShown) + ", " +
                           std::to_string(found.mFeaturedFirstShown)};
    return std::nullopt;
}
} // namespace LibraryModel
#endif
