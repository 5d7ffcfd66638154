// The bound filter panel: the category's data read from its controller, the selection handed
// to it, the description popup of a hovered item and the default selection.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include "basictools/Exception.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

SmartFilledComponent::SmartFilledComponent(const std::string& name, const SFilledComponentData& data)
    : SimpleFilledComponent(name, data)
{
}

SmartFilledComponent::~SmartFilledComponent()
{
    stopTimer();
}

SmartFilledComponent* SmartFilledComponent::Create(const XmlTools::Node* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    return new SmartFilledComponent(name, GetFilledComponentData(node, shared));
}

// ---- The category's data ----

std::vector<std::string> SmartFilledComponent::GetSelectedNames()
{
    if (mFilterController == nullptr)
        return SimpleFilledComponent::GetSelectedNames();
    return {mFilterController->mSelectedValues.begin(), mFilterController->mSelectedValues.end()};
}

std::vector<std::string> SmartFilledComponent::GetNames()
{
    if (mFilterController == nullptr)
        return SimpleFilledComponent::GetNames();
    return mFilterController->GetValueNames();
}

bool SmartFilledComponent::IsMatching(const std::string& name)
{
    if (mFilterController == nullptr)
        return SimpleFilledComponent::IsMatching(name);
    return mFilterController->mAvailableValues.count(name) != 0;
}

bool SmartFilledComponent::IsSelected(const std::string& name)
{
    if (mFilterController == nullptr)
        return SimpleFilledComponent::IsSelected(name);
    return mFilterController->mSelectedValues.count(name) != 0;
}

void SmartFilledComponent::AddName(const std::string& name)
{
    SmartFilledController* controller = mFilterController;
    if (controller == nullptr)
    {
        SimpleFilledComponent::AddName(name);
        return;
    }
    controller->mAvailableValues.insert(name);
    controller->mSelectedValues.insert(name);
    // A name typed again is selected, not listed twice.
    if (std::find(controller->mValues.begin(), controller->mValues.end(), name) == controller->mValues.end())
        controller->mValues.push_back(name);
    controller->SetAllMatching(controller->mValues);
    controller->UpdateViews();
}

// ---- Selection ----

int SmartFilledComponent::IndexOfItem(const juce::Component* item) const
{
    // A title drawn beside its item stands for the item.
    for (const juce::Component* c = item; c != nullptr && c != this; c = c->getParentComponent())
        for (size_t i = 0; i < std::min(mNbItems, mItems.size()); ++i)
            if (mItems[i].get() == c)
                return static_cast<int>(i);
    return -1;
}

void SmartFilledComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    if (mFilterController != nullptr)
        Guarded("hide description", [&] { mFilterController->HideDescription(); });
    juce::Component::SafePointer<juce::Component> self(this);
    SimpleFilledComponent::onSmartComponentClicked(component, event);
    const int index = IndexOfItem(component);
    if (self == nullptr || mFilterController == nullptr || index < 0)
        return;
    const bool ctrl = event.mods.isCtrlDown() || event.mods.isCommandDown();
    Guarded("item clicked", [&] { mFilterController->OnItemClicked(this, index, ctrl); });
}

void SmartFilledComponent::SetNameToggled(bool toggled, const std::string& name, bool commandDown, bool notify)
{
    if (name.empty() || name == GetAdditionalElementText())
        return;
    if (mFilterController != nullptr)
    {
        juce::Component::SafePointer<juce::Component> self(this);
        mFilterController->SelectValue(name, commandDown, true);
        if (self == nullptr)
            return;
    }
    // The controller has applied the command key already.
    SimpleFilledComponent::SetNameToggled(toggled, name, false, notify);
}

void SmartFilledComponent::SetNamesToggled(const std::vector<std::string>& names, bool commandDown, bool notify)
{
    if (mFilterController == nullptr)
    {
        SimpleFilledComponent::SetNamesToggled(names, commandDown, notify);
        return;
    }
    // With the command key the names join the selection; without it the selection becomes
    // exactly the names. A name already selected is skipped: selecting it again would switch
    // it off.
    if (!commandDown)
        mFilterController->mSelectedValues.clear();
    juce::Component::SafePointer<juce::Component> self(this);
    for (const std::string& name : names)
    {
        if (mFilterController == nullptr || mFilterController->mSelectedValues.count(name) != 0)
            continue;
        SetNameToggled(true, name, commandDown, notify);
        if (self == nullptr)
            return;
    }
}

