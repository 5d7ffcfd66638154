#pragma once

#include <optional>

namespace DemoHost
{
// The fundamental frequency (Hz) of a steady periodic signal, from its autocorrelation: the
// first lag that correlates nearly as well as the best one (so a lag of two periods is not
// taken for one), refined between samples. Nothing when the signal is silent or has no period
// between minHz and maxHz.
std::optional<double> MeasureFundamental(const float* samples, int count, double sampleRate, double minHz,
                                         double maxHz);
} // namespace DemoHost
