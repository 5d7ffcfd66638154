#pragma once

// A straight line, band or arrow between two points: the "line" element of a component's
// "graphics" child. The points are kept as fractions of the owner's size, so the line
// follows the owner when it is resized.

#include "jucekelvoralib/src/DeclarativeUI/Drawing/IDrawable.h"

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class DrawableLine : public IDrawable
{
public:
    explicit DrawableLine(const std::string& name) : IDrawable(name) {}

    // A vertical or horizontal straight line is filled as a pixel-aligned band; anything
    // else is stroked (with an arrowhead at the second point when the arrow is on).
    void Paint(juce::Graphics& graphics) override;

    // Needs the owner's size; "x1", "x2", "y1", "y2" are required pixel expressions over the
    // layout's constants (truncated toward zero), then "line-color", "line-thickness",
    // "arrow-width" with "arrow-length" (both switch the arrow on) and "straight-line".
    // Raises CException for a bad value.
    static void GetDrawableLineAttribute(const XmlTools::Node* node, DrawableLine& line,
                                         DeclarativeUI::SShared& shared);

    // Pixels at the current size, stored as fractions; raises CException while the size is 0.
    void SetRelPoints(int x1, int x2, int y1, int y2);
    float GetX1() const { return mX1 * static_cast<float>(mParentBounds.getWidth()); }
    float GetX2() const { return mX2 * static_cast<float>(mParentBounds.getWidth()); }
    float GetY1() const { return mY1 * static_cast<float>(mParentBounds.getHeight()); }
    float GetY2() const { return mY2 * static_cast<float>(mParentBounds.getHeight()); }

    // Fractions of the owner's width (x) and height (y).
    float mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
    float mThickness = 1;
    juce::Colour mColour{0x00FFFFFFu};
    bool mArrow = false;
    bool mStraightLine = false;
    // Fractions of the owner's width and height.
    float mArrowWidth = 0;
    float mArrowLength = 0;
};
} // namespace JuceKelvoraLib
