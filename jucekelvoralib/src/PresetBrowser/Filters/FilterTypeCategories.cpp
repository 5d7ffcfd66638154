// The categories behind the filter type numbers that the search and the active
// filters use.

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
// Turns filter type numbers into category controllers and their value names, and passes row, focus
// and key requests on towards the result list. A number without a category, such as 6, gives null,
// which the value listing turns into an empty list. Requested rows are checked against the model's
// entries, while focus and keys go to mBrowserView, which may be null.
SmartFilledController* PresetBrowserController::GetCategoryOfFilterType(uint64_t type)
{
    switch (type)
    {
    case 0:
        return &mVariationsController;
    case 1:
        return &mTypesController;
    case 2:
        return &mSubtypesController;
    case 3:
        return &mCharacteristicsController;
    case 4:
    case 5:
        return &mBanksController;
    case 8:
        return &mDesignersController;
    default:
        return nullptr;
    }
}

std::vector<std::string> PresetBrowserController::GetListedValuesOfFilterType(uint64_t type)
{
    if (type == 3)
    {
        // The names under each mTypeValues entry follow the controller's own, with duplicates
        // kept.
        std::vector<std::string> values = mCharacteristicsController.GetValueNames();
        for (const auto& [characteristic, names] : mCharacteristicsController.mTypeValues)
            values.insert(values.end(), names.begin(), names.end());
        return values;
    }
    if (SmartFilledController* category = GetCategoryOfFilterType(type))
        return category->GetValueNames();
    return {};
}

void PresetBrowserController::SelectResultRow(int32_t row)
{
    // With five entries, rows 0 to 4 pass; -1 or 5 leaves the current entry as it is.
    if (row < 0 || static_cast<size_t>(row) >= mModel.mEntries.size())
        return;
    MakeEntryCurrent(row);
}

void PresetBrowserController::ActivateCurrentRow()
{
    if (mModel.mSelectedIndex >= 0)
        OnRowClicked(mModel.mSelectedIndex, false);
}

void PresetBrowserController::FocusResultList()
{
    if (mBrowserView != nullptr)
        mBrowserView->FocusResultList();
}

bool PresetBrowserController::HasResultList() const
{
    return mBrowserView != nullptr && mBrowserView->HasResultList();
}

bool PresetBrowserController::PassKeyToResultList(int keyCode)
{
    // Without a view the key goes nowhere and the answer is false.
    return mBrowserView != nullptr && mBrowserView->PassKeyToResultList(keyCode);
}
} // namespace JuceKelvoraLib
