#pragma once

// The stretch of signal an oscilloscope shows for the notes it is told about: the shortest
// span (at most 0.08 s) over which all their periods nearly repeat together.

#include <optional>
#include <vector>

namespace JuceKelvoraLib
{
// The longest span shown, in seconds.
constexpr float kOscilloscopeMaxPeriod = 0.08f;
// Fewer samples make no period to resample.
constexpr int kOscilloscopeMinPeriodSamples = 2;

// None when no frequency is usable: not finite, not positive, or at or above half the rate
// (such a period spans less than two samples). scratch is working space, kept by the caller
// so that a display tick allocates nothing.
std::optional<float> ChooseOscilloscopePeriod(const std::vector<float>& frequencies, float sampleRate,
                                              std::vector<float>& scratch);

// floor(period * rate) in single precision, never below the minimum.
int OscilloscopePeriodSamples(float period, float sampleRate);
} // namespace JuceKelvoraLib
