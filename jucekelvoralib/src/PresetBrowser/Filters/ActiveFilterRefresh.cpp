// The filter history kept in step with what the filter lists show as selected: it lists, per
// filter type, the values the user chose, in the order they were chosen.

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <algorithm>
#include <functional>

namespace JuceKelvoraLib
{
namespace
{
bool ListsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

void FilterHistory::RevertTo(int32_t index, bool run)
{
    const bool inRange = index >= 0 && static_cast<size_t>(index) < mEntries.size();
    if (inRange && run)
    {
        // The callback refreshes the lists, which may drop the entry or move it: the one to
        // remove is found again by its type and value afterwards.
        const FilterCallback filter = mEntries[static_cast<size_t>(index)];
        filter.Invoke();
        const auto same = std::find_if(mEntries.begin(), mEntries.end(), [&](const SEntry& entry) {
            return entry.mType == filter.mType && entry.mName == filter.mName;
        });
        if (same != mEntries.end())
            mEntries.erase(same);
        if (mController != nullptr)
            mController->UpdateResultList();
        return;
    }
    if (mEntries.size() == 1)
    {
        mEntries.clear();
        if (mController != nullptr)
            mController->UpdateResultList();
        return;
    }
    if (inRange)
        mEntries.erase(mEntries.begin() + index);
}

void PresetBrowserController::RefreshFilterComponent(FilterHistory& filters, IFilterPanel* panel, int32_t kind)
{
    if (panel == nullptr)
        return;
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
        if (!panel->IsNameSelected(entry.mName))
            gone.push_back(k);
        else if (panel->IsNameDisabled(entry.mName))
            deselect.push_back(entry);
    }
    for (auto k = gone.rbegin(); k != gone.rend(); ++k)
        filters.RevertTo(static_cast<int32_t>(*k), false);
    for (const std::string& value : selected)
    {
        const bool listed =
            std::any_of(filters.mEntries.begin(), filters.mEntries.end(), [&](const FilterHistory::SEntry& entry) {
                return entry.mType == type && entry.mName == value;
            });
        if (!listed)
            filters.mEntries.emplace_back(value, FilterCallback(type, value, this));
    }
    for (const FilterCallback& filter : deselect)
        filter.Invoke();
}

void PresetBrowserController::RemoveActiveFilter(int32_t index, bool invoke)
{
    mActiveFilters.RevertTo(index, invoke);
}
} // namespace JuceKelvoraLib
