// The sample marker against hand-written equivalents: its OpenGL frame over a waveform viewer
// at 1000 x 200 on Mesa's llvmpipe (an X display: scripts/xvfb-run-with-atoms) against the
// viewer's frame alone; its software paint against a plain component filling the same
// rectangles and triangles (allocations per paint); and one drag event that pushes two markers
// against a hand-written clamp of the four positions with the three writes (allocations per
// event).

#include "../../wrapperlib/BenchAllocationCounter.h"
#include "StubControllerGenerator.h"

#include "jucekelvoralib/src/widgets/samples/SampleMarker.h"
#include "jucekelvoralib/src/widgets/samples/SampleWaveformViewer.h"
#include "tests/jucekelvoralib/widgets/panels/OpenGLFrameHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace SampleMarkerBench
{
using JuceKelvoraLib::SampleMarker;
using JuceKelvoraLib::SampleWaveformViewer;
namespace UI = JuceKelvoraLib::DeclarativeUI;

constexpr int kWidth = 1000;
constexpr int kHeight = 200;
// Ids and names are paired by position. Ids 1 to 4 are the positions in the order Place takes
// them, so reordering one list means changing the other and Place.
const std::vector<uint32_t> kIds = {1u, 2u, 3u, 4u, 5u};
const std::vector<std::string> kNames = {"Sample Start", "Sample End", "Loop Start", "Loop End", "Loop Active"};

class AttachedMarker : public SampleMarker
{
public:
    AttachedMarker(UI::IParameterControllerGenerator* generator, const JuceKelvoraLib::SSampleMarkerSettings& settings)
        : SampleMarker("marker", generator, kIds, kNames, settings)
    {
    }
    // Stores a plain pointer, so the state has to outlive its use here; a null pointer detaches
    // the marker again.
    void Attach(UI::OpenGLRenderState* state) { mOpenGLRenderState = state; }

    // Sets the four marker parameters and lets the marker read them, as their notices do.
    void Place(float start, float end, float loopStart, float loopEnd)
    {
        const float values[] = {start, end, loopStart, loopEnd};
        // Id 3 takes values[2], the loop start. The cast is unchecked and relies on the generator
        // making StubParameterController objects for these ids.
        for (uint32_t id = 1; id <= 4; ++id)
            static_cast<TestStubs::StubParameterController*>(GetParamController(id))->mValue = values[id - 1];
        // One notice after the four writes, so the marker does not read a mix of old and new
        // positions.
        OnParamValueChanged(1u);
    }
};

class AttachedWaveform : public SampleWaveformViewer
{
public:
    // Id 9 lies outside the marker's 1 to 5, so the two widgets do not share a parameter when they
    // use one generator.
    explicit AttachedWaveform(UI::IParameterControllerGenerator* generator)
        : SampleWaveformViewer("wave", generator, {9u}, juce::Colours::white, juce::Colours::blue)
    {
    }
    void Attach(UI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

// One second of a mono 16-bit sine at 44.1 kHz, removed with the object.
struct SineWav
{
    // The process id in the name keeps parallel runs apart, but two objects in one process would
    // share the file. The stream closes when the constructor ends, so the file is complete before
    // it is loaded.
    SineWav() : mPath(std::filesystem::temp_directory_path() / ("marker-" + std::to_string(getpid()) + ".wav"))
    {
        constexpr uint32_t kFrames = 44100;
        std::ofstream out(mPath, std::ios::binary);
        // Writes the bytes in the machine's own order, which gives the little-endian fields of a
        // WAV file on a little-endian machine.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 88,200
        // bytes of samples make 88,236.
        u32(36 + 2 * kFrames);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(44100);
        u32(2 * 44100);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(2 * kFrames);
        // The peak of 16,000 stays within 16 bits. Going through int16_t first matters for the
        // negative half, because converting a negative double straight to an unsigned type is
        // undefined.
        for (uint32_t i = 0; i < kFrames; ++i)
            u16(static_cast<uint16_t>(static_cast<int16_t>(16000.0 * std::sin(static_cast<double>(i) * 0.01))));
    }
    // The overload with an error code does not throw when the file cannot be removed, which a
    // destructor needs.
    ~SineWav()
    {
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    std::filesystem::path mPath;
};

// A waveform viewer of one second of a sine, with or without the marker drawn over it.
class Stack : public UI::SmartComponent
{
public:
    // The marker is built and placed in both cases and merely left out of the children and the
    // frame when not wanted, so the two runs share the same set-up.
    explicit Stack(bool withMarker) : SmartComponent("stack"), mWave(&mGenerator), mMarker(&mGenerator, Look())
    {
        addAndMakeVisible(mWave);
        if (withMarker)
            addAndMakeVisible(mMarker);
        mWithMarker = withMarker;
        mWave.setBounds(0, 0, kWidth, kHeight);
        mMarker.setBounds(0, 0, kWidth, kHeight);
        mMarker.Place(0.2f, 0.8f, 0.4f, 0.6f);
        mWave.LoadFile(mFile.mPath.string());
    }
    // Static, so that it can serve in the constructor's initialiser list and in the software
    // benchmarks, which have no Stack. The loop fill has alpha 0x80, about half transparent, so it
    // has to be blended.
    static JuceKelvoraLib::SSampleMarkerSettings Look()
    {
        JuceKelvoraLib::SSampleMarkerSettings settings;
        settings.mLoopFillColour = juce::Colour(0x800000FFu);
        settings.mWithBottomLine = true;
        return settings;
    }
    void Attach(UI::OpenGLRenderState* state)
    {
        mWave.Attach(state);
        mMarker.Attach(state);
    }
    // The waveform goes first because the marker is blended over what is already drawn.
    void RenderOpenGLWithinParentContext() override
    {
        mWave.RenderOpenGLWithinParentContext();
        if (mWithMarker)
            mMarker.RenderOpenGLWithinParentContext();
    }

    // The order of these members matters: the file and the generator are built before the widgets
    // that use them and destroyed after them.
    SineWav mFile;
    BenchSupport::StubControllerGenerator mGenerator;
    AttachedWaveform mWave;
    AttachedMarker mMarker;
    bool mWithMarker = false;
};

// The render thread's mean time per frame, to its glFinish.
void RunFrames(benchmark::State& state, bool withMarker)
{
    // Checked before JUCE starts, so a machine without a display reports a skipped benchmark.
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    Stack stack(withMarker);
    OpenGLFrameHost::GLHost host(stack, kWidth, kHeight);
    host.Open();
    // This first frame is outside the timing and also shows whether OpenGL works at all.
    if (!host.Frame())
    {
        state.SkipWithError("no OpenGL frame came");
        return;
    }
    int64_t nanoseconds = 0;
    for (auto _ : state)
    {
        host.Frame();
        // Adds up the host's own frame time rather than the time spent waiting in Frame(), so
        // frame_ms is the figure to compare, not the time the benchmark library prints.
        nanoseconds += host.mLastFrameNanoseconds.load();
    }
    state.counters["frame_ms"] = static_cast<double>(nanoseconds) / 1e6 / static_cast<double>(state.iterations());
    // Clears both widgets' state pointers while the host still exists; the host is destroyed
    // before the stack.
    stack.Attach(nullptr);
}

void BM_MarkerOverWaveformOpenGLFrame(benchmark::State& state)
{
    RunFrames(state, true);
}
// The ratio of the two frame times is the marker's share of a frame.
BENCHMARK(BM_MarkerOverWaveformOpenGLFrame)->Unit(benchmark::kMillisecond);

void BM_WaveformAloneOpenGLFrame(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_WaveformAloneOpenGLFrame)->Unit(benchmark::kMillisecond);

void ReportAllocations(benchmark::State& state, const BenchSupport::AllocationScope& allocations)
{
    state.counters["allocations_per_iteration"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

// One warm-up paint, then the timed paints with their allocations.
void TimePaints(benchmark::State& state, juce::Component& component, juce::Image& image)
{
    {
        juce::Graphics warm(image);
        component.paintEntireComponent(warm, false);
    }
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        component.paintEntireComponent(graphics, false);
    }
    ReportAllocations(state, allocations);
}

void BM_MarkerSoftwarePaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::StubControllerGenerator generator;
    AttachedMarker marker(&generator, Stack::Look());
    marker.setSize(kWidth, kHeight);
    marker.Place(0.2f, 0.8f, 0.4f, 0.6f);
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    TimePaints(state, marker, image);
}
BENCHMARK(BM_MarkerSoftwarePaint)->Unit(benchmark::kMicrosecond);

// The same rectangles and triangles, listed once and filled by hand.
class HandPainted : public juce::Component
{
public:
    explicit HandPainted(const SampleMarker& marker)
    {
        for (const JuceKelvoraLib::SSampleMarkerQuad& quad : marker.GetScene())
        {
            mQuads.push_back(quad);
            // Only quads with a handle add a triangle, in quad order. Handles of -1, 0, -1, 1 give
            // two triangles, and paint() has to advance its triangle index on the same condition
            // to keep them matched.
            if (quad.mHandle >= 0)
                mTriangles.push_back(marker.GetHandle(quad.mHandle)[0]);
        }
    }
    void paint(juce::Graphics& graphics) override
    {
        size_t triangle = 0;
        for (const JuceKelvoraLib::SSampleMarkerQuad& quad : mQuads)
        {
            graphics.setColour(quad.mColour);
            graphics.fillRect(quad.mArea);
            if (quad.mHandle < 0)
                continue;
            const JuceKelvoraLib::GLUtils::Triangle& t = mTriangles[triangle++];
            // The path is a member that is cleared and refilled, so its storage can be reused from
            // one triangle to the next.
            mPath.clear();
            mPath.addTriangle(t.mA, t.mB, t.mC);
            graphics.fillPath(mPath);
        }
    }

private:
    std::vector<JuceKelvoraLib::SSampleMarkerQuad> mQuads;
    std::vector<JuceKelvoraLib::GLUtils::Triangle> mTriangles;
    juce::Path mPath;
};

void BM_HandMarkerPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::StubControllerGenerator generator;
    AttachedMarker marker(&generator, Stack::Look());
    marker.setSize(kWidth, kHeight);
    marker.Place(0.2f, 0.8f, 0.4f, 0.6f);
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    {
        // The marker is painted once before its scene is copied, so the copy holds the scene as it
        // stands after a paint.
        juce::Graphics warm(image);
        marker.paintEntireComponent(warm, false);
    }
    HandPainted hand(marker);
    hand.setSize(kWidth, kHeight);
    TimePaints(state, hand, image);
}
BENCHMARK(BM_HandMarkerPaint)->Unit(benchmark::kMicrosecond);

// Each iteration puts the markers back (loop 0.3-0.31) and drags the sample start to 0.6,
// which pushes both loop markers.
void BM_MarkerDragWithTwoPushes(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::StubControllerGenerator generator;
    AttachedMarker marker(&generator, JuceKelvoraLib::SSampleMarkerSettings{});
    marker.setSize(kWidth, kHeight);
    const juce::Time now = juce::Time::getCurrentTime();
    // x = 600 in a 1000-pixel-wide marker is the position 0.6.
    const juce::Point<float> at(0.6f * kWidth, 5.0f);
    const juce::MouseEvent drag(juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &marker, &marker, now, at, now, 1, false);
    UI::SignalSlotEntry entry;
    marker.GetSlot("LockUpdate", entry);
    // The cast needs the slot's exact type; any other type makes boost::any_cast throw.
    boost::any_cast<UI::Slot<void(int)>>(entry.object)(1);
    marker.Place(0.1f, 0.9f, 0.3f, 0.31f);
    marker.SetHovered(SampleMarker::kSampleStart);
    marker.mouseDrag(drag);
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Without putting the markers back, both loop markers would already stand at 0.6 from the
        // pass before and there would be nothing to push.
        marker.Place(0.1f, 0.9f, 0.3f, 0.31f);
        marker.SetHovered(SampleMarker::kSampleStart);
        marker.mouseDrag(drag);
    }
    ReportAllocations(state, allocations);
    // Confirms that the drag did the work being measured: the loop end started at 0.31 and has to
    // finish at 0.6, within float rounding.
    if (std::fabs(marker.GetPosition(SampleMarker::kLoopEnd) - 0.6f) > 1e-5f)
        state.SkipWithError("the loop end was not pushed");
}
BENCHMARK(BM_MarkerDragWithTwoPushes);

void BM_HandClampWithThreeWrites(benchmark::State& state)
{
    // There is no stub for id 2, because the sample end at 0.9 is not reached and not written.
    TestStubs::StubParameterController start(1u);
    TestStubs::StubParameterController loopStart(3u);
    TestStubs::StubParameterController loopEnd(4u);
    float positions[4] = {};
    const float gap = 0.0f;
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        positions[0] = 0.1f;
        positions[1] = 0.9f;
        positions[2] = 0.3f;
        positions[3] = 0.31f;
        // Makes the compiler treat the positions as unknown; otherwise it could work out the
        // comparisons from the constants above.
        benchmark::DoNotOptimize(positions);
        float p = std::clamp(0.6f, 0.0f, 1.0f);
        // The end limits the drag: min(0.6, 0.9) stays 0.6. Both loop positions, 0.3 and 0.31, lie
        // below that, so both branches are taken and a pass makes three writes, the start's last.
        p = std::min(p, positions[1] - gap);
        if (positions[2] < p)
            loopStart.SetValue(positions[2] = p, false);
        if (positions[3] < p + gap)
            loopEnd.SetValue(positions[3] = p + gap, false);
        start.SetValue(positions[0] = p, false);
        benchmark::DoNotOptimize(positions);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_HandClampWithThreeWrites);
} // namespace SampleMarkerBench
