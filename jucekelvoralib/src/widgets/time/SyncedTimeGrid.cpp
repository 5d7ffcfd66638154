/*
 * Works out the marks of a ruler counted in steps, where a bar has one of seven step counts.
 * LabelLevels and TickLevels decide from the width which levels have room, and the caller stores
 * both results in the scale. VisitSyncedMarks then walks the pixel columns, picks one step for
 * each, asks LevelOf for its rank and LabelOf for its text, and hands the marks to the sink. Level
 * 0 is the bar and level 1 the beat; higher numbers are finer.
 */
#include "jucekelvoralib/src/widgets/time/SyncedTimeGrid.h"

#include "jucekelvoralib/src/widgets/time/TimeColumns.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::SyncedTimeGrid
{
namespace
{
// In the order of the division index: index 0 is 32 steps per bar, index 6 is 4.
constexpr int kDivisions[] = {32, 24, 16, 12, 8, 6, 4};

// Divisions whose beats hold 2, 6 or 8 steps; LabelOf numbers every second step of such a beat.
bool EvenSubSteps(int stepsPerBar)
{
    return stepsPerBar == 8 || stepsPerBar == 24 || stepsPerBar == 32;
}

// The steps of the third level inside a beat.
int SubStep(int stepsPerBar)
{
    // Gives 1 for 12 and 16 and 2 for 24 and 32. For 4, 6 and 8 integer division gives 0, so
    // callers must not divide by the result unchecked.
    const int beat = stepsPerBar / 4;
    return stepsPerBar % 3 == 0 ? beat / 3 : beat / 4;
}

// Bar and beat numbers start at 1, which leaves 0 free to mean that the part is omitted.
SMarkText Dotted(double bar, int beat, int sub)
{
    SMarkText text = SMarkText::Fixed(bar, 0);
    if (beat > 0)
    {
        text.Append('.');
        text.Append(SMarkText::Integer(beat));
    }
    if (sub > 0)
    {
        text.Append('.');
        text.Append(SMarkText::Integer(sub));
    }
    return text;
}

// The need of the third level: one label or mark per step, per second step, or none.
double ThirdLevelSteps(int stepsPerBar, double steps)
{
    if (stepsPerBar == 12 || stepsPerBar == 16)
        return steps;
    if (stepsPerBar == 24 || stepsPerBar == 32)
        return std::floor(steps / 2.0);
    return 0.0;
}

struct SCounts
{
    double mSteps;
    double mBars;
    double mBeats;
};

// Counts the whole steps, bars and beats up to the maximum. With 16 steps per bar and a maximum of
// 40: 40 steps, 2 bars, and 8 / 4 + 4 * 2 = 10 beats.
SCounts CountsOf(int stepsPerBar, double maxTime)
{
    const double m = stepsPerBar;
    const double steps = std::trunc(maxTime);
    const double bars = std::floor(steps / m);
    return {steps, bars, std::floor(std::fmod(steps, m) / (0.25 * m)) + 4.0 * bars};
}
} // namespace

bool IsStepsPerBar(int stepsPerBar)
{
    return std::find(std::begin(kDivisions), std::end(kDivisions), stepsPerBar) != std::end(kDivisions);
}

int StepsPerBarOfIndex(int index)
{
    // Negative indices are clamped too and give the first entry.
    return kDivisions[std::clamp(index, 0, 6)];
}

// With 24 steps per bar a beat has 6. Step 10 lies 4 into its beat, a multiple of the sub-step 2,
// so it is level 3; step 11 is level 4.
int LevelOf(int stepsPerBar, double step)
{
    const int r = static_cast<int>(std::fmod(step, stepsPerBar));
    const int beat = stepsPerBar / 4;
    if (r == 0)
        return 0;
    if (r % beat == 0)
        return 1;
    if (stepsPerBar == 6 || stepsPerBar == 8)
        return 2;
    // The divisions with a sub-step of 0 have returned above, so this remainder never divides by
    // zero.
    return (r % beat) % SubStep(stepsPerBar) == 0 ? 3 : 4;
}

// With 16 steps per bar, step 21 is 5 steps into the second bar and 1 into its second beat:
// "2.2.2". With 24, step 10 gives "1.2.3", and the odd step 11 an empty text.
SMarkText LabelOf(int stepsPerBar, double step)
{
    if (!IsStepsPerBar(stepsPerBar))
        return {};
    const int r = static_cast<int>(std::fmod(step, stepsPerBar));
    const double bar = std::floor(step / stepsPerBar) + 1.0;
    if (r == 0)
        return Dotted(bar, 0, 0);
    if (stepsPerBar == 6)
        return {};
    const int beatSize = stepsPerBar / 4;
    const int beat = r / beatSize + 1;
    const int k = r % beatSize;
    if (k == 0)
        return Dotted(bar, beat, 0);
    if (!EvenSubSteps(stepsPerBar))
        return Dotted(bar, beat, k + 1);
    if (k % 2 != 0)
        return {};
    return Dotted(bar, beat, k / 2 + 1);
}

// Levels are granted from coarse to fine, and the first one without room ends the search. For 16
// steps per bar, a maximum of 64, a width of 1000 and hA = 30, the bars need 120 of 850 and pass,
// the beats need 480 of 300 and fail. The comparisons are negated so that a NaN also counts as no
// room.
SLevels LabelLevels(int stepsPerBar, double maxTime, double w, double hA, double hB)
{
    SLevels levels{};
    const SCounts counts = CountsOf(stepsPerBar, maxTime);
    if (!(hA * counts.mBars <= 0.85 * w))
        return levels;
    levels[0] = true;
    if (!(hA * counts.mBeats <= 0.3 * w))
        return levels;
    levels[1] = true;
    if (stepsPerBar == 6 || stepsPerBar == 8)
    {
        levels[2] = hA * maxTime <= 0.3 * w;
        return levels;
    }
    if (!(hB * ThirdLevelSteps(stepsPerBar, counts.mSteps) <= 0.3 * w))
        return levels;
    levels[3] = true;
    if (stepsPerBar == 24 || stepsPerBar == 32)
        levels[4] = hB * maxTime <= 0.3 * w;
    return levels;
}

// The same descent as for labels, but bars are granted unconditionally. In the example of 64 steps
// on 1000 pixels, beats need 30 * 16 = 480 of 700 and pass; single steps need 1920 and do not.
SLevels TickLevels(int stepsPerBar, double maxTime, double w)
{
    // A fixed room per mark.
    constexpr double kMark = 30.0;
    SLevels levels{};
    levels[0] = true;
    const SCounts counts = CountsOf(stepsPerBar, maxTime);
    if (!(kMark * counts.mBeats <= 0.7 * w))
        return levels;
    levels[1] = true;
    if (stepsPerBar == 6 || stepsPerBar == 8)
    {
        levels[2] = kMark * counts.mSteps <= 0.7 * w;
        return levels;
    }
    if (!(kMark * ThirdLevelSteps(stepsPerBar, counts.mSteps) <= 0.7 * w))
        return levels;
    levels[3] = true;
    if (stepsPerBar == 24 || stepsPerBar == 32)
        levels[4] = kMark * counts.mSteps <= 0.7 * w;
    return levels;
}

juce::uint8 GridAlpha(int level)
{
    static constexpr double kAlphas[kLevels] = {0.5, 0.4, 0.3, 0.25, 0.2};
    // The factor just under 256 maps 1.0 to 255 after truncation; 0.5 gives 127.
    return static_cast<juce::uint8>(static_cast<int>(kAlphas[std::clamp(level, 0, kLevels - 1)] * 255.996));
}

void VisitSyncedMarks(const SSyncedScale& scale, const juce::Rectangle<int>& clip, ISyncedMarkSink& sink)
{
    const int m = scale.mStepsPerBar;
    // Also turns away a NaN maximum, and protects the divisions by the maximum and by the steps
    // per bar below.
    if (!(scale.mMaxTime > 0.0) || !IsStepsPerBar(m))
        return;
    TimeColumns::SProgression steps;
    steps.mStart = 0.0;
    steps.mStep = 1.0;
    // Every step i < the maximum time.
    steps.mLast = std::ceil(scale.mMaxTime) - 1.0;
    steps.mPixelsPerUnit = scale.mWidth / scale.mMaxTime;
    // A label starts at its step's x and runs to the right, so one that begins left of the clip
    // can still reach into it.
    const int firstColumn = TimeColumns::SaturatedInt(static_cast<double>(clip.getX()) - scale.mLabelWidth);
    const int lastColumn =
        TimeColumns::SaturatedInt(static_cast<double>(clip.getRight()) + scale.mLabelWidth);
    // The strongest step first: a fourth bar (which keeps its number), a bar, a beat, a sub-beat.
    const double strongest[] = {4.0 * m, static_cast<double>(m), static_cast<double>(m / 4),
                               static_cast<double>(SubStep(m))};
    TimeColumns::ForEachColumn(steps, firstColumn, lastColumn, [&](int x, double first, double last) {
        double step = first;
        for (double every : strongest)
        {
            // The sub-beat entry is 0 for 4, 6 and 8 steps per bar and would divide by zero below.
            if (!(every >= 1.0))
                continue;
            // The first multiple at or after the column's first step. If a column holds steps 13
            // to 18 at 16 per bar, 64 is past the end but 16 fits, so the bar stands for the
            // column.
            const double multiple = std::ceil(first / every) * every;
            if (multiple <= last)
            {
                step = multiple;
                break;
            }
        }
        const int level = LevelOf(m, step);
        if (scale.mLabelLevels[static_cast<size_t>(level)])
            sink.Label(x, LabelOf(m, step).View());
        if (scale.mTickLevels[static_cast<size_t>(level)])
            sink.Tick(x, level);
        // Every fourth bar keeps its number when the bar labels have no room.
        if (level == 0 && !scale.mLabelLevels[0] && std::fmod(step, 4.0 * m) == 0.0)
            sink.Label(x, LabelOf(m, step).View());
    });
}
} // namespace JuceKelvoraLib::SyncedTimeGrid
