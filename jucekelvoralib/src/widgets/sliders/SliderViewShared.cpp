/*
 * Turns layout and signal text into checked values for the sliders: colours, flags and floats.
 * Colour texts fail softly, as an empty optional, the unset colour or a log line with the target
 * kept. The float readers throw instead, and are layered: one finite read with a maximum, then a
 * sign check for sizes and unit values.
 */
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace JuceKelvoraLib::SliderViews
{
std::optional<juce::Colour> ReadHexColour(const std::string& text)
{
    try
    {
        // The top byte is alpha, so "FF8000" gives 0x00FF8000, fully transparent, while "FFFF8000"
        // gives an opaque colour.
        return juce::Colour(static_cast<uint32_t>(std::stoul(text, nullptr, 16) & 0xFFFFFFFFul));
    }
    catch (const std::exception&)
    {
        // No digits and out of range both throw types derived from std::exception, so one handler
        // covers them.
        return std::nullopt;
    }
}

juce::Colour ParseHexColour(const std::string& text)
{
    // A text that spells kUnsetColour itself also counts as not set for IsSet.
    return ReadHexColour(text).value_or(juce::Colour(DeclarativeUI::kUnsetColour));
}

void SetColourFromSlot(juce::Colour& target, const std::string& text, const std::string& componentName,
                       const char* slotName)
{
    if (const std::optional<juce::Colour> colour = ReadHexColour(text))
        target = *colour;
    else
        CLog::Instance()->Log("gui", CLog::kError, "SliderViewShared.cpp:", __LINE__, " [ ", slotName, " ] ",
                              componentName, ": not a hexadecimal colour: '", text, "'");
}

const XmlTools::Node* PredefinedStyleOf(const XmlTools::Node* node, const DeclarativeUI::SShared& shared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    // The style is what is being looked up here, so null is passed for it and the name comes from
    // the element.
    return Utils::GetPredefinedStyleNode(Utils::FindAttribute("predefined-style", node, nullptr),
                                         shared.mPredefinedStyles, shared.mStringConstants);
}

bool ReadFlag(const char* name, const XmlTools::Node* node, const XmlTools::Node* style,
              const DeclarativeUI::SShared& shared, bool fallback)
{
    const XmlTools::Attribute* found = DeclarativeUI::UIBuilderUtils::FindAttribute(name, node, style);
    return found != nullptr ? XmlTools::GetBoolAttributeWithConstants(found, name, shared.mConstants) : fallback;
}

namespace
{
float ReadFiniteFloatUpTo(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, float fallback,
                          const DeclarativeUI::SShared& shared, float maximum)
{
    const float value =
        DeclarativeUI::UIBuilderUtils::GetFloatAttribute(name, node, style, fallback, shared.mConstants, maximum);
    // Needed besides the maximum: NaN fails every comparison and minus infinity lies below any
    // maximum.
    if (!std::isfinite(value))
        throw CException(std::string("attribute ") + name + " is not a finite number", kErrorSource, __LINE__);
    return value;
}

float NotNegative(const char* name, float value)
{
    // NaN would pass this test, so callers hand in values already checked as finite.
    if (value < 0.0f)
        throw CException(std::string("attribute ") + name + " is negative: " + std::to_string(value), kErrorSource,
                         __LINE__);
    return value;
}
} // namespace

float ReadFiniteFloat(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, float fallback,
                      const DeclarativeUI::SShared& shared)
{
    return ReadFiniteFloatUpTo(name, node, style, fallback, shared, std::numeric_limits<float>::max());
}

float ReadSize(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, float fallback,
               const DeclarativeUI::SShared& shared)
{
    return NotNegative(name, ReadFiniteFloat(name, node, style, fallback, shared));
}

float ReadUnitFloat(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, float fallback,
                    const DeclarativeUI::SShared& shared)
{
    // The maximum bounds the top and NotNegative the bottom: 0 and 1 pass, -0.1 throws.
    return NotNegative(name, ReadFiniteFloatUpTo(name, node, style, fallback, shared, 1.0f));
}
} // namespace JuceKelvoraLib::SliderViews
