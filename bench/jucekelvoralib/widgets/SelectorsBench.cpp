// The parameter-driven selectors against the same work done by hand: a partial selector's
// status pass over 24 items (colours, then images), a module manager's update of 8 slots that
// empties another slot, and the paint of a 24-column matrix of 16 lines with its highlight.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/selectors/MatrixLine.h"
#include "jucekelvoralib/src/widgets/selectors/ModuleManager.h"
#include "jucekelvoralib/src/widgets/selectors/PartialSelector.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"
#include "basictools/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

constexpr int kPartials = 24;
constexpr int kSlots = 8;
// One value more than the modules the manager gets, which are made with kModuleValues - 1.
constexpr int kModuleValues = 10;
constexpr int kColumns = 24;
constexpr int kLines = 16;

// Discrete controllers of that many values whose index follows the value; 0 values: a
// continuous one.
class SelectorController : public TestStubs::StubParameterController
{
public:
    // The base receives one item name per value, so 0 values give it an empty list.
    SelectorController(uint32_t id, int values)
        : StubParameterController(id, "Param", std::vector<std::string>(static_cast<size_t>(values), "item")),
          mValues(values)
    {
    }
    int32_t GetItemIndex() override
    {
        // The product is cut to an integer and clamped: with 25 values, 0.14 gives 3, and 1.0
        // gives 25, brought back to 24. Zero values are answered first, because a clamp whose
        // upper bound is -1 would be undefined.
        return mValues == 0 ? 0 : std::clamp(static_cast<int32_t>(mValue * mValues), 0, mValues - 1);
    }

private:
    int mValues;
};

class SelectorGenerator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    // The function maps an id to its number of values, so one generator can serve discrete and
    // continuous parameters side by side.
    explicit SelectorGenerator(std::function<int(uint32_t)> valuesOf) : mValuesOf(std::move(valuesOf)) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        // No pointer is kept here, so the caller has to delete the controller.
        return new SelectorController(id, mValuesOf(id));
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // Changes the id alone: the number of values stays that of the id the controller was
        // created with.
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

private:
    std::function<int(uint32_t)> mValuesOf;
};

