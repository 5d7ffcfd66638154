/*
 * Draws a level meter from plain fills and gradients, without pictures. ReadAttributes turns
 * decibel thresholds into positions on the meter's 0..1 scale; PaintBackground then splits the bar
 * at those positions and hands each piece to DrawSegment, which goes through AlongAxis for
 * orientation and through FillAcross and FillGlow for colour. Thresholds keep the order of the
 * layout, and painting relies on their positions rising.
 */
#include "jucekelvoralib/src/widgets/meters/VuMeterViews.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
namespace MeterNames = WidgetBatchNames::MeterNames;
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kSoftMeterUnit = "jucekelvoralib/src/widgets/VuMeterViews";

// The element's children of that name, else its style's.
const XmlTools::Node* FirstChild(const XmlTools::Node* node, const XmlTools::Node* style, const char* name)
{
    if (const XmlTools::Node* child = node->first_node(name))
        return child;
    return style != nullptr ? style->first_node(name) : nullptr;
}

float Clamped(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Moves each channel towards 255 by shrinking its distance from white: channel 55 with backlight 1
// becomes 255 - 200 / 2 = 155. Backlight 0 changes nothing, no positive backlight can exceed 255,
// and alpha is kept.
juce::Colour Lightened(juce::Colour colour, float backlight)
{
    auto lighten = [backlight](juce::uint8 channel) {
        return static_cast<juce::uint8>(std::trunc(255.0f - (255.0f - channel) / (1.0f + backlight)));
    };
    return juce::Colour(lighten(colour.getRed()), lighten(colour.getGreen()), lighten(colour.getBlue()),
                        colour.getAlpha());
}
} // namespace

// The unique_ptr frees the meter if ReadAttributes throws, for example on a missing colour; after
// release() the caller owns it.
SoftVuMeter* SoftVuMeter::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    auto meter = std::make_unique<SoftVuMeter>(name, shared.mBuilder, params.mParamId);
    meter->ReadAttributes(node, shared);
    return meter.release();
}

void SoftVuMeter::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    IVuMeter::ReadAttributes(node, shared);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto& constants = shared.mConstants;
    mBacklight = static_cast<float>(
        Utils::GetDoubleAttribute(MeterNames::kBacklight, node, style, constants, mBacklight, DBL_MAX));
    mGlow = static_cast<float>(Utils::GetDoubleAttribute(MeterNames::kGlow, node, style, constants, mGlow, DBL_MAX));
    mSeparationThickness = static_cast<float>(Utils::GetDoubleAttribute(MeterNames::kSeparationThickness, node, style,
                                                                        constants, mSeparationThickness, DBL_MAX));

    // A threshold in decibels, placed by the meter's own mapping.
    auto read = [&](const XmlTools::Node* child, float& position, juce::Colour& colour)
    {
        const XmlTools::Attribute* attribute = child->first_attribute(MeterNames::kColor);
        XmlTools::RequireAttribute(attribute, kSoftMeterUnit, __LINE__, MeterNames::kColor, "");
        colour = KColour::Instance()->GetColourFromAttribute(attribute, shared);
        const double threshold =
            Utils::GetDoubleAttribute(MeterNames::kThreshold, child, nullptr, constants, 0, DBL_MAX);
        // Decibels become an amplitude first: -20 gives 0.1, and 0, also the default for a missing
        // threshold, gives 1. MapLevel then places it, so that a threshold lines up with a level
        // of the same loudness.
        position = MapLevel(static_cast<float>(std::pow(10.0, threshold * 0.05)));
    };
    const char* const kColour = MeterNames::kOptionalColor;
    // The element's own colours replace the style's as a whole; the two lists are never merged.
    const XmlTools::Node* holder = node->first_node(kColour) != nullptr ? node : style;
    for (const XmlTools::Node* child = holder != nullptr ? holder->first_node(kColour) : nullptr; child != nullptr;
         child = child->next_sibling(kColour))
    {
        SThreshold entry;
        read(child, entry.mPosition, entry.mColour);
        mThresholds.push_back(entry);
    }
    if (const XmlTools::Node* clip = FirstChild(node, style, MeterNames::kOptionalClippingColor))
        read(clip, mClipThreshold, mClipColour);
}

