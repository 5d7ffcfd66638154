// How the classic slider draws each style: strip frames with their tints, cursor images,
// level bars with their ghost, the draggable number and the draggable icon.

#include "jucekelvoralib/src/widgets/controls/Slider.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace JuceKelvoraLib
{
using DeclarativeUI::kCurrentParamId;

namespace
{
// Drops the fraction towards zero, so 7.9 gives 7 and -2.7 gives -2. NaN and infinities become 0,
// and the clamp to plus or minus 1e9 keeps the cast to int defined for huge values.
int Trunc(double value)
{
    return std::isfinite(value) ? static_cast<int>(std::clamp(std::trunc(value), -1.0e9, 1.0e9)) : 0;
}

// Compares all four channels, so only the exact sentinel counts as unset.
bool IsSetColour(juce::Colour colour)
{
    return colour.getARGB() != DeclarativeUI::kUnsetColour;
}

juce::Rectangle<float> WholeOf(const juce::Component& component)
{
    return component.getLocalBounds().toFloat();
}

// Uses the image's alpha as a mask for the current brush, so the caller must set the colour first.
// Transparent parts of the image stay untouched by a tint.
void DrawFilled(juce::Graphics& graphics, const juce::Image& image, juce::Rectangle<float> area)
{
    graphics.drawImage(image, area, juce::RectanglePlacement::stretchToFit, true);
}

// Draws the image's own pixels, stretched without keeping proportions. JUCE still applies the
// context's current opacity, which is why a half-transparent setColour before this call fades the
// picture.
void DrawPlain(juce::Graphics& graphics, const juce::Image& image, juce::Rectangle<float> area)
{
    graphics.drawImage(image, area, juce::RectanglePlacement::stretchToFit, false);
}
} // namespace

// Derives a translucent colour that stands out from the foreground: bright colours are pulled
// towards black, dark ones towards white, keeping 208/256 of the distance. White gives 207 per
// channel, black gives 47, both at alpha 140.
juce::Colour Slider::GhostColourOf(juce::Colour foreground)
{
    const double r = foreground.getRed();
    const double g = foreground.getGreen();
    const double b = foreground.getBlue();
    const double brightness = std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b) / 255.0;
    const int k = brightness >= 0.5 ? 0 : 255;
    auto mix = [k](int f) {
        // The difference is negative when mixing towards 255, and floor rounds it down: for f = 0,
        // -207.19 becomes -208 and the channel 47.
        const int shifted = static_cast<int>(std::floor(static_cast<double>((f - k) * 208) / 256.0));
        return static_cast<juce::uint8>((k + shifted) & 0xFF);
    };
    return juce::Colour(mix(foreground.getRed()), mix(foreground.getGreen()), mix(foreground.getBlue()),
                        static_cast<juce::uint8>(140));
}

// Asks only the first controlled parameter; a slider without parameters has no overlay. On true,
// the callers refill their shape without setting a colour, so that fill uses the brush current
// after this call.
bool Slider::PaintLearnOverlay(juce::Graphics& graphics)
{
    return !mControlledParams.empty() && mControlledParams.front().mMidiAssignable.PaintOverlay(graphics);
}

// Reads the value once and hands it to the painter of the style, so all layers of one pass agree
// on it. If reading throws, the error is logged and nothing is drawn.
void Slider::PaintBackground(juce::Graphics& graphics)
{
    float v = 0.0f;
    try
    {
        v = GetDisplayValue();
    }
    catch (const std::exception& e)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Slider.cpp:", __LINE__, " [ PaintBackground ] ",
                              getName().toStdString(), ": ", e.what());
        return;
    }
    switch (mStyle)
    {
    case kVerticalFader:
    case kHorizontalFader:
        PaintFader(graphics, v);
        break;
    case kVerticalBar:
    case kVerticalFaderAndBar:
        PaintVerticalBar(graphics, v);
        break;
    case kHorizontalBar:
    case kHorizontalFaderAndBar:
        PaintHorizontalBar(graphics, v);
        break;
    case kDraggableText:
        PaintDraggableText(graphics);
        break;
    case kDraggableIcon:
        PaintDraggableIcon(graphics, v);
        break;
    case kRotary:
    default:
        PaintRotary(graphics, v);
        break;
    }
}