// Flat PNGs in a folder of the resources, removed with the singletons at the end.
struct SImageFolder
{
    explicit SImageFolder(const std::string& name)
        : mFolder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mFolder / "img");
        // The folder is registered with a trailing slash, and pictures are then named relative to
        // it, such as "img/cellOn.png".
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder.string() + "/");
    }
    ~SImageFolder()
    {
        // The order counts. JUCE's cache drops images that nobody else refers to, so the image
        // manager goes before the cache is emptied, and the files go last. Components that hold
        // pictures should be gone by now, which is why the folder is declared ahead of them.
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
        CSingleton<Kelvora::Resources>::DeleteInstance();
        juce::ImageCache::releaseUnusedImages();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    void Write(const std::string& relative, juce::Colour colour) const
    {
        juce::Image image(juce::Image::ARGB, 20, 20, true, juce::SoftwareImageType());
        image.clear(image.getBounds(), colour);
        juce::File file((mFolder / relative).string());
        // A JUCE output stream on an existing file appends to it, so an older picture is deleted
        // first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    std::filesystem::path mFolder;
};

std::unique_ptr<JuceKelvoraLib::PartialSelector> MakeSelector(SelectorGenerator& generator, bool images)
{
    std::vector<uint32_t> ids;
    // 25 ids: 0 for the choice of the active partial, then 1 to 24 for the partials themselves.
    for (uint32_t id = 0; id <= kPartials; ++id)
        ids.push_back(id);
    JuceKelvoraLib::PartialSelector::SLook look;
    look.mPartials = kPartials;
    look.mUsesImages = images;
    look.mFolder = "img";
    // The four states share one suffix, so a partial needs a single picture: "3_p.png" is what the
    // status pass writes for partial 3.
    look.mDefaultSuffix = look.mSelectedSuffix = look.mDisabledSuffix = look.mActiveSuffix = "_p";
    look.mDefaultColour = juce::Colours::grey;
    look.mActiveColour = juce::Colours::orange;
    look.mSelectedColour = juce::Colours::blue;
    look.mHoverColour = juce::Colours::white;
    auto selector = std::make_unique<JuceKelvoraLib::PartialSelector>("P", &generator, ids, look);
    selector->setBounds(0, 0, 100, 10 * kPartials);
    for (int k = 1; k <= kPartials; ++k)
    {
        // The names carry the selector's own name "P" and count from 1, while the index given to
        // the status update counts from 0. The raw pointer is handed to the selector and not
        // deleted here.
        auto* item = new SmartComponent("P_Item_" + std::to_string(k));
        item->setBounds(0, 10 * (k - 1), 100, 10);
        selector->addAndMakeVisible(item);
        selector->AddChildWithRelativeBounds(item);
    }
    // Comes after the 24 items have been added, since it is the step that follows the loading of
    // children.
    selector->UpdateAfterChildrenLoading();
    // Partial 3 active, every third one selected.
    selector->SetParamValueById(0, false, 3.5f / (kPartials + 1));
    // i runs 0, 3, ... 21 and sets ids 1, 4, ... 22: eight selected partials. Partial 3, the
    // active one, is not among them, so the two states do not overlap.
    for (uint32_t i = 0; i < kPartials; i += 3)
        selector->SetParamValueById(1 + i, false, 1.0f);
    return selector;
}

void StatusPass(benchmark::State& state, bool images)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Declared before the selector, so the selector is destroyed first and the folder's destructor
    // can then drop the shared instances and the files.
    SImageFolder folder("vexo-partials-bench");
    for (int k = 1; k <= kPartials; ++k)
        folder.Write("img/" + std::to_string(k) + "_p.png", juce::Colours::green);
    // Id 0 gets 25 values, one more than the partials; the others get 0 and so are continuous.
    SelectorGenerator generator([](uint32_t id) { return id == 0 ? kPartials + 1 : 0; });
    auto selector = MakeSelector(generator, images);
    // One listener of the status signal, as the hand-written loop has.
    namespace UI = JuceKelvoraLib::DeclarativeUI;
    UI::Slots listener;
    int received = 0;
    listener.RegisterSlot("Status", UI::e_void_int_int,
                          UI::SlotOf<UI::e_void_int_int>([&received](int, int status) { received += status; }));
    // The connection is made by name, so the slot has to be registered as "Status" beforehand.
    UI::SignalConnector(selector.get(), &listener).Connect("PartialSelect_ItemStatus", "Status");
    // Opened after the setup, so building the items and connecting the listener are not counted.
    const BenchSupport::AllocationScope heap;
    for (auto _ : state)
        for (int i = 0; i < kPartials; ++i)
            selector->UpdateItemStatus(i);
    benchmark::DoNotOptimize(received);
    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(heap.Elapsed().mCount), benchmark::Counter::kAvgIterations);
}

void BM_PartialSelectorStatusPassColours(benchmark::State& state)
{
    StatusPass(state, false);
}
BENCHMARK(BM_PartialSelectorStatusPassColours);

void BM_PartialSelectorStatusPassImages(benchmark::State& state)
{
    StatusPass(state, true);
}
BENCHMARK(BM_PartialSelectorStatusPassImages);

