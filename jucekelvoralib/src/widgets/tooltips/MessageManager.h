#pragma once

// The editor's status line for hover help: a one-line notification drawn in the message
// manager's parent at its bounds, and a parameter popup with an arrow on the desktop beside
// the hovered control. The controlled variant asks the sound engine for the text of the
// parameter under the mouse through two bound parameters (request and answer).

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageLine.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IDisplayList;
struct SShared;
} // namespace DeclarativeUI

// The popup: one line of parameter information in a rounded body with an arrow pointing at
// the target. Its timer is the show delay after a mouse enter.
class TooltipComponent : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    static constexpr int kUnsetOffset = INT_MAX;
    // Between the target's edge and the arrow's tip.
    static constexpr int kTargetGap = 5;

    explicit TooltipComponent(const std::string& name);

    void UpdateAfterChildrenLoading() override {}
    void PaintBackground(juce::Graphics& graphics) override;
    void timerCallback() override { stopTimer(); }

    // Places the popup beside mTargetBounds (or at mOffset from it) within the displays.
    void PlaceNextToTarget();
    // Null for the desktop's own displays.
    void SetDisplayList(const DeclarativeUI::IDisplayList* displays) { mDisplays = displays; }
    bool HasOffset() const { return mOffset.x != kUnsetOffset || mOffset.y != kUnsetOffset; }
    // Takes the popup off the screen and the desktop.
    void Dismiss();

    juce::Colour mDefaultTextColour{0xFFFFFFFFu};
    float mBodyHeight = 0;
    float mArrowInset = 0;
    float mArrowLength = 0;
    std::string mText;
    juce::Rectangle<int> mTargetBounds;
    juce::Point<int> mOffset{kUnsetOffset, kUnsetOffset};
    bool mOnLeft = false;
    bool mChooseSide = true;
    // The developer mode: the popup names each parameter's identifier.
    bool mTooltipMode = false;

private:
    const DeclarativeUI::IDisplayList* mDisplays = nullptr;
};

class MessageManager : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::ISmartComponentListener,
                       public juce::MultiTimer
{
public:
    // Timer 0 polls the engine (controlled variant); timer 1 ends a timed message.
    static constexpr int kEngineTimer = 0;
    static constexpr int kTimedMessageTimer = 1;
    static constexpr int kPopupShowDelayMs = 350;
    // The popup's window: temporary, never takes key presses.
    static constexpr int kPopupWindowFlags = juce::ComponentPeer::windowIsTemporary |
                                             juce::ComponentPeer::windowIgnoresKeyPresses;

    explicit MessageManager(const std::string& name);
    ~MessageManager() override;

    // The "messagemanager" node: the controlled variant when the node has a "multiple_params"
    // child. Throws CException for a bad attribute.
    static std::unique_ptr<MessageManager> Create(const XmlTools::Node* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void parentHierarchyChanged() override;
    // Throws CException without a smart parent.
    void UpdateAfterChildrenLoading() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // Shows one of the lines (the first highlighted, else the first) in the popup.
    virtual void ShowPopup(const std::vector<DeclarativeUI::SParamInfo>& lines);
    // A hover text for the notification; nothing while a timed message is shown.
    virtual void ShowMessage(const std::string& text);
    void timerCallback(int timerId) override;

    // The text stays for the interval whatever the mouse hovers meanwhile.
    void ShowTimedMessage(const std::string& text, int intervalMs);
    bool IsTimedMessageShown() const { return isTimerRunning(kTimedMessageTimer); }
    // Hides and empties the notification and takes the popup off the desktop.
    void HideNotificationAndPopup();

    MessageLine& GetNotification() { return mNotification; }
    TooltipComponent& GetPopup() { return mPopup; }
    DeclarativeUI::SmartComponent* GetAttachedParent() const { return mParent.getComponent(); }
    float GetFontRatio() const { return mFontRatio; }

    // Read and written by the tooltip managers.
    bool mPopupActive = true;
    bool mTextPopupActive = false;
    bool mPopupShown = false;
    int32_t mShowDescription = 0;
    juce::Colour mPopupBackgroundColour{0xFF000000u};
    juce::Colour mPopupTextColour;

    // ShowPopup of a list of that one line.
    void ShowPopupLine(const DeclarativeUI::SParamInfo& line);

protected:
    // The line a list shows: the first highlighted, else the first; null for none.
    static const DeclarativeUI::SParamInfo* LineToShow(const std::vector<DeclarativeUI::SParamInfo>& lines);
    // Sets the text and fits the notification's font and bounds to the parent's width.
    void SetNotificationText(const std::string& text);
    // Shown even during a timed message.
    void ShowNotification(const std::string& text);
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    // Runs a callback (Guarded); a failure also hides what is shown.
    void HideIfFailed(const char* where, FunctionRef call);

    float mFontRatio = 0;
    MessageLine mNotification;
    TooltipComponent mPopup;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mParent;

private:
    // The notification's font height for the parent's width now; -1 without a width.
    float FittedFontHeight();
    void FitNotification();
    void SetUpPopupWindow();
};

// Bound to a request parameter (index 0) that receives the engine index of the parameter
// under the mouse and an answer parameter (index 1) into which the engine writes its text.
class MessageManagerControlled : public MessageManager, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kPollMs = 20;
    static constexpr const char* kWaiting = "waitingforengine";

    MessageManagerControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<uint32_t>& paramIds);

    void ShowPopup(const std::vector<DeclarativeUI::SParamInfo>& lines) override;
    void ShowMessage(const std::string& text) override;
    void timerCallback(int timerId) override;
    void OnParamValueChanged(uint32_t paramId) override { UpdateViewFromModel(paramId); }
    void UpdateViewFromModel(uint32_t paramId);

    // The control under the mouse, or null when it left (or a hardware control took over).
    void OnParameterTouched(DeclarativeUI::IViewControlled* control);

    const std::string& GetEngineText() const { return mEngineText; }
    int32_t GetTouchedEngineIndex() const { return mTouchedEngineIndex; }
    DeclarativeUI::IViewControlled* GetTouched() const;
    DeclarativeUI::SmartComponent* GetTouchedOwner() const { return mTouchedOwner.getComponent(); }

private:
    void PollEngine();
    void ForgetTouched();

    // The control is reached through its owner, which may be deleted while hovered.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mTouchedOwner;
    DeclarativeUI::IViewControlled* mTouched = nullptr;
    std::string mTouchedName;
    std::string mEngineText;
    std::string mTouchedValue;
    std::string mTouchedIdText;
    int32_t mTouchedEngineIndex = -1;
    // False for a host or saved request parameter (Create warns about it).
    bool mRequestWritable = false;
};
} // namespace JuceKelvoraLib
