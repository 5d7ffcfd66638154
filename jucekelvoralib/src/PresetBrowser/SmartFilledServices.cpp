// What a category's panels ask of it beyond its values: the matching names, a refilter, the
// images and descriptions of values, the browse tree's highlight, the subtype panels of the
// types and the user's banks.

#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/SmartFilledController.h"

#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
void SmartFilledController::SetAllMatching(const std::vector<std::string>& names)
{
    // Replaces the earlier set rather than adding to it; duplicate names fall together.
    mAvailableValues = std::set<std::string>(names.begin(), names.end());
}

void SmartFilledController::RequestRefilter()
{
    if (mBrowserController != nullptr)
        mBrowserController->Refilter(true, true);
}

std::string SmartFilledController::GetImagePath(const std::string& name)
{
    return mComponent != nullptr ? mComponent->GetItemImagePath(name, false) : std::string();
}

void SmartFilledController::HideDescription()
{
    if (mBrowserController != nullptr && mBrowserController->GetBrowserView() != nullptr)
        mBrowserController->GetBrowserView()->HideFilterDescription();
}

void SmartFilledController::ShowDescription(juce::Component* item, int cornerSize)
{
    if (item != nullptr && mBrowserController != nullptr && mBrowserController->GetBrowserView() != nullptr)
        mBrowserController->GetBrowserView()->ShowFilterDescription(item, *this, cornerSize);
}

void SmartFilledController::SelectHighlighted()
{
    // The highlight is an index kept apart from mValues, so it is checked against the current
    // list: with 3 values, 3 and -1 both select nothing.
    if (mHighlightedIndex < 0 || static_cast<size_t>(mHighlightedIndex) >= mValues.size())
        return;
    SelectValue(mValues[static_cast<size_t>(mHighlightedIndex)], false, true);
}

// Clears the panels' back pointers so that none is left pointing at a destroyed controller; a
// panel that has since been given another controller keeps it. The panels are dereferenced here,
// so a panel destroyed earlier must have gone through DetachPanel first.
FilterSubtypesController::~FilterSubtypesController()
{
    for (const auto& [type, panel] : mTypeComponents)
        if (panel->mFilterController == this)
            panel->mFilterController = nullptr;
}

// After the base class's own update, each type's panel gets the subtypes of its type alone.
void FilterSubtypesController::UpdateComponent()
{
    SmartFilledController::UpdateComponent();
    for (const auto& [type, panel] : mTypeComponents)
        panel->SetItems(PresetBrowserController::FindSubtypeList(mSubtypesByType, type), 0, true);
}

// Matches by pointer, so a panel registered under several types loses all its entries.
void FilterSubtypesController::DetachPanel(IFilterPanel* panel)
{
    SmartFilledController::DetachPanel(panel);
    mTypeComponents.erase(std::remove_if(mTypeComponents.begin(), mTypeComponents.end(),
                                         [panel](const auto& entry) { return entry.second == panel; }),
                          mTypeComponents.end());
}

// Keeps at most one panel per type. The panel must not be null, as its controller is set at the
// end. Registering the same panel again only moves its entry to the end and leaves it in its
// parent.
void FilterSubtypesController::RegisterTypeComponent(const std::string& type, IFilterPanel* panel)
{
    const auto earlier = std::find_if(mTypeComponents.begin(), mTypeComponents.end(),
                                      [&type](const auto& entry) { return entry.first == type; });
    if (earlier != mTypeComponents.end())
    {
        // Copied first, because the erase invalidates the iterator.
        IFilterPanel* replaced = earlier->second;
        mTypeComponents.erase(earlier);
        if (replaced != panel)
            replaced->RemoveFromParent();
    }
    mTypeComponents.emplace_back(type, panel);
    panel->mFilterController = this;
}

// Runs the packs query anew on each call and looks for an exact, case-sensitive match, so a caller
// testing many names pays for a query each time.
bool PacksController::IsUserBank(const std::string& name)
{
    if (mBrowserController == nullptr)
        return false;
    const std::vector<std::string> user = mBrowserController->BuildPacksQuery(1);
    return std::find(user.begin(), user.end(), name) != user.end();
}

bool PacksController::DeleteBank(const std::string& name, int32_t /*index*/)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Deleting bank ", name, " is not available");
    return false;
}

// Uses the same map and lookup as UpdateComponent, so callers get the list that the type's panel
// shows.
std::vector<std::string> PresetBrowserController::GetSubtypesOfType(const std::string& type) const
{
    return FindSubtypeList(mSubtypesController.mSubtypesByType, type);
}
} // namespace JuceKelvoraLib