// Stacks layers over the whole component: frame, learn overlay, ghost, hover, foreground tint,
// disabled tint. The order matters, as each later layer covers the earlier ones; the disabled tint
// must come last to dim them all.
void Slider::PaintRotary(juce::Graphics& graphics, float v)
{
    const juce::Image frame = FrameImage(mCurrentImage);
    // Without a usable frame the slider is still shown, as a plain level bar.
    if (!frame.isValid())
    {
        PaintLevelBar(graphics, v);
        return;
    }
    const juce::Rectangle<float> whole = WholeOf(*this);
    DrawPlain(graphics, frame, whole);
    if (PaintLearnOverlay(graphics))
        DrawFilled(graphics, frame, whole);
    // A negative mGhostValue means there is no ghost to show.
    if (mShowGhost && mGhostValue >= 0.0f)
    {
        const juce::Image ghost = FrameImage(mGhostImage);
        // Sets the opacity for the ghost frame, about one half (127 of 255); the hue plays no part
        // in an unmasked image draw.
        graphics.setColour(mBgColour.withAlpha(static_cast<juce::uint8>(0x7F)));
        if (ghost.isValid())
            DrawPlain(graphics, ghost, whole);
    }
    if (isEnabled() && isMouseOver(false) && mHoverColour.getAlpha() > 0)
    {
        graphics.setColour(mHoverColour);
        DrawFilled(graphics, frame, whole);
    }
    if (mForegroundColour.getAlpha() > 0)
    {
        graphics.setColour(mForegroundColour);
        DrawFilled(graphics, frame, whole);
    }
    if (!isEnabled() && mDisabledOverlayColour.getAlpha() > 0)
    {
        graphics.setColour(mDisabledOverlayColour);
        DrawFilled(graphics, frame, whole);
    }
}

// Fills between the value and the origin. The value is measured from the bottom but mOrigin from
// the top: with h = 100, v = 0.75 and mOrigin = 1, y1 is 25 and y0 is 100, so the bar covers the
// lower 75 pixels.
void Slider::PaintLevelBar(juce::Graphics& graphics, float v)
{
    const int w = getWidth();
    const int h = getHeight();
    const int y1 = Trunc((1.0 - v) * h);
    const int y0 = Trunc(static_cast<double>(h) * mOrigin);
    // Either edge may be the upper one, hence min and abs. At least one pixel is kept so that a
    // value lying on the origin remains visible.
    const juce::Rectangle<int> bar(0, std::min(y1, y0), w, std::max(1, std::abs(y1 - y0)));
    graphics.setColour(mBgColour);
    graphics.fillRect(bar);
    if (IsSetColour(mForegroundColour))
    {
        // The gradient is full colour at the value's edge and fades out at the origin, letting the
        // background colour filled above show through.
        if (mBackgroundGradient)
            graphics.setGradientFill(juce::ColourGradient(mForegroundColour, 0.0f, static_cast<float>(y1),
                                                          juce::Colours::transparentWhite, 0.0f,
                                                          static_cast<float>(y0), false));
        else
            graphics.setColour(mForegroundColour);
        graphics.fillRect(bar);
    }
    if (GetBorder())
        PaintBorderOnly(graphics);
}

// Scales the cursor image to the slider's cross size, keeping its proportions, and places it along
// the remaining length. A horizontal slider of 200 by 20 with a 40 by 20 image has 160 pixels of
// travel, so v = 0.5 gives x = 80. Without a usable image the result is empty, which also avoids
// dividing by a zero side.
juce::Rectangle<int> Slider::CursorRectangle(float v) const
{
    const juce::Image cursor = GetImage("image");
    if (!cursor.isValid() || cursor.getWidth() <= 0 || cursor.getHeight() <= 0)
        return {};
    const int w = getWidth();
    const int h = getHeight();
    const int iw = cursor.getWidth();
    const int ih = cursor.getHeight();
    if (mStyle == kHorizontalFader || mStyle == kHorizontalFaderAndBar)
    {
        const int cw = Trunc(static_cast<double>(iw) * h / ih);
        return {Trunc(static_cast<double>(w - cw) * v), 0, cw, h};
    }
    const int ch = Trunc(static_cast<double>(ih) * w / iw);
    int y = Trunc((1.0 - v) * (h - ch));
    int x = 0;
    int width = w;
    const double scale = ReferenceScale();
    // Makes the cursor drift sideways as it travels, to the right with rising v for a positive
    // shift and to the left for a negative one. The width shrinks by the same amount so the cursor
    // stays inside: with w = 40, scale 1 and shift 10, it is 30 wide and x runs from 0 to 10.
    if (mShiftPx != 0)
    {
        const int s = std::abs(Trunc(scale * mShiftPx));
        x = Trunc(s * (mShiftPx > 0 ? v : 1.0 - v));
        width = w - s;
    }
    // Stretches the travel linearly past both ends. With h - ch = 100, scale 1, mCroppingMin 20
    // and mCroppingMax 30, y = 0 maps to -20 and y = 100 to 130. The test on h - ch prevents a
    // division by zero.
    if ((mCroppingMin != 0 || mCroppingMax != 0) && h - ch > 0)
        y = Trunc(y * ((mCroppingMin + mCroppingMax) * scale / (h - ch) + 1.0) - scale * mCroppingMin);
    return {x, y, width, ch};
}

