// The refresh of the filter categories' value lists and of the active filters' history, the
// reset of the filters and the small counts of the browser.

#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"

#include "basictools/Timing.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
// Compares whole names and case counts; an empty list gives false.
bool ListsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

// Builds the filter conditions once, then refills each category's value list under its own mix of
// them. While the first lists are pending nothing runs, not even the refilter asked for;
// TakeFirstLists fills the lists later.
void PresetBrowserController::UpdateSmartFilledControllers(bool refilter)
{
    // Before the first reader the lists are left for it (made from the database as it is then).
    if (mFirstLists.mInitialListsPending)
        return;
    CTiming timing(refilter ? "UpdateSmartFilledControllers + Refilter" : "UpdateSmartFilledControllers", 2, true);
    SFilterConditions pieces;
    mQuery.BuildFilterConditions("", pieces, true);
    // The one-pass refill is tried only with both switches on. When it returns false, the separate
    // queries below do the work instead.
    if (mList.mFilterFastPaths && mList.mCategoryRefillInOnePass && mQuery.RefillValueListsInOnePass(pieces))
    {
        if (refilter)
            Refilter(true, true);
        return;
    }
    const SSqlFragment& visible = pieces.mBase;
    SSqlFragment shown = visible;
    // Copied before it is extended, so the instrument piece does not leak into the subtype and
    // pack conditions, which start from the same base.
    AppendSqlCondition(shown, pieces.mInstrument);
    // Subtypes are narrowed by the type piece and do not take the instrument piece.
    SSqlFragment subtypeConditions = visible;
    AppendSqlCondition(subtypeConditions, pieces.mType);
    SSqlFragment packConditions = visible;
    AppendSqlCondition(packConditions, GetInstrumentCondition(mModel.mInstrumentKeys, true));
    // Only the pack list uses this one: in My Banks mode it drops factory packs, while the bank
    // list keeps packConditions.
    SSqlFragment myBanksConditions = packConditions;
    if (mList.mMyBanksMode)
        AppendSqlCondition(myBanksConditions, SSqlFragment("(p.factory=0)"));

    struct SRefill
    {
        SmartFilledController* mController;
        std::string mJoins;
        // Points at the fragments local to this function, so a row must not outlive the call.
        const SSqlFragment* mConditions;
        const char* mAlias;
    };
    const SSqlFragment noRank;
    const SRefill refills[] = {
        {&mCategories.mTypesController, kJoinTypes + kJoinPacks, &shown, "t"},
        {&mCategories.mSubtypesController, kJoinTypes + kJoinSubtypes + kJoinPacks, &subtypeConditions, "st"},
        {&mCategories.mCharacteristicsController, kJoinPacks, &shown, "c"},
        // The tag list joins the links itself: a tag join inside would only repeat each preset.
        {&mCategories.mTagsController, kJoinPacks, &shown, "Tags"},
        {&mCategories.mVariationsController, kJoinVariations + kJoinPacks, &shown, "v"},
        {&mCategories.mDesignersController, kJoinSoundDesigners + kJoinPacks, &shown, "sd"},
        {&mCategories.mBanksController, kJoinPacks, &packConditions, "p"},
        {&mCategories.mPacksController, kJoinPacks, &myBanksConditions, "p"},
    };
    for (const SRefill& refill : refills)
        refill.mController->UpdateValues(
            refill.mController->BuildValuesQuery(refill.mJoins, *refill.mConditions, refill.mAlias, noRank));
    // Comes last, once the value lists are up to date, as on the one-pass path.
    if (refilter)
        Refilter(true, true);
}

// Packs are cleared only together with a refilter: with false, the pack selection survives and the
// closing Refilter is left to the caller.
void PresetBrowserController::ResetFilters(bool refilter)
{
    mList.mSearchText.clear();
    // The casts give the braced list one element type; the controllers are of different classes.
    for (SmartFilledController* controller :
         {static_cast<SmartFilledController*>(&mCategories.mBanksController), static_cast<SmartFilledController*>(&mCategories.mTypesController),
          static_cast<SmartFilledController*>(&mCategories.mSubtypesController),
          static_cast<SmartFilledController*>(&mCategories.mCharacteristicsController),
          static_cast<SmartFilledController*>(&mCategories.mVariationsController),
          static_cast<SmartFilledController*>(&mCategories.mDesignersController)})
    {
        controller->mSelectedValues.clear();
        controller->UpdateComponent();
    }
    if (refilter)
    {
        mCategories.mPacksController.mSelectedValues.clear();
        mCategories.mPacksController.UpdateComponent();
    }
    // The active filters belong to the view: without one they stay as they are.
    if (mViews.mBrowserView != nullptr)
    {
        // The box keeps no text the list no longer searches for: the next key searches alone.
        mViews.mBrowserView->ClearSearchBox();
        // Emptied without invoking the entries: their callbacks toggle, so they would select again
        // the values cleared above.
        mActiveFilters.mEntries.clear();
        UpdateResultList();
        if (mViews.mBrowserView != nullptr)
            mViews.mBrowserView->AnnounceFiltersReset();
    }
    if (refilter)
        Refilter(true, true);
}

