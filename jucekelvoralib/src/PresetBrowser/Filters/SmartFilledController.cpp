/*
 * Turns the names picked in a filter category into SQL conditions and keeps the category's panels
 * in step with its values. Selected names live in one set: SelectValue toggles them, and
 * BuildCondition reads them when a query is built, either as keys looked up in the category's
 * table or as bound names over extra joins. Panels and controllers point at each other, so
 * attaching, detaching and destruction have to keep both ends right. Database, statistics and
 * result list are reached through the hooks, which may be null.
 */
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
int ReadDescriptionRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    auto* controller = static_cast<SmartFilledController*>(param);
    // A row with a NULL name or description is skipped, as std::string cannot be built from a null
    // pointer.
    if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr)
        controller->mDescriptions[texts[0]] = texts[1];
    return 0;
}

// Keys are copied into the condition text: only whole integers pass.
int ReadKeyRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount < 1 || texts[0] == nullptr)
        return 0;
    char* end = nullptr;
    const long long key = std::strtoll(texts[0], &end, 10);
    // "12" passes; "12a" stops at the 'a' and "" converts nothing, so both are dropped.
    if (end != texts[0] && *end == '\0')
        static_cast<std::vector<long long>*>(param)->push_back(key);
    return 0;
}
} // namespace

// The category and hooks are stored before the descriptions are read: the read binds the label and
// returns at once without hooks.
void SmartFilledController::Init(const FilterCategoryInfo& category, ICategoryHooks* hooks, bool readDescriptions)
{
    mCategory = category;
    mHooks = hooks;
    if (readDescriptions)
        ReadDescriptions();
}

void SmartFilledController::ReadDescriptions()
{
    if (mHooks == nullptr)
        return;
    // Emptied first, so that a second Init with another category keeps no descriptions of the
    // earlier one.
    mDescriptions.clear();
    mHooks->GetBrowserDatabase().executeValues(
        "SELECT name, description FROM Descriptions WHERE table_display_name = ?", {mCategory.label},
        &ReadDescriptionRow, this);
}

// Looks up the selected names' keys and joins one comparison per key: keys 3 and 7 with column x
// and separator " OR " give "x=3 OR x=7". The terms come without parentheses, so that callers can
// add alternatives before closing the group. No keys found gives an empty string, which callers
// take as no condition.
std::string SmartFilledController::BuildKeyTerms(const std::string& separator) const
{
    if ((mSelectedValues.empty() && mCategory.restrictionColumn.empty()) || mHooks == nullptr)
        return {};
    SqlValues names(mSelectedValues.begin(), mSelectedValues.end());
    // Closes the IN list that the statement's head opens; the restriction narrows the lookup to
    // one part of a shared table.
    std::string tail = ")";
    if (!mCategory.restrictionColumn.empty())
        tail += " AND " + mCategory.restrictionColumn + " = " + mCategory.restrictionValue;
    std::vector<long long> keys;
    mHooks->GetBrowserDatabase().ExecuteForValueList(
        "SELECT key_id FROM " + mCategory.table + " WHERE name IN (", names, tail, &ReadKeyRow, &keys);
    std::string terms;
    for (const long long key : keys)
        terms += (terms.empty() ? "" : separator) + mCategory.column + "=" + std::to_string(key);
    return terms;
}

void SmartFilledController::BuildCondition(const std::string& separator, SSqlFragment& condition,
                                           std::string& /*extraJoins*/)
{
    const std::string terms = BuildKeyTerms(separator);
    condition = terms.empty() ? SSqlFragment() : SSqlFragment("(" + terms + ")");
}

// Types and subtypes form one group of alternatives: type term "x=1" and subtype terms "y=4 OR
// y=5" give "(x=1 OR y=4 OR y=5)". A selection in the subtypes alone still yields a condition.
void FilterTypesController::BuildCondition(const std::string& separator, SSqlFragment& condition,
                                           std::string& /*extraJoins*/)
{
    std::string terms = BuildKeyTerms(separator);
    if (mSubtypes != nullptr)
    {
        const std::string subtypes = mSubtypes->BuildKeyTerms(" OR ");
        if (!subtypes.empty())
            terms += (terms.empty() ? "" : " OR ") + subtypes;
    }
    condition = terms.empty() ? SSqlFragment() : SSqlFragment("(" + terms + ")");
}

