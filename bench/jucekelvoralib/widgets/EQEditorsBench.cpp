// The multi-band EQ at a 1000 px plot with 8 bands: one band change (its response, the
// combined curve and its point) against a hand-written loop that computes the same analog
// response and multiplies the 8 responses with one log10 per column, with heap allocations
// per change; and one drag event of the legacy four-band editor at a 1000 px plot, to be read
// against BM_ParamEQPeakDrag of the same run.

#include "../../wrapperlib/BenchAllocationCounter.h"
#include "NotifyingGenerator.h"

#include "jucekelvoralib/src/widgets/eq/MultiBandEQ.h"
#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedParamEQ.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace EQEditorsBench
{
using JuceKelvoraLib::Band;
using JuceKelvoraLib::DeprecatedParamEQ;
using JuceKelvoraLib::MultiBandEQ;

// Sets up both EQ editors without a window and times single changes on them. Controllers come from
// a generator and pick their mapping from the id, so the id layout in MakeMultiBand and the role
// arithmetic in MappedController have to agree. The editor benchmark and its hand-written
// counterpart start from the same eight bands and alternate the band at index 3 between two
// frequencies. In each benchmark the JUCE initialiser and the generator are declared before the
// editor, so they are destroyed after it.
constexpr int kPlotWidth = 1000;
constexpr int kBandCount = 8;
// Per band: frequency (Hz), gain (dB), Q.
constexpr std::array<std::array<float, 3>, kBandCount> kBands{{{60.0f, 6.0f, 0.7f},
                                                               {150.0f, -4.0f, 1.2f},
                                                               {400.0f, 3.0f, 2.0f},
                                                               {900.0f, -6.0f, 0.9f},
                                                               {2000.0f, 5.0f, 3.0f},
                                                               {4500.0f, -3.0f, 1.5f},
                                                               {9000.0f, 4.0f, 0.8f},
                                                               {15000.0f, -5.0f, 0.7f}}};

// Frequency ids are 1 + 3k (Hz, logarithmic), gain 2 + 3k (dB), Q 3 + 3k.
class MappedController : public BenchSupport::NotifyingController
{
public:
    // The role follows from the id alone: id 10 gives (10 - 1) % 3 = 0, a frequency, 11 a gain and
    // 12 a Q. Ids that do not start at 1 and run in threes would get the wrong ranges.
    MappedController(uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled* view)
        : NotifyingController(id, view)
    {
        const uint32_t role = (id - 1) % 3;
        // The exponent 6.907755 equals ln(20000 / 20), the natural logarithm of the ratio between
        // the two ends of the range, so it has to change together with them.
        if (role == 0)
            MappingTools::GetPotardMapping(mMapping, "Exp(6.907755)", 0, 20.0f, 20000.0f);
        else if (role == 1)
            mMapping = MappingTools::PotardMapping(1, -1, -15.0f, 15.0f, 1.0f, 0.5f);
        else
            mMapping = MappingTools::PotardMapping(1, -1, 0.1f, 10.0f, 1.0f, 0.5f);
    }
};

class MappedGenerator : public BenchSupport::NotifyingGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t id, JuceKelvoraLib::DeclarativeUI::SmartComponent*,
        JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override
    {
        // The generator keeps no pointer to the controller, so its release is up to the receiver.
        return new MappedController(id, view);
    }
};

// Lies outside the ids of the bands, which run from 1 to 24 for eight bands.
constexpr uint32_t kEditedBandId = 1000;

// Hands its address of the generator to the editor and to each band, so callers keep the generator
// alive for longer than the returned editor.
std::unique_ptr<MultiBandEQ> MakeMultiBand(MappedGenerator& generator)
{
    JuceKelvoraLib::ParamAttributesWithExpectedNames own{{"EditedBand"}, {"EditedBand"}, {kEditedBandId}};
    auto editor = std::make_unique<MultiBandEQ>("eq", &generator, own);
    for (int k = 0; k < kBandCount; ++k)
    {
        const uint32_t first = 1 + 3 * static_cast<uint32_t>(k);
        const std::vector<uint32_t> ids{first, first + 1, first + 2};
        // The roles repeat the three ids in order, for k = 3 these are 10, 11 and 12; the last
        // entry is -1, which is none of the band's ids.
        const std::array<int32_t, Band::kRoleCount> roles{static_cast<int32_t>(first), static_cast<int32_t>(first + 1),
                                                          static_cast<int32_t>(first + 2), -1};
        // Only the first and last bands are shelves. Index 3, the band both benchmarks change, is
        // a peak, which is the shape the hand-written formula computes.
        const int32_t type = k == 0 ? Band::kLowShelf : (k == kBandCount - 1 ? Band::kHiShelf : Band::kPeak);
        // Ownership moves into the editor here, so the band is fetched again through GetBand
        // before its values are set.
        editor->AddBand(std::make_unique<Band>(&generator, ids, roles, editor.get(), type, static_cast<size_t>(k)));
        Band& band = editor->GetBand(static_cast<size_t>(k));
        band.SetFrequencyAndGain(kBands[static_cast<size_t>(k)][0], kBands[static_cast<size_t>(k)][1]);
        // Frequency and gain are given in Hz and dB, but the Q is written by id as a normalized
        // value, hence the conversion through the band's own mapping.
        band.SetParamValueById(first + 2, true, band.GetQMapping().ToNormalized(kBands[static_cast<size_t>(k)][2]));
    }
    // A height of 201 gives rows 0 to 200, the range to which the hand-written loop scales its
    // curve.
    editor->setBounds(0, 0, kPlotWidth, 201);
    return editor;
}

