#include "jucekelvoralib/src/widgets/indicators/ParamLabel.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

ParamLabel::ParamLabel(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId,
                       std::string unit, int32_t lowEnd, int32_t highEnd)
    : SmartComponent(name),
      IViewControlled(generator, paramId, this),
      mParamId(paramId),
      mUnit(std::move(unit)),
      mLowEnd(lowEnd),
      mHighEnd(highEnd)
{
}

int32_t ParamLabel::ReadLeadingInteger(const std::string& attributeName, const std::string& text)
{
    // As the C reader: leading blanks, an optional sign, then digits; nothing else counts.
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (start < text.size() && text[start] == '+')
        ++start;
    int32_t value = 0;
    const char* first = text.data() + start;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        THROW_EXCEPTION("attribute " + attributeName + " too big: " + std::string(first, end) + " (max 2147483647)");
    return error == std::errc() ? value : 0;
}

ParamLabel* ParamLabel::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const std::string unit = Utils::GetStringAttribute("unit", node, style, shared.mStringConstants, "");
    auto required = [&](const char* attributeName) {
        const XmlTools::Attribute* attribute = Utils::FindAttribute(attributeName, node, style);
        XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, attributeName, "");
        return ReadLeadingInteger(attributeName, LayoutXml::ValueOf(attribute));
    };
    const int32_t lowEnd = required("min-val");
    const int32_t highEnd = required("max-val");
    auto label = std::make_unique<ParamLabel>(name, shared.mBuilder, params.mParamId, unit, lowEnd, highEnd);
    label->UpdateText();
    ParametersAttributes::ApplyTooltipOptions(params, label.get(), *label, shared);
    return label.release();
}

std::string ParamLabel::TextFor(float normalised) const
{
    // Single precision, as the scale is defined: a double product shows 0.29 of 0..100 as 28.
    const float span = static_cast<float>(mHighEnd) - static_cast<float>(mLowEnd);
    const float product = normalised * span;
    const float scaled = std::trunc(product + static_cast<float>(mLowEnd));
    // A float near the 32-bit ends rounds past them (2^31 for 2147483647): the shown number
    // stays a 32-bit one.
    const double bounded = std::clamp(static_cast<double>(scaled), static_cast<double>(INT32_MIN),
                                      static_cast<double>(INT32_MAX));
    const long long whole = std::isfinite(scaled) ? static_cast<long long>(bounded) : 0;
    return std::to_string(whole) + " " + mUnit;
}

void ParamLabel::UpdateText()
{
    const std::string text = TextFor(GetParamController(kCurrentParamId)->GetValue());
    juce::Component::SafePointer<juce::Component> self(this);
    SetText(text);
    if (self != nullptr)
        repaint();
}

void ParamLabel::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] { UpdateText(); });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateParamLabel(const SWidgetArgs& args)
{
    return ParamLabel::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
