// A stand-in knob painting its frame of a 64-frame strip against a hand-written drawImage of
// the same frame; heap allocations per paint.

#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/actions/animation/FakeComponents.h"
#include "jucekelvoralib/src/widgets/sliders/IClassicSliderLook.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A named namespace: the batch holds other benchmarks with the same helper names.
namespace FakeSliderPaintBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

// The knob reports this many frames and SStrip writes as many files, so the two must change
// together.
constexpr int kFrames = 64;
constexpr int kSize = 64;

class BenchKnob : public SmartComponent, public IClassicSliderLook
{
public:
    BenchKnob() : SmartComponent("K") {}
    // The display value, the frame count and the style are fixed, so painting does not depend on a
    // parameter.
    float GetDisplayValue() const override { return 0.5f; }
    int GetImageNb() const override { return kFrames; }
    int GetStyle() const override { return kRotary; }
};

// One strip folder for the whole run.
struct SStrip
{
    SStrip()
    {
        // mkdtemp replaces the six X characters at the end in place, hence the mutable string. The
        // unique name keeps parallel runs out of each other's folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-fake-bench-XXXXXX").string();
        // Without a folder there is nothing to paint from, so the run ends here.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        mFolder = pattern + "/";
        for (int frame = 1; frame <= kFrames; ++frame)
        {
            juce::Image image(juce::Image::ARGB, kSize, kSize, true);
            // The product gives each frame its own opaque colour and stays below the alpha byte:
            // frame 64 gives 64 * 0x030201 = 0xC08040.
            image.clear(image.getBounds(), juce::Colour(static_cast<juce::uint32>(0xFF000000u | (frame * 0x030201u))));
            juce::FileOutputStream stream{juce::File(mFolder + "knob" + std::to_string(frame) + ".png")};
            juce::PNGImageFormat().writeImageToStream(image, stream);
        }
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder);
    }
    ~SStrip()
    {
        // The manager's images go first, while mJuce is still alive: members are destroyed after
        // this body has run.
        KelvoraImageManager::DeleteInstance();
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing, which matters
        // inside a destructor.
        std::filesystem::remove_all(mFolder, ignored);
    }

    // Declared as the first member so that the toolkit is initialised before the constructor body
    // creates images.
    juce::ScopedJuceInitialiser_GUI mJuce;
    std::string mFolder;
};

SStrip& Strip()
{
    // Built on the first call and shared by later ones, so the 64 files are written once and
    // removed at program exit.
    static SStrip strip;
    return strip;
}

void Report(benchmark::State& state, const BenchSupport::AllocationScope& allocations)
{
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

void BM_FakeSliderPaintFromStrip(benchmark::State& state)
{
    SStrip& strip = Strip();
    BenchKnob knob;
    // No file has this exact name: the strip is on disk as knob1.png to knob64.png, and the path
    // given is the name without a frame number.
    knob.SetImageStrip("image", strip.mFolder + "knob.png");
    FakeSlider fake(&knob);
    fake.setSize(kSize, kSize);
    fake.mCurrentValue = 0.5f;
    juce::Image target(juce::Image::ARGB, kSize, kSize, true);
    juce::Graphics graphics(target);
    // One paint before the scope opens, so that work done on the first paint alone is not counted
    // per paint.
    fake.PaintBackground(graphics);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        fake.PaintBackground(graphics);
    Report(state, allocations);
}
BENCHMARK(BM_FakeSliderPaintFromStrip);

void BM_HandWrittenDrawImageOfTheFrame(benchmark::State& state)
{
    SStrip& strip = Strip();
    // Frame 33 is the counterpart of the 0.5 set on the fake slider. It is fetched once ahead of
    // the loop, leaving just the draw call to be measured.
    const juce::Image frame = KelvoraImageManager::Instance()->GetImageFromStrip(strip.mFolder + "knob.png", 33);
    juce::Image target(juce::Image::ARGB, kSize, kSize, true);
    juce::Graphics graphics(target);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        graphics.drawImage(frame, 0, 0, kSize, kSize, 0, 0, frame.getWidth(), frame.getHeight());
    Report(state, allocations);
}
BENCHMARK(BM_HandWrittenDrawImageOfTheFrame);
} // namespace FakeSliderPaintBench
