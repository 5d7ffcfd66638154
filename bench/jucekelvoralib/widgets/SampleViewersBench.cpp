// The sample viewers against hand-written equivalents: a 6-second stereo 48 kHz load through
// the multi-sample memory and a 10-minute stereo load through the waveform viewer, each
// against a plain sf_readf_float loop into a vector (with the child process's resident growth
// of one load); an outline rebuild at 1000 columns over 1 M frames against a plain scalar
// min/max loop (allocations per rebuild after the first); and the viewer's software paint at
// 1000 x 200 against a plain component filling the same path, and its OpenGL frame on Mesa's
// llvmpipe (an X display: scripts/xvfb-run-with-atoms) against a frame that only clears.

#include "../../wrapperlib/BenchAllocationCounter.h"
#include "StubControllerGenerator.h"

#include "jucekelvoralib/src/widgets/samples/MultiSampleMemory.h"
#include "jucekelvoralib/src/widgets/samples/SampleOutline.h"
#include "jucekelvoralib/src/widgets/samples/SampleViewer.h"
#include "jucekelvoralib/src/widgets/samples/SampleWaveformViewer.h"
#include "tests/jucekelvoralib/widgets/panels/OpenGLFrameHost.h"
#include "tests/support/PeakMemory.h"

#include "basictools/SndfileHandle.h"
#include "basictools/SndfileLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::MultiSampleMemory;
using JuceKelvoraLib::SampleViewer;
using JuceKelvoraLib::SampleWaveformViewer;

// A stereo 16-bit WAV of a slow sine, written once per benchmark and removed after it.
struct StereoWav
{
    // The process id in the name keeps two runs of the bench from writing the same file. The
    // stream is a local, so it is flushed and closed when the constructor ends and a reader can
    // open the path at once.
    StereoWav(const char* name, uint32_t frames, uint32_t rate)
        : mPath(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".wav"))
    {
        std::ofstream out(mPath, std::ios::binary);
        // Both writers copy the integer's bytes as they lie in memory, which gives the
        // little-endian fields of a WAV on a little-endian machine.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        // Two channels of two bytes make 4 bytes a frame: 6 * 48000 = 288,000 frames give
        // 1,152,000 bytes. The product is 32-bit and would wrap from 2^30 frames on; the longest
        // file here, 26,460,000 frames, stays far below.
        const uint32_t bytes = frames * 4;
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(2);
        // The byte rate and the block size below have to agree with the 4 bytes a frame used for
        // the data size, so a change of channels or sample width touches them all.
        u32(rate);
        u32(rate * 4);
        u16(4);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        std::vector<int16_t> block(2 * 4096);
        for (uint32_t done = 0; done < frames;)
        {
            // The last block is cut to what remains: 288,000 frames are 70 blocks of 4096 and one
            // of 1280.
            const uint32_t n = std::min<uint32_t>(4096, frames - done);
            // The phase comes from the frame's place in the file, not in the block, so the sine
            // runs on without a jump between blocks. The peak of 16000 fits 16 bits, and both
            // channels get the same value.
            for (uint32_t i = 0; i < n; ++i)
                block[2 * i] = block[2 * i + 1] =
                    static_cast<int16_t>(16000.0 * std::sin(static_cast<double>(done + i) * 0.01));
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n * 4));
            done += n;
        }
    }
    ~StereoWav()
    {
        // The overload with an error code does not throw when the file cannot be removed, as an
        // exception must not leave a destructor.
        std::error_code ignored;
        fs::remove(mPath, ignored);
    }
    fs::path mPath;
};

// Every id a data parameter whose value is the path.
class PathController : public TestStubs::StubParameterController
{
public:
    PathController(uint32_t id, const std::string& path) : StubParameterController(id), mPath(path) {}
    bool IsDataParameter() const override { return true; }
    std::string GetDataAsString() override { return mPath; }

private:
    std::string mPath;
};

class PathGenerator : public BenchSupport::StubControllerGenerator
{
public:
    explicit PathGenerator(std::string path) : mPath(std::move(path)) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id,
                                                                    JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        // The generator keeps no pointer to the controller, so deleting it falls to the caller.
        // The path is copied into it, whatever the id.
        return new PathController(id, mPath);
    }

private:
    std::string mPath;
};

