// The five-point envelope editor's picture: the glowing line with its quadratic release, the
// fading area below it and the five points.

#include "jucekelvoralib/src/widgets/envelopes/EnvelopeEditor.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Singleton.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// The release bows towards the higher end.
juce::Point<float> ReleaseControl(juce::Point<float> from, juce::Point<float> to)
{
    // The control point sits 30% along in x but 92% of the way in y, so the curve is steep at
    // first and flattens towards its end. From (100, 20) to (200, 70) it is (130, 66). A smaller y
    // is higher on screen, hence the two signs.
    const float dx = std::fabs(to.x - from.x);
    const float dy = std::fabs(to.y - from.y);
    return {from.x + 0.3f * dx, to.y < from.y ? from.y - 0.92f * dy : from.y + 0.92f * dy};
}
} // namespace

// Points 0 to 3 are joined by straight lines. The curve then starts right at point 3, so it also
// covers the fixed sustain span and there is no flat part in between.
juce::Path EnvelopeEditor::LinePath() const
{
    const auto pixel = [this](int k) {
        return juce::Point<float>(static_cast<float>(Px(mPointX[static_cast<size_t>(k)])),
                                  static_cast<float>(Py(mPointY[static_cast<size_t>(k)])));
    };
    juce::Path line;
    line.startNewSubPath(pixel(0));
    for (int k = 1; k <= 3; ++k)
        line.lineTo(pixel(k));
    line.quadraticTo(ReleaseControl(pixel(3), pixel(4)), pixel(4));
    return line;
}

// The order sets what covers what: the glowing line, then the translucent area over it, then the
// points on top. The area repeats the line's geometry, so a change to the curve has to be made in
// both.
void EnvelopeEditor::PaintBackground(juce::Graphics& graphics)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Path line = LinePath();
    juce::Path area;
    // The fill's outline: down the left edge, along the line, down the right edge.
    area.startNewSubPath(0.0f, h);
    area.lineTo(0.0f, static_cast<float>(Py(mPointY[0])));
    for (int k = 0; k <= 3; ++k)
        area.lineTo(static_cast<float>(Px(mPointX[static_cast<size_t>(k)])),
                    static_cast<float>(Py(mPointY[static_cast<size_t>(k)])));
    const juce::Point<float> p3(static_cast<float>(Px(mPointX[3])), static_cast<float>(Py(mPointY[3])));
    const juce::Point<float> p4(static_cast<float>(Px(mPointX[4])), static_cast<float>(Py(mPointY[4])));
    area.quadraticTo(ReleaseControl(p3, p4), p4);
    // The area carries on level from the last point to the right edge, a stretch the stroked line
    // does not have.
    area.lineTo(w, p4.y);

    CSingleton<KLookAndFeel>::Instance()->StrokePathWithGlow(graphics, line, mLineColour, 0.007f * h, 0.03f * h);
    area.lineTo(w, h);
    area.closeSubPath();
    if (!area.isEmpty())
    {
        // The gradient spans the full height whatever the levels are, so a low envelope gets a
        // fainter fill than a high one.
        graphics.setGradientFill(juce::ColourGradient(mLineColour.withAlpha(static_cast<juce::uint8>(0x21)), 0.0f, 0.0f,
                                                      mLineColour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, h, false));
        graphics.fillPath(area);
    }
    const float a = static_cast<float>(mPointSize);
    for (int k = 0; k < kPointCount; ++k)
    {
        const float x = static_cast<float>(Px(mPointX[static_cast<size_t>(k)]));
        const float y = static_cast<float>(Py(mPointY[static_cast<size_t>(k)]));
        graphics.setColour(mLineColour);
        graphics.drawEllipse(x - a / 2.0f, y - a / 2.0f, a, a, 0.005f * h);
        graphics.setColour(mLineColour.withAlpha(static_cast<juce::uint8>(0x7F)));
        // The half-transparent disc is inset by one pixel on each side, inside the ring of the
        // same centre.
        graphics.fillEllipse(x - a / 2.0f + 1.0f, y - a / 2.0f + 1.0f, a - 2.0f, a - 2.0f);
    }
}
} // namespace JuceKelvoraLib