void FilterVariationsController::BuildCondition(const std::string& separator, SSqlFragment& condition,
                                                std::string& /*extraJoins*/)
{
    // One group, so that the "Multi" alternative cannot bypass the other AND-joined conditions.
    std::string terms = BuildKeyTerms(separator);
    // The multi value is matched by the variation's name instead of a key, so the statement that
    // takes this condition must provide the alias v.
    if (mSelectedValues.count(kMultiValue) != 0)
        terms += (terms.empty() ? "" : separator) + std::string("(v.name='") + kMultiVariationName + "')";
    condition = terms.empty() ? SSqlFragment() : SSqlFragment("(" + terms + ")");
}

const std::string FilterCharacteristicsController::kJoins =
    " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
    "pc0.characteristic_key = c0.key_id JOIN Characteristics_Types ct0 ON c0.type_key = ct0.key_id ";

namespace
{
// The joins and "alias.name IN ( ?, ? )" over the selection, every name bound.
void BuildNameListCondition(const std::set<std::string>& selected, const std::string& joins,
                            const std::string& alias, SSqlFragment& condition, std::string& extraJoins)
{
    // An empty selection leaves the condition empty and adds no joins: an inner join alone would
    // already drop presets without a linked row. Joins are appended, keeping those other
    // categories put there.
    condition.clear();
    if (selected.empty())
        return;
    extraJoins += joins;
    std::string marks;
    for (size_t i = 0; i < selected.size(); ++i)
        marks += i == 0 ? "?" : ", ?";
    // Three selected names give "c0.name IN ( ?, ?, ? )" with three bound values, one mark for
    // each.
    condition = SSqlFragment(alias + ".name IN ( " + marks + " )", SqlValues(selected.begin(), selected.end()));
}
} // namespace

void FilterCharacteristicsController::BuildCondition(const std::string& /*separator*/, SSqlFragment& condition,
                                                     std::string& extraJoins)
{
    BuildNameListCondition(mSelectedValues, kJoins, "c0", condition, extraJoins);
}

const std::string FilterTagsController::kJoins =
    " JOIN Preset_Tags pt0 ON pi.key_id = pt0.preset_key JOIN Tags t0 ON pt0.tag_key = t0.key_id ";

void FilterTagsController::BuildCondition(const std::string& /*separator*/, SSqlFragment& condition,
                                          std::string& extraJoins)
{
    BuildNameListCondition(mSelectedValues, kJoins, "t0", condition, extraJoins);
}

// A panel's back pointer is cleared only while it still names this controller, since another may
// have taken the panel over. Panels still held here are dereferenced, so one that dies earlier
// must be detached first.
SmartFilledController::~SmartFilledController()
{
    for (IFilterPanel* panel : {mComponent, mSecondComponent})
        if (panel != nullptr && panel->mFilterController == this)
            panel->mFilterController = nullptr;
}

// Runs before the base destructor, which knows only the two plain slots and not the panels kept by
// type.
FilterCharacteristicsController::~FilterCharacteristicsController()
{
    for (const auto& [type, panel] : mTypeComponents)
        if (panel->mFilterController == this)
            panel->mFilterController = nullptr;
}

void SmartFilledController::AttachPanel(IFilterPanel* panel, bool second)
{
    panel->mFilledByController = true;
    for (int i = 0; i < panel->GetItemCount(); ++i)
        panel->UpdateItem(i);
    panel->RebuildItems();
    panel->mFilterController = this;
    (second ? mSecondComponent : mComponent) = panel;
    panel->SetItems(mValues, 0, true);
}

// Both slots are checked, as one panel may fill both.
void SmartFilledController::DetachPanel(IFilterPanel* panel)
{
    if (mComponent == panel)
        mComponent = nullptr;
    if (mSecondComponent == panel)
        mSecondComponent = nullptr;
}