void BM_MultiBandEQBandChange(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MappedGenerator generator;
    auto editor = MakeMultiBand(generator);
    Band& band = editor->GetBand(3);
    int step = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Alternating frequencies make each iteration set a value different from the one before; a
        // repeated value could measure a change that changes nothing.
        const float hz = step++ % 2 == 0 ? 800.0f : 1000.0f;
        band.SetFrequencyAndGain(hz, -6.0f);
        benchmark::DoNotOptimize(editor->GetCurve().data());
    }
    state.counters["allocs/change"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MultiBandEQBandChange);

// One band's analog peak response recomputed, then the product of the 8 and its level per column.
void BM_MultiBandEQHandWrittenLoop(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MappedGenerator generator;
    auto editor = MakeMultiBand(generator);
    // Copies of the responses, so the loop below writes to its own data. Only index 3 is
    // recomputed; the other seven keep the values the editor gave them.
    std::vector<std::vector<float>> responses;
    for (int k = 0; k < kBandCount; ++k)
        responses.push_back(editor->GetBand(static_cast<size_t>(k)).GetResponse());
    const std::vector<float> frequencies = editor->GetFrequencyAxis();
    std::vector<float> curve(frequencies.size());
    int step = 0;
    for (auto _ : state)
    {
        const float f0 = step++ % 2 == 0 ? 800.0f : 1000.0f;
        // The factor is ln(10) / 40, so a = 10^(-6 / 40), about 0.708. At the centre frequency o
        // is 1 and d is 0, and the response becomes a * a, about 0.501, which is -6 dB.
        const float a = std::exp(-6.0f * 0.057564627f);
        const float q = kBands[3][2];
        std::vector<float>& response = responses[3];
        for (size_t i = 0; i < frequencies.size(); ++i)
        {
            const float r = frequencies[i] / f0;
            const float o = r * r;
            const float d = (1.0f - o) * (1.0f - o);
            response[i] = std::sqrt((d + a * a * o / (q * q)) / (d + o / (a * a * q * q)));
        }
        for (size_t i = 0; i < curve.size(); ++i)
        {
            float v = 1.0f;
            for (const std::vector<float>& each : responses)
                v *= each[i];
            // Maps +15 dB to row 0, 0 dB to row 100 and -15 dB to row 200; levels beyond that are
            // not clamped. The floor of 1e-6 keeps log10 away from zero and limits the level to
            // -120 dB.
            curve[i] = ((-15.0f - 20.0f * std::log10(std::max(v, 1e-6f))) / 30.0f + 1.0f) * 200.0f;
        }
        benchmark::DoNotOptimize(curve.data());
    }
}
BENCHMARK(BM_MultiBandEQHandWrittenLoop);

// Builds a left-button event to pass straight to a component's handlers. Both positions are
// relative to that component, and the down position stays separate so that a drag can be measured
// from where it began.
juce::MouseEvent LeftEventOn(juce::Component& component, juce::Point<float> at, juce::Point<float> down)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time(), down, juce::Time(), 1, true);
}

// One drag event of a peak: two notified writes, each refreshing, and the explicit refresh.
void BM_DeprecatedParamEQPeakDrag(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::NotifyingGenerator generator;
    // The position tables of the editor are used as indices into this list, so position p stands
    // for id p + 1.
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= 14; ++id)
        ids.push_back(id);
    DeprecatedParamEQ::SAttributes attributes;
    attributes.mColour = juce::Colour(0xFF4FC3F7u);
    DeprecatedParamEQ editor("eq", &generator, ids, attributes);
    const std::array<float, 4> frequencies{0.2f, 0.4f, 0.6f, 0.85f};
    for (size_t band = 0; band < 4; ++band)
    {
        editor.SetParamValueById(ids[static_cast<size_t>(DeprecatedParamEQ::kFrequencyPositions[band])], false,
                                 frequencies[band]);
        editor.SetParamValueById(ids[static_cast<size_t>(DeprecatedParamEQ::kGainPositions[band])], false, 0.6f);
        // A negative Q position marks a band without a Q; used as an index it would read outside
        // the list.
        if (DeprecatedParamEQ::kQPositions[band] >= 0)
            editor.SetParamValueById(ids[static_cast<size_t>(DeprecatedParamEQ::kQPositions[band])], false, 0.5f);
        editor.SetParamValueById(ids[static_cast<size_t>(DeprecatedParamEQ::kOnOffPositions[band])], false, 1.0f);
    }
    // The grid's margins, 35 left and the point size right, around a 1000 px plot.
    editor.setBounds(0, 0, kPlotWidth + 35 + 10, 170);
    editor.UpdateAfterChildrenLoading();
    // Read once, after the bounds and values are set. Each drag is offset from this fixed point,
    // so the pin swings 6 px to either side on both axes and does not drift over the run.
    const juce::Point<float> pin = editor.PinOf(2).toFloat();
    editor.mouseDown(LeftEventOn(editor, pin, pin));
    int step = 0;
    // Opened after the setup and the mouse press, so neither is counted.
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        const float offset = step++ % 2 == 0 ? 6.0f : -6.0f;
        editor.mouseDrag(LeftEventOn(editor, pin + juce::Point<float>(offset, offset), pin));
    }
    state.counters["allocs/drag"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
    // Ends the gesture begun by mouseDown, after the allocation counter has been read.
    editor.mouseUp(LeftEventOn(editor, pin, pin));
}
BENCHMARK(BM_DeprecatedParamEQPeakDrag);
} // namespace EQEditorsBench
