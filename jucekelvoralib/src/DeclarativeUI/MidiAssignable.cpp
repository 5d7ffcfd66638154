/*
 * Keeps the overlay state of one parameter and works out what the widget draws for it. Init stores
 * the manager and parent and then binds the controller, which supplies the capabilities and,
 * through the manager, the current assignment. The setters are gated by those capabilities and end
 * in RepaintParent, which tells the watcher and repaints the widget. When painting, PaintOverlay
 * combines modes, selection and assignment into an outline and a fill colour.
 */
#include "jucekelvoralib/src/DeclarativeUI/MidiAssignable.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignableWatcher.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"

#include "basictools/Exception.h"

#include <juce_graphics/juce_graphics.h>

namespace JuceKelvoraLib
{
namespace
{
constexpr uint32_t kAssignedColour = 0x7FFF0000u;
constexpr uint32_t kUnassignedColour = 0x7F8A2BE2u;
// Alpha is zero, so filling with this colour leaves the widget's look unchanged.
constexpr uint32_t kNotSet = 0x00FFFFFFu;
// Controllers 0..127, then channel aftertouch and pitch bend.
constexpr int32_t kLastController = 129;
// Channels count from 0 here, so 15 is the sixteenth MIDI channel.
constexpr int32_t kLastChannel = 15;
} // namespace

void MidiAssignable::Init(IMidiAssignmentManager* manager, DeclarativeUI::SmartComponent* parent,
                          IParameterController* controller)
{
    if (parent == nullptr)
        throw CException("Cannot have a parent null", "Init", __LINE__);
    // Manager and parent must be stored before SetController, which reads both: without the parent
    // the parameter would count as not assignable, and without the manager no assignment would be
    // looked up.
    mManager = manager;
    mParent = parent;
    SetController(controller);
}

void MidiAssignable::SetController(IParameterController* controller)
{
    mController = controller;
    mIsMidiAssignable = controller != nullptr && mParent != nullptr && controller->IsMidiAssignable();
    if (controller != nullptr)
    {
        // The link runs both ways: the controller gets a pointer to this object so that it can
        // reach the overlay.
        controller->mMidiAssignable = this;
        LookUpAssignment(*controller);
    }
    if (mIsMidiAssignable)
        RepaintParent();
    mIsMappable = controller != nullptr && controller->IsMappable();
    mIsMapTarget = controller != nullptr && controller->IsMapTarget();
    mIsCurrentMapTarget = false;
    mSelectedForAssignment = false;
}

void MidiAssignable::LookUpAssignment(const IParameterController& controller)
{
    // Without a manager the assignment stored earlier stays as it is.
    if (mManager == nullptr)
        return;
    int32_t number = -1;
    int32_t channel = -1;
    mManager->GetCurrentConfig(false).FindControllerForParam(controller.mParamId, number, channel);
    // The configuration comes from files: what no controller can be shows as unassigned.
    if (number < 0 || number > kLastController || channel < 0 || channel > kLastChannel)
        number = channel = -1;
    // Number and channel are dropped together: controller 74 on channel 16 is stored as -1 and -1,
    // because GetOverlayColour judges by the number alone.
    mAssignedController = number;
    mAssignedChannel = channel;
}

void MidiAssignable::RepaintParent() const
{
    if (mParent == nullptr)
        return;
    // The watcher comes first, so its copy can be current by the time the widget paints.
    if (mWatcher != nullptr)
        mWatcher->OnMidiAssignableChanged();
    mParent->repaint();
}

void MidiAssignable::SetAssignedController(int32_t controller, int32_t channel)
{
    if (!mIsMidiAssignable)
        return;
    mAssignedController = controller;
    mAssignedChannel = channel;
    RepaintParent();
}

void MidiAssignable::SetSelectedForAssignment(bool selected)
{
    // Selection serves both MIDI learn and mapping, so either capability is enough.
    if (!mIsMidiAssignable && !mIsMappable)
        return;
    mSelectedForAssignment = selected;
    RepaintParent();
}

void MidiAssignable::SetMidiLearnMode(bool on)
{
    if (!mIsMidiAssignable)
        return;
    mMidiLearnMode = on;
    RepaintParent();
}

void MidiAssignable::SetMappingMode(bool on)
{
    if (!mIsMappable && !mIsMapTarget)
        return;
    mMappingMode = on;
    RepaintParent();
}

void MidiAssignable::SetMapTargetMode(bool on)
{
    if (!mIsMapTarget)
        return;
    mMapTargetMode = on;
    RepaintParent();
}

void MidiAssignable::SetCurrentMapTarget(bool current)
{
    if (!mIsMapTarget)
        return;
    mIsCurrentMapTarget = current;
    RepaintParent();
}

void MidiAssignable::SetMappedFlag(bool mapped)
{
    if (!mIsMapTarget)
        return;
    mIsMapped = mapped;
    RepaintParent();
}

bool MidiAssignable::IsParentEnabled() const
{
    if (mParent == nullptr)
        return false;
    for (const juce::Component* c = mParent; c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return false;
    return true;
}

bool MidiAssignable::IsSelectionShown() const
{
    return mSelectedForAssignment && (mMidiLearnMode || mMappingMode || mMapTargetMode) && IsParentEnabled();
}

juce::Colour MidiAssignable::GetOverlayColour() const
{
    uint32_t colour = kNotSet;
    // Modes outlive a change of controller, so the capability is tested along with the mode. A
    // parameter that is only mappable, not a target, keeps the transparent colour in the mapping
    // modes.
    if (mIsMapTarget && (mMappingMode || mMapTargetMode))
        colour = mIsMapped || mIsCurrentMapTarget ? kAssignedColour : kUnassignedColour;
    // Comes second so that it overrides: a mapped target without a MIDI controller is red in
    // mapping mode, but turns blue-violet once learn mode is on as well.
    if (mMidiLearnMode && mIsMidiAssignable)
        colour = mAssignedController != -1 ? kAssignedColour : kUnassignedColour;
    return juce::Colour(colour);
}

bool MidiAssignable::PaintOverlay(juce::Graphics& g) const
{
    if (mManager == nullptr || mParent == nullptr || !IsParentEnabled() ||
        !(mMidiLearnMode || mMappingMode || mMapTargetMode))
        return false;
    if (mSelectedForAssignment || mIsCurrentMapTarget)
    {
        g.setColour(juce::Colour(0xFF000000u));
        // The inset of 1 keeps the 2 pixel stroke inside the widget: at width 40 the line is
        // centred on 1 and 39 and covers 0 to 2 and 38 to 40.
        g.drawRoundedRectangle(1.0f, 1.0f, static_cast<float>(mParent->getWidth() - 2),
                               static_cast<float>(mParent->getHeight() - 2), 1.0f, 2.0f);
    }
    // Has to be the last colour set, since the caller fills its shape with it after the black
    // outline.
    g.setColour(GetOverlayColour());
    return true;
}
} // namespace JuceKelvoraLib
