#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "jucekelvoralib/src/DeclarativeUI/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace JuceKelvoraLib::SliderViews
{
juce::Colour ParseHexColour(const std::string& text)
{
    try
    {
        return juce::Colour(static_cast<uint32_t>(std::stoul(text, nullptr, 16) & 0xFFFFFFFFul));
    }
    catch (const std::exception&)
    {
        return juce::Colour(DeclarativeUI::kUnsetColour);
    }
}

float ReadFiniteFloat(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, float fallback,
                      const DeclarativeUI::SShared& shared)
{
    const float value = DeclarativeUI::UIBuilderUtils::GetFloatAttribute(name, node, style, fallback, shared.mConstants,
                                                                         std::numeric_limits<float>::max());
    if (!std::isfinite(value))
        throw CException(std::string("attribute ") + name + " is not a finite number", kErrorSource, __LINE__);
    return value;
}
} // namespace JuceKelvoraLib::SliderViews
