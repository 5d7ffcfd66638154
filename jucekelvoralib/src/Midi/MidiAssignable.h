#pragma once

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"

#include "basictools/Exception.h"

#include <cstdint>

namespace juce
{
class Colour;
class Graphics;
} // namespace juce

namespace JuceKelvoraLib
{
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
    void Init(IMidiAssignmentManager* manager, DeclarativeUI::SmartComponent* parent,
              IParameterController* controller)
    {
        if (parent == nullptr)
            throw CException("Cannot have a parent null", "Init", __LINE__);
        mManager = manager;
        mParent = parent;
        SetController(controller);
    }

    // Binds the overlay to a controller (or to none) and takes its capabilities.
    void SetController(IParameterController* controller)
    {
        mController = controller;
        mIsMidiAssignable = controller != nullptr && controller->IsMidiAssignable();
        mIsMappable = controller != nullptr && controller->IsMappable();
        mIsMapTarget = controller != nullptr && controller->IsMacroAssignable();
        mSelectedForAssignment = false;
        mIsCurrentMapTarget = false;
        if (controller != nullptr)
            controller->mMidiAssignable = this;
    }

    void SetMidiLearnMode(bool on) { mMidiLearnMode = on; }
    void SetSelectedForAssignment(bool selected) { mSelectedForAssignment = selected; }
    void SetAssignedController(int32_t controller, int32_t channel)
    {
        mAssignedController = controller;
        mAssignedChannel = channel;
    }
    void SetMacroMappingMode(bool on) { mMappingMode = on; }
    void SetHardwareMappingMode(bool on) { mMapTargetMode = on; }
    void SetMappedToCurrent(bool current) { mIsCurrentMapTarget = current; }
    void SetMappedFlag(bool mapped) { mIsMapped = mapped; }

    bool IsMidiAssignable() const { return mIsMidiAssignable; }
    bool IsMappable() const { return mIsMappable; }
    bool IsMapTarget() const { return mIsMapTarget; }
    bool IsMidiLearnMode() const { return mMidiLearnMode; }
    bool IsSelectedForAssignment() const { return mSelectedForAssignment; }
    int32_t GetAssignedController() const { return mAssignedController; }
    int32_t GetAssignedChannel() const { return mAssignedChannel; }
    bool IsMacroMappingMode() const { return mMappingMode; }
    bool IsHardwareMappingMode() const { return mMapTargetMode; }
    bool IsMappedToCurrent() const { return mIsCurrentMapTarget; }
    bool IsMapped() const { return mIsMapped; }
    IParameterController* GetController() const { return mController; }
    IMidiAssignmentManager* GetManager() const { return mManager; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }

    // While this holds, clicks on the widget belong to the learn code: no drag, no reset.
    bool IsLearningOrMapping() const
    {
        return (mIsMidiAssignable && mMidiLearnMode) ||
               (mIsMappable && (mMappingMode || mMapTargetMode));
    }
    // Any of the three modes is on, whatever this parameter allows.
    bool IsAnyLearnModeOn() const { return mMidiLearnMode || mMappingMode || mMapTargetMode; }
    // The widget and all its parents are enabled (false without a parent).
    bool IsParentEnabled() const;
    // Transparent white, or red / blue-violet at alpha 0x7F for the learn and mapping state.
    juce::Colour GetLearnOverlayColour() const;
    // Outlines the widget when this parameter is the one selected or mapped to the current
    // source, then leaves the overlay colour set on the graphics and answers true; false when
    // there is nothing to show.
    bool PaintOverlay(juce::Graphics& g) const;

private:
    bool mIsMidiAssignable = false;
    bool mIsMappable = false;
    bool mIsMapTarget = false;
    bool mIsCurrentMapTarget = false;
    bool mIsMapped = false;
    IParameterController* mController = nullptr;
    IMidiAssignmentManager* mManager = nullptr;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    bool mSelectedForAssignment = false;
    bool mMidiLearnMode = false;
    bool mMappingMode = false;
    bool mMapTargetMode = false;
    int32_t mAssignedController = -1;
    int32_t mAssignedChannel = -1;
};
} // namespace JuceKelvoraLib
