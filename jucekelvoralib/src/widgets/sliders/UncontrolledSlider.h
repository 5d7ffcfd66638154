#pragma once

// Small horizontal bar sliders bound to no parameter: they keep a position of their own and
// leave reading and writing it to the subclass. Vertical drags edit it, 100 pixels for the
// full range. MidiMinMaxSlider edits one end of the range a MIDI controller drives on its
// parameter, in the current MIDI configuration; its text is that end as a parameter value
// with the unit.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class IParameterController;
class MidiConfigManager;

class IUncontrolledSlider : public DeclarativeUI::SmartComponent
{
public:
    explicit IUncontrolledSlider(const std::string& name);
    ~IUncontrolledSlider() override;

    virtual float GetValue() = 0;
    // May delete the slider (a listener of what it writes may rebuild the slider's owner).
    virtual void SetValue(float value) = 0;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;

    void SetFillColour(juce::Colour colour) { mFillColour = colour; }
    juce::Colour GetFillColour() const { return mFillColour; }
    bool IsDragging() const { return mDragging; }

protected:
    float mPosition = 0.0f;

private:
    // The pointer's y in the top-level component's coordinates.
    int TopLevelY(const juce::MouseEvent& event) const;

    juce::Colour mFillColour{0xFF00FFFFu};
    bool mDragging = false;
    float mDragPosition = -1.0f;
    int32_t mLastPointerY = 0;
};

class MidiMinMaxSlider : public IUncontrolledSlider
{
public:
    enum RangeEnd : int32_t
    {
        kLowerEnd = 0,
        kUpperEnd = 1
    };

    // Neither the configuration nor the controller (which may be null: no text then) is owned;
    // both outlive the slider.
    MidiMinMaxSlider(const std::string& name, MidiConfigManager& configuration, IParameterController* controller,
                     int32_t controllerNumber, int32_t channel, RangeEnd rangeEnd);
    ~MidiMinMaxSlider() override;

    // The name the assignment list gives a row's slider: "Param_" id "_Min_Slider" or "_Max_Slider".
    static std::string NameFor(uint32_t paramId, RangeEnd rangeEnd);

    // Shows the range end the configuration holds now.
    void UpdateText();
    float GetValue() override { return mPosition; }
    // Writes the range end into the current configuration and shows what it then holds.
    void SetValue(float value) override;

    // The value text of a range end: the parameter's mapped value with its precision and unit.
    std::string ValueText(float position) const;
    RangeEnd GetRangeEnd() const { return mRangeEnd; }

private:
    // The assignment's (lower, upper) ends.
    std::pair<float, float> ReadRange() const;

    MidiConfigManager& mConfiguration;
    IParameterController* mController;
    int32_t mControllerNumber;
    int32_t mChannel;
    RangeEnd mRangeEnd;
};
} // namespace JuceKelvoraLib
