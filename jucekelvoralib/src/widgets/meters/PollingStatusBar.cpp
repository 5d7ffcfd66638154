/*
 * Shows progress read through a pointer, as a horizontal bar or as a circular arc, and polls that
 * pointer while the display can change by itself. Show stores the source and starts the poll timer
 * if it is needed, Poll compares the value with mLastProgress and refreshes text and picture, and
 * Hide ends it. Values outside the range accepted by IsWithinRange mean busy: the bar sweeps a
 * block and the circle shows its text instead of an arc.
 */
#include "jucekelvoralib/src/widgets/meters/StatusBar.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

IPollingStatusBar::IPollingStatusBar(const std::string& name) : IStatusBar(name)
{
}

// A value of 0.125 becomes 12.5 and then "13%". The 24 characters hold any 64-bit integer with its
// sign, so the conversion result needs no check.
std::string IPollingStatusBar::PercentText(double value)
{
    char digits[24];
    // std::round takes halves away from zero.
    const auto percent = static_cast<long long>(std::round(value * 100.0));
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, percent);
    return std::string(digits, written.ptr) + "%";
}

// A foreign source can change without notice, and a busy display has to be redrawn as time passes.
// The bar's own value within range needs neither.
bool IPollingStatusBar::NeedsPolling() const
{
    return mProgressSource != &mProgress || !IsWithinRange(SourceValue());
}

// With concatenation on, status "Load" and value 0.5 give "Load: 50%". A busy value adds no number
// and leaves "Load: ".
void IPollingStatusBar::SetPercentageText(double value, const std::string& status)
{
    std::string text = mConcatenatePercentAndStatus ? status + ": " : std::string();
    if (IsWithinRange(value))
        text += PercentText(value);
    SetText(text);
}

void IPollingStatusBar::Show(const double* progress, bool showPercentage, const std::string& status)
{
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
    // The pointer is borrowed and read again on later polls, so the value behind it has to live as
    // long as the bar is active with it.
    mProgressSource = progress;
    mActive = true;
    mLastProgress = SourceValue();
    mShowPercentage = showPercentage;
    // A listener of the text signal may delete the bar.
    juce::Component::SafePointer<juce::Component> self(this);
    if (showPercentage)
        SetPercentageText(mLastProgress, status);
    else
        SetText(status);
    // A bar that is not visible starts no timer here; visibilityChanged starts it once the bar
    // appears.
    if (self == nullptr || !isVisible())
        return;
    if (NeedsPolling())
        startTimer(kPollTimer, mPollingIntervalMs);
    repaint();
}

void IPollingStatusBar::Hide()
{
    IStatusBar::Hide();
    mActive = false;
    mProgress = 0;
    stopTimer(kPollTimer);
    // The last fill must not stay on screen.
    repaint();
}

void IPollingStatusBar::visibilityChanged()
{
    // Only a display that changes by itself is polled: an idle or settled bar costs no wake-ups.
    if (isVisible() && mActive && NeedsPolling())
        startTimer(kPollTimer, mPollingIntervalMs);
    else
        stopTimer(kPollTimer);
}

void IPollingStatusBar::timerCallback(int timerId)
{
    if (timerId == kPollTimer)
        Guarded("poll timer", [&] { Poll(); });
    else
        IStatusBar::timerCallback(timerId);
}

void IPollingStatusBar::Poll()
{
    if (mProgressSource == nullptr)
        return;
    const double value = *mProgressSource;
    // A NaN differs from itself: a busy NaN repaints on every poll, as any busy value does.
    if (value == mLastProgress)
    {
        // An unchanged value within range costs no repaint, but an unchanged busy value does need
        // one, since the sweep depends on the clock.
        if (!IsWithinRange(mLastProgress))
            repaint();
        return;
    }
    // Stored before the text is set, because after SetPercentageText the bar may be gone and no
    // member may be touched without asking self.
    mLastProgress = value;
    juce::Component::SafePointer<juce::Component> self(this);
    if (IsWithinRange(value) && mShowPercentage)
        SetPercentageText(value, mStatusText);
    if (self != nullptr)
        repaint();
}

ProgressBar::ProgressBar(const std::string& name) : IPollingStatusBar(name)
{
}

