#pragma once

// What the OpenGL oscilloscope draws, worked out without OpenGL: from the display list (one
// value per pixel column) the point lists of the trace, its glow and the envelope of its local
// extremes, and the six bands of quads between them, in the box's own units, y upward.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace JuceKelvoraLib
{
using ScopePoints = std::vector<juce::Point<float>>;

struct SScopeGeometry
{
    ScopePoints mCentre;
    ScopePoints mGlowTop;
    ScopePoints mGlowBottom;
    ScopePoints mLineTop;
    ScopePoints mLineBottom;
    ScopePoints mEnvelopeTop;
    ScopePoints mEnvelopeBottom;
    ScopePoints mEnvelopeMiddle;
};

// One band: quads from the outer list (outer colour) to the inner list (inner colour).
struct SScopeBand
{
    const ScopePoints* mOuter = nullptr;
    juce::uint32 mOuterColour = 0;
    const ScopePoints* mInner = nullptr;
    juce::uint32 mInnerColour = 0;

    // Lists of different lengths, or a single outer point, make none.
    size_t QuadCount() const
    {
        return mOuter->size() != mInner->size() || mOuter->size() < 2 ? 0 : mOuter->size() - 1;
    }
};

// Refills the lists of geometry (their memory is kept from call to call). width and height are
// the box's in pixels; uiScale widens the opaque line.
void BuildScopeGeometry(const std::vector<float>& display, int width, int height, float zoom, float uiScale,
                        SScopeGeometry& geometry);

// The bands in drawing order: envelope, glow, then the line, each side of the trace.
std::array<SScopeBand, 6> ScopeBands(const SScopeGeometry& geometry);
} // namespace JuceKelvoraLib
