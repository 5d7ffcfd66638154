/*
 * Declares a display in which parameter notices update the text and the remembered percentage, and
 * painting only draws them.
 */
#pragma once

// A text display of a parameter as a whole percentage; it measures nothing itself.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class CpuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    CpuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<uint32_t>& paramIds);

    static CpuMeter* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;

    int GetLastPercent() const { return mLastPercent; }

private:
    // The percentage last turned into text; OnParamValueChanged compares against it to skip
    // repeats, and values it cannot convert also count as 0.
    int mLastPercent = 0;
};
} // namespace JuceKelvoraLib
