// The filter panel against plain JUCE: a fill and layout of 500 names in wrapping rows against
// 500 juce::TextButton placed by a hand-written loop with the same text measurement; a refill of
// as many names, allocations counted; and a cached image lookup against a plain hash map.

#include "../../../../tests/jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using JuceKelvoraLib::SimpleFilledComponent;

// Five benchmarks in three comparisons, all fed by the same name generator. Panel fills are set
// against plain JUCE buttons that are made once and then only renamed and placed; a refill with
// unchanged names counts allocations and checks that no new items are held; an image path lookup
// on a warmed panel is set against a warmed hash map. The constants here give both layouts the
// same width, item height and padding, so changing one changes both sides.
constexpr int kNames = 500;
constexpr int kWidth = 600;
constexpr int kItemHeight = 20;
constexpr int kPadding = 4;

// Numbers in scrambled order and of one to three digits: i = 0, 1, 2, 3 give 0, 919, 838, 757. As
// 7919 shares no factor with 1000, the 500 names are all different. The largest product, 499 *
// 7919 = 3 951 581, fits an int.
std::vector<std::string> Names(const char* prefix)
{
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i)
        names.push_back(prefix + std::to_string(i * 7919 % 1000));
    return names;
}

// A laid-out panel of wrapping rows, its reference width fixed as after a build.
struct SPanel
{
    SPanel()
    {
        SimpleFilledComponent::SFilledComponentData data;
        data.mItemHeight = kItemHeight;
        data.mPadding = kPadding;
        mPanel = std::make_unique<SimpleFilledComponent>("Bench Filter", data);
        // Only the width matters for the wrapping; the height starts at one row and the fill
        // changes it.
        mPanel->setSize(kWidth, kItemHeight);
        // The build's final pass: the root, sized as an editor is before its children are
        // placed, holds the message popup the panel requires.
        mRoot.setSize(800, 600);
        // Must come before InitAfterAllGUILoaded, which is handed the root and needs the popup in
        // it.
        MessagePopupFixture::AddMessagePopup(mRoot);
        mPanel->InitAfterAllGUILoaded(&mRoot);
    }

    // Declared first, so JUCE is running before the root and the panel are made and shuts down
    // only after both are destroyed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    JuceKelvoraLib::DeclarativeUI::SmartComponent mRoot{"root"};
    std::unique_ptr<SimpleFilledComponent> mPanel;
};

void BM_FilterPanelFillAndLayout(benchmark::State& state)
{
    SPanel gui;
    const std::vector<std::string> first = Names("a");
    const std::vector<std::string> second = Names("Value ");
    bool flip = false;
    for (auto _ : state)
    {
        // Alternates two sets of different text lengths, so each fill changes the names and the
        // row breaks. The first fill takes the "Value " set.
        gui.mPanel->FillWithNames(flip ? first : second, false, true);
        flip = !flip;
        benchmark::DoNotOptimize(gui.mPanel->getHeight());
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_FilterPanelFillAndLayout);

void BM_JuceTextButtonsFillAndLayout(benchmark::State& state)
{
    // The variable does not hide the namespace: before :: only namespaces, types and templates are
    // looked up, so juce::Component still works below.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    parent.setSize(kWidth, kItemHeight);
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    for (int i = 0; i < kNames; ++i)
    {
        buttons.push_back(std::make_unique<juce::TextButton>());
        buttons.back()->setClickingTogglesState(true);
        // The parent does not take ownership; the vector keeps the buttons alive.
        parent.addAndMakeVisible(buttons.back().get());
    }
    const juce::Font font(15.0f);
    const std::vector<std::string> first = Names("a");
    const std::vector<std::string> second = Names("Value ");
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const std::vector<std::string>& names = flip ? first : second;
        flip = !flip;
        const BenchSupport::AllocationScope scope;
        int x = 0;
        int row = 0;
        for (int i = 0; i < kNames; ++i)
        {
            const juce::String text(names[static_cast<size_t>(i)]);
            buttons[static_cast<size_t>(i)]->setButtonText(text);
            // The text width rounded up plus 10, and at least 40: a text of 23.4 gives 34 and so
            // 40, one of 51.2 gives 62.
            const int w = std::max(static_cast<int>(std::ceil(font.getStringWidthFloat(text))) + 10, 2 * kItemHeight);
            // The padding after the button must fit too. With buttons 62 wide, the ninth starts at
            // 528 and ends at 594 with its padding; the tenth would reach 660, past 600, and opens
            // a new row.
            if (x + w + kPadding > kWidth)
            {
                ++row;
                x = 0;
            }
            buttons[static_cast<size_t>(i)]->setBounds(x, row * (kItemHeight + kPadding), w, kItemHeight);
            x += w + kPadding;
        }
        // row is the index of the last row, hence the + 1. Three rows give 3 * 20 + 4 * 4 = 76,
        // with padding counted above, between and below them.
        parent.setSize(kWidth, (row + 1) * kItemHeight + (row + 2) * kPadding);
        benchmark::DoNotOptimize(parent.getHeight());
        allocations += scope.Elapsed().mCount;
    }
    state.SetItemsProcessed(state.iterations() * kNames);
    state.counters["allocs_per_fill"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_JuceTextButtonsFillAndLayout);

void BM_FilterPanelRefillAllocations(benchmark::State& state)
{
    SPanel gui;
    const std::vector<std::string> names = Names("Value ");
    // The first fill creates the items outside the count, so the loop sees only what a refill
    // costs.
    gui.mPanel->FillWithNames(names, false, true);
    const size_t held = gui.mPanel->GetItemsHeld();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        gui.mPanel->FillWithNames(names, false, true);
        allocations += scope.Elapsed().mCount;
    }
    // The figure is meaningful only if refills reuse the items. A changed number of held items
    // marks the run as failed instead of reporting a misleading count.
    if (gui.mPanel->GetItemsHeld() != held)
        state.SkipWithError("a refill created items");
    state.counters["allocs_per_refill"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FilterPanelRefillAllocations);

void BM_FilterPanelCachedImagePath(benchmark::State& state)
{
    SimpleFilledComponent::SFilledComponentData data;
    data.mItemHeight = kItemHeight;
    data.mImagePath = "filters/";
    juce::ScopedJuceInitialiser_GUI juce;
    SimpleFilledComponent panel("Bench Images", data);
    // Answers for every name with a made-up path, so no image file is needed.
    panel.SetImageLookup([](const std::string& name, std::string& path) {
        path = "/res/" + name;
        return true;
    });
    const std::vector<std::string> names = Names("Value ");
    // Asks for each name once before the timing, so the loop measures repeated lookups and not the
    // first resolution.
    for (const std::string& name : names)
        panel.GetItemImagePath(name, false);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(panel.GetItemImagePath(names[i], false).size());
        // Walks through all 500 names and returns from 499 to 0, so the loop does not keep hitting
        // one entry.
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_FilterPanelCachedImagePath);

void BM_PlainMapImagePath(benchmark::State& state)
{
    std::unordered_map<std::string, std::string> cache;
    const std::vector<std::string> names = Names("Value ");
    // Every name the loop asks for is inserted here, so find never returns end() and can be
    // dereferenced without a test.
    for (const std::string& name : names)
        cache[name] = "/res/filters/" + name + ".png";
    size_t i = 0;
    for (auto _ : state)
    {
        // A copy out, as the panel answers.
        std::string path = cache.find(names[i])->second;
        benchmark::DoNotOptimize(path.size());
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_PlainMapImagePath);
} // namespace
