// The filter history kept in step with what the filter lists show as selected: it lists, per
// filter type, the values the user chose, in the order they were chosen.

#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <algorithm>
#include <functional>

namespace JuceKelvoraLib
{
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
} // namespace JuceKelvoraLib
