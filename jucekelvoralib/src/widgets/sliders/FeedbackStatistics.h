#pragma once

// What a slider is told about a fed-back value: its lowest and highest value, their average
// and where the lowest and highest lie. The knob's trail reads the same five floats as from,
// to, position, alpha at from and alpha at to.

namespace JuceKelvoraLib
{
struct SFeedbackStatistics
{
    float mLowest = -1.0f;
    float mHighest = -1.0f;
    float mAverage = -1.0f;
    float mLowestPosition = 0.0f;
    float mHighestPosition = 0.0f;

    bool operator==(const SFeedbackStatistics& other) const
    {
        return mLowest == other.mLowest && mHighest == other.mHighest && mAverage == other.mAverage &&
               mLowestPosition == other.mLowestPosition && mHighestPosition == other.mHighestPosition;
    }
    bool operator!=(const SFeedbackStatistics& other) const { return !(*this == other); }
};
} // namespace JuceKelvoraLib
