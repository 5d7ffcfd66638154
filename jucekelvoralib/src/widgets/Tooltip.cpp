// The tooltip managers' common part: registrations, the 50 ms refresh, hiding, and the
// mouse handlers that the text and parameter managers keep.

#include "jucekelvoralib/src/widgets/Tooltip.h"

#include "jucekelvoralib/src/widgets/MessageManager.h"

#include "basictools/Log.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

template <class T>
TooltipManager<T>::TooltipManager(juce::Component* display)
    : ISmartComponentListener("Tooltip_Listener"), mDisplay(display)
{
}

template <class T>
TooltipManager<T>::~TooltipManager()
{
    HideTooltip(kExitHideDelayMs);
    for (const auto& [component, data] : mComponents)
        component->RemoveListener(this);
    mComponents.clear();
    stopTimer();
}

template <class T>
void TooltipManager<T>::AddComponent(SmartComponent* component, T* data)
{
    if (component == nullptr || !mComponents.emplace(component, data).second)
        return;
    component->AddListener(this);
}

template <class T>
bool TooltipManager<T>::IsRegistered(const SmartComponent* component) const
{
    return mComponents.count(const_cast<SmartComponent*>(component)) != 0;
}

template <class T>
T* TooltipManager<T>::FindRegisteredData(const SmartComponent* component) const
{
    const auto found = mComponents.find(const_cast<SmartComponent*>(component));
    return found == mComponents.end() ? nullptr : found->second;
}

template <class T>
MessageManager* TooltipManager<T>::GetMessageManager() const
{
    return dynamic_cast<MessageManager*>(mDisplay.getComponent());
}

template <class T>
Tooltip* TooltipManager<T>::GetBubble() const
{
    return dynamic_cast<Tooltip*>(mDisplay.getComponent());
}

template <class T>
void TooltipManager<T>::Guarded(const SmartComponent* component, const char* where,
                                const std::function<void()>& call)
{
    try
    {
        call();
        return;
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Tooltip of ",
                                          component != nullptr ? component->getName().toStdString() : "?", " ",
                                          where, ": ", error.what());
    }
    catch (...)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Tooltip of ",
                                          component != nullptr ? component->getName().toStdString() : "?", " ",
                                          where, ": unknown exception");
    }
    HideTooltip(0);
}

template <class T>
void TooltipManager<T>::timerCallback()
{
    Guarded(mHovered, "timerCallback", [this] {
        if (mHovered != nullptr)
        {
            const auto found = mComponents.find(mHovered);
            if (found != mComponents.end())
                ShowTooltip(found->second);
            else
                CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Tooltip.cpp:186 [ timerCallback ] ",
                                                  "Component " + mHovered->getName().toStdString() +
                                                      " not found in map, should never happen");
        }
        // A shown tooltip follows its value until it is hidden.
        startTimer(kRefreshMs);
    });
}

template <class T>
void TooltipManager<T>::HideTooltip(int delayMs)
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

template <class T>
void TooltipManager<T>::ShowNow(SmartComponent* component)
{
    mHovered = component;
    timerCallback();
}

template <class T>
void TooltipManager<T>::PreparePopup(MessageManager& messages, SmartComponent* component)
{
    TooltipComponent& popup = messages.GetPopup();
    popup.mTargetBounds = component->getScreenBounds();
    const auto [x, y] = component->GetPopupPosition();
    popup.mOffset = {x, y};
    popup.mOnLeft = false;
    popup.mChooseSide = true;
    popup.PlaceNextToTarget();
    popup.startTimer(MessageManager::kPopupShowDelayMs);
}

template <class T>
void TooltipManager<T>::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "mouseEnter", [&] { ShowNow(component); });
}

template <class T>
void TooltipManager<T>::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "mouseExit", [&] { HideTooltip(kExitHideDelayMs); });
}

template <class T>
void TooltipManager<T>::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "mouseDrag", [&] {
        if (isTimerRunning())
            return;
        mHovered = component;
        startTimer(kRefreshMs);
    });
}

template <class T>
void TooltipManager<T>::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&)
{
}

template <class T>
void TooltipManager<T>::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "click", [&] {
        if (dynamic_cast<IHidesTooltipOnClick*>(component) == nullptr)
        {
            ShowNow(component);
            return;
        }
        HideTooltip(kExitHideDelayMs);
        if (juce::Component* display = GetDisplay())
        {
            display->setVisible(false);
            display->repaint();
        }
        mHovered = nullptr;
    });
}

template <class T>
void TooltipManager<T>::onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded(component, "doubleClick", [&] { ShowNow(component); });
}

template <class T>
void TooltipManager<T>::onSmartComponentDeleted(SmartComponent* component)
{
    Guarded(component, "deleted", [&] {
        if (mHovered == component)
            HideTooltip(kExitHideDelayMs);
    });
    mComponents.erase(component);
    if (mHovered == component)
        mHovered = nullptr;
}

template class TooltipManager<SmartComponent>;
template class TooltipManager<IViewControlled>;
} // namespace JuceKelvoraLib
