#pragma once

// The display of the instrument's three spread amounts: per amount a dark bar with a
// translucent cyan segment centred on it, growing symmetrically from nothing (0.5) to two
// thirds of the width (0 or 1), a dot at each end, and the labels "OSC", "FILTER" and "LFO"
// above the bars. Painted in software; no drawable background, border or image.
//
// For the UI builder ("spread-visualizer"): SpreadVisualizer(name, generator, attributes)
// with ParamAttributesWithExpectedNames{ SpreadVisualizer::RoleNames(), the layout's role
// names, its ids } as ReadMultiParam reads them; a role outside the three throws the component
// name + " : unsupported parameter " + the role. Roles, rows: "OscSpread" top,
// "FilterSpread" middle, "LFOSpread" bottom. The label font is the drawable's (font-size
// honoured).

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <string>
#include <vector>

namespace Vexo
{
class SpreadVisualizer : public JuceKelvoraLib::DeclarativeUI::SmartComponent,
                         public JuceKelvoraLib::DeclarativeUI::IViewControlledWithParamList
{
public:
    // Slots 0, 1, 2.
    static const std::vector<std::string>& RoleNames();

    static constexpr juce::uint32 kBarColour = 0xff2f2e2du;
    static constexpr juce::uint32 kSegmentColour = 0x3f6ce8fdu;
    static constexpr juce::uint32 kDotColour = 0xff6ce8fdu;
    static constexpr juce::uint32 kLabelColour = 0xe6ffffffu;

    SpreadVisualizer(const std::string& name, JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator* generator,
                     const JuceKelvoraLib::ParamAttributesWithExpectedNames& attributes);

    void PaintBackground(juce::Graphics& graphics) override;
    // Any bound parameter: the whole display is painted anew.
    void OnParamValueChanged(uint32_t paramId) override;

    // The value of a role's slot (0 osc, 1 LFO, 2 filter) as the paint reads it.
    float GetSlotValue(size_t slot);
};
} // namespace Vexo