void BM_HandWrittenStatusLoop(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    // Declared after the parent, so the items go first; a JUCE component takes itself out of its
    // parent when destroyed.
    std::vector<std::unique_ptr<SmartComponent>> items;
    for (int k = 0; k < kPartials; ++k)
    {
        items.push_back(std::make_unique<SmartComponent>("Item " + std::to_string(k)));
        items.back()->setBounds(0, 10 * k, 100, 10);
        parent.addAndMakeVisible(*items.back());
    }
    JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_int_int> signal;
    int received = 0;
    signal.connect([&received](int, int status) { received += status; });
    const BenchSupport::AllocationScope heap;
    for (auto _ : state)
    {
        for (int i = 0; i < kPartials; ++i)
        {
            // Repeats the state that the selector is set up with: index 2 active, indices 0, 3,
            // ... 21 selected, the other 15 plain. The statuses of a pass add up to 3 + 8 = 11.
            const int status = i == 2 ? 3 : i % 3 == 0 ? 1 : 0;
            signal(i, status);
            items[static_cast<size_t>(i)]->SetBgColour(status == 3   ? juce::Colours::orange
                                                       : status == 1 ? juce::Colours::blue
                                                                     : juce::Colours::grey);
            items[static_cast<size_t>(i)]->repaint();
        }
    }
    benchmark::DoNotOptimize(received);
    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(heap.Elapsed().mCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HandWrittenStatusLoop);

void BM_ModuleManagerUpdate(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SelectorGenerator generator([](uint32_t) { return kModuleValues; });
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id < kSlots; ++id)
        ids.push_back(id);
    JuceKelvoraLib::ModuleManager manager("M", &generator, ids, kModuleValues - 1);
    manager.setBounds(0, 0, 800, 100);
    // Nine modules for eight slots. They are added before the slots get their values and before
    // the manager's update.
    for (int m = 0; m < kModuleValues - 1; ++m)
    {
        auto* module = new SmartComponent("Module " + std::to_string(m));
        module->setBounds(0, 0, 100, 100);
        manager.addAndMakeVisible(module);
        manager.AddChildWithRelativeBounds(module);
    }
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        manager.SetParamValueById(slot, false, (static_cast<float>(slot) + 0.5f) / kModuleValues);
    manager.UpdateAfterChildrenLoading();
    const auto moduleValue = [](int module) { return (static_cast<float>(module) + 0.5f) / kModuleValues; };
    const BenchSupport::AllocationScope heap;
    int turn = 0;
    for (auto _ : state)
    {
        // Module 1 goes back and forth between slots 0 and 1: each change empties the other.
        const uint32_t slot = static_cast<uint32_t>(turn % 2);
        // The value is set first and the change reported second, so the manager works on the new
        // value. On turn 0 slot 0 takes module 1, which slot 1 held from the setup; on turn 1 slot
        // 1 takes it back.
        manager.SetParamValueById(slot, false, moduleValue(1));
        manager.OnParamValueChanged(slot);
        ++turn;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(heap.Elapsed().mCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ModuleManagerUpdate);

void BM_ModuleBoundsByHand(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    parent.setBounds(0, 0, 800, 100);
    std::vector<std::unique_ptr<juce::Component>> modules;
    for (int m = 0; m < kSlots; ++m)
    {
        modules.push_back(std::make_unique<juce::Component>());
        modules.back()->setBounds(0, 0, 100, 100);
        parent.addAndMakeVisible(*modules.back());
    }
    const BenchSupport::AllocationScope heap;
    int turn = 0;
    for (auto _ : state)
    {
        // Hides the module that stands for the emptied one; the loop below shows it again, so a
        // pass includes a real change of visibility.
        modules[static_cast<size_t>(turn % 2)]->setVisible(false);
        for (int slot = 0; slot < kSlots; ++slot)
        {
            juce::Component& module = *modules[static_cast<size_t>(slot)];
            // The offset of 0 or 1 pixel changes from turn to turn, because JUCE skips the work
            // when the bounds stay the same: slot 3 moves between 300 and 301.
            module.setBounds(module.getBounds().withX(static_cast<int>(slot * 100.0f + static_cast<float>(turn % 2))));
            module.setVisible(true);
        }
        ++turn;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(heap.Elapsed().mCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ModuleBoundsByHand);

struct SMatrixFixture
{
    // The generator answers 0 for any id, so the lines get continuous controllers. The pictures
    // are written first, before a line is given their paths.
    SMatrixFixture() : mFolder("vexo-matrix-bench"), mGenerator([](uint32_t) { return 0; })
    {
        mFolder.Write("img/cellOn.png", juce::Colours::green);
        mFolder.Write("img/cellOff.png", juce::Colours::red);
        JuceKelvoraLib::MatrixHighlight::SAttributes attributes;
        attributes.mColumns = kColumns;
        attributes.mColour = juce::Colours::grey;
        attributes.mHighlightColour = juce::Colours::white;
        mHighlight = std::make_unique<JuceKelvoraLib::MatrixHighlight>("H", attributes);
        mHighlight->setBounds(0, 0, 480, 20 * kLines);
        for (int l = 0; l < kLines; ++l)
        {
            // Raw pointers, handed to the highlight below; the fixture does not delete them
            // itself.
            auto* line = new JuceKelvoraLib::MatrixLine("L" + std::to_string(l), &mGenerator,
                                                        static_cast<uint32_t>(l), 0xFFFFFFu, kColumns, true);
            line->SetImage("img-on", "img/cellOn.png", false);
            line->SetImage("img-off", "img/cellOff.png", false);
            line->setBounds(0, 20 * l, 480, 20);
            // A float holds integers up to 2^24 exactly, so the 24-bit pattern, 10,855,845
            // unshifted, arrives without loss. The shift varies the rows and repeats after four
            // lines.
            line->SetActiveParamsValue(false, static_cast<float>(0xA5A5A5 >> (l % 4)));
            mHighlight->addAndMakeVisible(line);
            mHighlight->AddChildWithRelativeBounds(line);
            // Follows the bounds, which the layout of the cells depends on; the highlight's own
            // update waits until the 16 lines are in.
            line->LayoutChildren();
        }
        mHighlight->UpdateAfterChildrenLoading();
    }
    // Members are destroyed from the last to the first: the highlight with its lines goes before
    // the generator they point to, and the folder goes at the end, when its pictures are no longer
    // in use.
    SImageFolder mFolder;
    SelectorGenerator mGenerator;
    std::unique_ptr<JuceKelvoraLib::MatrixHighlight> mHighlight;
};

void BM_MatrixPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SMatrixFixture fixture;
    // 480 x 320 pixels, the size of the highlight, in a software image made once outside the time.
    juce::Image target(juce::Image::ARGB, 480, 20 * kLines, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics graphics(target);
        fixture.mHighlight->paintEntireComponent(graphics, false);
    }
    // Reading a pixel makes use of the painted result after the loop.
    benchmark::DoNotOptimize(target.getPixelAt(5, 5));
}
BENCHMARK(BM_MatrixPaint);

void BM_MatrixPaintByHand(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The cells are filled in memory, so neither files nor the image manager take part in this
    // side of the comparison.
    juce::Image on(juce::Image::ARGB, 20, 20, true, juce::SoftwareImageType());
    on.clear(on.getBounds(), juce::Colours::green);
    juce::Image off(juce::Image::ARGB, 20, 20, true, juce::SoftwareImageType());
    off.clear(off.getBounds(), juce::Colours::red);
    juce::Image target(juce::Image::ARGB, 480, 20 * kLines, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics graphics(target);
        graphics.setColour(juce::Colours::grey);
        for (int j = 0; j < kColumns; ++j)
            graphics.drawLine(10.0f + 20.0f * j, 0.0f, 10.0f + 20.0f * j, 20.0f * kLines - 10.0f, 1.6f);
        for (int l = 0; l < kLines; ++l)
            graphics.drawLine(0.0f, 20.0f * l + 10.0f, 480.0f, 20.0f * l + 10.0f, 1.6f);
        for (int l = 0; l < kLines; ++l)
        {
            // The same pattern and shift as in the fixture, so both sides draw the same cells on
            // and off.
            const uint32_t bits = 0xA5A5A5u >> (l % 4);
            for (int j = 0; j < kColumns; ++j)
                graphics.drawImage((bits >> j & 1u) != 0 ? on : off, 20 * j, 20 * l, 20, 20, 0, 0, 20, 20);
        }
    }
    benchmark::DoNotOptimize(target.getPixelAt(5, 5));
}
BENCHMARK(BM_MatrixPaintByHand);
} // namespace
