#pragma once

// A passive picture of a soft clipper's transfer curve y = tanh(k x) over four quadrants, its
// steepness k following the drive parameter.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class DistortionScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    DistortionScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     uint32_t paramId);

    static DistortionScreen* Create(const XmlTools::Node* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;

    // The curve's steepness for a drive value: 1 at 0 and below, 6 at 1 and above, the table
    // between; a non-finite value counts as 0.
    static float DriveOf(float value);
    float GetThickness() const { return mThickness; }

private:
    uint32_t mParamId;
    float mThickness = 3.0f;
    float mValue = 0.0f;
    // Kept between paints so that a repaint reuses its storage.
    juce::Path mCurve;
};
} // namespace JuceKelvoraLib
