// One flasher tick over 50 components, against a hand-written loop of the same interpolation
// and repaint; building an animation of 60 frames of 512 x 512 PNG, against loading the same
// files with the toolkit's image reader (time and memory held); one generator tick with its
// undo guard and edit, against a plain write of the same parameter. Allocations per tick.

#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/actions/animation/Animation.h"
#include "jucekelvoralib/src/widgets/effects/ComponentFlasher.h"
#include "jucekelvoralib/src/actions/dispatchers/FunctionGenerator.h"
#include "tests/support/RecordingUndoSystem.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

// Used for the flasher benchmark and its hand-written counterpart, which both get their components
// from Components().
constexpr int kComponents = 50;
constexpr int kFrames = 60;
constexpr int kFrameSide = 512;

std::vector<std::unique_ptr<SmartComponent>> Components()
{
    std::vector<std::unique_ptr<SmartComponent>> components;
    for (int i = 0; i < kComponents; ++i)
    {
        components.push_back(std::make_unique<SmartComponent>("c" + std::to_string(i)));
        components.back()->setSize(40, 20);
        // Opaque, with the index in the blue channel alone: component 49 gets 49 * 4 = 196, still
        // below 256, so the colours all differ and do not spill into green.
        components.back()->SetBgColour(juce::Colour(0xFF000000u | static_cast<uint32_t>(i * 4)));
    }
    return components;
}

// Divides the allocations counted since the scope was opened by the iterations. The callers open
// the scope right before their loop, so setup is left out.
void ReportAllocations(benchmark::State& state, const BenchSupport::AllocationScope& allocations)
{
    state.counters["allocs/tick"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

void BM_FlasherTick50Components(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto components = Components();
    ComponentFlasherAttributes attributes;
    // The longest fade at the fastest rate: the run outlasts the measurement.
    attributes.mRefreshRate = 1000;
    attributes.mFadeOutSteps = 600000;
    // Declared after the components it will point to, so it is destroyed before them.
    ComponentFlasher flasher("F", attributes);
    for (auto& component : components)
        flasher.AddComponent(component.get(), ComponentFlasher::kBackground);
    // The first flash is started before the allocation scope opens, so its cost is not charged to
    // the ticks.
    flasher.FlashAll();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // A step of zero means no fade is running; it is started again so that a tick has
        // interpolation work to do.
        if (flasher.mCurrentStep == 0)
            flasher.FlashAll();
        // The tick is called directly, so the measurement depends neither on the timer's rate nor
        // on a running message loop.
        flasher.timerCallback();
    }
    ReportAllocations(state, allocations);
    flasher.StopFlashing();
}
BENCHMARK(BM_FlasherTick50Components);

void BM_InterpolateAndRepaintByHand50(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto components = Components();
    // Each blend starts from the colour saved here. Blending from the component's current colour
    // would accumulate the previous steps and drift towards the flash colour.
    std::vector<juce::Colour> saved;
    for (auto& component : components)
        saved.push_back(component->GetBgColour());
    const juce::Colour flash(0xFFFFFFFFu);
    uint32_t step = 600000;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Counts down and wraps: the first iteration uses 599999, and after 0 it starts again at
        // 600000.
        step = step == 0 ? 600000 : step - 1;
        // The share of the flash colour: step 600000 gives about 1 (all flash), 300000 gives 0.5,
        // and 0 gives back the saved colour.
        const float proportion = (1.0f / 600000.0f) * static_cast<float>(step);
        for (size_t i = 0; i < components.size(); ++i)
        {
            components[i]->SetBgColour(saved[i].interpolatedWith(flash, proportion));
            components[i]->repaint();
        }
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_InterpolateAndRepaintByHand50);

// 60 frames of 512 x 512 PNG under anim/ of a scratch resources folder, written once.
class FrameFiles
{
public:
    // mResources is derived from mFolder, so the declaration order of the two members matters:
    // mFolder has to be initialised first.
    FrameFiles()
        : mFolder(juce::File::createTempFile("frames")), mResources(mFolder.getChildFile("resources"))
    {
        // Creates the missing parents as well, so the scratch folder, resources and anim all come
        // from this one call. The streams below need the directory to exist.
        mResources.getChildFile("anim").createDirectory();
        // The fixed seed gives the same pixels in each run, so decoding costs stay comparable
        // between runs.
        juce::Random random(7);
        for (int n = 1; n <= kFrames; ++n)
        {
            // Noise, so that each file decodes at the cost of a real frame.
            juce::Image image(juce::Image::ARGB, kFrameSide, kFrameSide, true);
            // One pixel in each 4 x 4 block is set, 128 * 128 = 16384 per image; the others keep
            // the transparent black the image was cleared to.
            for (int y = 0; y < kFrameSide; y += 4)
                for (int x = 0; x < kFrameSide; x += 4)
                    image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint32>(random.nextInt())));
            juce::File file = Frame(n);
            juce::FileOutputStream stream(file);
            juce::PNGImageFormat().writeImageToStream(image, stream);
        }
        // Registers the folder as a resources path, so that the relative anim/frame path in the
        // animation's XML can be resolved. The slash is added because getFullPathName returns none
        // at the end of a directory.
        Kelvora::Resources::Instance()->AddNewResourcesPath(mResources.getFullPathName().toStdString() + "/");
    }
    ~FrameFiles() { mFolder.deleteRecursively(); }
    // Frames are numbered from 1, without padding: anim/frame1.png up to anim/frame60.png.
    juce::File Frame(int n) const { return mResources.getChildFile("anim/frame" + juce::String(n) + ".png"); }

