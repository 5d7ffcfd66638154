// The bound envelope editors: a preset load into a 64-point loopable editor (each of its 191
// point and tension parameters notified once), timed and counted in curve rebuilds, against
// reading the same values through the controllers alone; and one note-curve drag step's
// writes (record, 128-sample table, two data writes), timed and counted in allocations,
// against a hand-written loop computing the same 128 values.

#include "../../wrapperlib/BenchAllocationCounter.h"
#include "StubControllerGenerator.h"

#include "jucekelvoralib/src/widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "jucekelvoralib/src/widgets/curves/NoteCurveEditor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace BoundEnvelopeBench
{
// Drives two editors through thin subclasses that fill in their protected state directly, with a
// stub generator supplying the parameter controllers. The loopable editor is sent a change for
// every parameter id in turn, and the note curve is asked repeatedly to send its points. Each has
// a cheaper loop beside it as a yardstick. Setup and the resetting of counts come before the timed
// loops, so the reported figures cover the loops alone.
constexpr int kPoints = 64;
// For 64 points this is 64 x, 64 y and 63 tensions, 191 in total; the last point starts no
// segment.
constexpr int kValues = 3 * kPoints - 1; // x and y of each point, each segment's tension

class CountingLoopable : public JuceKelvoraLib::LoopableMultipointEnvelopEditor
{
public:
    using LoopableMultipointEnvelopEditor::LoopableMultipointEnvelopEditor;
    // Counts the rebuilds made, not those put off to the end of a change.
    void RebuildCurve() override
    {
        // A call made while a batch is open is still passed on to the base class, but it is not
        // counted.
        if (mCurveBatch == 0)
            ++mRebuilds;
        LoopableMultipointEnvelopEditor::RebuildCurve();
    }
    // Max points, the parameter tables and the points, as reading an element would leave them.
    void Prepare(int maxPoints, int width, int height)
    {
        mMaxPoints = maxPoints;
        for (std::vector<float>* values : {&mX, &mY, &mRandX, &mRandY})
            values->assign(static_cast<size_t>(maxPoints), 0.0f);
        // One tension per segment, so one fewer than the points; maxPoints must be at least 1.
        mTension.assign(static_cast<size_t>(maxPoints - 1), 0.5f);
        mSegmentColour = juce::Colour(0xFFFF8000u);
        BuildParamIndexTables();
        setBounds(0, 0, width, height);
        UpdateAfterChildrenLoading();
    }
    int64_t mRebuilds = 0;
};

class BenchNoteCurve : public JuceKelvoraLib::NoteCurveEditor
{
public:
    using NoteCurveEditor::NoteCurveEditor;
    // Needs at least two points, since the x positions are divided by points - 1. With 8 points x
    // runs 0, 1/7, up to 1, y alternates between 0.2 and 0.8, and the first seven points get a
    // bend.
    void Prepare(int points, int width, int height)
    {
        mMaxPoints = points;
        for (std::vector<float>* values : {&mX, &mY, &mRandX, &mRandY})
            values->assign(static_cast<size_t>(points), 0.0f);
        mTension.assign(static_cast<size_t>(points - 1), 0.5f);
        mCurveData.nbPoints = points;
        for (int i = 0; i < points; ++i)
        {
            mCurveData.x[i] = static_cast<float>(i) / static_cast<float>(points - 1);
            mCurveData.y[i] = i % 2 == 0 ? 0.2f : 0.8f;
            if (i + 1 < points)
                mCurveData.bend[i] = 2.0f;
        }
        // The last two of the 130 ids the editor is built with below; a shorter id list would
        // leave these two without an entry.
        mDataParamId = 129;
        mTableParamId = 130;
        setBounds(0, 0, width, height);
        UpdateAfterChildrenLoading();
    }
};

// Ids start at 1, so Ids(3) gives 1, 2, 3 and the loops below run from 1 to the count inclusive.
std::vector<uint32_t> Ids(int count)
{
    std::vector<uint32_t> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(static_cast<uint32_t>(i + 1));
    return ids;
}

void BM_LoopablePresetLoad(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchSupport::StubControllerGenerator generator;
    CountingLoopable editor("bench", &generator, Ids(kValues));
    editor.Prepare(kPoints, 1000, 300);
    // Drops whatever Prepare rebuilt, so the counter holds only the rebuilds of the timed loads.
    editor.mRebuilds = 0;
    for (auto _ : state)
        for (int id = 1; id <= kValues; ++id)
            editor.OnParamValueChanged(static_cast<uint32_t>(id));
    state.counters["rebuilds/load"] = benchmark::Counter(static_cast<double>(editor.mRebuilds) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoopablePresetLoad)->Unit(benchmark::kMicrosecond);

void BM_ControllersReadAlone(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchSupport::StubControllerGenerator generator;
    // Left unprepared, as only its controller lookup is used. The result is dereferenced
    // unchecked, so every id from 1 to kValues must have a controller.
    CountingLoopable editor("bench", &generator, Ids(kValues));
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int id = 1; id <= kValues; ++id)
            sum += editor.GetParamController(static_cast<uint32_t>(id))->GetValue();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ControllersReadAlone)->Unit(benchmark::kMicrosecond);

void BM_NoteCurveDragStep(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchSupport::StubControllerGenerator generator;
    BenchNoteCurve editor("bench", &generator, Ids(130));
    editor.Prepare(8, 400, 200);
    // Opened after Prepare, which keeps the allocations of the setup out of the count.
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
        editor.SendPointsFrom(0);
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(scope.Elapsed().mCount) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NoteCurveDragStep)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenTable(benchmark::State& state)
{
    constexpr int kCurve = 8;
    std::array<float, kCurve> xs{};
    std::array<float, kCurve> ys{};
    for (int i = 0; i < kCurve; ++i)
    {
        // Points stand in pixels across a 400-pixel width, about 57.14 apart.
        xs[static_cast<size_t>(i)] = 400.0f * static_cast<float>(i) / (kCurve - 1);
        ys[static_cast<size_t>(i)] = i % 2 == 0 ? 0.2f : 0.8f;
    }
    std::array<float, 128> table{};
    for (auto _ : state)
    {
        for (int k = 0; k < 128; ++k)
        {
            // Table index to whole pixel: 64 gives 201.57, cut to 201, and 127 gives 400, the
            // right edge.
            const float c = static_cast<float>(static_cast<int>(static_cast<float>(k) * 400.0f * 0.007874016f));
            int i = 0;
            // Stops at the last segment, i = 6, so i + 1 stays inside the arrays even for a pixel
            // on the last point.
            while (i + 2 < kCurve && c >= xs[static_cast<size_t>(i + 1)])
                ++i;
            const float u = std::min((c - xs[static_cast<size_t>(i)]) /
                                         (xs[static_cast<size_t>(i + 1)] - xs[static_cast<size_t>(i)]),
                                     1.0f);
            // An exponential bend of 2 between the two heights. Pixel 201 lies in segment 3, from
            // 0.8 down to 0.2, at u = 0.5175; the ratio is about 0.284 and y about 0.63, so the
            // entry stored is about 0.37.
            const float y = ys[static_cast<size_t>(i)] + (ys[static_cast<size_t>(i + 1)] - ys[static_cast<size_t>(i)]) *
                                                             std::expm1(2.0f * u) / std::expm1(2.0f);
            table[static_cast<size_t>(k)] = 1.0f - y;
        }
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_HandWrittenTable)->Unit(benchmark::kMicrosecond);
} // namespace BoundEnvelopeBench