bool SoftVuMeter::NeedsRepaint(int /*kind*/, float oldValue, float newValue)
{
    // Falling to exactly zero repaints even when less than a pixel is lost, so that no remainder
    // of the bar stays on screen.
    if (oldValue != 0.0f && newValue == 0.0f)
        return true;
    // In double: a position far beyond full scale has no int pixel.
    const double length = AxisLength();
    // Nothing visible moves while the value stays within one pixel: on a length of 100, 0.502 and
    // 0.507 both end at pixel 50.
    if (std::trunc(length * oldValue) == std::trunc(length * newValue))
        return false;
    return std::abs(oldValue - newValue) > 0.00001f;
}

// Width of the solid bar once the glow margin is taken off both sides. A cross length of 40 with
// glow 0.25 leaves 20, starting at 10; a glow of 0.5 or more leaves 0.
int SoftVuMeter::TrackSize() const
{
    return std::max(0, static_cast<int>(std::trunc((1.0f - 2.0f * mGlow) * static_cast<float>(CrossLength()))));
}

int SoftVuMeter::TrackStart() const
{
    return (CrossLength() - TrackSize()) / 2;
}

// Turns a span along the meter into a rectangle for any orientation. With length 100, a 30 and b
// 100, an upright vertical meter covers y 30 to 100 and an inverted one y 0 to 70. Callers must
// pass a <= b to get a size that is not negative.
juce::Rectangle<int> SoftVuMeter::AlongAxis(int a, int b, int crossStart, int cross) const
{
    const int length = AxisLength();
    // a and b count from the edge opposite the origin.
    const bool fromNear = IsVertical() ? !IsInverted() : IsInverted();
    const int start = fromNear ? a : length - b;
    if (IsVertical())
        return {crossStart, start, cross, b - a};
    return {start, crossStart, b - a, cross};
}

void SoftVuMeter::FillAcross(juce::Graphics& graphics, const juce::Rectangle<int>& area, juce::Colour colour)
{
    if (mBacklight <= 0.0f)
    {
        graphics.setColour(colour);
        graphics.fillRect(area);
        return;
    }
    const juce::Rectangle<float> band = area.toFloat();
    const bool vertical = IsVertical();
    // The gradient runs across the bar, not along it: the plain colour at both edges and the
    // lightened one in the middle, like a lit tube. Both end points share the other coordinate,
    // which keeps it straight.
    juce::ColourGradient gradient(colour, vertical ? band.getX() : 0.0f, vertical ? 0.0f : band.getY(), colour,
                                  vertical ? band.getRight() : 0.0f, vertical ? 0.0f : band.getBottom(), false);
    gradient.addColour(0.5, Lightened(colour, mBacklight));
    graphics.setGradientFill(gradient);
    graphics.fillRect(area);
}

// Fades in from transparent at the outer edges to a faint colour at mGlow and 1 - mGlow, which is
// where the track begins and ends. In between the faint colour stays constant and lies over the
// bar itself.
void SoftVuMeter::FillGlow(juce::Graphics& graphics, const juce::Rectangle<int>& area, juce::Colour colour)
{
    const juce::Rectangle<float> band = area.toFloat();
    const bool vertical = IsVertical();
    const juce::Colour clear(0x00000000u);
    juce::ColourGradient gradient(clear, vertical ? band.getX() : 0.0f, vertical ? 0.0f : band.getY(), clear,
                                  vertical ? band.getRight() : 0.0f, vertical ? 0.0f : band.getBottom(), false);
    // A fifth of the colour's own alpha: 255 gives 51.
    const int alpha = std::min(255, static_cast<int>(std::lround(colour.getAlpha() * 0.2)));
    const juce::Colour faint = colour.withAlpha(static_cast<juce::uint8>(alpha));
    gradient.addColour(std::clamp(static_cast<double>(mGlow), 0.0, 1.0), faint);
    gradient.addColour(std::clamp(1.0 - mGlow, 0.0, 1.0), faint);
    graphics.setGradientFill(gradient);
    graphics.fillRect(area);
}