// The plain reading: interleaved blocks into one vector, split into two channels.
size_t HandRead(const std::string& path, std::vector<float>& left, std::vector<float>& right)
{
    SndfileHandle file;
    // A failed open returns 0 and leaves both vectors as they were; a file without frames also
    // returns 0, but with the vectors emptied.
    if (!file.Open(path.c_str(), SFM_READ))
        return 0;
    const auto& read = SndfileLibrary::Instance().mSfReadfFloat;
    // The read function counts frames, not floats: 512 stereo frames need 1024 floats. A file with
    // more channels would overrun this buffer, so the function is for stereo files.
    std::vector<float> interleaved(2 * 512);
    // Clearing keeps the capacity, so when a benchmark passes the same vectors again the later
    // passes append without growing them.
    left.clear();
    right.clear();
    // A short block is handled by its count, and 0 ends the loop: 288,000 frames come as 562
    // blocks of 512 and one of 256.
    for (sf_count_t got; (got = read(file.GetFile(), interleaved.data(), 512)) > 0;)
        for (sf_count_t i = 0; i < got; ++i)
        {
            left.push_back(interleaved[static_cast<size_t>(2 * i)]);
            right.push_back(interleaved[static_cast<size_t>(2 * i + 1)]);
        }
    return left.size();
}

void ReportGrowth(benchmark::State& state, const std::function<int()>& load)
{
    // Called after the timed loops, so this extra load adds nothing to the reported time. The
    // counter divides by 1024 * 1024, so its unit is the mebibyte.
    const CoreTest::SChildRun run = CoreTest::RunInChild(load);
    state.counters["rss_growth_mb"] = static_cast<double>(run.mGrowthBytes) / (1024.0 * 1024.0);
}

void BM_MemoryLoadStereo6s(benchmark::State& state)
{
    // Declared before the generator and the memory, so the file is removed after both are gone.
    const StereoWav file("memory-load", 6 * 48000, 48000);
    PathGenerator generator(file.mPath.string());
    MultiSampleMemory memory(&generator, {1u}, "mem", 1, 6000, nullptr);
    // The notification carries an id and no path: the path is to be had from the controllers that
    // the generator made.
    for (auto _ : state)
        memory.OnParamValueChanged(1u);
    // Checked once after the loop. A load cut short would look fast beside the hand-written
    // reading, so anything but 288,000 frames turns the result into an error.
    if (memory.GetSample(0).mFrames != 6u * 48000u)
        state.SkipWithError("the file was not kept whole");
    ReportGrowth(state, [&] {
        memory.OnParamValueChanged(1u);
        return 0;
    });
}
BENCHMARK(BM_MemoryLoadStereo6s)->Unit(benchmark::kMillisecond);

void BM_HandReadStereo6s(benchmark::State& state)
{
    const StereoWav file("hand-load", 6 * 48000, 48000);
    std::vector<float> left;
    std::vector<float> right;
    for (auto _ : state)
        benchmark::DoNotOptimize(HandRead(file.mPath.string(), left, right));
    ReportGrowth(state, [&] {
        // Fresh vectors in place of the filled ones above, so that the child has to allocate the
        // whole result: 288,000 floats a channel, 2,304,000 bytes for both, plus what the vectors
        // reserve while growing.
        std::vector<float> l;
        std::vector<float> r;
        return HandRead(file.mPath.string(), l, r) > 0 ? 0 : 1;
    });
}
BENCHMARK(BM_HandReadStereo6s)->Unit(benchmark::kMillisecond);

