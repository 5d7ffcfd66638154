/*
 * Turns a channel's samples into a closed outline, one column per unit of width. Each column takes
 * the extremes of its frames, or one interpolated value when it covers less than a frame. Tops and
 * bottoms are written in the same pass from both ends of the list, so the points run once around
 * the shape.
 */
#include "jucekelvoralib/src/widgets/samples/SampleOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace JuceKelvoraLib
{
namespace
{
float SampleAt(const std::vector<float>& samples, int64_t index)
{
    return index < 0 || static_cast<uint64_t>(index) >= samples.size() ? 0.0f : samples[static_cast<size_t>(index)];
}
} // namespace

// The curve gives y0 at t = 0 and y1 at t = 1, with slopes (y1 - ym1) / 2 and (y2 - y0) / 2, so
// neighbouring pieces join without a kink.
float InterpolateSample(const std::vector<float>& samples, float pos)
{
    const float floor = std::floor(pos);
    const auto i = static_cast<int64_t>(floor);
    const float t = pos - floor;
    const float ym1 = SampleAt(samples, i - 1);
    const float y0 = SampleAt(samples, i);
    const float y1 = SampleAt(samples, i + 1);
    const float y2 = SampleAt(samples, i + 2);
    const float c1 = (y1 - ym1) / 2.0f;
    const float c2 = (ym1 + y1) / 2.0f - y0;
    const float c3 = 4.5f * (y1 - y0) - 1.5f * (y2 - ym1);
    const float c4 = 2.5f * (y2 - ym1) - 7.5f * (y1 - y0);
    const float c5 = (ym1 - y2) + 3.0f * (y1 - y0);
    return ((((c5 * t + c4) * t + c3) * t + c2) * t + c1) * t + y0;
}

void BuildSampleOutline(const std::vector<float>& samples, double zoomStart, double zoomEnd,
                        const SSampleOutlineArea& area, GLUtils::VertexList& out)
{
    out.clear();
    const auto frames = static_cast<uint64_t>(samples.size());
    const double visible = (zoomEnd - zoomStart) * static_cast<double>(frames);
    // The negated comparisons also turn away NaN.
    if (!(visible > 0.0) || !(area.mDrawWidth >= 1.0f))
        return;
    const auto columns = static_cast<size_t>(area.mDrawWidth);
    // 1000 visible frames over a width of 200 make 5 frames per column.
    const auto framesPerColumn = static_cast<float>(visible / static_cast<double>(area.mDrawWidth));
    const float centreY = area.mHeight / 2.0f;
    const float halfRange = area.mDrawHeight / 2.0f;
    const float thickness = 4.0f * area.mScale;
    // Two points per column, two floats per point.
    out.resize(4 * columns);
    auto pos = static_cast<float>(zoomStart * static_cast<double>(frames));
    auto first = static_cast<uint64_t>(pos);
    float lo = 0.0f;
    float hi = 0.0f;
    const float* data = samples.data();
    for (size_t k = 0; k < columns; ++k)
    {
        const float end = pos + framesPerColumn;
        // The cap keeps the reads below inside the sample.
        const uint64_t last = std::min(frames, static_cast<uint64_t>(end));
        if (framesPerColumn >= 1.0f)
        {
            // An empty range keeps the extremes of the column before.
            if (first < last)
            {
                float low = data[first];
                float high = low;
                for (uint64_t j = first + 1; j < last; ++j)
                {
                    const float v = data[j];
                    low = v < low ? v : low;
                    high = v > high ? v : high;
                }
                lo = low;
                hi = high;
            }
        }
        else
        {
            lo = hi = InterpolateSample(samples, pos);
        }
        const float top = hi * halfRange + centreY;
        // y grows upward, so the bottom is pushed down to keep the thickness: silence with centre
        // 60 and scale 1 spans 56 to 60.
        const float bottom = std::min(top - thickness, lo * halfRange + centreY);
        const float x = area.mMarginX + static_cast<float>(k);
        out[2 * k] = x;
        out[2 * k + 1] = top;
        // Fills from the back: with 3 columns, the bottoms of k = 0, 1, 2 become points 5, 4, 3,
        // after the tops 0 to 2.
        const size_t back = 2 * (2 * columns - 1 - k);
        out[back] = x;
        out[back + 1] = bottom;
        pos = end;
        // The next column starts where this one stopped, so no frame is skipped or counted twice:
        // 2.5 frames per column read 0-1, 2-4, 5-6.
        first = std::max(first, last);
    }
}
} // namespace JuceKelvoraLib
