// Opening a parameter selector's menu: the menu model of 8 and of 1,000 targets, against
// building the same toolkit popup menu by hand from a prepared list.

#include "wrapperlib/src/GUI/ParamSelector.h"

#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
std::vector<WrapperLib::SelectorMenuItem> Candidates(int64_t count)
{
    std::vector<WrapperLib::SelectorMenuItem> items;
    for (int64_t k = 0; k < count; ++k)
    {
        const std::string name = "Target " + std::to_string(k);
        items.push_back({static_cast<int32_t>(k % 3), name, name});
    }
    return items;
}

void BM_SelectorMenuModel(benchmark::State& state)
{
    const std::vector<WrapperLib::SelectorMenuItem> items = Candidates(state.range(0));
    for (auto _ : state)
    {
        std::vector<JuceKelvoraLib::SMenuItem> menu = WrapperLib::ParamSelector::BuildMenu(items, 0, "Target 1");
        benchmark::DoNotOptimize(menu.data());
    }
}
BENCHMARK(BM_SelectorMenuModel)->Arg(8)->Arg(1000);

// The baseline: the three sub-menus and the two items straight into a popup menu.
void BM_PopupMenuByHand(benchmark::State& state)
{
    const std::vector<WrapperLib::SelectorMenuItem> items = Candidates(state.range(0));
    for (auto _ : state)
    {
        juce::PopupMenu groups[3];
        for (size_t k = 0; k < items.size(); ++k)
            groups[items[k].mGroup].addItem(static_cast<int>(k + 1), juce::String(items[k].mLabel), true,
                                            items[k].mLabel == "Target 1");
        juce::PopupMenu menu;
        menu.addSubMenu("Main", groups[0]);
        menu.addSubMenu("Part 1", groups[1]);
        menu.addSubMenu("Part 2", groups[2]);
        menu.addItem(-1, "-");
        menu.addItem(-2, "Assign");
        benchmark::DoNotOptimize(&menu);
    }
}
BENCHMARK(BM_PopupMenuByHand)->Arg(8)->Arg(1000);
} // namespace
