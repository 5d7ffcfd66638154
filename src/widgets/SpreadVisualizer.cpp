/*
 * Paints three spread values as mirrored bars and repaints whenever a bound parameter changes. No
 * value is cached: PaintBackground asks GetSlotValue for all three on every paint, so a change
 * only has to request a repaint. Slots follow the order of RoleNames, while the rows on screen use
 * another order, and PaintBackground converts between the two.
 */
#include "src/widgets/SpreadVisualizer.h"

#include <cmath>

namespace Vexo
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::kCurrentParamId;

// Centre line of each row as a fraction of the height. With h = 300 the first is at 100, so its
// bar of height 24 runs from 88 to 112.
constexpr float kRowFactors[3] = {1.0f / 3.0f, 0.62666667f, 0.92f};
} // namespace

// The order defines the slot numbers. Changing it means changing rowValues in PaintBackground as
// well, or values appear under the wrong label.
const std::vector<std::string>& SpreadVisualizer::RoleNames()
{
    static const std::vector<std::string> names = {"OscSpread", "LFOSpread", "FilterSpread"};
    return names;
}

SpreadVisualizer::SpreadVisualizer(const std::string& name,
                                   JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator* generator,
                                   const JuceKelvoraLib::ParamAttributesWithExpectedNames& attributes)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, attributes)
{
}

float SpreadVisualizer::GetSlotValue(size_t slot)
{
    // The role's own parameter; a role the layout left unbound reads the list's entry at the
    // slot's position (logged when there is none) as the list alone would.
    uint32_t id = slot < mRoleParamIds.size() ? mRoleParamIds[slot] : kCurrentParamId;
    // kCurrentParamId doubles as the mark for an unbound role, so such a slot and one past the end
    // of the role list take the same fallback.
    if (id == kCurrentParamId)
        id = GetParamIdFromIdx(static_cast<int32_t>(slot));
    return GetParamController(id)->GetValue();
}

void SpreadVisualizer::OnParamValueChanged(uint32_t /*paramId*/)
{
    repaint();
}

void SpreadVisualizer::PaintBackground(juce::Graphics& graphics)
{
    const int W = getWidth();
    const int H = getHeight();
    const float w = static_cast<float>(W);
    const float h = static_cast<float>(H);
    const float values[3] = {GetSlotValue(0), GetSlotValue(1), GetSlotValue(2)};
    // Rows top to bottom: oscillator, filter, LFO.
    const float rowValues[3] = {values[0], values[2], values[1]};
    // Integer division keeps the centre on a whole pixel: a width of 101 gives 50.
    const float c = static_cast<float>(W / 2);
    const float barHeight = 0.08f * h;
    const float radius = 0.04f * h;
    float rowTop[3];
    for (int row = 0; row < 3; ++row)
        rowTop[row] = std::trunc(kRowFactors[row] * h) - 0.04f * h;

    graphics.setColour(juce::Colour(kBarColour));
    for (float top : rowTop)
        graphics.fillRoundedRectangle(c - 0.4f * w, top, 0.8f * w, barHeight, radius);

    float left[3];
    float right[3];
    graphics.setColour(juce::Colour(kSegmentColour));
    for (int row = 0; row < 3; ++row)
    {
        // Signed half-length, from -w/3 at 0 to w/3 at 1. With w = 300, 0.75 gives u = 50 and ends
        // at 100 and 200; 0.25 gives u = -50 and the same ends swapped. That is why the extent
        // needs the absolute value, and why both values look alike.
        const float u = (2.0f * rowValues[row] - 1.0f) * (w * (1.0f / 3.0f));
        left[row] = std::trunc(c - u);
        right[row] = std::trunc(u + c);
        const float extent = std::abs(left[row] - right[row]);
        graphics.fillRect(c - 0.5f * extent, rowTop[row], extent, barHeight);
    }

    // The dots come after the segments so that they cover the segment ends. Their diameter equals
    // the bar height, and at 0.5 both fall on the centre.
    graphics.setColour(juce::Colour(kDotColour));
    for (int row = 0; row < 3; ++row)
        for (float end : {right[row], left[row]})
            graphics.fillEllipse(end - radius, rowTop[row], barHeight, barHeight);

    graphics.setColour(juce::Colour(kLabelColour));
    graphics.setFont(GetFont());
    const int labelHeight = static_cast<int>(std::trunc(0.08f * h));
    // Label tops in row order, not slot order. With h = 300 they are 45, 136 and 224, each above
    // its bar at 88, 176 and 264.
    const int tops[3] = {static_cast<int>(std::trunc(static_cast<double>(0.04f * h) * 3.8)),
                         static_cast<int>(std::trunc(0.12f * h + h * (1.0f / 3.0f))),
                         static_cast<int>(std::trunc(h * 0.6666667f + 0.08f * h))};
    const char* const labels[3] = {"OSC", "FILTER", "LFO"};
    for (int row = 0; row < 3; ++row)
        graphics.drawFittedText(labels[row], 0, tops[row], W, labelHeight, juce::Justification::centred, 1, 0.0f);
}
} // namespace Vexo
