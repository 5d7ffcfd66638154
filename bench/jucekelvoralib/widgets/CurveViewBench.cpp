// The curve views: an update of a 1024-sample curve small view with 32 remanence rows of 16
// steps, timed and counted in allocations, against a hand-written loop building the same
// paths; the curve editor's memory after 10 000 outside changes against 100 snapshots' size;
// and one pencil drag step against a plain copy of the block handed back.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/widgets/curves/CurveEditor.h"
#include "jucekelvoralib/src/widgets/curves/CurveSmallView.h"
#include "tests/support/StubParameterController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace CurveViewBench
{
// Measures the curve small view and the curve editor on data blocks held in a table owned by
// DataGenerator. The benchmarks fill the table first, build the widget, give it bounds, finish its
// loading and only then announce a change with OnParamValueChanged. Controllers refer to the
// table's vectors, so bytes written there from outside are what a widget reads at the next
// announcement. Two plain loops, one building paths and one copying a block, give the figures to
// compare with.
constexpr int kSamples = 1024;
constexpr int kRows = 32;
constexpr int kSteps = 16;
constexpr int kWidth = 1024;
constexpr int kHeight = 200;

// A data parameter whose bytes live in the bench's table.
class DataController : public TestStubs::StubParameterController
{
public:
    // Holds a reference to the vector, not a copy, so the vector must outlive the controller.
    // Replacing the vector's contents from outside is seen at the next GetData.
    DataController(uint32_t id, std::vector<unsigned char>& data) : StubParameterController(id), mData(data) {}
    void GetData(const void*& bytes, uint64_t& size) override
    {
        bytes = mData.data();
        size = mData.size();
    }
    void SetData(const void* bytes, uint32_t size, bool) override
    {
        const auto* first = static_cast<const unsigned char*>(bytes);
        // The size is in bytes. The source must not lie inside mData itself, because assign may
        // not read from the vector it is filling. A block of unchanged size reuses the storage.
        mData.assign(first, first + size);
    }
    uint64_t GetDataSize() const override { return mData.size(); }
    bool IsDataParameter() const override { return true; }

private:
    std::vector<unsigned char>& mData;
};

class DataGenerator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id,
                                                                    JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        // An id without data gets an empty vector here. Map entries do not move when others are
        // added, so references handed to earlier controllers stay valid.
        return new DataController(id, mData[id]);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
    std::map<uint32_t, std::vector<unsigned char>> mData;
};

std::vector<float> Curve()
{
    std::vector<float> samples(kSamples);
    for (int i = 0; i < kSamples; ++i)
        samples[static_cast<size_t>(i)] = std::sin(static_cast<float>(i) * 0.02f);
    return samples;
}

// Row r reads at 20 + 31 r and went back 2 samples per step.
std::vector<float> Remanence()
{
    std::vector<float> rows(static_cast<size_t>(kRows * kSteps));
    // Each row starts at its newest position and falls by 2: row 0 runs from 40 to 10 and row 31
    // from 1001 to 971. All positions stay within the 1024 samples, which the hand-written loop
    // needs because it indexes the curve with them unchecked.
    for (int r = 0; r < kRows; ++r)
        for (int s = 0; s < kSteps; ++s)
            rows[static_cast<size_t>(kSteps * r + s)] = static_cast<float>(40 + 31 * r - 2 * s);
    return rows;
}

