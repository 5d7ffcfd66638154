#pragma once

// The named values a layout defines that colours resolve against: colour constants, and string
// constants (aliases) that may lead to one. The build context holds them; the colour readers take
// them alone, so that the look and feel needs nothing of the builder.

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

namespace JuceKelvoraLib
{
using ColourConstants = std::map<std::string, juce::Colour>;
using StringConstants = std::map<std::string, std::string>;

struct SNamedConstants
{
    // String constants (aliases) substituted into texts.
    StringConstants mStringConstants;
    // Colour constants, for colour attributes.
    ColourConstants mColourConstants;
};
} // namespace JuceKelvoraLib
