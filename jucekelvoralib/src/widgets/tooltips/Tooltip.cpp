// The tooltip managers' common part: registrations, the 50 ms refresh, hiding, and the
// mouse handlers that the text and parameter managers keep.

#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"

#include "basictools/Log.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

TooltipManagerBase::TooltipManagerBase(juce::Component* display)
    : ISmartComponentListener("Tooltip_Listener"), mDisplay(display)
{
}

// Components may outlive the manager, so each one still registered must lose its listener or it
// would call a destroyed object. Those deleted earlier were already erased by
// onSmartComponentDeleted, so the map holds no dangling keys here.
TooltipManagerBase::~TooltipManagerBase()
{
    HideTooltip(kExitHideDelayMs);
    for (const auto& [component, data] : mComponents)
        component->RemoveListener(this);
    mComponents.clear();
    stopTimer();
}

void TooltipManagerBase::AddEntry(SmartComponent* component, void* data)
{
    // emplace refuses a key that exists, so a second registration neither replaces the data nor
    // adds the listener twice.
    if (component == nullptr || !mComponents.emplace(component, data).second)
        return;
    component->AddListener(this);
}

bool TooltipManagerBase::IsRegistered(const SmartComponent* component) const
{
    return mComponents.count(const_cast<SmartComponent*>(component)) != 0;
}

// The const_cast only matches the map's key type; the component is not changed.
void* TooltipManagerBase::FindEntry(const SmartComponent* component) const
{
    const auto found = mComponents.find(const_cast<SmartComponent*>(component));
    return found == mComponents.end() ? nullptr : found->second;
}

// Null when the display is of another kind or was deleted, since mDisplay is a SafePointer.
// HideTooltip relies on this to choose between message manager and bubble.
MessageManager* TooltipManagerBase::GetMessageManager() const
{
    return dynamic_cast<MessageManager*>(mDisplay.getComponent());
}

Tooltip* TooltipManagerBase::GetBubble() const
{
    return dynamic_cast<Tooltip*>(mDisplay.getComponent());
}

void TooltipManagerBase::Guarded(const SmartComponent* component, const char* where, FunctionRef call)
{
    const std::optional<std::string> failure = FailureOf(call);
    if (!failure)
        return;
    const std::string name = component != nullptr ? component->getName().toStdString() : "?";
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Tooltip of " + name + " " + where + ": " + *failure);
    // Hiding also stops the timer and clears mHovered, so a failing tooltip is not retried and
    // logged again every 50 ms.
    HideTooltip(0);
}

void TooltipManagerBase::timerCallback()
{
    Guarded(mHovered, "timerCallback", [this] {
        if (mHovered != nullptr)
        {
            const auto found = mComponents.find(mHovered);
            if (found != mComponents.end())
                ShowTooltipOf(found->second);
            else
                LogMissingComponent("Tooltip", ':', 186, mHovered->getName());
        }
        // A shown tooltip follows its value until it is hidden.
        startTimer(kRefreshMs);
    });
}

// The timer stops even when nothing is hovered. The delay matters to a bubble only; a message
// manager hides at once.
void TooltipManagerBase::HideTooltip(int delayMs)
{
    stopTimer();
    if (mHovered == nullptr)
        return;
    if (MessageManager* messages = GetMessageManager())
    {
        // A timed message outlives the hover.
        if (!messages->IsTimedMessageShown())
            messages->HideNotificationAndPopup();
    }
    else if (Tooltip* bubble = GetBubble())
    {
        bubble->ScheduleHide(delayMs);
    }
    mHovered = nullptr;
}

void TooltipManagerBase::ShowNow(SmartComponent* component)
{
    mHovered = component;
    // Calling the timer's handler directly shows the tooltip without waiting for a first tick, and
    // the handler then starts the refresh itself.
    timerCallback();
}

void TooltipManagerBase::PreparePopup(MessageManager& messages, SmartComponent* component)
{
    TooltipComponent& popup = messages.GetPopup();
    // The target bounds, offset and side flags are the input of PlaceNextToTarget, so they are set
    // before it. Reset them for each component, or the previous one's placement would carry over.
    popup.mTargetBounds = component->getScreenBounds();
    const auto [x, y] = component->GetPopupPosition();
    popup.mOffset = {x, y};
    popup.mOnLeft = false;
    popup.mChooseSide = true;
    popup.PlaceNextToTarget();
    popup.startTimer(MessageManager::kPopupShowDelayMs);
}

void TooltipManagerBase::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "mouseEnter", [&] { ShowNow(component); });
}

void TooltipManagerBase::onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&)
{
    HideTooltip(kExitHideDelayMs);
}

void TooltipManagerBase::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent&)
{
    // A running refresh already follows the dragged value. Otherwise, for example after a hide,
    // the drag takes up the component again and its tooltip appears at the next tick, 50 ms later.
    if (isTimerRunning())
        return;
    mHovered = component;
    startTimer(kRefreshMs);
}

void TooltipManagerBase::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&)
{
}

void TooltipManagerBase::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "click", [&] {
        // An ordinary click shows the tooltip again at once, so a value changed by the click is up
        // to date.
        if (dynamic_cast<IHidesTooltipOnClick*>(component) == nullptr)
        {
            ShowNow(component);
            return;
        }
        HideTooltip(kExitHideDelayMs);
        if (juce::Component* display = GetDisplay())
        {
            // HideTooltip may leave the display visible, for a timed message or a bubble's delay,
            // so it is hidden directly here to clear the way for what the click opens.
            display->setVisible(false);
            display->repaint();
        }
        mHovered = nullptr;
    });
}

void TooltipManagerBase::onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "doubleClick", [&] { ShowNow(component); });
}

void TooltipManagerBase::onSmartComponentDeleted(SmartComponent* component)
{
    // Hiding comes before the erase and clears mHovered, so no later tick uses the deleted
    // component. Erasing the entry keeps the destructor from calling RemoveListener on it.
    if (mHovered == component)
        HideTooltip(kExitHideDelayMs);
    mComponents.erase(component);
    if (mHovered == component)
        mHovered = nullptr;
}

} // namespace JuceKelvoraLib
