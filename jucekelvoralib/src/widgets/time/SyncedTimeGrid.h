#pragma once

// The musical grid of a synced ruler: the level of each step (bar, beat, and the finer levels
// of the division), its label (bar, bar.beat or bar.beat.sub), which levels have room for
// labels and for ticks at a width, and the marks that fall into a clip region.

#include "jucekelvoralib/src/widgets/time/TimeRulerGraduations.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <string_view>

namespace JuceKelvoraLib::SyncedTimeGrid
{
constexpr int kLevels = 5;
using SLevels = std::array<bool, kLevels>;

// The divisions a bar can have.
bool IsStepsPerBar(int stepsPerBar);
// The steps per bar of a division parameter's index (0 .. 6, larger ones as 6).
int StepsPerBarOfIndex(int index);

// Steps are whole numbers held in doubles: a maximum reached through a slot may pass any
// integer type.
int LevelOf(int stepsPerBar, double step);
SMarkText LabelOf(int stepsPerBar, double step);

// hA and hB: the widths of "XX.X" and "X.X.X" in the ruler's font.
SLevels LabelLevels(int stepsPerBar, double maxTime, double width, double hA, double hB);
SLevels TickLevels(int stepsPerBar, double maxTime, double width);

// The alpha of a level's grid line.
juce::uint8 GridAlpha(int level);

class ISyncedMarkSink
{
public:
    virtual ~ISyncedMarkSink() = default;
    virtual void Label(int x, std::string_view text) = 0;
    // The tick of a step and its grid line below the band.
    virtual void Tick(int x, int level) = 0;
};

struct SSyncedScale
{
    int mStepsPerBar = 4;
    double mMaxTime = 0.0;
    int mWidth = 0;
    int mLabelWidth = 0;
    SLevels mLabelLevels{};
    SLevels mTickLevels{};
};

// The marks of the steps whose x lies in the clip widened by a label width; where steps crowd
// into one pixel column, its strongest step stands for them.
void VisitSyncedMarks(const SSyncedScale& scale, const juce::Rectangle<int>& clip, ISyncedMarkSink& sink);
} // namespace JuceKelvoraLib::SyncedTimeGrid
