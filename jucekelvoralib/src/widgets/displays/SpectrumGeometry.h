#pragma once

// What the spectrum draws, computed without OpenGL: the frequency axis, the displayed dB
// range, the grid lines and labels, and the curve (one level per pixel column) from the bin
// magnitudes of one analysed window.

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct SSpectrumAxis
{
    bool mLogarithmic = true;
    float mSampleRate = 0.0f;
    float mWidth = 0.0f;
    // Logarithmic axis: column x shows (rate / 2) * k * 10^(b x).
    float mK = 0.0f;
    float mB = 0.0f;

    // Both the rate and a width of two columns or more are known.
    bool IsValid() const { return mSampleRate > 0.0f && mWidth >= 2.0f; }
    double XOf(double frequency) const;
};

SSpectrumAxis MakeSpectrumAxis(bool logarithmic, float sampleRate, float width);

// The dB range the grid spans: the seeded range clamped to -280..36, or -220..-180 while an
// automatic range has not been seeded yet.
struct SSpectrumRange
{
    float mTop = 0.0f;
    float mBottom = 0.0f;
};
SSpectrumRange DisplayedSpectrumRange(float minDb, float maxDb);
bool IsSpectrumRangeSeeded(float minDb, float maxDb);

struct SSpectrumGridLine
{
    juce::Rectangle<float> mArea; // y grows upward from the bottom edge
    bool mHighlight = false;
};
struct SSpectrumLabel
{
    std::string mText;
    juce::Rectangle<float> mBox; // y grows downward from the top edge
};

// The dB lines and the frequency lines, none while the axis is not valid. fh: font height.
void SpectrumGridLines(const SSpectrumAxis& axis, SSpectrumRange range, float height, float fh,
                       std::vector<SSpectrumGridLine>& out);
void SpectrumLabels(const SSpectrumAxis& axis, SSpectrumRange range, float height, float fh,
                    std::vector<SSpectrumLabel>& out);

// One level in dB per column (points (i, level), level clamped into minDb..maxDb) from the
// magnitudes of bins 0..N/2; in auto scale minDb and maxDb follow the levels first. Writes
// exactly W points, none while the axis is not valid.
void SpectrumCurve(const SSpectrumAxis& axis, const float* magnitudes, std::size_t n, bool autoScale, float& minDb,
                   float& maxDb, std::vector<juce::Point<float>>& out);

// "SetSpectrumColor": hexadecimal text (leading blanks, optional 0x, digits up to the first
// other character, the low 32 bits), 0x00FFFFFF when it has no number or it overflows.
juce::uint32 ParseSpectrumColour(const std::string& text);
// The same reading, with nothing for a text that has no number or overflows.
std::optional<juce::uint32> ReadHexColour(const std::string& text);
} // namespace JuceKelvoraLib
