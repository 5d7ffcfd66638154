/*
 * Turns the display list into point lists of matching length and pairs them into bands to be
 * filled. BuildScopeGeometry starts each list with a resting point at x = 0, then walks the
 * columns once: centre, glow and line gain a point per column, the envelope one per K columns.
 * ScopeBands only points into the filled lists, so it comes after the build, and its result is
 * usable only while that geometry lives.
 */
#include "jucekelvoralib/src/widgets/displays/OscilloscopeGeometry.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
constexpr juce::uint32 kScopeRgb = 0x0046ffc6u;

constexpr juce::uint32 ScopeColour(juce::uint32 alpha)
{
    return (alpha << 24) | kScopeRgb;
}
} // namespace

void BuildScopeGeometry(const std::vector<float>& display, int width, int height, float zoom, float uiScale,
                        SScopeGeometry& g)
{
    const float b = static_cast<float>(height / 2);
    // At zoom 1 a value of 1 lands at 2b, the top, and -1 at 0.
    const float A = zoom * b;
    const float t = std::max(3.4f * uiScale, 1.5f);
    const auto y = [&](int i) { return A * display[static_cast<size_t>(i)] + b; };
    const size_t columns = static_cast<size_t>(std::max(0, width));
    for (ScopePoints* list : {&g.mCentre, &g.mGlowTop, &g.mGlowBottom, &g.mLineTop, &g.mLineBottom})
    {
        list->clear();
        list->reserve(columns);
    }
    for (ScopePoints* list : {&g.mEnvelopeTop, &g.mEnvelopeBottom, &g.mEnvelopeMiddle})
        list->clear();
    g.mCentre.emplace_back(0.0f, b);
    g.mGlowTop.emplace_back(0.0f, 1.1f * b);
    g.mGlowBottom.emplace_back(0.0f, 0.9f * b);
    g.mLineTop.emplace_back(0.0f, b + t);
    g.mLineBottom.emplace_back(0.0f, b - t);
    g.mEnvelopeTop.emplace_back(0.0f, 1.3f * b);
    g.mEnvelopeBottom.emplace_back(0.0f, 0.7f * b);
    g.mEnvelopeMiddle.emplace_back(0.0f, b);

    // Each envelope point sums up K columns, placed D columns back; K is at least 1 so that
    // narrow boxes get one per column.
    const int K = std::max(1, width / 15);
    const int D = width / 30;
    float lowest = b;
    float highest = b;
    // The slope reads display[i + 1], so the walk stops one short of the list. The signed cast
    // makes an empty list give -2, and the loop does not run.
    const int last = std::min(width - 2, static_cast<int>(display.size()) - 2);
    for (int i = 1; i <= last; ++i)
    {
        const float yi = y(i);
        const float x = static_cast<float>(i);
        const float dy = A * (display[static_cast<size_t>(i) + 1] - display[static_cast<size_t>(i)]);
        // Scales the normal (-dy, 1) to length t, so steep parts keep the line's thickness: dy =
        // 0.75 and t = 3 give n = 2.4 and the offset (-1.8, 2.4), which is 3 long.
        const float n = t / std::sqrt(1.0f + dy * dy);
        g.mCentre.emplace_back(x, yi);
        g.mGlowTop.emplace_back(x, yi + 0.1f * b);
        g.mGlowBottom.emplace_back(x, yi - 0.1f * b);
        g.mLineTop.emplace_back(x - dy * n, yi + n);
        g.mLineBottom.emplace_back(x + dy * n, yi - n);
        if (yi < lowest)
            lowest = yi;
        else if (yi > highest)
            highest = yi;
        if (i % K == K - 1)
        {
            const int back = std::max(0, i - D);
            const float ex = static_cast<float>(back);
            g.mEnvelopeTop.emplace_back(ex, highest + 0.3f * b);
            g.mEnvelopeBottom.emplace_back(ex, lowest - 0.3f * b);
            g.mEnvelopeMiddle.emplace_back(ex, y(back));
            // The next window starts from this column's value, not from b, so its extremes join on
            // to this one's.
            lowest = yi;
            highest = yi;
        }
    }
    // Closes the envelope at the right edge with the columns left over since the last full window.
    const float xEnd = static_cast<float>(width - 1);
    g.mEnvelopeTop.emplace_back(xEnd, highest + 0.3f * b);
    g.mEnvelopeBottom.emplace_back(xEnd, lowest - 0.3f * b);
    g.mEnvelopeMiddle.emplace_back(xEnd, (lowest + highest) / 2.0f);
}

std::array<SScopeBand, 6> ScopeBands(const SScopeGeometry& g)
{
    // Later bands blend over earlier ones, so the opaque line has to come last.
    return {{
        {&g.mEnvelopeTop, ScopeColour(0x00), &g.mEnvelopeMiddle, ScopeColour(0x14)},
        {&g.mEnvelopeBottom, ScopeColour(0x00), &g.mEnvelopeMiddle, ScopeColour(0x14)},
        {&g.mGlowTop, ScopeColour(0x00), &g.mCentre, ScopeColour(0x33)},
        {&g.mGlowBottom, ScopeColour(0x00), &g.mCentre, ScopeColour(0x33)},
        {&g.mLineTop, ScopeColour(0x0c), &g.mCentre, ScopeColour(0xff)},
        {&g.mLineBottom, ScopeColour(0x0c), &g.mCentre, ScopeColour(0xff)},
    }};
}
} // namespace JuceKelvoraLib