int64_t ProgressBar::SystemMicroseconds()
{
    const int64_t ticks = juce::Time::getHighResolutionTicks();
    const int64_t perSecond = juce::Time::getHighResolutionTicksPerSecond();
    // The product is formed in double: in 64-bit integers, a counter of 1e9 ticks per second would
    // overflow after about two and a half hours.
    return perSecond > 0 ? static_cast<int64_t>(static_cast<double>(ticks) * 1.0e6 / static_cast<double>(perSecond))
                         : 0;
}

// Gives the filled stretch in pixels from the left. Within range, 0.25 of a width of 200 is 0 to
// 50. Busy, a phase of 1,000,000 microseconds gives c = 0.7, so at width 100 the block covers 30
// to 70.
juce::Range<float> ProgressBar::FillOf(double value, float width, int64_t microseconds)
{
    if (IsWithinRange(value))
        return {0.0f, std::min(static_cast<float>(value) * width, width)};
    // Busy: the block's right edge runs from 0 to 1.4 widths in one period.
    const int64_t phase = ((microseconds % kSweepPeriodUs) + kSweepPeriodUs) % kSweepPeriodUs;
    const double c = static_cast<double>(phase / 1000) * 0.0007;
    const float start = std::max(0.0f, static_cast<float>((c - 0.4) * width));
    const float end = std::min(static_cast<float>(c * width), width);
    return {start, std::max(start, end)};
}

void ProgressBar::PaintBackground(juce::Graphics& graphics)
{
    // With mFullHide an inactive bar leaves out even its background.
    if (mFullHide && !IsActive())
        return;
    IStatusBar::PaintBackground(graphics);
    if (IsRunning())
        PaintFill(graphics);
    // Text comes last, so that the fill does not cover it.
    PaintText(graphics, GetEllipsize());
}

void ProgressBar::PaintFill(juce::Graphics& graphics)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Without a clock the time is 0, where the busy block has no width, so nothing is filled.
    const juce::Range<float> fill = FillOf(SourceValue(), w, mClock ? mClock() : 0);
    if (fill.isEmpty())
        return;
    // Restores the clip when the method ends; the text painted afterwards is not cut by the
    // rounded shape.
    const juce::Graphics::ScopedSaveState saved(graphics);
    if (const uint32_t corners = GetRoundedCorners(); corners != kCornerNone)
    {
        const float size = EffectiveCornerSize();
        juce::Path rounded;
        // A corner is rounded when either of its two sides is set, so kCornerTop alone rounds both
        // upper corners.
        rounded.addRoundedRectangle(0.0f, 0.0f, w, h, size, size, (corners & (kCornerTop | kCornerLeft)) != 0,
                                    (corners & (kCornerTop | kCornerRight)) != 0,
                                    (corners & (kCornerBottom | kCornerLeft)) != 0,
                                    (corners & (kCornerBottom | kCornerRight)) != 0);
        graphics.reduceClipRegion(rounded);
    }
    graphics.setColour(GetForegroundColour());
    graphics.fillRect(juce::Rectangle<float>(fill.getStart(), 0.0f, fill.getLength(), h));
}

CircularStatusBar::CircularStatusBar(const std::string& name) : IPollingStatusBar(name)
{
}

void CircularStatusBar::PaintBackground(juce::Graphics& graphics)
{
    IStatusBar::PaintBackground(graphics);
    if (!IsRunning())
        return;
    const double value = SourceValue();
    if (!IsWithinRange(value))
    {
        PaintText(graphics, GetEllipsize());
        return;
    }
    const float scale = GetScale();
    const float radius = mRadius * scale;
    juce::Path arc;
    // The arc starts at the top and runs clockwise: a value of 0.25 ends at three o'clock. The
    // radius is the middle of the stroke, so half the thickness lies outside it.
    arc.addCentredArc(static_cast<float>(getWidth()) * 0.5f, static_cast<float>(getHeight()) * 0.5f, radius, radius,
                      0.0f, 0.0f, static_cast<float>(value * juce::MathConstants<double>::twoPi), true);
    graphics.setColour(GetForegroundColour());
    graphics.strokePath(arc, juce::PathStrokeType(mThickness * scale, juce::PathStrokeType::mitered,
                                                  juce::PathStrokeType::butt));
}
} // namespace JuceKelvoraLib
