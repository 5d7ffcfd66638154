/*
 * Parses a line from XML and paints it inside its parent's bounds. Coordinates and arrow sizes are
 * stored as fractions of the parent's width and height, and Paint multiplies them by the bounds of
 * that moment, so the parent bounds must be set before parsing. Thickness stays in pixels.
 * Vertical and horizontal lines marked straight become filled whole-pixel rectangles; the rest go
 * to JUCE's line and arrow drawing.
 */
#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableLine.h"

#include "jucekelvoralib/src/LookAndFeel/ClassicAtof.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/WholePixels.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
// Copies by explicit length, so no terminating zero is needed. The attribute must not be null.
std::string Text(const XmlTools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

// atoi's reading, clamped to an int instead of overflowing.
int LeadingInt(const std::string& text)
{
    errno = 0;
    // Parsing stops at the first character that is no digit: "12px" gives 12 and "abc" gives 0.
    // Where long is 32 bits, strtol's own saturation does the clamping.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

// Pixels of a paint: a non-finite value paints nothing there instead of being undefined.
int Truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Clamping comes before the cast because casting an out-of-range double to int is undefined.
    // The cast drops the fraction towards zero: 3.9 gives 3, -3.9 gives -3.
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
} // namespace

void DrawableLine::GetDrawableLineAttribute(const XmlTools::Node* node, DrawableLine& line,
                                            DeclarativeUI::SShared& shared)
{
    CheckParentBounds(line);
    const XmlTools::Node* style = DeclarativeUI::UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const auto find = [&](const char* name) { return DeclarativeUI::UIBuilderUtils::FindAttribute(name, node, style); };
    int points[4] = {};
    // Both x values come before the y values, matching the parameter order of SetRelPoints.
    const char* const names[4] = {"x1", "x2", "y1", "y2"};
    for (int i = 0; i < 4; ++i)
    {
        const XmlTools::Attribute* attribute = find(names[i]);
        XmlTools::RequireAttribute(attribute, "GetDrawableLineAttribute", __LINE__, names[i], "");
        points[i] = WholePixels(evaluate(Text(attribute), shared.mConstants), line.GetName(), names[i],
                                "GetDrawableLineAttribute");
    }
    line.SetRelPoints(points[0], points[1], points[2], points[3]);
    if (const XmlTools::Attribute* colour = find("line-color"))
        line.mColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
    if (const XmlTools::Attribute* thickness = find("line-thickness"))
        line.mThickness = static_cast<float>(ClassicAtof(Text(thickness)));
    const XmlTools::Attribute* arrowWidth = find("arrow-width");
    const XmlTools::Attribute* arrowLength = find("arrow-length");
    // An arrow needs both attributes; one alone is ignored. Width is stored relative to the
    // parent's width and length relative to its height, so a width of 10 in a 200 pixel parent
    // becomes 0.05. SetRelPoints has already rejected zero dimensions for these divisions.
    if (arrowWidth != nullptr && arrowLength != nullptr)
    {
        line.mArrow = true;
        line.mArrowWidth = static_cast<float>(LeadingInt(Text(arrowWidth))) / static_cast<float>(line.mParentBounds.getWidth());
        line.mArrowLength =
            static_cast<float>(LeadingInt(Text(arrowLength))) / static_cast<float>(line.mParentBounds.getHeight());
    }
    const XmlTools::Attribute* straight = find("straight-line");
    line.mStraightLine = straight != nullptr &&
                         XmlTools::GetBoolAttributeWithConstants(straight, std::string(node->name(), node->name_size()),
                                                                 shared.mConstants);
}

void DrawableLine::SetRelPoints(int x1, int x2, int y1, int y2)
{
    const int width = mParentBounds.getWidth();
    const int height = mParentBounds.getHeight();
    // Checked before any member changes, so a throw leaves the old points intact. With a width of
    // 200, x1 = 50 is stored as 0.25 and paints at 100 once the parent is 400 wide.
    if (width == 0 || height == 0)
        throw CException("Parent Bounds should be defined before parsing the line", "SetRelPoints", __LINE__);
    mX1 = static_cast<float>(x1) / static_cast<float>(width);
    mX2 = static_cast<float>(x2) / static_cast<float>(width);
    mY1 = static_cast<float>(y1) / static_cast<float>(height);
    mY2 = static_cast<float>(y2) / static_cast<float>(height);
}

void DrawableLine::Paint(juce::Graphics& graphics)
{
    const juce::Graphics::ScopedSaveState state(graphics);
    graphics.setColour(mColour);
    const auto width = static_cast<float>(mParentBounds.getWidth());
    const auto height = static_cast<float>(mParentBounds.getHeight());
    const float X1 = mX1 * width, X2 = mX2 * width, Y1 = mY1 * height, Y2 = mY2 * height;
    // Shifts the rectangle back so that it is centred on the line: thickness 3 gives half 1 and
    // band 3, so a vertical line at x = 10 covers columns 9 to 11.
    const int half = Truncated(std::floor(0.5f * mThickness));
    const int band = Truncated(std::round(mThickness));
    // A band whose second point lies before the first covers the same span.
    const auto span = [](int from, int length) {
        // Start 50 with length -20 becomes start 30 with length 20.
        return length < 0 ? std::make_pair(from + length, -length) : std::make_pair(from, length);
    };
    // Exact comparison works because equal pixel inputs give identical fractions. This test
    // precedes the arrow's, so a straight vertical or horizontal line gets no arrowhead, while a
    // slanted one falls through to the branches below.
    if (mStraightLine && X1 == X2)
    {
        // The length is truncated from the difference, not from the two ends: 10.6 to 20.4 gives
        // 9, not 10.
        const auto [y, h] = span(Truncated(Y1), Truncated((mY2 - mY1) * height));
        graphics.fillRect(juce::Rectangle<int>(Truncated(X1) - half, y, band, h));
    }
    else if (mStraightLine && Y1 == Y2)
    {
        const auto [x, w] = span(Truncated(X1), Truncated((mX2 - mX1) * width));
        graphics.fillRect(juce::Rectangle<int>(x, Truncated(Y1) - half, w, band));
    }
    else if (mArrow)
    {
        graphics.drawArrow(juce::Line<float>(X1, Y1, X2, Y2), mThickness, mArrowWidth * width, mArrowLength * height);
    }
    else
    {
        graphics.drawLine(X1, Y1, X2, Y2, mThickness);
    }
}
} // namespace JuceKelvoraLib