private:
    juce::File mFolder;
    juce::File mResources;
};

// The images' pixels come from malloc (large ones mapped), which the operator new counter
// does not see: the heap's own figures.
int64_t HeapBytes()
{
    // uordblks counts the bytes in use inside the heap and hblkhd those in separately mapped
    // blocks. Large pixel buffers usually land in the second, so both are added.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// Shows the bytes held in units of 1024 * 1024. As a yardstick, 60 frames of 512 x 512 at four
// bytes a pixel are 62914560 bytes, which reads as 60.
void ReportMemory(benchmark::State& state, int64_t heldBytes)
{
    state.counters["MB held"] = static_cast<double>(heldBytes) / (1024.0 * 1024.0);
}

void BM_BuildAnimationOf60Frames(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const FrameFiles files;
    SShared shared;
    SmartComponent component("A");
    // img-path is the common start of the file names FrameFiles writes, and nb-step equals
    // kFrames. A change to the constant or the names has to be repeated here.
    std::string text = R"(<animation component="A" img-path="anim/frame" time-ms="1000" nb-step="60" type="show"/>)";
    XmlTools::Document document;
    document.parse<0>(text.data());
    int64_t held = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Drops the image manager and the toolkit's unused cached images, so that a build does not
        // start with frames left from the previous iteration.
        KelvoraImageManager::DeleteInstance();
        juce::ImageCache::releaseUnusedImages();
        // Read after the caches are emptied; otherwise their release would lower the difference
        // taken after the build.
        const int64_t before = HeapBytes();
        state.ResumeTiming();
        std::unique_ptr<Animation> animation(Animation::Create(document.first_node(), "anim", &component, shared));
        state.PauseTiming();
        // Taken while the animation is still alive, so the difference covers what it and the image
        // manager keep. Each iteration overwrites the value, and the last one is reported.
        held = HeapBytes() - before;
        animation.reset();
        state.ResumeTiming();
    }
    ReportMemory(state, held);
    // Drops the manager left by the last iteration while the toolkit is still initialised, since
    // gui is destroyed when the function returns.
    KelvoraImageManager::DeleteInstance();
}
// The count is fixed at three builds instead of being calibrated by run time, as one build already
// reads and decodes 60 files.
BENCHMARK(BM_BuildAnimationOf60Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadTheSameFramesWithTheImageReader(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const FrameFiles files;
    int64_t held = 0;
    for (auto _ : state)
    {
        const int64_t before = HeapBytes();
        std::vector<juce::Image> frames;
        // Reads each file straight from disk through loadFrom, without the image manager, so no
        // cache has to be emptied between iterations.
        for (int n = 1; n <= kFrames; ++n)
            frames.push_back(juce::ImageFileFormat::loadFrom(files.Frame(n)));
        state.PauseTiming();
        // Read before the vector is cleared, while all 60 decoded images are still referenced.
        held = HeapBytes() - before;
        frames.clear();
        state.ResumeTiming();
    }
    ReportMemory(state, held);
}
BENCHMARK(BM_LoadTheSameFramesWithTheImageReader)->Unit(benchmark::kMillisecond)->Iterations(3);

// A history whose recording switch is a flag, as the generator's guard needs.
class SwitchableHistory : public UndoTest::RecordingUndoSystem
{
public:
    bool IsEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    bool mEnabled = true;
};

// Hands out the address of its own member, so the history lives exactly as long as this manager.
class PresetsWithHistory : public IPresetManager
{
public:
    IUndoSystem* GetUndoSystem() override { return &mHistory; }
    SwitchableHistory mHistory;
};

class StubGenerator : public IParameterControllerGenerator
{
public:
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        // A new controller per call, returned without a record being kept here.
        return new TestStubs::StubParameterController(id);
    }
    void RebindParameterController(IParameterController* controller, uint32_t id) override { controller->mParamId = id; }
    IPresetManager* GetPresetManager() override { return &mPresets; }
    PresetsWithHistory mPresets;
};

void BM_GeneratorTickWithUndoGuard(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    StubGenerator stubs;
    FunctionGenerator::SSettings settings;
    settings.mIncrementTime = 10;
    settings.mFunctionTime = 1000;
    settings.mFunction = GeneratorFunction::kSine;
    // Holds a pointer to stubs, which is declared earlier and so outlives it. Parameter 7 is also
    // the id used by the plain write benchmark.
    FunctionGenerator generator("G", &stubs, {7}, settings);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        generator.timerCallback();
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_GeneratorTickWithUndoGuard);

void BM_PlainSetValue(benchmark::State& state)
{
    TestStubs::StubParameterController controller(7);
    float value = 0.0f;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Ramps in steps of 0.01 and falls back to 0 once 1 is reached, so no write repeats the
        // value before it.
        value = value >= 1.0f ? 0.0f : value + 0.01f;
        controller.SetValue(value, true);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_PlainSetValue);
} // namespace
