// Painting of the soft knob: background image, end ticks, centre disc, ring, border, span and
// the overlay of hover, learn and disabled states.

#include "jucekelvoralib/src/widgets/sliders/SoftKnob.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
using DeclarativeUI::kCurrentParamId;
constexpr float kPi = 3.14159265358979f;

// Tests alpha alone, so a colour with RGB parts but zero alpha counts as nothing to draw.
bool Visible(juce::Colour colour)
{
    return colour.getAlpha() != 0;
}

// Differs from Visible: a fully transparent colour can still be set, which lets a layout choose
// "draw nothing" over the fallback.
bool IsSet(juce::Colour colour)
{
    return colour.getARGB() != DeclarativeUI::kUnsetColour;
}

// The comparisons are ordered so that NaN, for which each test is false, gives 0 and not NaN.
float Clamp01(float value)
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}
} // namespace

// Keeps a glow in proportion when the knob is resized: built 50 high and now 100 high, it doubles
// the glow radius. Without a recorded height the scale is 1, which also avoids dividing by zero.
float SoftKnob::GlowScale() const
{
    return mInitialHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight) : 1.0f;
}

juce::Colour SoftKnob::DisabledTint(juce::Colour colour) const
{
    if (!IsEnabledWithParents() && Visible(mDisabledOverlayColour))
        return colour.overlaidWith(mDisabledOverlayColour);
    return colour;
}

// Draws the span from start to start + length as a ring segment, filled or outlined, with an
// optional glow. Radius and thickness are factors of the blended knob radius. A negative length
// runs backwards from start: 0.5 with -0.25 covers 0.25 to 0.5.
void SoftKnob::PaintArc(juce::Graphics& graphics, juce::Colour colour, bool fill, bool clamp, float start,
                        float length, float radiusFactor, float thicknessFactor, float strokeWidth, float glow)
{
    // The inner edge below divides by radiusFactor, so zero has to leave here.
    if (radiusFactor <= 0.0f || !Visible(colour))
        return;
    const float a = std::min(start, start + length);
    const float b = a + std::fabs(length);
    float thetaA = AngleOf(a);
    float thetaB = AngleOf(b);
    const bool fullCircle = std::fabs(mAngle - kPi) < 0.001f;
    // A wrapping knob that turns the full circle may run past its ends, since the overshoot lands
    // where the wrapped part belongs. In the other cases a clamped arc is cut at the end angles.
    if (clamp && !(mValueWrap && fullCircle))
    {
        thetaA = std::clamp(thetaA, -mAngle, mAngle);
        thetaB = std::clamp(thetaB, -mAngle, mAngle);
    }
    if (thetaA == thetaB)
        return;
    const float m = HalfSize();
    const float r = m * radiusFactor * BlendedRadius();
    const float cx = static_cast<float>(getWidth()) * 0.5f;
    const float cy = static_cast<float>(getHeight()) * 0.5f;
    juce::Path path;
    // The last argument is the hole's share of the outer radius: radiusFactor 1.45 with
    // thicknessFactor 0.3 leaves the inner edge at 1.15 times the ring radius.
    path.addPieSegment(cx - r, cy - r, 2.0f * r, 2.0f * r, thetaA, thetaB, 1.0f - thicknessFactor / radiusFactor);
    graphics.setColour(colour);
    KLookAndFeel& look = *CSingleton<KLookAndFeel>::Instance();
    if (fill)
    {
        if (glow > 0.0f)
            look.FillPathWithGlow(graphics, path, colour, glow * GlowScale());
        else
            graphics.fillPath(path);
    }
    else if (glow > 0.0f)
    {
        look.StrokePathWithGlow(graphics, path, colour, strokeWidth, glow * GlowScale());
    }
    else
    {
        graphics.strokePath(path, juce::PathStrokeType(strokeWidth, juce::PathStrokeType::mitered,
                                                       juce::PathStrokeType::butt));
    }
    // What was cut off at one end is painted again at the other. With a = -0.1 the second arc
    // covers 0.9 to 1.0; with b = 1.2 it starts at 0.2 with length -0.2 and covers 0 to 0.2. Those
    // arcs lie inside 0 to 1, so the recursion stops there.
    if (mValueWrap && !fullCircle)
    {
        if (a < 0.0f)
            PaintArc(graphics, colour, true, true, 1.0f + a, -a, radiusFactor, thicknessFactor, 1.0f, 0.0f);
        else if (b > 1.0f)
            PaintArc(graphics, colour, true, true, b - 1.0f, 1.0f - b, radiusFactor, thicknessFactor, 1.0f, 0.0f);
    }
}

