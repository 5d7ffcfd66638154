#pragma once

// The objects of a layout's "sharedcomponents" section in the least form the builder needs:
// the message manager and the two tooltip managers and the multi-sample memories (the
// developer colour window is widgets/ColorSelector.h). The widget parts that own them grow them into the real ones.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IViewControlled;
}

// A component that shows the editor's messages.
class MessageManagerControlled : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    // A message shows this long before it is hidden again.
    static constexpr int kMessageMilliseconds = 2000;

    using SmartComponent::SmartComponent;
    ~MessageManagerControlled() override { stopTimer(); }
    static std::unique_ptr<MessageManagerControlled> Create(const XmlTools::Node* element, const std::string& name,
                                                            DeclarativeUI::SShared& shared);

    // Shows the text and hides it kMessageMilliseconds later; a new message restarts the wait.
    void ShowMessage(const std::string& text, int hideAfterMilliseconds = kMessageMilliseconds);
    // The text shown now; empty once hidden.
    const std::string& GetShownMessage() const { return mShownMessage; }

private:
    void timerCallback() override;

    std::string mShownMessage;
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

    // Registers the owner and its view for parameter tooltips, once per owner; nothing
    // without a manager or an owner.
    static void AddComponent(ParamTooltipManager* manager, DeclarativeUI::SmartComponent* owner,
                             DeclarativeUI::IViewControlled* view);
    bool IsRegistered(const DeclarativeUI::SmartComponent* owner) const { return Find(owner) != nullptr; }
    // The view registered for the owner, null when the owner is not registered or was deleted.
    DeclarativeUI::IViewControlled* FindRegisteredView(const DeclarativeUI::SmartComponent* owner) const
    {
        const SRegistration* registration = Find(owner);
        return registration == nullptr ? nullptr : registration->mView;
    }
    size_t GetRegisteredCount() const { return mRegistered.size(); }
    // Hides the tooltip shown; a tooltip window goes after the delay, the message display at once.
    void HideTooltip(int delayMilliseconds);
    int GetHideCount() const { return mHideCount; }

private:
    struct SRegistration
    {
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mOwner;
        DeclarativeUI::IViewControlled* mView;
    };

    const SRegistration* Find(const DeclarativeUI::SmartComponent* owner) const;

    MessageManagerControlled* mDisplay;
    std::vector<SRegistration> mRegistered;
    int mHideCount = 0;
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
