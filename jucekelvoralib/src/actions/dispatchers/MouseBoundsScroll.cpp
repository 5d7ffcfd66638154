/*
 * Finds the dragged editor and the ruler by name, then scrolls the ruler while a drag goes past
 * the view. A drag event runs one step at once and starts the timer if it is idle. Each step first
 * replays the kept drag, shifted by the previous scroll, then measures a new scroll and applies
 * it, with mStep carrying the amount from one step to the next. Releasing the mouse stops the
 * timer, as does the loss of the editor or the ruler.
 */
#include "jucekelvoralib/src/actions/dispatchers/MouseBoundsScroll.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"
#include "jucekelvoralib/src/actions/ActionAttributes.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include "basictools/Exception.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
SmartComponent* FindBuilt(const SShared& shared, const std::string& name)
{
    // Only components already registered under their name are found; callers treat null as a
    // layout error.
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : found->second;
}
} // namespace

MouseBoundsScroll* MouseBoundsScroll::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const std::string draggedName = ResolveConstant(ActionAttributes::RequiredText(element, "dragged-comp"), shared.mStringConstants);
    SmartComponent* dragged = FindBuilt(shared, draggedName);
    if (dragged == nullptr)
        throw CException("Dragged Comp " + draggedName + " not found for MouseBoundsScroll " + name, "Create",
                         __LINE__);
    if (dynamic_cast<IMouseBoundsScrollComp*>(dragged) == nullptr)
        throw CException("Dragged Comp " + draggedName + " is not a IMouseDragAutoComp ", "Create", __LINE__);
    const std::string rulerText = ActionAttributes::RequiredText(element, "time-ruler");
    const std::string rulerName = ResolveConstant(rulerText, shared.mStringConstants);
    SmartComponent* rulerComponent = FindBuilt(shared, rulerName);
    if (rulerComponent == nullptr)
        throw CException("TimeRuler " + rulerName + " not found for MouseBoundsScroll " + name, "Create", __LINE__);
    auto* ruler = dynamic_cast<TimeRuler*>(rulerComponent);
    if (ruler == nullptr)
        throw CException("TimerRuler " + rulerText + " is not a TimeRuler ", "Create", __LINE__);
    return new MouseBoundsScroll(name, ruler, dragged);
}

MouseBoundsScroll::MouseBoundsScroll(const std::string& name, TimeRuler* timeRuler, SmartComponent* draggedComp)
    : ISmartComponentListener(name), mTimeRuler(timeRuler), mDraggedComp(draggedComp)
{
    if (draggedComp == nullptr)
        throw CException("Dragged Comp  is NULL ", "MouseBoundsScroll", __LINE__);
    mScrollComp = dynamic_cast<IMouseBoundsScrollComp*>(draggedComp);
    if (mScrollComp == nullptr)
        throw CException("Dragged Comp " + draggedComp->getName().toStdString() + " is not a IMouseDragAutoComp ",
                         "MouseBoundsScroll", __LINE__);
    // Registered last, so a constructor that throws has not added itself to the editor.
    draggedComp->AddListener(this);
}

// The listener base leaves the editor when it is still known.
MouseBoundsScroll::~MouseBoundsScroll()
{
    // Stopped while the members used by the callback still exist; the Timer base is destroyed
    // after them.
    stopTimer();
}

bool MouseBoundsScroll::Alive()
{
    // mScrollComp is a plain pointer into the same editor and does not notice its deletion, so it
    // is dropped once the watched pointer is null.
    if (mDraggedComp == nullptr)
        mScrollComp = nullptr;
    if (mScrollComp != nullptr && mTimeRuler != nullptr)
        return true;
    stopTimer();
    return false;
}

int MouseBoundsScroll::ScrollStep()
{
    // Call only after Alive has returned true, as both pointers are used directly. A diameter of 9
    // gives a margin of 4, and a missing point gives 0.
    const DraggablePoint* point = mScrollComp->GetScrolledPoint(mScrollComp->mDraggedIndex);
    const int margin = point == nullptr ? 0 : static_cast<int>(0.5f * point->mDiameter);
    return mTimeRuler->ClampScrollDelta(mScrollComp->mLastDragX, margin);
}

void MouseBoundsScroll::onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&)
{
    if (!Alive())
        return;
    // The replayed drag can come back here through the editor; the flag keeps it from starting a
    // step inside a step.
    if (!mInTimerCallback)
        timerCallback();
    // Starting a running timer again would reset its countdown, so drags closer together than the
    // interval would hold it off. Alive is asked again because the step above may have deleted a
    // component.
    if (isTimerRunning() || !Alive())
        return;
    mStep = ScrollStep();
    startTimer(kIntervalMs);
}

void MouseBoundsScroll::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&)
{
    stopTimer();
}

void MouseBoundsScroll::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != mDraggedComp.getComponent())
        return;
    mScrollComp = nullptr;
    mDraggedComp = nullptr;
}

void MouseBoundsScroll::timerCallback()
{
    if (!Alive())
        return;
    // Cleared after the guarded body, so the early return inside the lambda, which leaves only the
    // lambda, still reaches the reset.
    mInTimerCallback = true;
    Guarded("timerCallback", [&] {
        if (mStep != 0 && mScrollComp->mDraggedIndex != -1 && mScrollComp->mLastDragEvent != nullptr)
        {
            if (DraggablePoint* point = mScrollComp->GetScrolledPoint(mScrollComp->mDraggedIndex))
            {
                // The ruler has moved by mStep since the last replay. A start at 300 with a step
                // of 10 becomes 290, so the same mouse position counts as 10 further along.
                point->mDragStartX -= mStep;
                // A copy: the replayed drag makes the editor replace its kept event.
                const juce::MouseEvent event(*mScrollComp->mLastDragEvent);
                point->mouseDrag(event);
            }
        }
        // The replay may have deleted the editor or the ruler.
        if (!Alive())
            return;
        // Measured after the replay, which may change the last drag position. A step of 0 leaves
        // the timer running, so scrolling can resume before the button is released.
        mStep = ScrollStep();
        if (mStep != 0)
            mTimeRuler->ScrollBy(mStep);
    });
    mInTimerCallback = false;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateMouseBoundsScroll(const SActionArgs& args)
{
    return MouseBoundsScroll::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
