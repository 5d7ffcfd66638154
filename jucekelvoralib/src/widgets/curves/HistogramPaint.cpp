// The histogram's drawing: slot backgrounds, the bars (or feedback markers) and the base line.

#include "jucekelvoralib/src/widgets/curves/Histogram.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// The type matters: juce::uint8 selects the withAlpha that takes 0 to 255, not the one that takes
// a fraction.
constexpr juce::uint8 kSlotAlpha = 25;
constexpr juce::uint8 kLockedAlpha = 127;
constexpr int kMarkerHeight = 4;
} // namespace

void Histogram::PaintBackground(juce::Graphics& graphics)
{
    // The fill comes before the size test, so a widget without bars still gets its background.
    if (GetBgColour().getAlpha() != 0)
    {
        graphics.setColour(GetBgColour());
        graphics.fillAll();
    }
    // Without a size there is no bar geometry.
    if (!ValidSize())
        return;
    const int height = getHeight();
    const int halfHeight = height / 2;
    const int barWidth = BarWidth();
    const juce::Colour foreground = GetForegroundColour();
    for (int i = 0; i < mBarCount; ++i)
    {
        const float v = mBarValues[static_cast<size_t>(i)];
        const int x = BarX(i);
        int top = 0;
        int extent = 0;
        const bool upward = !mSigned || v >= 0.5f;
        if (!mSigned)
        {
            // At a height of 200, 0.75 gives top = 50 and extent = 150, down to the bottom edge.
            top = std::max(static_cast<int>(std::trunc(static_cast<float>(height) * (1.0f - v))), 0);
            extent = height - top;
        }
        else if (v >= 0.5f)
        {
            // Signed bars grow from the middle. At a height of 200, 0.75 gives k = 50 and fills
            // rows 51 to 100, while 0.25 takes the branch below and fills rows 100 to 149. Exactly
            // 0.5 gives k = 100 and an extent of 0.
            const int k = static_cast<int>(std::trunc(static_cast<float>(height) * (1.0f - v)));
            top = k + 1;
            extent = halfHeight - k;
        }
        else
        {
            top = halfHeight;
            extent = static_cast<int>(std::trunc(static_cast<float>(height) * (0.5f - v)));
        }
        if (!mFeedbackMode)
        {
            graphics.setColour(foreground.withAlpha(kSlotAlpha));
            graphics.fillRect(x, 0, barWidth, height);
        }
        // A bar at its base shows only its slot, and in feedback mode nothing at all.
        if (extent == 0)
            continue;
        graphics.setColour(mLocked[static_cast<size_t>(i)] ? foreground.withAlpha(kLockedAlpha) : foreground);
        // A marker sits just outside the end of the bar it stands for, above it when the bar
        // points up and below it otherwise.
        if (!mFeedbackMode)
            graphics.fillRect(x, top, barWidth, extent);
        else if (upward)
            graphics.fillRect(x, top - kMarkerHeight, barWidth, kMarkerHeight);
        else
            graphics.fillRect(x, top + extent, barWidth, kMarkerHeight);
    }
    if (mFeedbackMode)
        return;
    graphics.setColour(foreground);
    // The line is drawn after the bars to stay visible over them. Row height - 1 is the last one
    // inside the widget.
    const int baseY = mBaseValue == 0.5f ? static_cast<int>(std::trunc(static_cast<float>(height) * 0.5f)) : height - 1;
    graphics.fillRect(0, baseY, getWidth(), 1);
}
} // namespace JuceKelvoraLib
