#pragma once

// The numeric and colour constants of an editor layout file, read as its builder reads them:
// numbers are expressions over the numbers before them, colours hexadecimal ARGB. What a host
// side check of the editor's pixels computes its points and colours from.

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>
#include <string>

namespace DemoHost
{
struct SLayoutConstants
{
    std::map<std::string, double> mNumbers;
    std::map<std::string, juce::Colour> mColours;

    // 0 and transparent black for a name the layout does not define.
    double Number(const std::string& name) const
    {
        const auto found = mNumbers.find(name);
        return found == mNumbers.end() ? 0.0 : found->second;
    }
    juce::Colour Colour(const std::string& name) const
    {
        const auto found = mColours.find(name);
        return found == mColours.end() ? juce::Colour() : found->second;
    }
};

// Nothing when the file cannot be read or has no constants; error says why.
std::optional<SLayoutConstants> ReadLayoutConstants(const juce::File& layout, juce::String& error);
} // namespace DemoHost