uint64_t PresetBrowserController::CountAllPresets()
{
    return mModel.mDatabase.ExecuteCount("SELECT COUNT(key_id) FROM Preset_Id");
}

uint64_t PresetBrowserController::CountInstrumentPresets()
{
    // The inner join leaves out a preset whose pack has no row in Packs, so this can be lower than
    // CountAllPresets even when the instruments match.
    return mModel.mDatabase.ExecuteCount(
        "SELECT COUNT(pi.key_id) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE " +
        GetInstrumentCondition(mModel.mInstrumentKeys, true));
}

// Only composes the path; whether anything exists there is not checked.
std::string PresetBrowserController::GetDefaultPresetPath()
{
    std::string folder;
    if (mPresetManager != nullptr && mPresetManager->HasPresetBrowserController())
        folder = mPresetManager->GetPresetBrowserController().GetDatabaseFiles()->GetDatabaseFolder();
    else
        folder = GetUserPresetsFolder();
    return folder + "/" + GetInstrumentFullName(kThisInstrumentId) + "/Factory/" + "Factory/Default";
}

// Brings the history's entries of one type into line with the panel. Entries no longer selected
// are dropped, newly selected names are appended, and names selected but disabled are toggled off.
void PresetBrowserController::RefreshFilterComponent(FilterHistory& filters, IFilterPanel* panel, int32_t kind)
{
    if (panel == nullptr)
        return;
    // A kind that names no filter type makes the FilterCallback constructor throw as soon as a
    // selected name has to be added.
    const auto type = static_cast<FilterType>(kind);
    const std::vector<std::string> selected = panel->GetSelectedNames();
    const std::vector<std::string> items = panel->GetItemNames();
    // The callbacks refilter and refresh every list, which changes the history: they run
    // after the walk, from copies. An entry the list does not show (yet) stays.
    std::vector<FilterCallback> deselect;
    std::vector<size_t> gone;
    for (size_t k = 0; k < filters.mEntries.size(); ++k)
    {
        const FilterHistory::SEntry& entry = filters.mEntries[k];
        if (entry.mType != type || !ListsName(items, entry.mName))
            continue;
        // Selection is tested first, so a name that is both unselected and disabled is only
        // dropped. Invoking its toggle would select it.
        if (!panel->IsNameSelected(entry.mName))
            gone.push_back(k);
        else if (panel->IsNameDisabled(entry.mName))
            deselect.push_back(entry);
    }
    // Highest index first, so a removal cannot shift the ones still to come: with 1 and 3
    // collected, 3 goes before 1. The false keeps the callbacks from running, as the panel has
    // already deselected these names.
    for (auto k = gone.rbegin(); k != gone.rend(); ++k)
        filters.RevertTo(static_cast<int32_t>(*k), false);
    for (const std::string& value : selected)
    {
        // Type and name must both match, so the same name under another type does not count. The
        // test sees entries added earlier in this loop, so a name given twice is added once.
        const bool listed =
            std::any_of(filters.mEntries.begin(), filters.mEntries.end(), [&](const FilterHistory::SEntry& entry) {
                return entry.mType == type && entry.mName == value;
            });
        if (!listed)
            filters.mEntries.emplace_back(value, FilterCallback(type, value, this));
    }
    // Each of these names was still selected, so its toggle switches it off.
    for (const FilterCallback& filter : deselect)
        filter.Invoke();
}

// Acts on the browser's own history, whereas RefreshFilterComponent changes the one passed to it;
// the index goes on unchecked.
void PresetBrowserController::RemoveActiveFilter(int32_t index, bool invoke)
{
    mActiveFilters.RevertTo(index, invoke);
}
} // namespace JuceKelvoraLib
