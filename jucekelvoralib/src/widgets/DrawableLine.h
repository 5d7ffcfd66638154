#pragma once

// A straight line or arrow between two points: the "line" element of a component's
// "graphics" child.

#include "jucekelvoralib/src/widgets/IDrawable.h"

#include "basictools/XmlTools.h"

#include <map>
#include <string>

namespace JuceKelvoraLib
{
class DrawableLine : public IDrawable
{
public:
    explicit DrawableLine(const std::string& name) : IDrawable(name) {}

    void Paint(juce::Graphics& graphics) override;

    // Reads "x1", "x2", "y1", "y2", "line-color", "line-thickness", "arrow-width",
    // "arrow-length" (either switches the arrow on) and "straight-line".
    static void GetDrawableLineAttribute(const XmlTools::Node* node, DrawableLine& line,
                                         const std::map<std::string, double>& constants);

    float mX1 = 0, mY1 = 0, mX2 = 0, mY2 = 0;
    float mThickness = 1;
    juce::Colour mColour{0x00FFFFFFu};
    bool mArrow = false;
    float mArrowWidth = 0;
    float mArrowLength = 0;
    bool mStraightLine = false;
};
} // namespace JuceKelvoraLib
