/*
 * Fills image and line drawables from the attributes of their XML elements. Both readers write
 * into a drawable the caller has already created, and an attribute that is absent leaves its field
 * untouched. Numbers go through the expression evaluator with the caller's constants, so a layout
 * can give a coordinate as a formula.
 */
#include "jucekelvoralib/src/widgets/DrawableImage.h"

#include "jucekelvoralib/src/widgets/DrawableLine.h"

#include "jucekelvoralib/src/KColour.h"

#include "basictools/Expression.h"

namespace JuceKelvoraLib
{
namespace
{
const XmlTools::Attribute* Find(const XmlTools::Node* node, const char* name)
{
    return node->first_attribute(name);
}

// Takes the length from value_size, so it does not depend on a terminator after the value.
std::string Text(const XmlTools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

// The expression is worked out as a double and narrowed to float; out changes only if the
// attribute exists.
void ReadFloat(const XmlTools::Node* node, const char* name, const std::map<std::string, double>& constants, float& out)
{
    if (const XmlTools::Attribute* attribute = Find(node, name))
        out = static_cast<float>(evaluate(Text(attribute), constants));
}
} // namespace

void DrawableImage::GetDrawableImageAttribute(const XmlTools::Node* node, DrawableImage& drawable,
                                              const std::map<std::string, double>& /*constants*/)
{
    if (const XmlTools::Attribute* image = Find(node, "image"))
        drawable.mImagePath = Text(image);
}

void DrawableLine::GetDrawableLineAttribute(const XmlTools::Node* node, DrawableLine& line,
                                            const std::map<std::string, double>& constants)
{
    ReadFloat(node, "x1", constants, line.mX1);
    ReadFloat(node, "x2", constants, line.mX2);
    ReadFloat(node, "y1", constants, line.mY1);
    ReadFloat(node, "y2", constants, line.mY2);
    // A line without a colour keeps the default, white with zero alpha.
    if (const XmlTools::Attribute* colour = Find(node, "line-color"))
        line.mColour = KColour::ParseColourValue(Text(colour));
    ReadFloat(node, "line-thickness", constants, line.mThickness);
    // Presence decides, not the value: an arrow-width of "0" still turns the arrow on.
    if (Find(node, "arrow-width") != nullptr || Find(node, "arrow-length") != nullptr)
        line.mArrow = true;
    ReadFloat(node, "arrow-width", constants, line.mArrowWidth);
    ReadFloat(node, "arrow-length", constants, line.mArrowLength);
    if (const XmlTools::Attribute* straight = Find(node, "straight-line"))
        line.mStraightLine = XmlTools::GetBoolAttribute(straight, std::string(node->name(), node->name_size()));
}

void DrawableLine::Paint(juce::Graphics& /*graphics*/)
{
    // Drawn by the drawing subsystem's line painter once it lands; nothing until then.
}
} // namespace JuceKelvoraLib
