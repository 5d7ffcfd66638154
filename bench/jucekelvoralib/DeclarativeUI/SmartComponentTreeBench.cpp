// Layout (a resize of the root) and paint (a snapshot) of a tree of 2,000 smart components in
// three levels, against a plain component tree of the same shape, sizes and colours, built
// and painted by hand; and a panel rendered to an image against a plain snapshot.

#include "BenchHeap.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// 20 panels of 10 groups of 9 leaves, with the root: 2,001 components.
constexpr int kPanels = 20;
// In a grid, 10 groups take 4 columns and 3 rows, so two cells stay empty.
constexpr int kGroups = 10;
constexpr int kLeaves = 9;

// Spreads the index over the 24 colour bits and sets alpha to opaque. The unsigned product wraps,
// and the multiplier is odd, so different indexes in these trees give different colours: index 0
// gives 0xFF000000 and index 1 gives 0xFF3779B1.
juce::Colour ColourOf(int index)
{
    return juce::Colour(static_cast<uint32_t>(0xFF000000u | (index * 2654435761u & 0xFFFFFFu)));
}

// Places cell index in a nearly square grid. For 20 cells in 1000 x 700, the root of 20 rounds up
// to 5 columns, and (20 + 4) / 5 gives 4 rows of 200 x 175 cells. Index 7 is column 2, row 1: x
// 400, y 175, size 199 x 174. One pixel is left as a gap, but a side never falls below 1. The
// area's own position is not used, so pass local bounds. The count must be above zero.
juce::Rectangle<int> GridCell(int index, int count, juce::Rectangle<int> area)
{
    const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    const int rows = (count + columns - 1) / columns;
    const int w = area.getWidth() / columns;
    const int h = area.getHeight() / rows;
    return {(index % columns) * w, (index / columns) * h, std::max(1, w - 1), std::max(1, h - 1)};
}

struct SmartTree
{
    SmartTree(int width, int height) : root("root")
    {
        root.setSize(width, height);
        // Counts up in the order the components are made, parent before children. PlainTree counts
        // the same way, so matching components get the same colour.
        int colour = 0;
        for (int p = 0; p < kPanels; ++p)
        {
            auto* panel = Add(root, "p" + std::to_string(p), GridCell(p, kPanels, root.getLocalBounds()), colour++);
            for (int g = 0; g < kGroups; ++g)
            {
                auto* group = Add(*panel, "g" + std::to_string(g), GridCell(g, kGroups, panel->getLocalBounds()), colour++);
                for (int l = 0; l < kLeaves; ++l)
                    Add(*group, "l" + std::to_string(l), GridCell(l, kLeaves, group->getLocalBounds()), colour++);
            }
        }
    }

    static SmartComponent* Add(SmartComponent& parent, const std::string& name, juce::Rectangle<int> bounds, int colour)
    {
        auto* child = new SmartComponent(name);
        // The bounds are set before the child is handed to AddChildWithRelativeBounds, which is
        // given no bounds of its own. The parent must have its size by then too.
        child->setBounds(bounds);
        child->SetBgColour(ColourOf(colour));
        parent.addAndMakeVisible(child);
        parent.AddChildWithRelativeBounds(child);
        return child;
    }

    SmartComponent root;
};

// Fills itself and places its children by the same fractions, written by hand.
class PlainComponent : public juce::Component
{
public:
    explicit PlainComponent(juce::Colour colour) : mColour(colour) {}
    void paint(juce::Graphics& graphics) override { graphics.fillAll(mColour); }
    void resized() override
    {
        // Entry i of mFractions belongs to child i. Setting a child's bounds to a new size runs
        // its own resized, so the change goes down through all levels.
        for (size_t i = 0; i < mChildren.size(); ++i)
        {
            const auto& f = mFractions[i];
            const double W = getWidth();
            const double H = getHeight();
            // Adding 0.5 before the cut to int rounds to the nearest pixel. A child at x 400 of
            // 1000 has the fraction 0.4 and moves to 800 when the parent is 2000 wide.
            mChildren[i]->setBounds(static_cast<int>(f.getX() * W + 0.5), static_cast<int>(f.getY() * H + 0.5),
                                    static_cast<int>(f.getWidth() * W + 0.5), static_cast<int>(f.getHeight() * H + 0.5));
        }
    }
    // Stores the bounds as fractions of this component's present size, so it must already have a
    // width and height above zero. A child and its fraction are added in the same call to keep the
    // two lists equally long, which resized depends on.
    PlainComponent* Add(juce::Rectangle<int> bounds, juce::Colour colour)
    {
        mChildren.push_back(std::make_unique<PlainComponent>(colour));
        PlainComponent* child = mChildren.back().get();
        child->setBounds(bounds);
        addAndMakeVisible(child);
        mFractions.emplace_back(bounds.getX() / static_cast<double>(getWidth()), bounds.getY() / static_cast<double>(getHeight()),
                                bounds.getWidth() / static_cast<double>(getWidth()),
                                bounds.getHeight() / static_cast<double>(getHeight()));
        return child;
    }

private:
    juce::Colour mColour;
    // Owns the children; JUCE's own child list holds plain pointers and does not delete them.
    std::vector<std::unique_ptr<PlainComponent>> mChildren;
    std::vector<juce::Rectangle<double>> mFractions;
};

