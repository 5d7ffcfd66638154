#pragma once

// What the waveform viewer draws of its samples at a width of W units: zoomed out (more frames
// visible than W) one min-max column per unit but the last, zoomed in a line through the
// visible samples to the right edge. y grows downward from the centre line, in units of the
// half height the samples take.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace JuceKelvoraLib
{
struct SWaveformGeometry
{
    bool mLineMode = false;
    std::vector<juce::Point<float>> mPoints;
    // Per column, the negated largest and smallest sample, each clamped to -1..1.
    std::vector<float> mUpperEdge;
    std::vector<float> mLowerEdge;
};

// The visible part runs from zoomStart to zoomEnd (fractions) of `frames` frames, the samples
// holding them. out keeps its storage from call to call.
void BuildWaveformGeometry(const std::vector<float>& samples, double frames, double zoomStart, double zoomEnd, int W,
                           SWaveformGeometry& out);
} // namespace JuceKelvoraLib
