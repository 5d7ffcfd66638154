#pragma once

// A label that shows one parameter as a whole number on a linear scale between two layout
// ends, followed by a unit ("50 %").

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class ParamLabel : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ParamLabel(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId,
               std::string unit, int32_t lowEnd, int32_t highEnd);

    // Bound and showing the current value before the first paint.
    static ParamLabel* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void OnParamValueChanged(uint32_t paramId) override;

    // The text for a normalised value: the truncated scale value, a blank, the unit.
    std::string TextFor(float normalised) const;

    // An integer attribute read by its leading decimal digits ("12abc" is 12, "x" is 0); one
    // outside the 32-bit range fails.
    static int32_t ReadLeadingInteger(const std::string& attributeName, const std::string& text);

private:
    void UpdateText();

    uint32_t mParamId;
    std::string mUnit;
    int32_t mLowEnd;
    int32_t mHighEnd;
};
} // namespace JuceKelvoraLib
