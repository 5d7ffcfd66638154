#pragma once

// The magnitude responses the filter screens draw, in decibels per frequency: the multimode
// filter (one-pole low- and high-pass, and a two-pole section of four families used once,
// twice or three times) four samples at a time and as plain formulas, and the comb filter.

#include <cstddef>

namespace JuceKelvoraLib::Vexo
{
// Families of the two-pole section.
enum EFilterFamily : int
{
    kFamilyLowPass = 0,
    kFamilyHighPass = 1,
    kFamilyBandPass = 2,
    kFamilyNotch = 3,
};

struct SMultiModeResponse
{
    // 0 one-pole low-pass, 4 one-pole high-pass, anything else the two-pole section.
    int mType = 1;
    int mFamily = kFamilyLowPass;
    // 0, 1, 2: the section once, twice or three times.
    int mSlope = 0;
    float mCutoff = 1.0f;
    float mQ = 1.0f;
};

// With X = (f / fc)^2 and D = (1 - X)^2 + X / Q^2: type 0 gives 10 log10(1 / (1 + X)), type 4
// 10 log10(X / (1 + X)); otherwise M log10(y), M = 10, 20, 30 for slope 0, 1, 2 and y = 1 / D
// (low-pass and any unknown family), X^2 / D (high-pass), X / (Q D) (band-pass),
// (X - 1)^2 / D (notch). Degenerate values give non-finite decibels.
void ComputeMultiModeResponse(const SMultiModeResponse& filter, const float* frequencies, float* decibels,
                              size_t count);
// The same, one sample at a time with the library's log10 (the reference of the four-wide
// form, which uses an approximate reciprocal refined once and a polynomial logarithm).
void ComputeMultiModeResponseScalar(const SMultiModeResponse& filter, const float* frequencies, float* decibels,
                                    size_t count);

// phi = 2 pi f / F: feed-forward 10 log10(1 + g^2 + 2 g cos phi), feedback
// 10 log10(1 / (1 + g^2 - 2 g cos phi)). F = 0 gives NaN everywhere.
void ComputeCombResponse(bool feedForward, float gain, float combFrequency, const float* frequencies,
                         float* decibels, size_t count);
} // namespace JuceKelvoraLib::Vexo
