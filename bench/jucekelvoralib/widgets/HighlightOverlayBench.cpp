// Sound design tips: the overlay's paint with 300 registered containers, half of them marked,
// against a hand-written juce::RectangleList subtraction and fillRectList of the same
// rectangles, heap allocations counted per paint; and one change of the region parameter on
// 300 containers (background, Edit button, lighting, the drawable properties written by name
// through the attribute table) against the same drawable properties set directly.

#include "../../wrapperlib/BenchAllocationCounter.h"
#include "StubControllerGenerator.h"

#include "jucekelvoralib/src/widgets/tooltips/HighlightContainer.h"
#include "jucekelvoralib/src/widgets/tooltips/HighlightOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::HighlightContainer;
using JuceKelvoraLib::HighlightOverlay;

// Builds one tree of containers under an overlay and times the overlay's paint and the containers'
// reaction to a region change, each beside direct juce calls. TipsGenerator chooses the controller
// from the id: ids from 1000 up get a fixed region, lower ones a stub holding 1 or 0.
// STipsEditor::Bounds is the shared layout, so the hand-written list cuts out the rectangles the
// containers occupy. The paint pair reports allocations, while the region pair reports time alone.
constexpr int kTipContainers = 300;
// Container i owns region id 1000 + i, well clear of the shared ids 1 to 3. As the base is even,
// the id and the container index have the same parity.
constexpr uint32_t kTipFirstRegionId = 1000;

// A region parameter: two floats, a mark for the even containers.
class RegionController : public TestStubs::StubParameterController
{
public:
    RegionController(uint32_t id, bool marked) : StubParameterController(id)
    {
        // A marked region is the pair 0 and 1, an unmarked one has -1 in both places.
        mRegion[0] = marked ? 0.0f : -1.0f;
        mRegion[1] = marked ? 1.0f : -1.0f;
    }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        // Hands out the address of the member array, not a copy, so the bytes are valid only while
        // this controller lives.
        bytes = mRegion;
        size = sizeof mRegion;
    }
    float mRegion[2];
};

class TipsGenerator : public BenchSupport::StubControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t id, JuceKelvoraLib::DeclarativeUI::SmartComponent* owner,
        JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override
    {
        // The ids are unsigned, so the subtraction is only meaningful behind this comparison. Id
        // 1006 gives 6 and is marked, id 1007 gives 7 and is not.
        if (id >= kTipFirstRegionId)
            return new RegionController(id, (id - kTipFirstRegionId) % 2 == 0);
        auto* controller = StubControllerGenerator::CreateParameterController(id, owner, view);
        // Tips shown.
        controller->SetValue(id == 1 ? 1.0f : 0.0f, false);
        return controller;
    }
};

// Members are destroyed in reverse order: the containers first, then the overlay and the root, and
// last the generator whose address the containers were given.
struct STipsEditor
{
    STipsEditor()
    {
        root.setSize(900, 650);
        root.setVisible(true);
        overlay.setBounds(root.getLocalBounds());
        overlay.SetBgColour(juce::Colour(0xA0000000u));
        root.addAndMakeVisible(overlay);
        const std::vector<std::string> roles = HighlightContainer::RoleNames();
        for (int i = 0; i < kTipContainers; ++i)
        {
            // The first three ids are the same for all containers, and only the fourth is the
            // container's own.
            const std::vector<uint32_t> ids = {1, 2, 3, kTipFirstRegionId + static_cast<uint32_t>(i)};
            auto container = std::make_unique<HighlightContainer>("C" + std::to_string(i), &generator, ids, roles);
            container->setBounds(Bounds(i));
            root.addAndMakeVisible(*container);
            // The overlay gets a plain pointer while the vector keeps ownership. Moving the
            // unique_ptr, or growing the vector, leaves the container at the same address.
            overlay.Register(container.get());
            containers.push_back(std::move(container));
        }
        // The overlay was added before the containers and would lie beneath them. The false
        // argument raises it without taking the keyboard focus.
        overlay.toFront(false);
    }
    // Twenty cells a row with 5 px gaps, so no two rectangles touch. Index 21 is column 1, row 1,
    // at (45, 43); the last one, 299, ends at (895, 640), within the 900 × 650 root.
    static juce::Rectangle<int> Bounds(int i) { return {(i % 20) * 45, (i / 20) * 43, 40, 38}; }

    TipsGenerator generator;
    JuceKelvoraLib::DeclarativeUI::SmartComponent root{"root"};
    HighlightOverlay overlay{HighlightOverlay::kName, {}};
    std::vector<std::unique_ptr<HighlightContainer>> containers;
};

void BM_OverlayPaint300Containers(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    STipsEditor editor;
    juce::Image image(juce::Image::ARGB, 900, 650, true);
    juce::Graphics graphics(image);
    // One paint ahead of the scope, so that allocations made only by a first paint are not
    // counted.
    editor.overlay.PaintBackground(graphics);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        editor.overlay.PaintBackground(graphics);
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlayPaint300Containers);

void BM_HandWrittenRectangleListPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Image image(juce::Image::ARGB, 900, 650, true);
    juce::Graphics graphics(image);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Built again in each iteration from the full area. The step of 2 takes out the 150 even
        // rectangles, the ones TipsGenerator marks.
        juce::RectangleList<int> list({0, 0, 900, 650});
        for (int i = 0; i < kTipContainers; i += 2)
            list.subtract(STipsEditor::Bounds(i));
        graphics.setColour(juce::Colour(0xA0000000u));
        graphics.fillRectList(list);
    }
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HandWrittenRectangleListPaint);

// Calls the handler directly with each container's own region id. One iteration covers all 300
// containers, so divide the time by 300 for a single change.
void BM_RegionChangeOn300Containers(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    STipsEditor editor;
    for (auto _ : state)
        for (int i = 0; i < kTipContainers; ++i)
            editor.containers[static_cast<size_t>(i)]->OnParamValueChanged(kTipFirstRegionId + static_cast<uint32_t>(i));
}
BENCHMARK(BM_RegionChangeOn300Containers);

void BM_DirectDrawableSettersOn300Containers(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    STipsEditor editor;
    for (auto _ : state)
        for (int i = 0; i < kTipContainers; ++i)
        {
            HighlightContainer& container = *editor.containers[static_cast<size_t>(i)];
            const bool marked = i % 2 == 0;
            container.SetBgColour(juce::Colour(0x00000000u));
            // Marked containers get square corners and the others a radius of 15, using the same
            // even-index rule as the generator.
            container.SetRoundedCorners(marked ? 0u : 15u);
            container.GetEditButton().setVisible(false);
            container.repaint();
        }
}
BENCHMARK(BM_DirectDrawableSettersOn300Containers);
} // namespace
