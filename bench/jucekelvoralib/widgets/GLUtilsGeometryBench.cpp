// The geometry builders of the OpenGL helpers against the toolkit's path code for the same
// shapes, timed in the same iteration so that the counters give the ratio of one run:
// a thick polyline of 10 000 points into a reused strip against the toolkit's stroked path, and
// 100 Bézier segments sampled against a path of cubics flattened by the toolkit's iterator.
// The polyline's allocations after the first call are counted.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <juce_graphics/juce_graphics.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace GLUtilsGeometryBench
{
namespace
{
namespace GL = JuceKelvoraLib::GLUtils;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A response-like curve: one point per x, a smooth wave with a sharp peak.
GL::PointList Curve(int count)
{
    GL::PointList points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const float x = static_cast<float>(i);
        points.push_back({x, 100.0f + 40.0f * std::sin(x * 0.01f) + 60.0f / (1.0f + std::abs(x - 5000.0f) * 0.1f)});
    }
    return points;
}

void BM_TessellatePolylineAgainstStrokedPath(benchmark::State& state)
{
    const GL::PointList points = Curve(10000);
    juce::Path path;
    path.startNewSubPath(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    const juce::PathStrokeType stroke(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    GL::VertexList strip;
    GL::TessellatePolyline(points, strip, 4.0f); // the reused list reaches its size
    double ours = 0.0;
    double toolkit = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        auto start = Clock::now();
        GL::TessellatePolyline(points, strip, 4.0f);
        ours += Seconds(start);
        allocations += scope.Elapsed().mCount;
        benchmark::DoNotOptimize(strip.data());
        start = Clock::now();
        juce::Path stroked;
        stroke.createStrokedPath(stroked, path);
        toolkit += Seconds(start);
        benchmark::DoNotOptimize(stroked.getBounds());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["toolkit_us"] = toolkit / n * 1e6;
    state.counters["ratio"] = toolkit > 0.0 ? ours / toolkit : 0.0;
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_TessellatePolylineAgainstStrokedPath);

void BM_SampleBezierPathAgainstFlattenedPath(benchmark::State& state)
{
    std::vector<GL::BezierSegment> segments;
    for (int i = 0; i < 100; ++i)
    {
        const float x = static_cast<float>(i) * 30.0f;
        segments.push_back({{x, 0}, {x + 10, 40}, {x + 20, -40}, {x + 30, 0}});
    }
    GL::PointList samples;
    double ours = 0.0;
    double toolkit = 0.0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        GL::SampleBezierPath(segments, samples);
        ours += Seconds(start);
        benchmark::DoNotOptimize(samples.data());
        start = Clock::now();
        juce::Path path;
        path.startNewSubPath(segments.front().mP0);
        for (const GL::BezierSegment& s : segments)
            path.cubicTo(s.mP1, s.mP2, s.mP3);
        juce::PathFlatteningIterator iterator(path);
        float sum = 0.0f;
        while (iterator.next())
            sum += iterator.x2;
        toolkit += Seconds(start);
        benchmark::DoNotOptimize(sum);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["toolkit_us"] = toolkit / n * 1e6;
    state.counters["ratio"] = toolkit > 0.0 ? ours / toolkit : 0.0;
}
BENCHMARK(BM_SampleBezierPathAgainstFlattenedPath);
} // namespace
} // namespace GLUtilsGeometryBench