void SoftKnob::PaintBackgroundImage(juce::Graphics& graphics)
{
    const juce::Image image = GetImage("bg-image");
    if (!image.isValid())
        return;
    // Stretches the whole image over the component, whatever its proportions.
    graphics.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

// Later layers cover earlier ones, so the order of calls is the look: image, ticks, centre, ring
// ground, border, value span, then the tints.
void SoftKnob::PaintBackground(juce::Graphics& graphics)
{
    const float T = BlendedRingThickness();
    PaintBackgroundImage(graphics);
    if (Visible(mMaxAngleColour))
    {
        // The ticks sit outside the ring, from 1.15 to 1.15 + 1.5 * T of its radius, and each
        // takes 0.016 of the range at its end.
        PaintArc(graphics, mMaxAngleColour, true, false, 0.0f, 0.016f, 1.15f + 1.5f * T, 1.5f * T, 1.0f, 0.0f);
        PaintArc(graphics, mMaxAngleColour, true, false, 0.984f, 0.016f, 1.15f + 1.5f * T, 1.5f * T, 1.0f, 0.0f);
    }
    const bool enabled = IsEnabledWithParents();
    const bool hoverLook = enabled && IsHoveredOrDragged();
    PaintCenter(graphics, hoverLook && mMouseZone != Ring, enabled);

    const uint32_t painted = GetPaintedParamId();
    float v = GetParamController(painted)->GetValue();
    if (mReverse)
        v = 1.0f - v;
    // Reversal comes first, then the limit, so the span stays within the ring.
    v = Clamp01(v);

    PaintArc(graphics, mBgColour, true, true, 0.0f, 1.0f, 1.0f, T, 1.0f, 0.0f);
    if (mBorder)
    {
        const float thickness = GetBorderThickness();
        // Tested with IsSet, not Visible: a hover colour set to transparent hides the border
        // during hover and does not fall back to mBorderColour.
        if (hoverLook && mMouseZone != Centre && IsSet(mBorderHoverColour))
            PaintArc(graphics, mBorderHoverColour, false, true, 0.0f, 1.0f, 1.0f, T, thickness, 0.0f);
        else if (Visible(mBorderColour))
            PaintArc(graphics, mBorderColour, false, true, 0.0f, 1.0f, 1.0f, T, thickness, 0.0f);
    }
    if (mMainDisplayState != 2)
    {
        // A bipolar span grows from the middle: v = 0.75 gives start 0.5 and length 0.25, v = 0.25
        // gives length -0.25.
        if (mBipolar)
            PaintArc(graphics, mForegroundColour, true, true, 0.5f, v - 0.5f, 1.0f, T, 1.0f, 0.0f);
        else
            PaintArc(graphics, mForegroundColour, true, true, 0.0f, v, 1.0f, T, 1.0f, 0.0f);
    }

    juce::Colour overlay = juce::Colours::transparentWhite;
    const juce::Colour hover = GetHoverColour();
    if (hoverLook && Visible(hover) &&
        ((mMouseZone == Ring && mHoverColourOnRing) || mMouseZone == None))
        overlay = hover;
    if (!enabled && Visible(mDisabledOverlayColour))
        overlay = overlay.overlaidWith(mDisabledOverlayColour);
    // The tints below have the shape of the ring, so with both ring colours invisible they would
    // draw a ring the knob does not have.
    const bool hasRing = Visible(mForegroundColour) || Visible(mBgColour);
    if (Visible(overlay) && hasRing)
        PaintArc(graphics, overlay, true, true, 0.0f, 1.0f, 1.0f, T, 1.0f, 0.0f);
    // The learn tint goes over the hover and disabled looks, kept so: MIDI learn is the mode
    // the user is in, and its frame marks the knob the next controller takes.
    juce::Colour learn;
    // PaintLearnOverlay has to stay first in this condition: it draws with graphics and fills in
    // learn, and must run for a knob without a visible ring too.
    if (PaintLearnOverlay(graphics, painted, learn) && Visible(learn) && hasRing)
        PaintArc(graphics, learn, true, true, 0.0f, 1.0f, 1.0f, T, 1.0f, 0.0f);
}

void SoftKnob::PaintCenter(juce::Graphics& graphics, bool highlighted, bool /*enabled*/)
{
    const juce::Colour learn = GetLearnOverlayColour(GetPaintedParamId());
    juce::Colour colour = highlighted ? mCenterHoverColour : mCenterColour;
    if (Visible(colour))
    {
        // The learn colour is blended in first and the disabled tint last, so a disabled knob also
        // dims its learn look.
        colour = DisabledTint(colour.overlaidWith(learn));
        const float cx = static_cast<float>(getWidth()) * 0.5f;
        const float cy = static_cast<float>(getHeight()) * 0.5f;
        const float rho = HalfSize() * BlendedRadius() * BlendedCenterSize();
        juce::Path disc;
        disc.addEllipse(cx - rho, cy - rho, 2.0f * rho, 2.0f * rho);
        if (mCenterShadow || (highlighted && mCenterHoverShadow))
        {
            // One scaled size serves as both blur radius and offset: a scale of 1.5 gives 6
            // pixels.
            const int s = static_cast<int>(std::lround(GetScale() * 4.0f));
            const juce::Graphics::ScopedSaveState state(graphics);
            if (!colour.isOpaque())
            {
                // The shadow must not show through a translucent disc.
                juce::Path outside;
                outside.addRectangle(getLocalBounds().toFloat());
                outside.addPath(disc);
                // Under the even-odd rule the disc becomes a hole in the rectangle, so the clip
                // keeps the area around it. The saved state ends with this block, before the disc
                // itself is filled.
                outside.setUsingNonZeroWinding(false);
                graphics.reduceClipRegion(outside);
            }
            juce::DropShadow(highlighted ? mShadowHoverColour : mShadowColour, s, {s, s}).drawForPath(graphics, disc);
        }
        graphics.setColour(colour);
        graphics.fillPath(disc);
    }
    // Runs even when the disc is invisible, so the value line can stand alone.
    PaintCenterValue(graphics, learn);
}

void SoftKnob::PaintCenterValue(juce::Graphics& graphics, juce::Colour overlay)
{
    if (!IsSet(mCenterValueColour))
        return;
    // Reads kCurrentParamId, whereas the ring shows the painted parameter.
    float u = GetParamController(kCurrentParamId)->GetValue();
    if (mReverse)
        u = 1.0f - u;
    u = Clamp01(u);
    // The plain colour stands at u = 0.5 and blends towards one extreme on each side: u = 0.75 is
    // halfway to the max colour, u = 0.25 halfway to the min colour.
    juce::Colour colour = u >= 0.5f ? mCenterValueColour.interpolatedWith(mCenterValueMaxColour, 2.0f * u - 1.0f)
                                    : mCenterValueColour.interpolatedWith(mCenterValueMinColour, 1.0f - 2.0f * u);
    colour = DisabledTint(colour.overlaidWith(overlay));
    const float cx = static_cast<float>(getWidth()) * 0.5f;
    const float cy = static_cast<float>(getHeight()) * 0.5f;
    const float A = 1.05f * HalfSize() * BlendedRadius() * BlendedCenterSize();
    const float q = 1.0f - mCenterValueWidth;
    const float theta = AngleOf(u);
    graphics.setColour(colour);
    // Angle 0 points straight up, hence sin for x and minus cos for y. The line runs inwards from
    // 1.05 times the disc radius; a width of 0.3 ends it at 0.7 of that length.
    graphics.drawLine(cx + A * std::sin(theta), cy - A * std::cos(theta), cx + q * A * std::sin(theta),
                      cy - q * A * std::cos(theta), A * mCenterValueThickness);
}
} // namespace JuceKelvoraLib
