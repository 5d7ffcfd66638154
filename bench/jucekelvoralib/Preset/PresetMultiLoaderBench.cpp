// The multi loader's refresh: OnEditedPresetChanged of 16 rows (identities, labels, groups
// and signals) against assigning 16 names and labels by hand to plain components, in the
// same run; and 100 view reloads with a multi loader, after which no listener may be left
// in the preset manager's set (counted, not timed).

#include "jucekelvoralib/src/PresetWidgets/PresetLoaderComponent.h"
#include "jucekelvoralib/src/PresetWidgets/PresetMultiLoaderComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using DeclarativeUI::SmartComponent;

constexpr int kRows = 16;

class BenchManager : public IPresetManager
{
public:
    BenchManager()
    {
        PresetData& edited = EditedPreset().mPreset;
        edited.mId.mName = "Sixteen";
        edited.mId.mMode = 1;
        edited.mId.mInstrumentIndex = 13;
        for (int row = 0; row < kRows; ++row)
        {
            PresetDataId single;
            single.mName = "Single " + std::to_string(row % 5);
            single.mPack = "Bank";
            single.mInstrumentIndex = 13;
            edited.mSlotIds.push_back(single);
        }
    }
};

void InitialiseGui()
{
    static juce::ScopedJuceInitialiser_GUI gui;
}

// A multi loader of 16 rows (loader and group label each) inside a view.
std::unique_ptr<SmartComponent> MakeView(IPresetManager& manager, PresetMultiLoaderComponent*& multi)
{
    auto view = std::make_unique<SmartComponent>("view");
    PresetMultiLoaderAttributes attributes;
    attributes.mNbChild = kRows;
    multi = new PresetMultiLoaderComponent("Multi", manager, attributes, 0);
    view->AddChildWithRelativeBounds(multi);
    for (int row = 1; row <= kRows; ++row)
    {
        auto* loader = new PresetLoaderComponent("PresetMultiLoader_Preset_Single" + std::to_string(row), manager,
                                                 PresetPopupMenu::kAllMode, true, true);
        multi->AddChildWithRelativeBounds(loader);
        multi->AddChildWithRelativeBounds(new SmartComponent("PresetMultiLoader_SC_Group" + std::to_string(row)));
    }
    multi->UpdateAfterChildrenLoading();
    return view;
}

void BM_MultiLoaderRefresh16Rows(benchmark::State& state)
{
    InitialiseGui();
    BenchManager manager;
    PresetMultiLoaderComponent* multi = nullptr;
    auto view = MakeView(manager, multi);
    for (auto _ : state)
        multi->OnEditedPresetChanged();
    benchmark::DoNotOptimize(multi->GetCurrentGroupId());
}
BENCHMARK(BM_MultiLoaderRefresh16Rows);

// The same names and labels given by hand to 16 pairs of plain components.
void BM_PlainComponents16NamesAndLabels(benchmark::State& state)
{
    InitialiseGui();
    BenchManager manager;
    std::vector<std::unique_ptr<SmartComponent>> names;
    std::vector<std::unique_ptr<SmartComponent>> labels;
    for (int row = 0; row < kRows; ++row)
    {
        names.push_back(std::make_unique<SmartComponent>("name"));
        labels.push_back(std::make_unique<SmartComponent>("label"));
    }
    for (auto _ : state)
    {
        const std::vector<PresetDataId>& singles = manager.GetEditedPreset().mPreset.mSlotIds;
        for (int row = 0; row < kRows; ++row)
        {
            names[static_cast<size_t>(row)]->SetText(singles[static_cast<size_t>(row)].mName);
            labels[static_cast<size_t>(row)]->SetText(std::to_string(row % 5 + 1));
        }
    }
}
BENCHMARK(BM_PlainComponents16NamesAndLabels);

void BM_MultiLoaderViewReloadsLeaveNoListener(benchmark::State& state)
{
    InitialiseGui();
    BenchManager manager;
    const size_t before = manager.GetListeners().size();
    for (auto _ : state)
        for (int reload = 0; reload < 100; ++reload)
        {
            PresetMultiLoaderComponent* multi = nullptr;
            auto view = MakeView(manager, multi);
            multi->OnEditedPresetChanged();
        }
    state.counters["listeners_left"] = static_cast<double>(manager.GetListeners().size() - before);
}
BENCHMARK(BM_MultiLoaderViewReloadsLeaveNoListener)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
