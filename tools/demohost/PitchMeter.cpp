/*
 * Compares the signal with itself shifted by each lag in the allowed range, picks the first peak
 * close to the best score and turns that lag into a frequency. The cost grows with the sample
 * count times the number of lags.
 */
#include "PitchMeter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DemoHost
{
namespace
{
// A lag this close to the best correlation counts as a period.
constexpr double kNearBest = 0.9;

// Normalised so that lags of different overlap compare fairly.
double Correlation(const float* samples, int count, int lag)
{
    double product = 0.0;
    double energyA = 0.0;
    double energyB = 0.0;
    for (int i = 0; i + lag < count; ++i)
    {
        product += static_cast<double>(samples[i]) * samples[i + lag];
        energyA += static_cast<double>(samples[i]) * samples[i];
        energyB += static_cast<double>(samples[i + lag]) * samples[i + lag];
    }
    const double energy = std::sqrt(energyA * energyB);
    return energy > 0.0 ? product / energy : 0.0;
}
} // namespace

std::optional<double> MeasureFundamental(const float* samples, int count, double sampleRate, double minHz,
                                         double maxHz)
{
    const int shortest = std::max(2, static_cast<int>(std::floor(sampleRate / maxHz)));
    const int longest = static_cast<int>(std::ceil(sampleRate / minHz));
    // At 48000 Hz, 50 to 2000 Hz gives lags 24 to 960, so at least 1924 samples are needed; each
    // lag then overlaps at least half the signal.
    if (longest + 1 >= count / 2 || shortest >= longest)
        return std::nullopt;

    std::vector<double> correlation(static_cast<size_t>(longest + 2), 0.0);
    double best = 0.0;
    // One lag beyond each end gives the edge lags both neighbours for the peak test; these extras
    // do not count towards the best.
    for (int lag = shortest - 1; lag <= longest + 1; ++lag)
    {
        correlation[static_cast<size_t>(lag)] = Correlation(samples, count, lag);
        if (lag >= shortest && lag <= longest)
            best = std::max(best, correlation[static_cast<size_t>(lag)]);
    }
    if (!(best > 0.0))
        return std::nullopt;

    for (int lag = shortest; lag <= longest; ++lag)
    {
        const double before = correlation[static_cast<size_t>(lag - 1)];
        const double here = correlation[static_cast<size_t>(lag)];
        const double after = correlation[static_cast<size_t>(lag + 1)];
        if (here < kNearBest * best || here < before || here < after)
            continue;
        // The peak of the parabola through the three lags.
        const double curvature = before - 2.0 * here + after;
        // With 0.96, 1.0 and 0.98 the curvature is -0.06 and the offset about 0.17, towards the
        // larger neighbour. Three equal values have no curvature and no shift.
        const double offset = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
        return sampleRate / (lag + offset);
    }
    return std::nullopt;
}
} // namespace DemoHost