void BM_WaveformLoadStereo10min(benchmark::State& state)
{
    // Declared first so that it outlives the viewer. The variable does not hide the namespace of
    // the same name: before "::" the compiler looks up namespaces, types and templates, not
    // variables.
    juce::ScopedJuceInitialiser_GUI juce;
    const StereoWav file("waveform-load", 10 * 60 * 44100, 44100);
    PathGenerator generator(file.mPath.string());
    SampleWaveformViewer viewer("wave", &generator, {1u}, juce::Colours::white, juce::Colours::black);
    viewer.setSize(1000, 200);
    for (auto _ : state)
        viewer.LoadFile(file.mPath.string());
    // One value per frame is expected, 26,460,000, and not two, although the file is stereo.
    if (viewer.GetSamples().size() != 10u * 60u * 44100u)
        state.SkipWithError("the file was not kept whole");
    ReportGrowth(state, [&] { return viewer.LoadFile(file.mPath.string()) ? 0 : 1; });
}
// The count is fixed at three because a pass reads about 106 MB; left alone, the library would
// choose the count from the measured time.
BENCHMARK(BM_WaveformLoadStereo10min)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HandReadStereo10min(benchmark::State& state)
{
    const StereoWav file("hand-long", 10 * 60 * 44100, 44100);
    std::vector<float> left;
    std::vector<float> right;
    for (auto _ : state)
        benchmark::DoNotOptimize(HandRead(file.mPath.string(), left, right));
    ReportGrowth(state, [&] {
        std::vector<float> l;
        std::vector<float> r;
        return HandRead(file.mPath.string(), l, r) > 0 ? 0 : 1;
    });
}
BENCHMARK(BM_HandReadStereo10min)->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<float> Noise(size_t frames)
{
    std::vector<float> samples(frames);
    // A fixed seed gives the outline and the scalar loop the same samples in each run. The
    // multiplication wraps modulo 2^32, which is defined for unsigned integers.
    uint32_t x = 12345;
    for (float& s : samples)
    {
        x = x * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and are mapped to -1 up to just below 1: 0 gives
        // -1, 8388608 gives 0, 16777215 gives about 0.9999999.
        s = static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
    }
    return samples;
}

void BM_OutlineRebuild1000Columns1MFrames(benchmark::State& state)
{
    const std::vector<float> samples = Noise(1 << 20);
    JuceKelvoraLib::SSampleOutlineArea area;
    area.mDrawWidth = 1000.0f;
    area.mHeight = 200.0f;
    area.mDrawHeight = 180.0f;
    JuceKelvoraLib::GLUtils::VertexList outline;
    // This rebuild comes before the allocation scope opens, so the first growth of the vertex list
    // is left out of the count.
    JuceKelvoraLib::BuildSampleOutline(samples, 0.0, 1.0, area, outline);
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        JuceKelvoraLib::BuildSampleOutline(samples, 0.0, 1.0, area, outline);
        benchmark::DoNotOptimize(outline.data());
    }
    // The scope's count covers the whole loop; divided by the iterations it is an average, so a
    // rare allocation shows as a fraction.
    state.counters["allocations_per_rebuild"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OutlineRebuild1000Columns1MFrames);

void BM_ScalarMinMax1000Columns1MFrames(benchmark::State& state)
{
    const std::vector<float> samples = Noise(1 << 20);
    std::vector<float> lows(1000);
    std::vector<float> highs(1000);
    // Rounded down: 1,048,576 / 1000 = 1048. Column 999 ends at sample 1,048,000, inside the
    // vector, and the 576 samples after it belong to no column.
    const size_t perColumn = samples.size() / 1000;
    for (auto _ : state)
    {
        for (size_t k = 0; k < 1000; ++k)
        {
            // Starting from the column's own first sample needs no sentinel values, but relies on
            // a column having at least one sample.
            float lo = samples[k * perColumn];
            float hi = lo;
            for (size_t j = k * perColumn; j < (k + 1) * perColumn; ++j)
            {
                lo = std::min(lo, samples[j]);
                hi = std::max(hi, samples[j]);
            }
            lows[k] = lo;
            highs[k] = hi;
        }
        benchmark::DoNotOptimize(lows.data());
        benchmark::DoNotOptimize(highs.data());
    }
}
BENCHMARK(BM_ScalarMinMax1000Columns1MFrames);

// A memory of one loaded slot and a viewer on it, 1000 x 200.
struct LoadedViewer
{
    LoadedViewer()
        : mFile("paint", 48000, 48000), mGenerator(mFile.mPath.string()),
          mMemory(&mGenerator, {1u}, "mem", 1, 6000, nullptr), mViewer("view", &mMemory, 0, juce::Colours::white)
    {
        // The load runs once the viewer already stands on the memory, and the size is set after
        // it, so both are done before a benchmark's loop starts.
        mMemory.OnParamValueChanged(1u);
        mViewer.setSize(1000, 200);
    }
    // The order of these members matters: the generator takes its path from the file, the memory
    // its generator, the viewer its memory. Destruction runs backwards, with JUCE shut down last.
    juce::ScopedJuceInitialiser_GUI mJuce;
    StereoWav mFile;
    PathGenerator mGenerator;
    MultiSampleMemory mMemory;
    SampleViewer mViewer;
};

