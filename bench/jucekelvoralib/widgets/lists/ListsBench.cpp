// The component list and the history list against plain JUCE in the same run: restacking 1 000
// rows and a Shift range over them against placing 1 000 plain components by hand and filling a
// vector of indexes; the history list's refresh after a change of a 500-transaction history
// against filling a juce::ListBox model of 500 strings and calling updateContent.

#include "jucekelvoralib/src/widgets/lists/SCList.h"
#include "jucekelvoralib/src/widgets/displays/UndoSystemDisplay.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::SCList;

constexpr int kRows = 1000;
constexpr int kRowH = 20;
constexpr int kTransactions = 500;

// Kept to the end of the process, as JUCE's runtime must outlive every static.
juce::ScopedJuceInitialiser_GUI& Gui()
{
    static auto* const gui = new juce::ScopedJuceInitialiser_GUI;
    return *gui;
}

// 1 000 rows, every other one hidden after the first stacking so that each restack moves half.
std::unique_ptr<SCList> ListOfRows()
{
    Gui();
    auto list = std::make_unique<SCList>("L", true);
    list->setSize(200, kRows * kRowH);
    for (int i = 0; i < kRows; ++i)
    {
        auto* row = new UI::SmartComponent("row");
        row->setSize(200, kRowH);
        list->AddItem(row, true);
    }
    return list;
}

void BM_SCListReorganizeToFit(benchmark::State& state)
{
    auto list = ListOfRows();
    bool hidden = false;
    for (auto _ : state)
    {
        // Alternately with row 0 shown and hidden, so every row below it moves each time.
        hidden = !hidden;
        list->GetItem(0)->juce::Component::setVisible(!hidden);
        list->ReorganizeToFit(0);
        benchmark::DoNotOptimize(list->getHeight());
    }
}
BENCHMARK(BM_SCListReorganizeToFit);

void BM_PlainComponentsPlacedByHand(benchmark::State& state)
{
    Gui();
    juce::Component parent;
    parent.setSize(200, kRows * kRowH);
    std::vector<std::unique_ptr<juce::Component>> rows;
    for (int i = 0; i < kRows; ++i)
    {
        rows.push_back(std::make_unique<juce::Component>());
        rows.back()->setSize(200, kRowH);
        parent.addChildComponent(rows.back().get());
    }
    bool hidden = false;
    for (auto _ : state)
    {
        hidden = !hidden;
        rows[0]->setVisible(!hidden);
        int y = 0;
        for (auto& row : rows)
        {
            if (!row->isVisible() && row.get() == rows[0].get())
                continue;
            row->setTopLeftPosition(0, y);
            y += row->getHeight();
        }
        parent.setSize(200, y);
        benchmark::DoNotOptimize(parent.getHeight());
    }
}
BENCHMARK(BM_PlainComponentsPlacedByHand);

void BM_SCListShiftRange(benchmark::State& state)
{
    auto list = ListOfRows();
    for (auto _ : state)
    {
        list->ClearSelection();
        list->SelectIndex(kRows - 1, false);
        UI::SmartComponent* first = list->GetItem(0);
        const juce::MouseEvent shiftClick(juce::Desktop::getInstance().getMainMouseSource(), {},
                                          juce::ModifierKeys(juce::ModifierKeys::shiftModifier), 0.0f, 0.0f, 0.0f,
                                          0.0f, 0.0f, first, first, juce::Time(), {}, juce::Time(), 1, false);
        list->onSmartComponentClicked(first, shiftClick);
        benchmark::DoNotOptimize(list->GetSelectedIndexes().size());
    }
}
BENCHMARK(BM_SCListShiftRange);

void BM_PlainIndexVector(benchmark::State& state)
{
    std::vector<int> selected;
    for (auto _ : state)
    {
        selected.clear();
        for (int i = 0; i < kRows; ++i)
            selected.push_back(i);
        benchmark::DoNotOptimize(selected.data());
    }
}
BENCHMARK(BM_PlainIndexVector);

struct SHistory
{
    SHistory()
        : mUndo([this] { return mNow; }, [](std::function<void()>) { return false; })
    {
        for (int i = 0; i < kTransactions; ++i)
        {
            mUndo.AddLambdaChange([] { return true; }, [] { return true; }, "Cutoff " + std::to_string(i));
            mNow += 200000000;
        }
    }
    int64_t mNow = 1000000000000;
    WrapperLib::UndoSystem mUndo;
};

void BM_UndoListOnUndoSystemChanged(benchmark::State& state)
{
    Gui();
    SHistory history;
    JuceKelvoraLib::UndoSystemDisplayList list("History", &history.mUndo, JuceKelvoraLib::SResultListInfos{});
    list.setSize(200, 400);
    for (auto _ : state)
    {
        list.OnUndoSystemChanged();
        benchmark::DoNotOptimize(list.GetRowCount());
    }
}
BENCHMARK(BM_UndoListOnUndoSystemChanged);

class StringsModel : public juce::ListBoxModel
{
public:
    int getNumRows() override { return static_cast<int>(mRows.size()); }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}
    std::vector<std::string> mRows;
};

void BM_ListBoxOf500Strings(benchmark::State& state)
{
    Gui();
    SHistory history;
    StringsModel model;
    juce::ListBox box("History", &model);
    box.setSize(200, 400);
    for (auto _ : state)
    {
        model.mRows.clear();
        for (unsigned i = 0; i <= kTransactions; ++i)
            model.mRows.push_back(history.mUndo.GetTransactionDescription(i));
        box.updateContent();
        box.selectRow(kTransactions);
        benchmark::DoNotOptimize(model.mRows.data());
    }
}
BENCHMARK(BM_ListBoxOf500Strings);
} // namespace
