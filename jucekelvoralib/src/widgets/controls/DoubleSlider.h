#pragma once

// A classic slider bound to two parameters: a plain drag edits the first; a press with Shift,
// Ctrl or the right button edits the second until the release, after which the first is
// shown again.

#include "jucekelvoralib/src/widgets/controls/Slider.h"

namespace JuceKelvoraLib
{
class DoubleSlider : public Slider
{
public:
    DoubleSlider(const std::string& name, const SSliderAttribute& attributes,
                 DeclarativeUI::IParameterControllerGenerator* generator, unsigned paramId);

    static DoubleSlider* Create(const XmlTools::Node* node, const std::string& name,
                                IMidiAssignmentManager* midiListener, DeclarativeUI::SShared& shared);

    // Binds the slider's view to parameter 0 or 1.
    void SelectParam(int index);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    float GetDragSensitivity(const juce::MouseEvent& event) override;

private:
    // Selects the second parameter for a modified press and tells its controller.
    void SelectForModifiers(const juce::MouseEvent& event);
};
} // namespace JuceKelvoraLib