void BM_SampleViewerSoftwarePaint(benchmark::State& state)
{
    LoadedViewer loaded;
    // Made once, outside the time. It is not cleared between passes, so a paint goes over the
    // result of the one before.
    juce::Image image(juce::Image::ARGB, 1000, 200, true);
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        loaded.mViewer.paintEntireComponent(graphics, false);
    }
}
BENCHMARK(BM_SampleViewerSoftwarePaint)->Unit(benchmark::kMicrosecond);

void BM_HandPathFill(benchmark::State& state)
{
    LoadedViewer loaded;
    juce::Image image(juce::Image::ARGB, 1000, 200, true);
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        graphics.setColour(juce::Colours::white);
        for (size_t channel = 0; channel < 2; ++channel)
        {
            // The points come from the viewer itself, so both benchmarks fill the same shape and
            // the cost of building the outline stays out of this one.
            const JuceKelvoraLib::GLUtils::VertexList& outline = loaded.mViewer.GetOutline(channel);
            // The list holds x and y in turn, so fewer than 6 numbers are fewer than three points
            // and enclose no area.
            if (outline.size() < 6)
                continue;
            juce::Path path;
            // False selects the even-odd rule for overlapping parts of the path.
            path.setUsingNonZeroWinding(false);
            // The outline's y grows upwards and JUCE's downwards, hence the subtraction from the
            // height: 150 becomes 50.
            path.startNewSubPath(outline[0], 200.0f - outline[1]);
            for (size_t i = 2; i + 1 < outline.size(); i += 2)
                path.lineTo(outline[i], 200.0f - outline[i + 1]);
            path.closeSubPath();
            graphics.fillPath(path);
        }
    }
}
BENCHMARK(BM_HandPathFill)->Unit(benchmark::kMicrosecond);

class AttachedViewer : public SampleViewer
{
public:
    using SampleViewer::SampleViewer;
    // Stores the pointer in the inherited member without taking ownership. The signature matches
    // that of the other probe, so that both fit the same frame runner.
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

// Draws nothing in the pass: the host's frame is its clear and its pixel reads.
class ClearOnly : public JuceKelvoraLib::DeclarativeUI::SmartComponent
{
public:
    ClearOnly() : SmartComponent("clear") {}
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState*) {}
};

// The render thread's mean time per frame, to its glFinish.
template <class Probe>
void RunFrames(benchmark::State& state, Probe& probe)
{
    // Tested before a window is tried. Marking the run as failed does not leave the function, so
    // the return has to follow.
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    OpenGLFrameHost::GLHost host(probe, 1000, 200);
    // JUCE takes the pixel format into account when the context is attached, so it is set before
    // the host opens.
    host.mContext.setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
    host.Open();
    // One frame is drawn ahead of the loop, which shows that a context came up and keeps the cost
    // of the first frame out of the mean.
    if (!host.Frame())
    {
        state.SkipWithError("no OpenGL frame came");
        return;
    }
    int64_t nanoseconds = 0;
    for (auto _ : state)
    {
        host.Frame();
        // The render thread's own time is added up, read through an atomic; the benchmark's wall
        // time also holds the wait for the frame. 50 frames with a sum of 100,000,000 ns give a
        // frame_ms of 2.
        nanoseconds += host.mLastFrameNanoseconds.load();
    }
    state.counters["frame_ms"] = static_cast<double>(nanoseconds) / 1e6 / static_cast<double>(state.iterations());
}

void BM_SampleViewerOpenGLFrame(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const StereoWav file("frame", 48000, 48000);
    PathGenerator generator(file.mPath.string());
    MultiSampleMemory memory(&generator, {1u}, "mem", 1, 6000, nullptr);
    // Loaded before the frames run, so reading the file is no part of a frame's time.
    memory.OnParamValueChanged(1u);
    AttachedViewer viewer("view", &memory, 0, juce::Colours::white);
    RunFrames(state, viewer);
}
BENCHMARK(BM_SampleViewerOpenGLFrame)->Unit(benchmark::kMillisecond);

void BM_ClearOnlyOpenGLFrame(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ClearOnly probe;
    RunFrames(state, probe);
}
BENCHMARK(BM_ClearOnlyOpenGLFrame)->Unit(benchmark::kMillisecond);
} // namespace
