#pragma once

// The objects of a layout's "sharedcomponents" section in the least form the builder needs:
// the message manager and the two tooltip managers, the developer colour window and the
// multi-sample memories. The widget parts that own them grow them into the real ones.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class IViewControlled;
}

namespace JuceKelvoraLib
{
// A component that shows the editor's messages.
class MessageManagerControlled : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    static std::unique_ptr<MessageManagerControlled> Create(const XmlTools::Node* element, const std::string& name,
                                                            DeclarativeUI::SShared& shared);
};

// Shows the text tooltips of the components registered with it, in the component it was made on.
class TextTooltipManager
{
public:
    explicit TextTooltipManager(juce::Component* display) : mDisplay(display) {}
    void Register(DeclarativeUI::SmartComponent* component);
    const std::vector<std::string>& GetRegisteredNames() const { return mRegisteredNames; }
    juce::Component* GetDisplay() const { return mDisplay; }

private:
    juce::Component* mDisplay;
    std::vector<std::string> mRegisteredNames;
};

// Shows parameter tooltips in the message manager.
class ParamTooltipManager
{
public:
    explicit ParamTooltipManager(MessageManagerControlled* display) : mDisplay(display) {}
    MessageManagerControlled* GetDisplay() const { return mDisplay; }

    // A widget with a parameter-bound view; registered once, a second call changes nothing.
    void AddComponent(DeclarativeUI::SmartComponent* owner, DeclarativeUI::IViewControlled* view)
    {
        for (const auto& entry : mComponents)
            if (entry.first == owner)
                return;
        mComponents.emplace_back(owner, view);
    }
    const std::vector<std::pair<DeclarativeUI::SmartComponent*, DeclarativeUI::IViewControlled*>>& GetComponents() const
    {
        return mComponents;
    }

private:
    MessageManagerControlled* mDisplay;
    std::vector<std::pair<DeclarativeUI::SmartComponent*, DeclarativeUI::IViewControlled*>> mComponents;
};

// The developer colour window: named colour entries, one selected.
class ColorSelector
{
public:
    explicit ColorSelector(const std::string& title) : mTitle(title) {}
    void AddColour(const std::string& name, juce::Colour colour) { mColours.emplace_back(name, colour); }
    const std::string& GetTitle() const { return mTitle; }
    const std::vector<std::pair<std::string, juce::Colour>>& GetColours() const { return mColours; }

private:
    std::string mTitle;
    std::vector<std::pair<std::string, juce::Colour>> mColours;
};

// The samples of one multi-sample instrument that the sample viewers of a layout share; the
// viewers find it by its index (the element's "index", 0 when absent).
class MultiSampleMemory
{
public:
    static std::unique_ptr<MultiSampleMemory> Create(const XmlTools::Node* element, DeclarativeUI::SShared& shared);
    int GetIndex() const { return mIndex; }

private:
    int mIndex = 0;
};
} // namespace JuceKelvoraLib