std::vector<unsigned char> Bytes(const std::vector<float>& values)
{
    // Four bytes per float, in the machine's own byte order: the curve's 1024 samples become 4096
    // bytes.
    std::vector<unsigned char> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

int SampleY(float value)
{
    // Maps 1 to the top and -1 to the bottom: 1 gives 0, 0 gives 100 and -1 gives 200. Values
    // outside that range are clamped to the edges.
    return std::min(std::max(static_cast<int>((1.0f - value) * 0.5f * kHeight), 0), kHeight);
}

void BM_CurveViewUpdate(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    DataGenerator generator;
    generator.mData[1] = Bytes(Curve());
    generator.mData[2] = Bytes(Remanence());
    JuceKelvoraLib::CurveSmallView view("bench", {1, 2}, {"Curve", "Remanence"}, juce::Colour(0xFF0080FFu),
                                        &generator);
    view.setBounds(0, 0, kWidth, kHeight);
    view.UpdateAfterChildrenLoading();
    // One update before the scope opens, so what only the first one allocates stays out of the
    // average.
    view.OnParamValueChanged(1);
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
        view.OnParamValueChanged(1);
    state.counters["allocs/update"] = benchmark::Counter(static_cast<double>(scope.Elapsed().mCount) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CurveViewUpdate)->Iterations(50)->Unit(benchmark::kMicrosecond);

// The same curve, trails and dots built by a plain loop into paths kept between updates.
void BM_HandWrittenCurvePaths(benchmark::State& state)
{
    const std::vector<float> samples = Curve();
    const std::vector<float> rows = Remanence();
    juce::Path curve;
    juce::Path dots;
    // One path per step, shared by all 32 rows. Index 0 stays empty, since a trail segment joins a
    // step to the one before it. No update runs before the scope opens, so the first growth of
    // these paths is part of the average.
    std::vector<juce::Path> trails(kSteps);
    const float scale = static_cast<float>(kWidth) / kSamples;
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        curve.clear();
        curve.startNewSubPath(0.0f, static_cast<float>(SampleY(samples[0])));
        for (int i = 0; i < kSamples; ++i)
            curve.lineTo(static_cast<float>(i), static_cast<float>(SampleY(samples[static_cast<size_t>(i)])));
        curve.applyTransform(juce::AffineTransform::scale(scale, 1.0f));
        dots.clear();
        for (juce::Path& trail : trails)
            trail.clear();
        for (int r = 0; r < kRows; ++r)
        {
            // The newest position, where the dot is centred: row 0 gives 40 and an ellipse from x
            // = 32 to 48.
            int j = static_cast<int>(rows[static_cast<size_t>(kSteps * r)]);
            dots.addEllipse(static_cast<float>(j) * scale - 8.0f,
                            static_cast<float>(SampleY(samples[static_cast<size_t>(j)])) - 8.0f, 16.0f, 16.0f);
            for (int s = 1; s < kSteps; ++s)
            {
                const int b = static_cast<int>(rows[static_cast<size_t>(kSteps * r + s)]);
                juce::Path& trail = trails[static_cast<size_t>(s)];
                trail.startNewSubPath(static_cast<float>(j), static_cast<float>(SampleY(samples[static_cast<size_t>(j)])));
                // Walks backwards along the curve, so the positions in a row must not increase.
                // For row 0 and step 1 it visits samples 40, 39 and 38.
                for (int k = j; k >= b; --k)
                    trail.lineTo(static_cast<float>(k), static_cast<float>(SampleY(samples[static_cast<size_t>(k)])));
                // The next, older segment starts where this one ended, which leaves no gap between
                // the trails.
                j = b;
            }
        }
        // Scaled once, after all rows are in. The dots are left out because their centres were
        // scaled when added, and scaling them here would move them twice and stretch the circles.
        for (juce::Path& trail : trails)
            trail.applyTransform(juce::AffineTransform::scale(scale, 1.0f));
        benchmark::DoNotOptimize(curve.getBounds());
    }
    state.counters["allocs/update"] = benchmark::Counter(static_cast<double>(scope.Elapsed().mCount) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HandWrittenCurvePaths)->Iterations(50)->Unit(benchmark::kMicrosecond);

struct SEditorRig
{
    SEditorRig()
    {
        // The curve must be in the table before the editor is built and told of the change.
        generator.mData[1] = Bytes(Curve());
        editor = std::make_unique<JuceKelvoraLib::CurveEditor>(
            "bench", std::vector<uint32_t>{1}, std::vector<std::string>{"Curve"},
            JuceKelvoraLib::CurveEditor::SCurveEditorAttribute{}, &generator);
        editor->setBounds(0, 0, kWidth, kHeight);
        editor->UpdateAfterChildrenLoading();
        editor->OnParamValueChanged(1);
    }
    // Builds a left-button event in the editor's own coordinates, as the editor is both target and
    // originator. The press position stays the same through a whole drag while x and y move.
    juce::MouseEvent At(float x, float y, juce::Point<float> down) const
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, editor.get(), editor.get(), juce::Time::getCurrentTime(), down,
                                juce::Time::getCurrentTime(), 1, true);
    }
    // Declared first so that it is destroyed last: the editor goes before the generator it points
    // to, and both before JUCE's runtime.
    juce::ScopedJuceInitialiser_GUI gui;
    DataGenerator generator;
    std::unique_ptr<JuceKelvoraLib::CurveEditor> editor;
};