// Draws a single moving cursor; strips of frames, or a missing "image", go to PaintRotary instead.
// The combined fader and bar styles also call this, after their bar, so the cursor lies on top.
void Slider::PaintFader(juce::Graphics& graphics, float v)
{
    if (mNbImages >= 1 || !HasImage("image"))
    {
        PaintRotary(graphics, v);
        return;
    }
    const juce::Image cursor = GetImage("image");
    const juce::Rectangle<int> area = CursorRectangle(v);
    if (!cursor.isValid() || area.isEmpty())
        return;
    DrawPlain(graphics, cursor, area.toFloat());
    if (PaintLearnOverlay(graphics))
        DrawFilled(graphics, cursor, area.toFloat());
    // A ghost equal to the value would fall on the live cursor, so it is skipped.
    if (mShowGhost && mGhostValue >= 0.0f && mGhostValue != v)
    {
        graphics.setColour(mBgColour.withAlpha(static_cast<juce::uint8>(0x7F)));
        // Starts from the live rectangle and replaces only the coordinate along the travel.
        juce::Rectangle<int> ghost = area;
        if (mStyle == kHorizontalFader || mStyle == kHorizontalFaderAndBar)
            ghost.setX(Trunc(static_cast<double>(getWidth() - area.getWidth()) * mGhostValue));
        else
            ghost.setY(Trunc(static_cast<double>(getHeight() - area.getHeight()) * (1.0 - mGhostValue)));
        DrawPlain(graphics, cursor, ghost.toFloat());
    }
    if (isEnabled() && isMouseOver(false) && mHoverColour.getAlpha() > 0)
    {
        graphics.setColour(mHoverColour);
        DrawFilled(graphics, cursor, area.toFloat());
    }
}

// Centres a band of the given fraction of the length and returns its start and size. A fraction of
// 0.25 on 20 pixels gives size 5 and start 7, the spare pixel going to the far side. The negated
// test sends NaN, like 1 or more, to the full length.
std::pair<int, int> Slider::InnerSpan(int length) const
{
    if (!(mInnerWidth < 1.0f))
        return {0, length};
    const int size = static_cast<int>(std::ceil(mInnerWidth * static_cast<float>(length)));
    return {(length - size) / 2, size};
}

// Takes two rectangles because a horizontal picture starts at the left edge while the plain fill
// starts at the origin. The picture is squeezed into its area, not cut off; an invalid one draws
// nothing.
void Slider::PaintBarValue(juce::Graphics& graphics, bool withImage, juce::Rectangle<int> imageArea,
                           juce::Rectangle<int> fillArea)
{
    if (withImage)
    {
        const juce::Image picture = GetImage("image");
        if (!picture.isValid())
            return;
        DrawPlain(graphics, picture, imageArea.toFloat());
        if (PaintLearnOverlay(graphics))
            DrawFilled(graphics, picture, imageArea.toFloat());
        return;
    }
    graphics.setColour(mForegroundColour);
    graphics.fillRect(fillArea);
    if (PaintLearnOverlay(graphics))
        graphics.fillRect(fillArea);
}

bool Slider::ShowsBarGhost(float v) const
{
    return mShowGhost && mGhostValue >= 0.0f && mGhostValue != v;
}

// Fills from the bottom edge up, without regard to mOrigin.
void Slider::PaintVerticalBar(juce::Graphics& graphics, float v)
{
    const int h = getHeight();
    const auto [x0, bw] = InnerSpan(getWidth());
    {
        // Restores the brush before PaintFader runs; otherwise the opacity of the bar or ghost
        // colour would carry over to the cursor image.
        const juce::Graphics::ScopedSaveState saved(graphics);
        graphics.setColour(mBgColour);
        graphics.fillRect(x0, 0, bw, h);
        const int filled = Trunc(static_cast<double>(h) * v);
        const int top = h - filled;
        const bool image = mStyle == kVerticalBar && HasImage("image");
        const juce::Rectangle<int> value(x0, top, bw, filled);
        PaintBarValue(graphics, image, value, value);
        if (mStyle == kVerticalBar && !image && ShowsBarGhost(v))
        {
            const int gh = Trunc(static_cast<double>(h) * mGhostValue);
            const int gtop = h - gh;
            graphics.setColour(GhostColourOf(mForegroundColour));
            // A ghost below the value is drawn whole over the fill; one above it only covers the
            // gap. With h = 100, v = 0.75 and ghost 0.5 it spans 50 to 100; with the two swapped
            // it spans 25 to 50.
            graphics.fillRect(x0, gtop, bw, top < gtop ? gh : top - gtop);
        }
    }
    if (mStyle == kVerticalFaderAndBar)
        PaintFader(graphics, v);
}

