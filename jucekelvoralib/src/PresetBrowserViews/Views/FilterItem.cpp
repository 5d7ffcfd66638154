/*
 * Builds an editable button from a layout node and paints its outline as eight one-unit strokes.
 * CreateFilterItem hands the builder's arguments to FilterItem::Create, which returns a finished
 * item. Painting enters through PaintGradientOutline, which drops the pressed flag and leaves the
 * drawing to PaintBorder.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/FilterItem.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

FilterItem* FilterItem::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    // The unique_ptr holds the item while the layout attributes are applied, so an exception there
    // deletes it. After release() the caller owns it.
    auto item = std::make_unique<FilterItem>(name, ReadEditable(node, shared));
    ApplyLayoutAttributes(*item, node, record, shared);
    return item.release();
}

void FilterItem::PaintGradientOutline(juce::Graphics& graphics, juce::Colour colourOne, juce::Colour colourTwo,
                                      bool /*pressed*/, float x, float y, float width, float height, float cornerSize)
{
    PaintBorder(graphics, colourOne, colourTwo, x, y, width, height, cornerSize);
}

void FilterItem::PaintBorder(juce::Graphics& graphics, juce::Colour colourOne, juce::Colour colourTwo, float x,
                             float y, float width, float height, float cornerSize)
{
    const juce::Colour side(kSideColour);
    // The half-unit inset centres the stroke on pixels: x = 0 and width = 100 give x0 = 0.5 and x1
    // = 99.5.
    const float x0 = x + 0.5f;
    const float y0 = y + 0.5f;
    const float x1 = x0 + width - 1.0f;
    const float y1 = y0 + height - 1.0f;
    // The radius may not exceed half of either inset side, or the straight edges would run
    // backwards. Width 100, height 20 and cornerSize 6 give min(9.5, 5.5, 49.5) = 5.5; a
    // cornerSize below 0.5 gives square corners.
    const float r = std::max(0.0f, std::min({(height - 1.0f) / 2.0f, cornerSize - 0.5f, (width - 1.0f) / 2.0f}));
    // Control points lie 0.45 r from the corner, thus 0.55 r from the curve's ends, which comes
    // close to a quarter circle.
    const float k = 0.45f * r;
    const juce::PathStrokeType stroke(1.0f);
    juce::Graphics::ScopedSaveState state(graphics);

    auto line = [&](juce::Colour colour, float ax, float ay, float bx, float by) {
        juce::Path path;
        path.startNewSubPath(ax, ay);
        path.lineTo(bx, by);
        graphics.setColour(colour);
        graphics.strokePath(path, stroke);
    };
    auto corner = [&](juce::Colour from, juce::Point<float> a, juce::Point<float> c1, juce::Point<float> c2,
                      juce::Colour to, juce::Point<float> b) {
        juce::Path path;
        path.startNewSubPath(a);
        path.cubicTo(c1, c2, b);
        graphics.setGradientFill(juce::ColourGradient(from, a, to, b, false));
        graphics.strokePath(path, stroke);
    };

    line(colourOne, x0 + r, y0, x1 - r, y0);
    line(colourTwo, x0 + r, y1, x1 - r, y1);
    corner(colourOne, {x1 - r, y0}, {x1 - k, y0}, {x1, y0 + k}, side, {x1, y0 + r});
    corner(colourOne, {x0 + r, y0}, {x0 + k, y0}, {x0, y0 + k}, side, {x0, y0 + r});
    line(side, x1, y0 + r, x1, y1 - r);
    line(side, x0, y0 + r, x0, y1 - r);
    corner(side, {x1, y1 - r}, {x1, y1 - k}, {x1 - k, y1}, colourTwo, {x1 - r, y1});
    corner(side, {x0, y1 - r}, {x0, y1 - k}, {x0 + k, y1}, colourTwo, {x0 + r, y1});
}

namespace DeclarativeUI
{
SmartComponent* CreateFilterItem(const SWidgetArgs& args)
{
    return FilterItem::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
