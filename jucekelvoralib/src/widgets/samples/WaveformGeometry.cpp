#include "jucekelvoralib/src/widgets/samples/WaveformGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace JuceKelvoraLib
{
namespace
{
float Clamped(float value)
{
    return std::clamp(value, -1.0f, 1.0f);
}

void BuildColumns(const std::vector<float>& samples, double frames, double visible, double s, int W,
                  SWaveformGeometry& out)
{
    // Sized before the narrow-width test, never below 0 entries.
    const auto count = static_cast<size_t>(std::max(W - 1, 0));
    out.mUpperEdge.assign(count, 0.0f);
    out.mLowerEdge.assign(count, 0.0f);
    if (W < 2)
        return;
    const double k = visible / W;
    const double lastFrame = std::min(frames, static_cast<double>(samples.size())) - 1.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double t = std::min((static_cast<double>(i) + 1.0) * k + s, lastFrame);
        const double u = std::max(static_cast<double>(i) * k + s - 1.0, 0.0);
        if (t < u)
            break;
        const auto first = static_cast<size_t>(std::min(u, lastFrame));
        const auto last = static_cast<size_t>(t);
        float low = samples[first];
        float high = low;
        if (last > first + 1)
            for (size_t j = first + 1; j < last; ++j)
            {
                low = std::min(low, samples[j]);
                high = std::max(high, samples[j]);
            }
        out.mUpperEdge[i] = -Clamped(high);
        out.mLowerEdge[i] = -Clamped(low);
    }
}

void BuildLine(const std::vector<float>& samples, double frames, double visible, double startFraction, int W,
               SWaveformGeometry& out)
{
    out.mPoints.clear();
    const auto width = static_cast<float>(W);
    if (!(visible > 1.0))
    {
        out.mPoints.push_back({0.0f, 0.0f});
        out.mPoints.push_back({width, 0.0f});
        return;
    }
    const double f = W / visible;
    const double e = std::floor(visible) - visible;
    const auto first = static_cast<size_t>(startFraction * frames);
    for (size_t k = 0; first + k < samples.size(); ++k)
    {
        const float v = Clamped(samples[first + k]);
        const auto x = static_cast<float>((static_cast<double>(k) + e) * f);
        out.mPoints.push_back({x, -v});
        if (x >= width)
            break;
    }
    if (!out.mPoints.empty() && out.mPoints.back().x < width)
        out.mPoints.back().x = width + 1.0f;
}
} // namespace

void BuildWaveformGeometry(const std::vector<float>& samples, double frames, double zoomStart, double zoomEnd, int W,
                           SWaveformGeometry& out)
{
    if (W < 0 || samples.empty())
    {
        out.mPoints.clear();
        out.mUpperEdge.clear();
        out.mLowerEdge.clear();
        return;
    }
    const double visible = (zoomEnd - zoomStart) * frames;
    const double startFraction = zoomStart;
    const double s = startFraction * frames;
    out.mLineMode = !(visible > W);
    if (out.mLineMode)
        BuildLine(samples, frames, visible, startFraction, W, out);
    else
        BuildColumns(samples, frames, visible, s, W, out);
}
} // namespace JuceKelvoraLib
