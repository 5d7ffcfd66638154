#pragma once

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"

#include <cstdint>

namespace juce
{
class Colour;
class Graphics;
} // namespace juce

namespace JuceKelvoraLib
{
class IMidiAssignableWatcher;
class IMidiAssignmentManager;

namespace DeclarativeUI
{
class SmartComponent;
}

// The MIDI-learn and mapping overlay state of one bound parameter of a widget. The
// parameter controller keeps it up to date; the widget draws from it.
class MidiAssignable
{
public:
    virtual ~MidiAssignable() = default;

    // Binds the overlay once to its widget and controller, after the view's entries exist.
    // Throws without a parent.
    void Init(IMidiAssignmentManager* manager, DeclarativeUI::SmartComponent* parent,
              IParameterController* controller);
    // Re-binds the overlay to a controller (or to none): its capabilities and its assignment
    // in the current configuration. The modes stay; the selection and current target go.
    void SetController(IParameterController* controller);
    // A widget that keeps its own copy of this state (for a render off the message thread).
    void SetWatcher(IMidiAssignableWatcher* watcher) { mWatcher = watcher; }

    // Each stores only while the parameter allows it, and then repaints the parent, even for
    // the value already stored: the widget shows a state change at once.
    void SetAssignedController(int32_t controller, int32_t channel);
    void SetSelectedForAssignment(bool selected);
    void SetMidiLearnMode(bool on);
    void SetMappingMode(bool on);
    void SetMapTargetMode(bool on);
    void SetCurrentMapTarget(bool current);
    void SetMappedFlag(bool mapped);

    bool IsMidiAssignable() const { return mIsMidiAssignable; }
    bool IsMappable() const { return mIsMappable; }
    bool IsMapTarget() const { return mIsMapTarget; }
    bool IsMidiLearnMode() const { return mMidiLearnMode; }
    bool IsSelectedForAssignment() const { return mSelectedForAssignment; }
    int32_t GetAssignedController() const { return mAssignedController; }
    int32_t GetAssignedChannel() const { return mAssignedChannel; }
    bool IsMappingMode() const { return mMappingMode; }
    bool IsMapTargetMode() const { return mMapTargetMode; }
    bool IsCurrentMapTarget() const { return mIsCurrentMapTarget; }
    bool IsMapped() const { return mIsMapped; }
    IParameterController* GetController() const { return mController; }
    IMidiAssignmentManager* GetManager() const { return mManager; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }

    // While this holds, clicks on the widget belong to the learn or mapping code: no drag,
    // no reset.
    bool IsActive() const
    {
        return (mIsMidiAssignable && mMidiLearnMode) ||
               (mIsMapTarget && (mMappingMode || mMapTargetMode));
    }
    // The parameter is selected, a mode is on and the widget can be used.
    bool IsSelectionShown() const;
    // The widget and all its parents are enabled (false without a parent).
    bool IsParentEnabled() const;
    // Transparent white, or red (assigned, mapped) or blue-violet (not) at alpha 0x7F; the
    // MIDI-learn state wins over the mapping state.
    juce::Colour GetOverlayColour() const;
    // Outlines the widget when this parameter is the one selected or the current map target,
    // then leaves the overlay colour set on the graphics for the widget to fill its own shape
    // with, and answers true; false when there is nothing to show.
    bool PaintOverlay(juce::Graphics& g) const;

private:
    // Reads the parameter's plain CC assignment from the current configuration.
    void LookUpAssignment(const IParameterController& controller);
    void RepaintParent() const;

    bool mIsMidiAssignable = false;
    bool mIsMappable = false;
    bool mIsMapTarget = false;
    bool mIsCurrentMapTarget = false;
    bool mIsMapped = false;
    IParameterController* mController = nullptr;
    IMidiAssignmentManager* mManager = nullptr;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    // Told of every change before the parent's repaint; null for most widgets.
    IMidiAssignableWatcher* mWatcher = nullptr;
    bool mSelectedForAssignment = false;
    bool mMidiLearnMode = false;
    bool mMappingMode = false;
    bool mMapTargetMode = false;
    int32_t mAssignedController = -1;
    int32_t mAssignedChannel = -1;
};
} // namespace JuceKelvoraLib