// Draws the piece of the bar between two positions on the 0..1 scale. The first segment must be
// drawn before the others, since it repaints the background over the whole track.
void SoftVuMeter::DrawSegment(juce::Graphics& graphics, juce::Colour colour, bool first, float from, float to)
{
    const int length = AxisLength();
    const int track = TrackSize();
    const int trackStart = TrackStart();
    if (first)
    {
        graphics.setColour(mBgColour);
        graphics.fillRect(AlongAxis(0, length, trackStart, track));
    }
    const float s = mSeparationThickness;
    // Each segment gives up half the separation at either end, except where the first one starts
    // at the origin. With length 100 and separation 2, a segment 0 to 0.5 covers 51 to 100 and the
    // next, 0.5 to 0.75, covers 26 to 49, leaving a gap of 2 pixels.
    const float d = first ? 0.0f : s / 2.0f;
    auto u = [length](float p) { return (1.0f - p) * static_cast<float>(length); };
    const int a = static_cast<int>(std::trunc(u(to) + s / 2.0f));
    const int b = static_cast<int>(std::trunc(u(from) - d));
    // A segment no longer than its gaps vanishes. At level 0 the first one ends here too, after
    // its background has been painted.
    if (b <= a)
        return;
    FillAcross(graphics, AlongAxis(a, b, trackStart, track), colour);
    if (mGlow > 0.0f)
        FillGlow(graphics, AlongAxis(a, b, 0, CrossLength()), colour);
}

void SoftVuMeter::PaintBackground(juce::Graphics& graphics)
{
    const float peak = Clamped(GetPeak());
    const float level = Clamped(GetLevel());
    // Depends on the peak, not the level, so the clip colour stays for as long as the peak is held
    // above the threshold. Without a configured clip colour it never applies.
    const bool clipping = peak >= mClipThreshold && mClipColour.getARGB() != kUnsetColour;
    const juce::Colour base = clipping ? mClipColour : GetForegroundColour();

    // Segment k runs from threshold k - 1 (0 for the first) to threshold k, or to the level.
    float from = 0.0f;
    // With thresholds at 0.5 and 0.8 and level 0.7, k = 0 draws 0 to 0.5 in the base colour and k
    // = 1 draws 0.5 to 0.7 in the first threshold's colour, then stops. The loop runs at least
    // once, so the background appears even at level 0, and it ends at the latest once the
    // thresholds run out.
    for (size_t k = 0;; ++k)
    {
        const bool endsAtThreshold = k < mThresholds.size() && level > mThresholds[k].mPosition;
        const float to = endsAtThreshold ? mThresholds[k].mPosition : level;
        const juce::Colour colour = k == 0 || clipping ? base : mThresholds[k - 1].mColour;
        DrawSegment(graphics, colour, k == 0, from, to);
        if (!endsAtThreshold)
            break;
        from = to;
    }

    if (!IsPeakShown() || !HasCursorSize() || !(peak > GetLevel()))
        return;
    juce::Colour colour = base;
    for (const SThreshold& entry : mThresholds)
    {
        // The cursor takes the colour of the last threshold below the peak. Stopping at the first
        // one not below it is correct only for rising positions.
        if (!(entry.mPosition < peak))
            break;
        colour = entry.mColour;
    }
    const int length = AxisLength();
    const int t = static_cast<int>(std::trunc(GetRelativeCursorSize() * static_cast<float>(length)));
    const bool towardsStart = IsVertical() ? !IsInverted() : IsInverted();
    const float q = towardsStart ? 1.0f - peak : peak;
    // Centres the cursor on the peak: with length 200, peak 0.75 and t 25 on an upright meter, the
    // edge is 50 - 12 = 38.
    const int edge = static_cast<int>(std::trunc(q * static_cast<float>(length))) - t / 2;
    const juce::Rectangle<int> cursor = IsVertical() ? juce::Rectangle<int>(TrackStart(), edge, TrackSize(), t)
                                                     : juce::Rectangle<int>(edge, TrackStart(), t, TrackSize());
    FillAcross(graphics, cursor, colour);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSoftVuMeter(const SWidgetArgs& args)
{
    return SoftVuMeter::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
