#pragma once

// What the slider views and features share: the colour reader of their colour slots, the
// readers of their sizes and the source the views' layout errors name.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <optional>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

namespace JuceKelvoraLib::SliderViews
{
constexpr const char* kErrorSource = "jucekelvoralib/src/widgets/sliders/SliderViews";

// Hexadecimal ARGB as the standard conversion reads it (an optional "0x", up to the first
// character that is no hexadecimal digit, the low 32 bits); nothing for a text without a
// hexadecimal digit or beyond 64 bits. Never throws: slots call it inside signal dispatch.
std::optional<juce::Colour> ReadHexColour(const std::string& text);
// The same, not set when it reads nothing.
juce::Colour ParseHexColour(const std::string& text);
// The colour a slot received, or the target kept and one "gui" line naming the component.
void SetColourFromSlot(juce::Colour& target, const std::string& text, const std::string& componentName,
                       const char* slotName);

// The element's predefined style node, or null.
const XmlTools::Node* PredefinedStyleOf(const XmlTools::Node* node, const DeclarativeUI::SShared& shared);

// The flag on the element or its style (a constant may stand for it), else the fallback.
bool ReadFlag(const char* name, const XmlTools::Node* node, const XmlTools::Node* style,
              const DeclarativeUI::SShared& shared, bool fallback);

// The float on the element or its style, else the fallback; CException for a value that is
// too big or not finite (a size or angle of inf or NaN would reach the drawing).
float ReadFiniteFloat(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, float fallback,
                      const DeclarativeUI::SShared& shared);

// A size in pixels: finite and not negative, else CException.
float ReadSize(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, float fallback,
               const DeclarativeUI::SShared& shared);

// A position: finite and within 0..1, else CException.
float ReadUnitFloat(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, float fallback,
                    const DeclarativeUI::SShared& shared);

inline bool IsSet(juce::Colour colour)
{
    return colour.getARGB() != DeclarativeUI::kUnsetColour;
}

inline bool IsVisible(juce::Colour colour)
{
    return colour.getAlpha() != 0;
}
} // namespace JuceKelvoraLib::SliderViews
