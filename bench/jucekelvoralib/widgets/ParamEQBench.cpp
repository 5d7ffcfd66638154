// The parametric EQ at a 1000 px plot: one curve rebuild with five active bands against a
// hand-written loop that evaluates the same five biquads per column into a juce::Path, with
// heap allocations per refresh; and one Q drag step of a peak with the editor's refreshes
// counted (two notified writes and the explicit refresh) and its allocations.

#include "../../wrapperlib/BenchAllocationCounter.h"
#include "NotifyingGenerator.h"

#include "jucekelvoralib/src/widgets/eq/ParamEQEditor.h"
#include "jucekelvoralib/src/widgets/eq/ParamEQMaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ParamEQBench
{
using JuceKelvoraLib::ParamEQ;
using JuceKelvoraLib::ParamEQMaths;

constexpr int kPlotWidth = 1000;
constexpr int kHeight = 151;
// Frequency, gain and Q values of the five bands, all on.
constexpr std::array<std::array<float, 3>, 5> kBands{
    {{0.2f, 0.7f, 0.5f}, {0.35f, 0.3f, 0.4f}, {0.5f, 0.8f, 0.6f}, {0.65f, 0.2f, 0.3f}, {0.85f, 0.6f, 0.5f}}};

// Used by both curve benches, so that they evaluate the same five sections.
ParamEQMaths MakeMaths()
{
    ParamEQMaths maths(5, ParamEQ::kFmin, ParamEQ::kFmax, ParamEQ::kHalfRangeDb);
    maths.SetMargins(0, 0, 1, 1);
    maths.SetSize(kPlotWidth + 1, kHeight);
    for (int band = 0; band < 5; ++band)
    {
        const auto& values = kBands[static_cast<size_t>(band)];
        maths.SetBandValues(band, values[0], values[1], values[2], 1.0f);
    }
    return maths;
}

void BM_ParamEQBuildCurvePaths(benchmark::State& state)
{
    ParamEQMaths maths = MakeMaths();
    // A first build before counting starts, so allocations needed only once, such as growing
    // buffers, stay out of the figure.
    maths.BuildCurvePaths();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        maths.BuildCurvePaths();
        benchmark::DoNotOptimize(maths.GetStrokePath().getBounds());
    }
    state.counters["allocs/refresh"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParamEQBuildCurvePaths);

// The same sections and columns, written straight: no smoothing and no fill.
void BM_ParamEQHandWrittenLoop(benchmark::State& state)
{
    const ParamEQMaths maths = MakeMaths();
    struct SSection
    {
        double b0, b1, b2, a1, a2;
    };
    std::array<SSection, 5> sections{};
    for (int band = 0; band < 5; ++band)
    {
        // Coefficients are copied out before timing, so the loop pays for evaluating the sections
        // and not for designing them.
        const ParamEQMaths::SBand& b = maths.Band(band);
        sections[static_cast<size_t>(band)] = {b.mB0, b.mB1, b.mB2, b.mA1, b.mA2};
    }
    const int end = maths.CurveEndX();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Path path;
        path.startNewSubPath(0.0f, 75.0f);
        for (int x = 1; x < end; ++x)
        {
            // Columns are spaced logarithmically: 12 Hz at x = 0, about 490 Hz at 500 and 12 *
            // 1666 = 19,992 Hz at 1000.
            const double hz = 12.0 * std::pow(10.0, x * std::log10(1666.0) / kPlotWidth);
            const double w = 2.0 * 3.14159265358979323846 * hz / 44100.0;
            // The double-angle formulas give the cosine and sine of 2w without two more
            // trigonometric calls per column.
            const double c = std::cos(w), s = std::sin(w), c2 = c * c - s * s, s2 = 2.0 * s * c;
            double magnitude = 1.0;
            for (const SSection& q : sections)
            {
                // Real and imaginary parts of numerator and denominator on the unit circle, with a
                // leading denominator coefficient of 1. The sign of the imaginary parts is
                // dropped, as they are only squared.
                const double nr = q.b0 + q.b1 * c + q.b2 * c2, ni = q.b1 * s + q.b2 * s2;
                const double dr = 1.0 + q.a1 * c + q.a2 * c2, di = q.a1 * s + q.a2 * s2;
                magnitude *= std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di));
            }
            const double level = -20.0 * std::log10(magnitude);
            // 60 dB span 150 pixels, 2.5 per dB: level 0 falls at 151 - 75 = 76, and the clamp
            // limits 1 and 151 are met at +30 and -30.
            const double y = std::clamp(kHeight - (30.0 + level) * (kHeight - 1) / 60.0, 1.0, double(kHeight));
            path.lineTo(static_cast<float>(x), static_cast<float>(y));
        }
        benchmark::DoNotOptimize(path.getBounds());
    }
    state.counters["allocs/refresh"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParamEQHandWrittenLoop);

