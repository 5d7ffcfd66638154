// The info viewer's costs on a real database of 500 user presets in five banks: a refresh of
// all 500 selected rows (the key list, the merge and factory statements, the editors and the
// lists filled) against the two statements run by hand through Database with the same merge
// over their rows; and the display of one record against the same texts set on plain
// juce::TextEditors by hand, with the heap allocations per call.

#include "InfoViewerBenchSupport.h"

#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the benchmarks of this folder share one unity batch.
namespace InfoViewerBench
{
using namespace JuceKelvoraLib;
using DeclarativeUI::SmartComponent;

// Preset i goes to bank i / 100, so these two constants make five banks: preset 0 opens Bank0 and
// preset 499 closes Bank4.
constexpr int kPresets = 500;
constexpr int kPackSize = 100;

// Writing the files, indexing them and building the viewer all happen before the loop, so only the
// refresh is timed. The rows it reads come from the bench's view, which the fixture filled with
// every entry.
void BM_UpdateInfoOf500SelectedRows(benchmark::State& state)
{
    SInfoBench bench(kPresets, kPackSize);
    for (auto _ : state)
    {
        bench.mViewer->UpdateInfo();
        benchmark::DoNotOptimize(bench.mViewer->GetShownInfos().presetKeys.size());
    }
    // Reports how many presets the shown record covers, so a refresh that picked up fewer rows
    // than were selected shows in the output.
    state.counters["rows"] = static_cast<double>(bench.mViewer->GetShownInfos().presetKeys.size());
}
BENCHMARK(BM_UpdateInfoOf500SelectedRows)->Unit(benchmark::kMillisecond);

// Runs on the same fixture as the viewer's refresh, so both work on equal data; the viewer is
// built here too but never called in the loop.
void BM_MergeStatementsByHand(benchmark::State& state)
{
    SInfoBench bench(kPresets, kPackSize);
    Database& database = bench.mController->GetModel().mDatabase;
    const auto& entries = bench.mController->GetModel().mEntries;
    for (auto _ : state)
    {
        // The key list is joined anew in each round because the refresh pays for it as well. A
        // selected row is an index into the model's entries, not a key: entries with keys 4, 5 and
        // 6 give "4, 5, 6".
        std::string keys;
        for (const int32_t row : bench.mView.mRows)
            keys += (keys.empty() ? "" : ", ") + std::to_string(entries[static_cast<size_t>(row)].key);
        // A fresh record for each round, so that nothing merged from an earlier round is left in
        // it.
        SPresetInfoFields fields;
        // The statement constant ends inside an open parenthesis, which is why the keys are
        // followed by a closing one here.
        database.execute(kSelectPresetDetails + keys + ")", &ReadPresetDetailsRow, &fields);
        std::vector<std::string> factories;
        // The box holds only a pointer to the list, so the list has to live until the statement
        // has run.
        SBoxedOutput<std::vector<std::string>> box{&factories};
        // The inner DISTINCT reduces the 500 presets to their five banks before the factory column
        // is read.
        database.execute("SELECT factory FROM Packs WHERE key_id IN ( SELECT DISTINCT pack FROM Preset_Id WHERE "
                         "key_id IN (" +
                             keys + "))",
                         &ReadAllColumnsToList, &box);
        benchmark::DoNotOptimize(fields.presetKeys.size());
    }
}
BENCHMARK(BM_MergeStatementsByHand)->Unit(benchmark::kMillisecond);

// Carries one preset key and the favourite flag as the text "1", the form the record uses for it.
// Both display benchmarks take this record, so they set the same strings.
SPresetInfoFields OneRecord()
{
    SPresetInfoFields record;
    record.name = "Preset 7";
    record.designer = "Ann";
    record.comment = "A warm pluck";
    record.packName = "Bank0";
    record.typeName = "Keys";
    record.subtypeName = "Plucked Keys";
    record.favorite = "1";
    record.presetKeys = {"7"};
    return record;
}

// The record is made before the loop, so neither its time nor its allocations count towards the
// call.
void BM_ShowInfosOfOneRecord(benchmark::State& state)
{
    SInfoBench bench(kPresets, kPackSize);
    const SPresetInfoFields record = OneRecord();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // Each round opens its own scope and reads it before the scope ends, so only the display
        // call's allocations are added.
        BenchSupport::AllocationScope scope;
        bench.mViewer->ShowInfos(record);
        allocations += scope.Elapsed().mCount;
    }
    // An average over all rounds: 1,200 allocations in 100 rounds give 12 per call, and anything
    // allocated only by the first call is spread thin.
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShowInfosOfOneRecord)->Unit(benchmark::kMicrosecond);

void BM_PlainTextEditorsByHand(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the editors and the toggle need JUCE running
    // for their whole life.
    juce::ScopedJuceInitialiser_GUI gui;
    const SPresetInfoFields record = OneRecord();
    std::vector<std::unique_ptr<juce::TextEditor>> editors;
    // One editor for each text set below, in the order name, designer, comment, subtype and bank.
    // They have no parent and are not on screen.
    for (int i = 0; i < 5; ++i)
    {
        editors.push_back(std::make_unique<juce::TextEditor>());
        editors.back()->setBounds(0, 0, 200, 24);
    }
    juce::ToggleButton favourite;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchSupport::AllocationScope scope;
        for (juce::TextEditor* editor : {editors[0].get(), editors[1].get(), editors[2].get()})
            editor->setTextToShowWhenEmpty({}, juce::Colours::grey);
        // The false keeps the editors from sending a text change message, so no listener work is
        // measured.
        editors[0]->setText(juce::String(record.name), false);
        editors[1]->setText(juce::String(record.designer), false);
        editors[2]->setText(juce::String(record.comment), false);
        editors[3]->setText(juce::String(record.subtypeName), false);
        editors[4]->setText(juce::String(record.packName), false);
        favourite.setToggleState(record.favorite == "1", juce::dontSendNotification);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainTextEditorsByHand)->Unit(benchmark::kMicrosecond);
} // namespace InfoViewerBench