void SmartFilledComponent::ClearSelection()
{
    if (mFilterController == nullptr)
    {
        SimpleFilledComponent::ClearSelection();
        return;
    }
    mFilterController->mSelectedValues.clear();
    mFilterController->UpdateViews();
}

juce::Colour SmartFilledComponent::GetItemBackgroundColour(size_t index, bool selected)
{
    if (mFilterController != nullptr && mFilterController->mHighlightedIndex >= 0 &&
        static_cast<size_t>(mFilterController->mHighlightedIndex) == index)
        return IsUnset(mItemHoverColour) ? juce::Colour(0x66FFFFFFu) : mItemHoverColour;
    return SimpleFilledComponent::GetItemBackgroundColour(index, selected);
}

void SmartFilledComponent::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    SimpleFilledComponent::InitAfterAllGUILoaded(rootView);
    juce::Component::SafePointer<juce::Component> self(this);
    if (!mDefaultSelected.empty())
    {
        if (SmartFilledController* controller = mFilterController)
        {
            controller->mSelectedValues = {mDefaultSelected};
            controller->UpdateViews();
            controller->RequestRefilter();
            if (self == nullptr)
                return;
        }
        if (mPanelSignals.mSelectedNames != nullptr)
        {
            const std::vector<std::string> selected = GetSelectedNames();
            if (!Emit(mPanelSignals.mSelectedNames, stlutils::join(selected.begin(), selected.end(), ",")))
                return;
        }
    }
    LayoutChildren();
    Emit(mPanelSignals.mIsEmpty, mNbItems == 0 ? 1 : 0);
}

// ---- The description popup ----

void SmartFilledComponent::onSmartComponentMouseEnter(SmartComponent* item, const juce::MouseEvent& /*event*/)
{
    if (mFilterController == nullptr || mFirstVisibleIndex == -1)
        return;
    mHoveredItem = item;
    startTimer(kDescriptionDelayMs);
}

void SmartFilledComponent::onSmartComponentMouseExit(SmartComponent* /*item*/, const juce::MouseEvent& /*event*/)
{
    if (mHoveredItem != nullptr && isTimerRunning())
        stopTimer();
}

float SmartFilledComponent::DescriptionScale() const
{
    return mElementResize ? 100.0f : 10.0f * mScale;
}

void SmartFilledComponent::timerCallback()
{
    // At most once per hover, and never with an item that is gone.
    stopTimer();
    SmartComponent* item = mHoveredItem.getComponent();
    mHoveredItem = nullptr;
    const int index = IndexOfItem(item);
    if (index < 0 || mFilterController == nullptr)
        return;
    Guarded("show description", [&] { mFilterController->ShowDescription(this, index, DescriptionScale()); });
}

// ---- The editable " + " element ----

EditableSmartFilledComponent* EditableSmartFilledComponent::Create(const XmlTools::Node* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    auto panel = std::make_unique<EditableSmartFilledComponent>(name, GetFilledComponentData(node, shared));
    panel->mAllowCommandClick = false;
    if (const XmlTools::Attribute* width = node->first_attribute("edit-width"))
    {
        const int value = std::atoi(width->value());
        if (value < 0 || value > kMaxEditWidth)
            THROW_EXCEPTION("attribute edit-width out of range: " + std::to_string(value) + " (0.." +
                            std::to_string(kMaxEditWidth) + ")");
        panel->mEditWidth = value;
    }
    return panel.release();
}

void EditableSmartFilledComponent::onSmartComponentButtonStateChanged(SmartComponent* component)
{
    auto* item = dynamic_cast<EditableButton*>(component);
    if (item == nullptr || mIsUpdatingItem || mNbItems == 0 || mNbItems > mItems.size() ||
        item != mItems[mNbItems - 1].get())
        return;
    Guarded("edit", [&] {
        juce::Component::SafePointer<juce::Component> self(this);
        if (item->GetToggleState())
            item->SetWidth(mEditWidth);
        else
        {
            const std::string text = item->GetFullText();
            if (text.empty())
                item->SetText(GetAdditionalElementText());
            else if (text != GetAdditionalElementText())
            {
                AddName(text);
                if (self == nullptr)
                    return;
                if (mKeepToggleHistory)
                    mToggleHistory.push_back({text, true});
            }
        }
        RebuildItems();
    });
}

namespace DeclarativeUI
{
SmartComponent* CreateSmartFilledComponent(const SWidgetArgs& args)
{
    return SmartFilledComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateEditableSmartFilledComponent(const SWidgetArgs& args)
{
    return EditableSmartFilledComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
