#pragma once

// The graduations of a plain time ruler: which tick and label steps fit the pixels, the label
// texts, and the ticks and labels that fall into a clip region. Painting and tests walk the
// same marks through a sink.

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <string_view>

namespace JuceKelvoraLib
{
// A label's text in a buffer of its own: room for any float with three decimals.
class SMarkText
{
public:
    std::string_view View() const { return std::string_view(mText, mSize); }

    // value in fixed notation with that many decimals, the digits "%.*f" gives in the C
    // locale whatever the process locale.
    static SMarkText Fixed(double value, int decimals);
    // A ruler label: "%.f" for whole values, "%.2f" for quarters, else "%.3f".
    static SMarkText Time(double t);
    // Decimal digits of an integer.
    static SMarkText Integer(long long value);

    void Append(char c);
    void Append(const SMarkText& other);

private:
    char mText[64] = {};
    std::size_t mSize = 0;
};

struct STimeSteps
{
    double mTick = 1.0;
    double mLabel = 1.0;
};

// The first row of the step table whose label width fits the pixels per time unit.
STimeSteps ChooseTimeSteps(double labelWidth, double pixelsPerUnit);

// What a ruler's paint draws, in the ruler's own coordinates.
class ITimeMarkSink
{
public:
    virtual ~ITimeMarkSink() = default;
    // A tick from y = 0, one pixel wide.
    virtual void Tick(int x, int length) = 0;
    virtual void Label(int x, std::string_view text) = 0;
};

struct STimeScale
{
    double mMaxTime = 0.0;
    int mWidth = 0;
    int mBandHeight = 0;
    int mLabelWidth = 0;
};

// The ticks and labels of the scale that touch the clip; at most one tick per pixel column.
void VisitTimeMarks(const STimeScale& scale, const juce::Rectangle<int>& clip, ITimeMarkSink& sink);
} // namespace JuceKelvoraLib