struct PlainTree
{
    // The root's colour has alpha 0, so it fills nothing visible. The nested loops follow those of
    // SmartTree, with the same cells and names left out.
    PlainTree(int width, int height) : root(juce::Colour(0x00FFFFFFu))
    {
        root.setSize(width, height);
        int colour = 0;
        for (int p = 0; p < kPanels; ++p)
        {
            auto* panel = root.Add(GridCell(p, kPanels, root.getLocalBounds()), ColourOf(colour++));
            for (int g = 0; g < kGroups; ++g)
            {
                auto* group = panel->Add(GridCell(g, kGroups, panel->getLocalBounds()), ColourOf(colour++));
                for (int l = 0; l < kLeaves; ++l)
                    group->Add(GridCell(l, kLeaves, group->getLocalBounds()), ColourOf(colour++));
            }
        }
    }
    PlainComponent root;
};

// Works with any tree that has a constructor from width and height and a member named root, so
// both trees run exactly the same code.
template <class Tree>
void Layout(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Tree tree(1000, 700);
    bool large = false;
    for (auto _ : state)
    {
        // The size has to change in each iteration, as JUCE does not call resized when setSize
        // gets the present size.
        large = !large;
        tree.root.setSize(large ? 2000 : 1000, large ? 1400 : 700);
    }
}

template <class Tree>
void Paint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Tree tree(1000, 700);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // Reset for each snapshot and read right after it, so the count leaves out building the
        // tree and the benchmark's own work between paints.
        BenchHeap::Reset();
        // Paints the whole tree into a new image at scale 1, so the image's own allocations are
        // counted too.
        juce::Image image = tree.root.createComponentSnapshot(tree.root.getLocalBounds(), true, 1.0f);
        allocations += BenchHeap::AllocationsSinceReset();
        benchmark::DoNotOptimize(image);
    }
    state.counters["allocations_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_LayoutSmartTree(benchmark::State& state) { Layout<SmartTree>(state); }
void BM_LayoutPlainTree(benchmark::State& state) { Layout<PlainTree>(state); }
void BM_PaintSmartTree(benchmark::State& state) { Paint<SmartTree>(state); }
void BM_PaintPlainTree(benchmark::State& state) { Paint<PlainTree>(state); }

// A 1000 x 700 panel of 200 components (20 x 10).
void BM_RenderToImageSmartPanel(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SmartComponent panel("panel");
    panel.setSize(1000, 700);
    // GridCell makes 15 columns and 14 rows for 200 cells, each 66 x 50 with the gap, and 5 cells
    // in the last row.
    for (int i = 0; i < 200; ++i)
        SmartTree::Add(panel, "c" + std::to_string(i), GridCell(i, 200, panel.getLocalBounds()), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.RenderToImage());
}

void BM_SnapshotPlainPanel(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PlainComponent panel(juce::Colour(0x00FFFFFFu));
    panel.setSize(1000, 700);
    // The same cells and colours as in the smart panel, one level deep.
    for (int i = 0; i < 200; ++i)
        panel.Add(GridCell(i, 200, panel.getLocalBounds()), ColourOf(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f));
}

BENCHMARK(BM_LayoutSmartTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutPlainTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSmartTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPlainTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderToImageSmartPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotPlainPanel)->Unit(benchmark::kMillisecond);
} // namespace
