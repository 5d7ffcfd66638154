#pragma once

// A filter panel bound to one category of the browser: the category's controller owns the
// names, the selection and the matching names, and the panel shows them. It adds the
// description popup of a hovered item, the browse tree's keyboard highlight and the default
// selection. Unbound, it behaves as the plain panel.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"

namespace JuceKelvoraLib
{
class SmartFilledController;

class SmartFilledComponent : public SimpleFilledComponent, public juce::Timer
{
public:
    static constexpr int kDescriptionDelayMs = 500;

    SmartFilledComponent(const std::string& name, const SFilledComponentData& data);
    ~SmartFilledComponent() override;

    static SmartFilledComponent* Create(const XmlTools::Node* node, const std::string& name,
                                        DeclarativeUI::SShared& shared);

    // The bound category, null while unbound.
    SmartFilledController* GetController() const { return mFilterController; }

    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    std::vector<std::string> GetSelectedNames() override;
    std::vector<std::string> GetNames() override;
    bool IsMatching(const std::string& name) override;
    bool IsSelected(const std::string& name) override;
    void AddName(const std::string& name) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void SetNameToggled(bool toggled, const std::string& name, bool commandDown, bool notify) override;
    void SetNamesToggled(const std::vector<std::string>& names, bool commandDown, bool notify) override;
    void ClearSelection() override;
    juce::Colour GetItemBackgroundColour(size_t index, bool selected) override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* item, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* item, const juce::MouseEvent& event) override;
    // Shows the hovered item's description once, then stops.
    void timerCallback() override;

    // The scale the description popup of this panel gets: 100, or ten times the panel's.
    float DescriptionScale() const;
    // The index of the item that is or holds the component; -1 for another component.
    int IndexOfItem(const juce::Component* item) const;

    using SimpleFilledComponent::GetSelectedNames;

protected:
    // Held weakly: an update may delete a hovered title before the timer fires.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mHoveredItem;
};

// A smart panel whose " + " element takes a typed name as a new value of the category.
class EditableSmartFilledComponent : public SmartFilledComponent
{
public:
    static constexpr int kMaxEditWidth = 4096;

    using SmartFilledComponent::SmartFilledComponent;

    static EditableSmartFilledComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    int32_t GetEditWidth() const { return mEditWidth; }

    // The " + " element widens while it is edited and commits its text when editing ends.
    void onSmartComponentButtonStateChanged(DeclarativeUI::SmartComponent* item) override;
};
} // namespace JuceKelvoraLib
