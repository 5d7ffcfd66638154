#pragma once

// A lamp that shows a parameter's normalised value as brightness: an image drawn with the
// value as its opacity, or a disc in the background colour with a light in the foreground
// colour whose alpha is the value. Blank until the parameter has been reported once.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Led : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    Led(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
        const std::vector<uint32_t>& paramIds);

    static Led* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;

    // The light's alpha and the image's opacity for a value; a non-finite value counts as 0.
    static uint8_t LightAlphaOf(float value);
    static float OpacityOf(float value);

    bool HasValue() const { return mValueReceived; }

private:
    void PaintLamp(juce::Graphics& graphics);

    bool mValueReceived = false;
};
} // namespace JuceKelvoraLib
