/*
 * Folds the periods of the usable frequencies into one span. The longest period is kept in front,
 * and each pass merges the worst fitting one into it, lengthening the front where needed, until
 * one is left. The caller's scratch vector holds the periods throughout and is overwritten.
 */
#include "jucekelvoralib/src/widgets/displays/OscilloscopePeriod.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Drops every later period that an earlier one is an exact multiple of.
void DropDivisorPeriods(std::vector<float>& periods)
{
    for (size_t e = 0; e < periods.size() && periods.size() > 1; ++e)
    {
        const float element = periods[e];
        // Equal periods go too, as fmod gives 0 for them. Near multiples stay, and the 5 %
        // tolerance of the merge deals with them.
        const auto divides = [element](float s) { return std::fmod(element, s) == 0.0f; };
        periods.erase(std::remove_if(periods.begin() + static_cast<std::ptrdiff_t>(e) + 1, periods.end(), divides),
                      periods.end());
    }
}

// How far R is from a whole number of x.
float DistanceToMultiple(float R, float x)
{
    const float r = std::fmod(R, x);
    return r < x / 2.0f ? r : x - r;
}
} // namespace

std::optional<float> ChooseOscilloscopePeriod(const std::vector<float>& frequencies, float sampleRate,
                                              std::vector<float>& periods)
{
    periods.clear();
    for (const float f : frequencies)
        if (std::isfinite(f) && f > 0.0f && f < sampleRate / 2.0f)
            periods.push_back(1.0f / f);
    if (periods.empty())
        return std::nullopt;
    std::sort(periods.begin(), periods.end(), std::greater<float>());
    DropDivisorPeriods(periods);
    while (periods.size() > 1)
    {
        // Repeated on each pass because a lengthened front may have become an exact multiple of
        // others.
        DropDivisorPeriods(periods);
        if (periods.size() == 1)
            break;
        const float R = periods.front();
        std::stable_sort(periods.begin() + 1, periods.end(), [R](float x, float y) {
            const float dx = DistanceToMultiple(R, x);
            const float dy = DistanceToMultiple(R, y);
            return dx != dy ? dx > dy : x > y;
        });
        const float a = periods[0];
        const float b = periods[1];
        const float d = DistanceToMultiple(a, b);
        // The smallest k for which d is within 5 % of a + k * b. For 10 ms and 7 ms, d = 3 ms and
        // k = ceil(2.5 / 0.35) = 8, which gives 66 ms.
        const float k = std::max(std::ceil((d - 0.05f * a) / (0.05f * b)), 0.0f);
        periods[0] = a + k * b;
        periods.erase(periods.begin() + 1);
    }
    return std::min(periods.front(), kOscilloscopeMaxPeriod);
}

int OscilloscopePeriodSamples(float period, float sampleRate)
{
    const float samples = std::floor(period * sampleRate);
    // Written as a negation so that NaN also ends at the minimum.
    if (!(samples >= static_cast<float>(kOscilloscopeMinPeriodSamples)))
        return kOscilloscopeMinPeriodSamples;
    return static_cast<int>(std::min(samples, 1.0e9f));
}
} // namespace JuceKelvoraLib
