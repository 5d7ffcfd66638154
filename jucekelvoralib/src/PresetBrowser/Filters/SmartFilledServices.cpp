// What a category's panels ask of it beyond its values: the matching names, a refilter, the
// images and descriptions of values, the browse tree's highlight, the subtype panels of the
// types, the user's banks and a selection set as a whole.

#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/FilterCategories.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cstddef>

namespace JuceKelvoraLib
{
// Answers the panels and the browse tree from the category's stored state: mValues holds the
// listed values in order, while mSelectedValues and mAvailableValues are name sets looked up
// against it. Requests to the browser go through mHooks, and that step is skipped while it is
// null. The subtypes controller adds panels by type in mTypeComponents, where an entry may hold a
// null panel. Changing a set does not redraw anything by itself: SetSelectedValues updates the
// panels afterwards, SetAllMatching leaves that to its caller.
void SmartFilledController::SetAllMatching(const std::vector<std::string>& names)
{
    mAvailableValues = std::set<std::string>(names.begin(), names.end());
}

void SmartFilledController::RequestRefilter()
{
    if (mHooks != nullptr)
        mHooks->Refilter(true, true);
}

std::string SmartFilledController::GetValueImage(const std::string& value)
{
    return mComponent != nullptr ? mComponent->GetItemImagePath(value, false) : std::string();
}

void SmartFilledController::HideDescription()
{
    if (mHooks != nullptr && mHooks->GetBrowserView() != nullptr)
        mHooks->GetBrowserView()->HideFilterDescription();
}

void SmartFilledController::OnItemClicked(IFilterPanel* /*panel*/, int /*index*/, bool ctrlDown)
{
    if (mCategory.multipleSelection || ctrlDown || mHooks == nullptr)
        return;
    if (IBrowserView* view = mHooks->GetBrowserView())
        view->CloseFilterPanel();
}

namespace
{
// Centred on the item, kept inside the view; a panel wider than the view goes to 0.
int PlaceHoverInside(int position, int viewSize, int panelSize)
{
    // std::clamp is undefined when its upper bound lies below its lower one, so a negative last is
    // handled apart. With a view of 800 and a panel of 200, last is 600: position 750 becomes 600
    // and -30 becomes 0.
    const int last = viewSize - panelSize;
    return last < 0 ? 0 : std::clamp(position, 0, last);
}
} // namespace

void SmartFilledController::ShowDescription(IFilterPanel* panel, int index, float scale)
{
    if (panel == nullptr || mHooks == nullptr)
        return;
    IBrowserView* view = mHooks->GetBrowserView();
    // The index counts the panel's own items, which can be fewer than mValues, so the name is
    // taken from the panel. The local list must outlive value, which refers into it.
    const std::vector<std::string> names = panel->GetItemNames();
    if (view == nullptr || index < 0 || static_cast<size_t>(index) >= names.size())
        return;
    const std::string& value = names[static_cast<size_t>(index)];
    const auto description = mDescriptions.find(value);
    if (description == mDescriptions.end() || description->second.empty())
        return;
    const SScreenRect item = panel->GetItemScreenBounds(index);
    const SScreenRect bounds = view->GetScreenBounds();
    const SFilterHoverLayout layout = view->GetFilterHoverLayout();
    SFilterHover hover;
    // Both bounds are in screen coordinates, so subtracting the view's origin gives a position
    // inside the view. An item at 500 of width 100, in a view at 100 with a hover panel 200 wide,
    // gives 500 + 50 - 100 - 100 = 350.
    hover.x = PlaceHoverInside(item.x + item.width / 2 - bounds.x - layout.panelWidth / 2, bounds.width, layout.panelWidth);
    // Vertically the panel starts a quarter of its height above the item's centre, unless the
    // limits move it.
    hover.y =
        PlaceHoverInside(item.y + item.height / 2 - bounds.y - layout.panelHeight / 4, bounds.height, layout.panelHeight);
    hover.image = GetValueImage(value);
    // Dividing only by a positive layout width rules out a division by zero; otherwise the scale
    // passes unchanged. Scale 100 with a layout width of 200 gives 0.5.
    hover.imageScale = scale > 0.0f && layout.imageLayoutWidth > 0.0f ? scale / layout.imageLayoutWidth : scale;
    hover.title = value;
    hover.text = description->second;
    view->ShowFilterHover(*this, hover);
}

void SmartFilledController::SetHighlightedIndex(int32_t index)
{
    mHighlightedIndex = index;
    if (mComponent != nullptr)
        mComponent->SetHighlighted(index);
}

void SmartFilledController::SelectHighlighted()
{
    // SetHighlightedIndex stores any index unchecked, and mValues can be replaced after that, so
    // the range is tested here.
    if (mHighlightedIndex < 0 || static_cast<size_t>(mHighlightedIndex) >= mValues.size())
        return;
    const int32_t index = mHighlightedIndex;
    SelectValue(mValues[static_cast<size_t>(index)], false, false);
    for (IFilterPanel* panel : {mComponent, mSecondComponent})
        if (panel != nullptr && index < panel->GetItemCount())
            panel->UpdateItem(index);
}

// The indexes ascend and hold only until mValues is replaced. With values A, B, C, where B is
// available and C selected, the answer is 1, 2 while expanded and 2 while collapsed.
std::vector<int> SmartFilledController::GetShownIndexes() const
{
    std::vector<int> shown;
    if (mHooks == nullptr)
        return shown;
    for (size_t i = 0; i < mValues.size(); ++i)
    {
        const bool selected = mSelectedValues.count(mValues[i]) != 0;
        if (selected || (mExpanded && mAvailableValues.count(mValues[i]) != 0))
            shown.push_back(static_cast<int>(i));
    }
    return shown;
}

std::vector<std::string> SmartFilledController::GetShownValues() const
{
    std::vector<std::string> values;
    for (const int index : GetShownIndexes())
        values.push_back(mValues[static_cast<size_t>(index)]);
    return values;
}

std::vector<int> SmartFilledController::GetAvailableIndexes() const
{
    std::vector<int> available;
    if (mHooks == nullptr)
        return available;
    for (size_t i = 0; i < mValues.size(); ++i)
        if (mAvailableValues.count(mValues[i]) != 0)
            available.push_back(static_cast<int>(i));
    return available;
}

bool SmartFilledController::ContainsValue(const std::string& value) const
{
    return std::find(mValues.begin(), mValues.end(), value) != mValues.end();
}

bool StringSetContains(const SmartFilledController& controller, const std::string& name)
{
    return controller.mSelectedValues.count(name) != 0;
}

// A panel that outlives the controller would keep a dangling pointer; one linked to another
// controller since then is left alone.
FilterSubtypesController::~FilterSubtypesController()
{
    for (const auto& [type, panel] : mTypeComponents)
        if (panel != nullptr && panel->mFilterController == this)
            panel->mFilterController = nullptr;
}

void FilterSubtypesController::UpdateComponent()
{
    SmartFilledController::UpdateComponent();
    for (const auto& [type, panel] : mTypeComponents)
        if (panel != nullptr)
            panel->SetItems(FilterCategories::FindSubtypeList(mSubtypesByType, type), 0, true);
}

void FilterSubtypesController::SetHighlightedIndex(int32_t index)
{
    if (mHooks == nullptr)
        return;
    const std::set<std::string>& types = mHooks->Categories().GetTypesController().mSelectedValues;
    if (types.empty())
        return;
    // The set is sorted, so this is the first type by name and not by time of selection: after Pad
    // and then Bass, the Bass panel gets the highlight.
    const std::string& type = *types.begin();
    for (const auto& [name, panel] : mTypeComponents)
        if (name == type && panel != nullptr)
        {
            panel->SetHighlighted(index);
            return;
        }
}

// Calls the base DetachPanel by name, because this class's own override would erase the entry that
// has to stay.
void FilterSubtypesController::ForgetComponent(IFilterPanel* panel)
{
    SmartFilledController::DetachPanel(panel);
    for (auto& entry : mTypeComponents)
        if (entry.second == panel)
            entry.second = nullptr;
}

void FilterSubtypesController::DetachPanel(IFilterPanel* panel)
{
    SmartFilledController::DetachPanel(panel);
    mTypeComponents.erase(std::remove_if(mTypeComponents.begin(), mTypeComponents.end(),
                                         [panel](const auto& entry) { return entry.second == panel; }),
                          mTypeComponents.end());
}

void FilterSubtypesController::RegisterTypeComponent(const std::string& type, IFilterPanel* panel)
{
    const auto earlier = std::find_if(mTypeComponents.begin(), mTypeComponents.end(),
                                      [&type](const auto& entry) { return entry.first == type; });
    if (earlier != mTypeComponents.end())
    {
        // The pointer is copied out because erase invalidates the iterator. The entry goes before
        // the panel leaves its parent, so the list no longer names the panel if that removal leads
        // back to DetachPanel.
        IFilterPanel* replaced = earlier->second;
        mTypeComponents.erase(earlier);
        if (replaced != nullptr && replaced != panel)
            replaced->RemoveFromParent();
    }
    mTypeComponents.emplace_back(type, panel);
    panel->mFilterController = this;
}

bool PacksController::IsUserBank(const std::string& name)
{
    if (mHooks == nullptr)
        return false;
    const std::vector<std::string> user = mHooks->BuildPacksQuery(1);
    return std::find(user.begin(), user.end(), name) != user.end();
}

void SmartFilledController::SetSelectedValues(const std::vector<std::string>& values, bool notify)
{
    // Duplicates collapse in the set. A value missing from mValues is still kept as selected,
    // though GetShownIndexes cannot list it.
    mSelectedValues = std::set<std::string>(values.begin(), values.end());
    UpdateComponent();
    if (notify && mHooks != nullptr)
        mHooks->OnFilterChanged(this);
}
} // namespace JuceKelvoraLib
