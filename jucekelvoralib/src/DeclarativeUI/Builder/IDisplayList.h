#pragma once

// The displays the builder fits the editor to and picks its image set for: the one narrow
// view of the desktop it needs, so that every rule can be driven without a screen.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SDisplay
{
    // Logical pixels.
    juce::Rectangle<int> mTotalArea;
    // Without the menu bar and the dock.
    juce::Rectangle<int> mUserArea;
    // Physical pixels per logical pixel.
    double mScale = 1.0;
};

class IDisplayList
{
public:
    virtual ~IDisplayList() = default;
    virtual std::vector<SDisplay> GetDisplays() const = 0;
};

// The display of a desktop point: the last display whose total area holds it, else the one
// whose total-area centre is nearest (of equal distances, the later in the list). Null without
// displays.
const SDisplay* FindDisplayForPoint(const std::vector<SDisplay>& displays, juce::Point<int> point);
} // namespace JuceKelvoraLib::DeclarativeUI
