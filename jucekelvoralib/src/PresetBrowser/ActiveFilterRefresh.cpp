// The active filters of one kind kept in step with what a filter panel shows as selected:
// they list, per kind, the values the user chose, in the order they were chosen.

#include "jucekelvoralib/src/PresetBrowser/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

#include <algorithm>

namespace JuceKelvoraLib
{
void PresetBrowserController::RefreshFilterComponent(ActiveFilterList& filters, IFilterPanel* panel, int32_t kind)
{
    if (panel == nullptr)
        return;
    const auto type = static_cast<FilterType>(kind);
    const std::vector<std::string> selected = panel->GetSelectedNames();
    const std::vector<std::string> items = panel->GetItemNames();
    const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // A value the panel does not list (yet) keeps its entry.
    auto& entries = filters.mEntries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const ActiveFilterList::SEntry& entry) {
                                     return entry.mType == type && contains(items, entry.mName) &&
                                            !contains(selected, entry.mName);
                                 }),
                  entries.end());
    for (const std::string& value : selected)
    {
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const ActiveFilterList::SEntry& entry) {
            return entry.mType == type && entry.mName == value;
        });
        if (!listed)
            entries.emplace_back(value, FilterCallback(type, value, this));
    }
}

void PresetBrowserController::RemoveActiveFilter(int32_t index, bool invoke)
{
    auto& entries = mActiveFilters.mEntries;
    const bool inRange = index >= 0 && static_cast<size_t>(index) < entries.size();
    if (inRange && invoke)
    {
        // The callback's own refresh usually drops the entry: only one still listed goes, so
        // that no other filter loses its entry while its chip stays.
        const FilterCallback filter = entries[static_cast<size_t>(index)];
        filter.Invoke();
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const ActiveFilterList::SEntry& entry) {
            return entry.mType == filter.mType && entry.mName == filter.mName;
        });
        if (same != entries.end())
            entries.erase(same);
        UpdateResultList();
        return;
    }
    if (entries.size() == 1)
    {
        entries.clear();
        UpdateResultList();
        return;
    }
    if (inRange)
        entries.erase(entries.begin() + index);
}
} // namespace JuceKelvoraLib
