#pragma once

// Tooltips: a manager listens to the mouse events of the components registered with it and
// shows their help in one display, the layout's message manager or a desktop bubble.
// TextTooltipManager shows a component's "tooltip" text, ParamTooltipManager the name and
// value of a parameter-bound control.

#include "jucekelvoralib/src/DeclarativeUI/IParamTooltips.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/Log.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class MessageManager;
class MessageManagerControlled;
class Tooltip;

// Components whose click opens something over the tooltip (a combo box's list): the click
// hides the tooltip and its display.
class IHidesTooltipOnClick
{
public:
    virtual ~IHidesTooltipOnClick() = default;
};

// What both kinds of tooltip manager do; the data registered with a component is kept untyped
// here, and typed by TooltipManager<T>, so that the code exists once.
class TooltipManagerBase : public juce::Timer, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr int kRefreshMs = 50;
    // A mouse exit hides after this delay (a bubble fades then).
    static constexpr int kExitHideDelayMs = 50;

    explicit TooltipManagerBase(juce::Component* display);
    ~TooltipManagerBase() override;

    void HideTooltip(int delayMs);

    void timerCallback() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    juce::Component* GetDisplay() const { return mDisplay.getComponent(); }
    DeclarativeUI::SmartComponent* GetHovered() const { return mHovered; }
    size_t GetRegisteredCount() const { return mComponents.size(); }
    bool IsRegistered(const DeclarativeUI::SmartComponent* component) const;

    bool mEnabled = true;

    // The "gui" error line for a tracked component missing from the map; the name is
    // formatted only when that line is enabled.
    template <class Name>
    static void LogMissingComponent(const char* file, char separator, int line, const Name& name)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, file, separator, line, " [ ", "timerCallback", " ] ",
                                          "Component ", name, " not found in map, should never happen");
    }

protected:
    // A component registered before keeps its first data.
    void AddEntry(DeclarativeUI::SmartComponent* component, void* data);
    void* FindEntry(const DeclarativeUI::SmartComponent* component) const;
    virtual void ShowTooltipOf(void* data) = 0;
    MessageManager* GetMessageManager() const;
    Tooltip* GetBubble() const;
    // Hovered and shown at once; the 50 ms refresh starts.
    void ShowNow(DeclarativeUI::SmartComponent* component);
    // Prepares the popup beside the component; its window opens after the show delay.
    void PreparePopup(MessageManager& messages, DeclarativeUI::SmartComponent* component);
    // A failing callback is logged with the component's name and hides the tooltip.
    void Guarded(const DeclarativeUI::SmartComponent* component, const char* where, FunctionRef call);

    juce::Component::SafePointer<juce::Component> mDisplay;
    std::map<DeclarativeUI::SmartComponent*, void*> mComponents;
    DeclarativeUI::SmartComponent* mHovered = nullptr;
};

template <class T>
class TooltipManager : public TooltipManagerBase
{
public:
    explicit TooltipManager(juce::Component* display) : TooltipManagerBase(display) {}

    // A component registered before keeps its first data.
    void AddComponent(DeclarativeUI::SmartComponent* component, T* data) { AddEntry(component, data); }
    virtual void ShowTooltip(T* data) = 0;
    // Null for a component not registered.
    T* FindRegisteredData(const DeclarativeUI::SmartComponent* component) const
    {
        return static_cast<T*>(FindEntry(component));
    }

protected:
    void ShowTooltipOf(void* data) override { ShowTooltip(static_cast<T*>(data)); }
};

class TextTooltipManager : public TooltipManager<DeclarativeUI::SmartComponent>, public DeclarativeUI::ITextTooltips
{
public:
    static constexpr float kBubbleFontHeight = 14.0f;
    static constexpr int kBubbleMaxWidth = 256;

    using TooltipManager::TooltipManager;
    void RegisterText(DeclarativeUI::SmartComponent* component) override { AddComponent(component, component); }
    void ShowTooltip(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
};

class ParamTooltipManager : public TooltipManager<DeclarativeUI::IViewControlled>, public DeclarativeUI::IParamTooltips
{
public:
    using TooltipManager::AddComponent;
    using TooltipManager::TooltipManager;

    // Registers the owner with its view; nothing without a manager or an owner.
    static void AddComponent(ParamTooltipManager* manager, DeclarativeUI::SmartComponent* owner,
                             DeclarativeUI::IViewControlled* view);

    void ShowTooltip(DeclarativeUI::IViewControlled* control) override;
    void RegisterControl(DeclarativeUI::SmartComponent* owner, DeclarativeUI::IViewControlled* view) override
    {
        AddComponent(owner, view);
    }
    bool ServesControl(const DeclarativeUI::SmartComponent* owner) const override { return IsRegistered(owner); }
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // The notification text of a control's lines in a show-description mode.
    static std::string ComposeText(const std::vector<DeclarativeUI::SParamInfo>& lines, int32_t mode, bool popup);
    // The parameter's text followed by the control's own help, when it has one.
    static std::string WithHelp(const std::string& text, const std::string& help);
    static constexpr const char* kHelpSeparator = " - ";

    // A keyboard's display shows a learned change: the shown tooltip goes, and tooltips stay
    // quiet until the pointer next enters a control.
    void QuietUntilNextEntry();

private:
    MessageManagerControlled* GetControlledDisplay() const;
    void ShowParamTooltip(DeclarativeUI::SmartComponent* component);

    std::vector<DeclarativeUI::SParamInfo> mPopupLines;
    std::vector<DeclarativeUI::SParamInfo> mLines;
    bool mQuiet = false;
};

// The desktop bubble of the "text_tooltip" node: wrapped text, no shadow.
class Tooltip : public juce::BubbleComponent, public juce::Timer
{
public:
    static constexpr int kHideCheckMs = 77;
    static constexpr int kPadding = 16;
    static constexpr int kWindowFlags = juce::ComponentPeer::windowIsTemporary |
                                        juce::ComponentPeer::windowIgnoresKeyPresses;

    Tooltip();

    // Lays the text out and opens the bubble pointing at the component.
    void Show(const std::string& text, juce::Component& target);
    // At the next check once the delay is over; 0 or less at the next check.
    void ScheduleHide(int delayMs);

    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& graphics, int width, int height) override;
    void timerCallback() override;

    const juce::TextLayout& GetLayout() const { return mLayout; }
    uint32_t GetHideTime() const { return mHideTime; }

private:
    juce::TextLayout mLayout;
    uint32_t mHideTime = 0;
};

} // namespace JuceKelvoraLib
