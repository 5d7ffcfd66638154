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
    mEvent.reset();
    mEvent.emplace(event.getEventRelativeTo(&mComponent));
    triggerAsyncUpdate();
}

void MouseEnterGroup::Helper::handleAsyncUpdate()
{
    if (mInside == mNotifiedInside || !mEvent.has_value())
        return;
    mNotifiedInside = mInside;
    // The notification may delete the group: nothing of this object is used after it.
    const juce::MouseEvent event = *mEvent;
    if (mInside)
        mOwner.OnMouseEnteredGroup(event);
    else
        mOwner.OnMouseLeftGroup(event);
}
} // namespace JuceKelvoraLib::DeclarativeUI
