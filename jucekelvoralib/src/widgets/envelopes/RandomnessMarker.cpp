/*
 * Draws translucent fans around the centre of a component to show two random ranges, one per axis.
 * The setters store the state and ask for a repaint only when it changed; PaintBackground turns
 * that state into a colour and up to two FillFan calls, and each call fills one fan and its mirror
 * image.
 */
#include "jucekelvoralib/src/widgets/envelopes/RandomnessMarker.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kSelectedAlpha = 0.5f;
constexpr float kAlpha = 0.3f;
constexpr float kQuarterTurn = juce::MathConstants<float>::halfPi;
} // namespace

RandomnessMarker::RandomnessMarker(const std::string& name, int index) : SmartComponent(name), mIndex(index)
{
    setInterceptsMouseClicks(false, false);
    SetTextDisplay(false);
}

void RandomnessMarker::SetSelected(bool selected)
{
    if (selected != mSelected)
    {
        mSelected = selected;
        repaint();
    }
}

void RandomnessMarker::SetColour(juce::Colour colour)
{
    if (colour != mColour)
    {
        mColour = colour;
        repaint();
    }
}

void RandomnessMarker::SetPointSize(int size)
{
    if (size != mPointSize)
    {
        mPointSize = size;
        repaint();
    }
}

void RandomnessMarker::SetRandomness(float horizontal, float vertical)
{
    if (horizontal != mRandomX || vertical != mRandomY)
    {
        mRandomX = horizontal;
        mRandomY = vertical;
        repaint();
    }
}

// The fan from the tip to the arc of the point's edge, a quarter turn wide and centred on
// fromAngle + 45°, filled fading towards the tip; then its mirror image.
void RandomnessMarker::FillFan(juce::Graphics& graphics, juce::Point<float> tip, float fromAngle,
                               const juce::AffineTransform& mirror, juce::Colour colour) const
{
    const juce::Point<float> centre{static_cast<float>(getWidth()) / 2.0f, static_cast<float>(getHeight()) / 2.0f};
    const float radius = static_cast<float>(mPointSize) / 2.0f;
    juce::Path fan;
    fan.startNewSubPath(tip);
    // JUCE measures arc angles clockwise from twelve o'clock, so a start of -45° gives an arc
    // centred on the top and -135° one centred on the left. Closing the path joins the arc back to
    // the tip.
    fan.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, fromAngle, fromAngle + kQuarterTurn, false);
    fan.closeSubPath();
    const juce::ColourGradient gradient(colour, centre, colour.withAlpha(static_cast<juce::uint8>(0)), tip, true);
    graphics.setGradientFill(gradient);
    graphics.fillPath(fan);
    // Both mirrors keep the centre, and the gradient is round: it serves the mirror image too.
    graphics.fillPath(fan, mirror);
}

void RandomnessMarker::PaintBackground(juce::Graphics& graphics)
{
    if (mRandomX == 0.0f && mRandomY == 0.0f)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float d = static_cast<float>(mPointSize);
    // The product is cut to a byte: 0.5 gives 127 and 0.3 gives 76.
    const juce::Colour colour =
        mColour.withAlpha(static_cast<juce::uint8>((mSelected ? kSelectedAlpha : kAlpha) * 255.996f));
    // A fan is drawn only if its tip lies outside the point. With h 100, a point size of 20 and a
    // vertical value of 0.5, 50 exceeds 20 and the tip sits at y 25, 15 pixels beyond the edge.
    if (mRandomY * h > d)
        FillFan(graphics, {w / 2.0f, (h - mRandomY * h) / 2.0f}, -kQuarterTurn / 2.0f,
                juce::AffineTransform::verticalFlip(h), colour);
    if (mRandomX * w > d)
        FillFan(graphics, {(w - mRandomX * w) / 2.0f, h / 2.0f}, -1.5f * kQuarterTurn,
                juce::AffineTransform::rotation(juce::MathConstants<float>::pi, w / 2.0f, h / 2.0f), colour);
}
} // namespace JuceKelvoraLib
