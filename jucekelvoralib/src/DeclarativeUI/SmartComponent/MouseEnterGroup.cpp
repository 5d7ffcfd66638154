/*
 * Turns the enter and exit events of a component tree into single group notifications. The
 * constructor registers the helper for nested children too, Record keeps the latest event of a
 * burst, and handleAsyncUpdate compares the settled state with the last one notified.
 */
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/MouseEnterGroup.h"

namespace JuceKelvoraLib::DeclarativeUI
{
MouseEnterGroup::MouseEnterGroup(juce::Component& component) : mComponent(component), mHelper(*this, component)
{
    mComponent.addMouseListener(&mHelper, true);
}

MouseEnterGroup::~MouseEnterGroup()
{
    mComponent.removeMouseListener(&mHelper);
}

void MouseEnterGroup::Helper::Record(bool inside, const juce::MouseEvent& event)
{
    mInside = inside;
    // juce::MouseEvent has const members and cannot be assigned, so the kept event is rebuilt in
    // place.
    mEvent.reset();
    mEvent.emplace(event.getEventRelativeTo(&mComponent));
    mOrigin = event.originalComponent;
    triggerAsyncUpdate();
}

juce::MouseEvent MouseEnterGroup::Helper::EventFromOwner() const
{
    const juce::MouseEvent& kept = *mEvent;
    return juce::MouseEvent(kept.source, kept.position, kept.mods, kept.pressure, kept.orientation, kept.rotation,
                            kept.tiltX, kept.tiltY, &mComponent, &mComponent, kept.eventTime,
                            kept.mouseDownPosition, kept.mouseDownTime, kept.getNumberOfClicks(),
                            kept.mouseWasDraggedSinceMouseDown());
}

void MouseEnterGroup::Helper::handleAsyncUpdate()
{
    // Leaving child A and entering child B in one turn ends with mInside true, equal to
    // mNotifiedInside, so nothing is sent.
    if (mInside == mNotifiedInside || !mEvent.has_value())
        return;
    mNotifiedInside = mInside;
    // The notification may delete the group: nothing of this object is used after it.
    const juce::MouseEvent event = mOrigin != nullptr ? *mEvent : EventFromOwner();
    if (mInside)
        mOwner.OnMouseEnteredGroup(event);
    else
        mOwner.OnMouseLeftGroup(event);
}
} // namespace JuceKelvoraLib::DeclarativeUI