void SmartFilledController::UpdateComponent()
{
    for (IFilterPanel* panel : {mComponent, mSecondComponent})
        if (panel != nullptr)
            panel->SetItems(mValues, 0, true);
}

void FilterCharacteristicsController::UpdateComponent()
{
    for (const auto& [type, panel] : mTypeComponents)
    {
        const auto values = mTypeValues.find(type);
        // A type without values gets an empty list, which replaces the items its panel showed
        // before.
        panel->SetItems(values != mTypeValues.end() ? values->second : std::vector<std::string>(), 0, true);
    }
}

void FilterCharacteristicsController::DetachPanel(IFilterPanel* panel)
{
    SmartFilledController::DetachPanel(panel);
    mTypeComponents.erase(std::remove_if(mTypeComponents.begin(), mTypeComponents.end(),
                                         [panel](const auto& entry) { return entry.second == panel; }),
                          mTypeComponents.end());
}

void FilterCharacteristicsController::RegisterTypeComponent(const std::string& type, IFilterPanel* panel)
{
    const auto earlier = std::find_if(mTypeComponents.begin(), mTypeComponents.end(),
                                      [&type](const auto& entry) { return entry.first == type; });
    if (earlier != mTypeComponents.end())
    {
        // The pointer is copied out because erase invalidates the iterator. The entry is gone
        // before the panel leaves its parent, so a detach arriving from there finds nothing to
        // remove.
        IFilterPanel* replaced = earlier->second;
        mTypeComponents.erase(earlier);
        replaced->RemoveFromParent();
    }
    mTypeComponents.emplace_back(type, panel);
    panel->mFilterController = this;
    const auto values = mTypeValues.find(type);
    panel->SetItems(values != mTypeValues.end() ? values->second : std::vector<std::string>(), 0, true);
}

void SmartFilledController::PostProcessValues(std::vector<std::string>& /*values*/) {}

void SmartFilledController::SetPanelsShown(bool shown)
{
    mPanelsShown = shown;
    mExpanded = shown;
    const bool selected = !mSelectedValues.empty();
    for (IFilterPanel* panel : {mComponent, mSecondComponent})
    {
        if (panel == nullptr || !panel->IsEnabledInTree())
            continue;
        panel->ShowPanel(shown);
        // Collapsed, a panel with a selection stays visible but lists only the selected items;
        // without one it is hidden.
        panel->SetPanelVisible(shown || selected);
        panel->SetShowOnlySelected(!shown && selected);
        for (int i = 0; i < panel->GetItemCount(); ++i)
            panel->UpdateItem(i);
        panel->RebuildItems();
        panel->RepaintPanel();
    }
}

void SmartFilledController::SetView(IFilterPanel* panel)
{
    mComponent = panel;
    if (panel == nullptr)
        return;
    panel->mFilterController = this;
    panel->SetItems(mValues, 0, true);
}

// A toggle: a value already selected is removed. With single selection and "A" selected, "B"
// replaces it, or joins it when add is set; "A" again empties the set.
void SmartFilledController::SelectValue(const std::string& value, bool add, bool notify)
{
    if (mSelectedValues.count(value) == 0)
    {
        if (!mCategory.multipleSelection && !mSelectedValues.empty() && !add)
            mSelectedValues.clear();
        mSelectedValues.insert(value);
        // Counted on selecting only, not on removal.
        if (mHooks != nullptr && mHooks->GetPresetManager() != nullptr)
            mHooks->GetPresetManager()->IncrementStatistic("Filter " + mCategory.label, value);
    }
    else
        mSelectedValues.erase(value);
    UpdateComponent();
    if (notify && mHooks != nullptr)
        mHooks->OnFilterChanged(this);
    // Runs whatever notify says: notify false silences OnFilterChanged alone, and the result list
    // is still updated from the new selection.
    if (mHooks != nullptr)
        mHooks->UpdateResultList();
}
} // namespace JuceKelvoraLib