void Slider::PaintHorizontalBar(juce::Graphics& graphics, float v)
{
    const int w = getWidth();
    const auto [y0, bh] = InnerSpan(getHeight());
    {
        const juce::Graphics::ScopedSaveState saved(graphics);
        graphics.setColour(mBgColour);
        graphics.fillRect(0, y0, w, bh);
        const int xv = Trunc(static_cast<double>(w) * v);
        const int xo = Trunc(static_cast<double>(w) * mOrigin);
        const int length = std::abs(xv - xo);
        const bool image = mStyle == kHorizontalBar && HasImage("image");
        // The picture ends at the value, while the plain fill spans value and origin in whichever
        // order they lie.
        PaintBarValue(graphics, image, {0, y0, xv, bh}, {std::min(xv, xo), y0, length, bh});
        if (mStyle == kHorizontalBar && !image && ShowsBarGhost(v))
        {
            const int gx = Trunc(static_cast<double>(w) * mGhostValue);
            graphics.setColour(GhostColourOf(mForegroundColour));
            // With mOrigin 0, w = 200 and ghost 0.5, a value of 0.75 puts the ghost over pixels 0
            // to 100 of the fill, and a value of 0.25 puts it over 50 to 100, beyond the fill.
            if (length > gx)
                graphics.fillRect(0, y0, gx, bh);
            else
                graphics.fillRect(length, y0, gx - length, bh);
        }
    }
    if (mStyle == kHorizontalFaderAndBar)
        PaintFader(graphics, v);
}

void Slider::PaintDraggableText(juce::Graphics& graphics)
{
    const int w = getWidth();
    const int h = getHeight();
    KDrawable::PaintBackground(graphics, false, false, juce::Colour(DeclarativeUI::kUnsetColour), false);
    graphics.setColour(GetTextColour());
    graphics.setFont(GetFont());
    std::string text;
    try
    {
        // With -1 the text is asked from the current parameter; other counts use the component's
        // own text. A throw leaves the text empty, and painting goes on so the overlays still
        // appear.
        text = mNbDiscreteValues == -1 ? GetValueText(kCurrentParamId) : GetText();
    }
    catch (const std::exception& e)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Slider.cpp:", __LINE__, " [ PaintDraggableText ] ",
                              getName().toStdString(), ": ", e.what());
    }
    graphics.drawText(juce::String(text), 0, 0, w, h, juce::Justification(GetJustification()), true);
    if (PaintLearnOverlay(graphics))
        graphics.fillRect(0, 0, w, h);
    if (!isEnabled() && mDisabledOverlayColour.getAlpha() > 0)
    {
        graphics.setColour(mDisabledOverlayColour);
        graphics.fillRect(0, 0, w, h);
    }
}

// The label travels with the value: its box is one font height tall and centred on the value's
// edge. With h = 100, v = 0.75 and a font height of 20, y1 is 25 and the box spans 15 to 35.
// InnerSpan narrows the bar only, not the background.
void Slider::PaintDraggableIcon(juce::Graphics& graphics, float v)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Font font = GetFont();
    const float b = font.getHeight();
    const int y1 = Trunc((1.0 - v) * h);
    const int y0 = Trunc(static_cast<double>(h) * mOrigin);
    const auto [x0, bw] = InnerSpan(w);
    graphics.setColour(mBgColour);
    graphics.fillRect(0, 0, w, h);
    if (IsSetColour(mForegroundColour))
    {
        graphics.setColour(mForegroundColour);
        graphics.fillRect(x0, std::min(y1, y0), bw, std::max(1, std::abs(y1 - y0)));
    }
    graphics.setColour(GetTextColour());
    graphics.setFont(font);
    graphics.drawText(juce::String(GetText()), juce::Rectangle<int>(0, y1 - Trunc(b * 0.5), std::min(w, h), Trunc(b)),
                      juce::Justification(GetJustification()), false);
}
} // namespace JuceKelvoraLib
