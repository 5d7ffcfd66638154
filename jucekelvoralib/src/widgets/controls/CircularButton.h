#pragma once

// A momentary button on a discrete parameter: each click moves the parameter by "step" of its
// values, wrapping at the ends or stopping there. Its look shows the press, not the value.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class CircularButton : public Button, public DeclarativeUI::IViewControlled
{
public:
    CircularButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<uint32_t>& paramIds, int step, bool wrap);

    static CircularButton* Create(const XmlTools::Node* node, const std::string& name,
                                  IMidiAssignmentManager* midiAssignments, DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& event) override { Button::mouseEnter(event); }
    void mouseExit(const juce::MouseEvent& event) override { Button::mouseExit(event); }
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    // Changes of the parameter from elsewhere leave the button as it is.
    void OnParamValueChanged(uint32_t /*paramId*/) override {}

    // Moves the parameter by the step, as one gesture.
    void Step();
    int GetStep() const { return mStep; }
    bool GetWrap() const { return mWrap; }

private:
    bool IsInAssignmentMode() const;
    IParameterController* CurrentController();

    int mStep;
    bool mWrap;
};
} // namespace JuceKelvoraLib