void BM_CurveEditorHeldAfterOutsideChanges(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Taken before the rig exists, so the held figure covers the whole rig and the working
        // curve, not just the undo snapshots.
        const int64_t before = BenchSupport::LiveBytes();
        SEditorRig rig;
        state.ResumeTiming();
        std::vector<float> curve = Curve();
        for (int change = 0; change < 10000; ++change)
        {
            // Raises one sample per change, so no block equals the one before. The 10000 changes
            // make nine full passes over the 1024 samples and 784 more.
            curve[static_cast<size_t>(change % kSamples)] += 1.0f;
            // Written straight into the table rather than through SetData, as a change from
            // outside the editor. The vector's buffer is replaced, but the controller refers to
            // the vector and still finds the new bytes.
            rig.generator.mData[1] = Bytes(curve);
            rig.editor->OnParamValueChanged(1);
        }
        state.PauseTiming();
        state.counters["held_kB"] = static_cast<double>(BenchSupport::LiveBytes() - before) / 1024.0;
        state.counters["undo_snapshots"] = static_cast<double>(rig.editor->GetUndoStack().size());
        // One snapshot of the curve is 1024 * 4 bytes, or 4 kB, so the cap is 4 kB times
        // kMaxSnapshots.
        state.counters["cap_kB"] = kSamples * 4.0 * JuceKelvoraLib::CurveEditor::kMaxSnapshots / 1024.0;
        state.ResumeTiming();
    }
}
// A single iteration is enough, as it already makes 10000 changes, and the counters describe the
// state after that one run.
BENCHMARK(BM_CurveEditorHeldAfterOutsideChanges)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CurveEditorPencilStep(benchmark::State& state)
{
    SEditorRig rig;
    const juce::Point<float> down{100.0f, 100.0f};
    // The drag is opened once outside the loop, so the timing holds only the moves. It is closed
    // after the counter is read, which keeps the release out of the allocations.
    rig.editor->mouseDown(rig.At(down.x, down.y, down));
    float x = 100.0f;
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        // Moves right by 3 pixels up to 901, then jumps back to 100, so x stays within the
        // 1024-pixel editor however many iterations run.
        x = x >= 900.0f ? 100.0f : x + 3.0f;
        rig.editor->mouseDrag(rig.At(x, 60.0f, down));
    }
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(scope.Elapsed().mCount) /
                                                       static_cast<double>(state.iterations()));
    rig.editor->mouseUp(rig.At(x, 60.0f, down));
}
BENCHMARK(BM_CurveEditorPencilStep)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyAndSetData(benchmark::State& state)
{
    std::vector<unsigned char> stored = Bytes(Curve());
    DataController controller(1, stored);
    // A separate buffer of the same size, since SetData may not be given the vector it writes to.
    std::vector<unsigned char> copy(stored.size());
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        std::memcpy(copy.data(), stored.data(), stored.size());
        // Flips one bit in sample 10 (byte 40 / 4), so each block handed back differs from the
        // stored one.
        copy[40] ^= 1;
        controller.SetData(copy.data(), static_cast<uint32_t>(copy.size()), false);
        benchmark::DoNotOptimize(stored.data());
    }
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(scope.Elapsed().mCount) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlainCopyAndSetData)->Unit(benchmark::kMicrosecond);
} // namespace CurveViewBench