juce::MouseEvent CtrlEventOn(juce::Component& component, float dy)
{
    // The press position is the origin, so dy is the whole drag distance; the closing true marks
    // the mouse as dragged.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {0.0f, dy},
                            juce::ModifierKeys(juce::ModifierKeys::ctrlModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time(), {}, juce::Time(), 1, true);
}

juce::MouseEvent EventOn(juce::Component& component)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(), 0.0f, 0.0f,
                            0.0f, 0.0f, 0.0f, &component, &component, juce::Time(), {}, juce::Time(), 1, true);
}

// A plain drag writes frequency and gain; a popup drag on a peak only its Q.
void PeakDrag(benchmark::State& state, bool qDrag)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Declared before the editor, which receives its address, so it outlives the editor.
    BenchSupport::NotifyingGenerator generator;
    std::vector<uint32_t> ids;
    // Ids run from 1 to 19, so the id at a position is that position plus one.
    for (uint32_t id = 1; id <= 19; ++id)
        ids.push_back(id);
    ParamEQ::SAttributes attributes;
    attributes.mColour = juce::Colour(0xFF4FC3F7u);
    ParamEQ editor("eq", &generator, ids, attributes);
    for (int band = 0; band < 5; ++band)
    {
        const size_t b = static_cast<size_t>(band);
        // These writes pass false for notification; the editor is brought up to date after the
        // loop, once it has its bounds.
        editor.SetParamValueById(ids[static_cast<size_t>(ParamEQ::kFrequencyPositions[b])], false, kBands[b][0]);
        editor.SetParamValueById(ids[static_cast<size_t>(ParamEQ::kGainPositions[b])], false, kBands[b][1]);
        // A negative position marks a band without a Q parameter; its Q in kBands is then not
        // written.
        if (ParamEQ::kQPositions[b] >= 0)
            editor.SetParamValueById(ids[static_cast<size_t>(ParamEQ::kQPositions[b])], false, kBands[b][2]);
        editor.SetParamValueById(ids[static_cast<size_t>(ParamEQ::kOnOffPositions[b])], false, 1.0f);
    }
    editor.setBounds(0, 0, kPlotWidth + 1, kHeight);
    editor.UpdateAfterChildrenLoading();
    JuceKelvoraLib::DraggablePoint* point = editor.GetPoint(2);
    // Read after setBounds and the update, when the point has its place. Each drag step is
    // measured from this centre.
    const juce::Point<int> centre = point->getBounds().getCentre();
    // One press opens the gesture that all the timed drags continue.
    editor.OnPointDown(point, 2, centre, EventOn(*point));
    int step = 0;
    // Baseline taken after the set-up and the press, so only refreshes caused by drags are
    // counted.
    const uint64_t refreshes = editor.GetRefreshCount();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Alternates +6 and -6, so each step moves to a different place and the point never
        // wanders towards a limit.
        const int offset = step++ % 2 == 0 ? 6 : -6;
        // The Q drag leaves the position at the centre and moves only the event's y under ctrl;
        // the plain drag moves the position on both axes, with no modifier.
        if (qDrag)
            editor.OnPointDragged(point, 2, centre, CtrlEventOn(*point, static_cast<float>(offset)));
        else
            editor.OnPointDragged(point, 2, centre + juce::Point<int>(offset, offset), EventOn(*point));
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["refreshes/drag"] = static_cast<double>(editor.GetRefreshCount() - refreshes) / iterations;
    state.counters["allocs/drag"] = static_cast<double>(allocations.Elapsed().mCount) / iterations;
}

void BM_ParamEQPeakDrag(benchmark::State& state)
{
    PeakDrag(state, false);
}
BENCHMARK(BM_ParamEQPeakDrag);

void BM_ParamEQPeakQDrag(benchmark::State& state)
{
    PeakDrag(state, true);
}
BENCHMARK(BM_ParamEQPeakQDrag);
} // namespace ParamEQBench
