#pragma once

// A passive picture of a reverb's room: a wire-frame box in perspective whose size follows the
// first parameter and whose fill opacity follows the second.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ReverbScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ReverbScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<uint32_t>& paramIds, juce::Colour colour);

    static ReverbScreen* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;

    // The fill's alpha for a fill value: half of it, in 8 bits.
    static uint8_t FillAlphaOf(float fillValue);
    // The front and back faces of the box for these values in a W x H component.
    static void BoxOf(int width, int height, float sizeValue, juce::Rectangle<int>& front, juce::Rectangle<int>& back);

private:
    float mSizeValue = 0.0f;
    float mFillValue = 0.0f;
    std::vector<uint32_t> mParamIds;
    juce::Colour mColour;
};
} // namespace JuceKelvoraLib
