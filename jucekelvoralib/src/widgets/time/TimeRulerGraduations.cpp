/*
 * Works out which ticks and labels of a plain time axis can touch a clip rectangle and hands them
 * to a sink; nothing is drawn here. VisitTimeMarks derives the pixels per time unit, takes the
 * tick and label steps from ChooseTimeSteps, and walks the marks column by column with
 * ForEachColumn. SMarkText formats the labels into a buffer inside the object. No state is kept
 * between calls.
 */
#include "jucekelvoralib/src/widgets/time/TimeRulerGraduations.h"

#include "jucekelvoralib/src/widgets/time/TimeColumns.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace JuceKelvoraLib
{
SMarkText SMarkText::Fixed(double value, int decimals)
{
    SMarkText text;
    const std::to_chars_result written =
        std::to_chars(text.mText, text.mText + sizeof text.mText, value, std::chars_format::fixed, decimals);
    // A number too long for the buffer gives an empty text, not a cut one.
    text.mSize = written.ec == std::errc() ? static_cast<std::size_t>(written.ptr - text.mText) : 0;
    return text;
}

// Shows only the decimals a time needs: 2 gives "2", 0.5 gives "0.50" and 0.125 gives "0.125".
SMarkText SMarkText::Time(double t)
{
    if (t == std::floor(t))
        return Fixed(t, 0);
    return Fixed(t, std::fmod(t, 0.25) == 0.0 ? 2 : 3);
}

SMarkText SMarkText::Integer(long long value)
{
    SMarkText text;
    const std::to_chars_result written = std::to_chars(text.mText, text.mText + sizeof text.mText, value);
    text.mSize = static_cast<std::size_t>(written.ptr - text.mText);
    return text;
}

void SMarkText::Append(char c)
{
    // Characters beyond the buffer's end are dropped.
    if (mSize < sizeof mText)
        mText[mSize++] = c;
}

void SMarkText::Append(const SMarkText& other)
{
    for (char c : other.View())
        Append(c);
}

// The rows ascend, so the first one whose span is wider than a label gives the finest usable
// steps. A label of 40 pixels at 30 pixels per unit fails at 1 unit (30) and passes at 2 (60):
// ticks every 1, labels every 5.
STimeSteps ChooseTimeSteps(double w, double p)
{
    struct SRow
    {
        double mPixels;
        STimeSteps mSteps;
    };
    static constexpr SRow kRows[] = {
        {0.25, {0.125, 0.25}}, {0.5, {0.25, 0.5}},  {1, {0.5, 1}},     {2, {1, 5}},
        {10, {5, 10}},         {20, {10, 20}},      {40, {20, 100}},   {200, {100, 500}},
        {1000, {500, 1000}},   {2000, {1000, 1000}},
    };
    for (const SRow& row : kRows)
        if (w < row.mPixels * p)
            return row.mSteps;
    return {1, 1};
}

void VisitTimeMarks(const STimeScale& scale, const juce::Rectangle<int>& clip, ITimeMarkSink& sink)
{
    // A maximum time of 0 would divide by zero below.
    if (scale.mMaxTime == 0.0)
        return;
    const double w = scale.mLabelWidth;
    const double p = scale.mWidth / scale.mMaxTime;
    const STimeSteps steps = ChooseTimeSteps(w, p);
    const double s = steps.mTick;
    const double L = steps.mLabel;
    const double cx = clip.getX();
    const double t0 = (cx - w) / p;
    const double t1 = (cx - w + std::max(0.0, clip.getWidth() + 2.0 * w)) / p;
    // Starts on a label step at or before the clip, never below 0. With w = 40, p = 30, L = 5 and
    // a clip from 300 to 500, t0 is 8.67 and start 5; t1 is 18 and end 20, if the axis reaches
    // that far.
    const double start = std::max(0.0, t0 - std::fmod(t0, L));
    const double end = std::min(scale.mMaxTime, t1 + L - std::fmod(t1, L));
    if (!(start <= end))
        return;

    // A band of 40 gives ticks of 10 and 6 pixels. Below 4 the length is 0, so ticks are left out
    // but labels still go to the sink.
    const int q = scale.mBandHeight / 4;
    const int shortLength = static_cast<int>(0.6 * q);
    const bool everyLabelled = s * p >= w;
    // Labelled ticks are every (L / s)-th term: start is a multiple of L.
    const double labelEvery = std::round(L / s);
    TimeColumns::SProgression terms;
    terms.mStart = start;
    terms.mStep = s;
    terms.mLast = std::floor((end - start) / s);
    terms.mPixelsPerUnit = p;
    // Marks further out than a label width touch no pixel of the clip.
    const int firstColumn = TimeColumns::SaturatedInt(std::floor(cx - w));
    const int lastColumn = TimeColumns::SaturatedInt(std::ceil(cx + clip.getWidth() + w));
    TimeColumns::ForEachColumn(terms, firstColumn, lastColumn, [&](int x, double first, double last) {
        // Where ticks crowd into one column, the labelled one stands for them.
        const double k = everyLabelled ? first : TimeColumns::PreferMultiple(first, last, labelEvery);
        const double t = terms.Term(k);
        // The steps are whole numbers or binary fractions, which doubles hold exactly, so
        // comparing the remainder with 0 works.
        const bool labelled = everyLabelled || std::fmod(t, L) == 0.0;
        const int length = labelled ? q : shortLength;
        if (length > 0)
            sink.Tick(x, length);
        if (labelled)
            sink.Label(x, SMarkText::Time(t).View());
    });
}
} // namespace JuceKelvoraLib
