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
    const std::vector<std::string> selected = panel->GetSelectedNames();
    const std::vector<std::string> items = panel->GetItemNames();
    const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // A value the panel does not list (yet) keeps its entry.
    auto& entries = filters.mEntries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const ActiveFilterList::SEntry& entry) {
                                     return entry.mKind == kind && contains(items, entry.mValue) &&
                                            !contains(selected, entry.mValue);
                                 }),
                  entries.end());
    for (const std::string& value : selected)
    {
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const ActiveFilterList::SEntry& entry) {
            return entry.mKind == kind && entry.mValue == value;
        });
        if (!listed)
            entries.push_back({value, value, kind});
    }
}
} // namespace JuceKelvoraLib
