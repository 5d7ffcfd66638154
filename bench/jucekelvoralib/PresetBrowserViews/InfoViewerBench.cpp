// The info viewer's costs on a real database of 500 user presets in five banks: a refresh of
// all 500 selected rows (the key list, the merge and factory statements, the editors and the
// lists filled) against the two statements run by hand through Database with the same merge
// over their rows; and the display of one record against the same texts set on plain
// juce::TextEditors by hand, with the heap allocations per call.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/Preset/IPresetManager.h"
#include "jucekelvoralib/src/Preset/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Database.h"
#include "jucekelvoralib/src/PresetBrowser/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/RowReaders.h"
#include "jucekelvoralib/src/PresetBrowser/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowser/Views/PresetInfoViewer.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/Button.h"
#include "jucekelvoralib/src/widgets/TextBox.h"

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

// Measures the preset info viewer in two pairs of benchmarks: a refresh over all selected rows
// against its SQL run directly, and the display of one record against plain JUCE editors.
// SInfoBench writes preset files, lets a controller load them, selects each resulting row through
// AllRowsView and builds the component tree around the viewer. The viewer reaches the controller
// through InfoBenchManager. Three of the four benchmarks create their own SInfoBench before the
// timed loop, so that setup is not measured; BM_PlainTextEditorsByHand needs JUCE alone.
constexpr int kPresets = 500;
// Presets per bank. Integer division by it gives the bank number, so 500 presets fill Bank0 to
// Bank4.
constexpr int kPackSize = 100;

class InfoBenchManager : public IPresetManager
{
public:
    // False until the fixture has set mBrowser, and GetPresetBrowserController may be called from
    // then on.
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    using IPresetManager::EditedPreset;
    PresetBrowserController* mBrowser = nullptr;
};

// Plays the browser for the controller: it reports a result list and a fixed selection, but has no
// filter panels. The project view it hands out is an empty one that lives inside this object.
class AllRowsView : public IBrowserView
{
public:
    IFilterPanel* FindPanel(const std::string&, EChild) override { return nullptr; }
    IProjectView* FindProjectView(const std::string&) override { return &mProject; }
    bool HasResultList() const override { return true; }
    std::vector<int32_t> GetSelectedRows() const override { return mRows; }
    struct SProject : IProjectView
    {
    } mProject;
    // Indices into the model's entries, not database keys. BM_MergeStatementsByHand turns them
    // into keys by looking up each entry.
    std::vector<int32_t> mRows;
};

// Returns the child with its own type, so that it can be created, added and kept in a single
// expression, and a nested child can be placed into the result.
template <class T>
T* Place(SmartComponent& parent, T* child)
{
    parent.addAndMakeVisible(child);
    parent.AddChildWithRelativeBounds(child);
    return child;
}

TextBox* Box(const std::string& name)
{
    TextBox::STextBoxAttribute attributes;
    attributes.editable = true;
    auto* box = new TextBox(name, attributes);
    box->setBounds(0, 0, 200, 24);
    return box;
}

SmartFilledComponent* List(const std::string& name)
{
    auto* list = new SmartFilledComponent(name, SimpleFilledComponent::SFilledComponentData{});
    list->setBounds(0, 0, 200, 40);
    return list;
}

struct SInfoBench
{
    SInfoBench()
    {
        mFolder = std::filesystem::temp_directory_path() / ("vexo_info_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        // The files have to exist before the controller is initialised, because the fixture
        // inserts no rows itself and the database gets its presets from this folder.
        WriteBanks((mFolder / GetInstrumentFullName(kThisInstrumentId)).string());
        mController = std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager,
            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(true, false, false);
        mManager.mBrowser = mController.get();
        // The view is registered while its selection is still empty; the rows are added once the
        // entries are known.
        mController->setBrowserComponent(&mView);
        mController->Refilter(true, false);
        // Runs after Refilter, so the indices match the list as it stands during the benchmarks.
        // Filtering again later would call for a new selection.
        for (int32_t row = 0; row < static_cast<int32_t>(mController->GetModel().mEntries.size()); ++row)
            mView.mRows.push_back(row);
        Build();
    }
    ~SInfoBench()
    {
        // The component tree was given references to the manager and the controller, so it is
        // taken down first. The controller follows, so that its database is gone before the folder
        // is removed.
        mRoot.reset();
        mController.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // Goes through the preset writer for the first preset of each bank and copies that file for
    // the other 99. Preset 250, for example, lands in Bank2 as a copy of "Preset 200".
    void WriteBanks(const std::string& own)
    {
        std::string first;
        for (int i = 0; i < kPresets; ++i)
        {
            const std::string pack = "Bank" + std::to_string(i / kPackSize);
            const std::string folder = own + "/User/" + pack;
            const std::string name = "Preset " + std::to_string(i);
            if (i % kPackSize == 0)
            {
                // The folder is made along with the bank's first file. The copies that follow rely
                // on it.
                std::filesystem::create_directories(folder);
                PresetData preset;
                preset.mId.mName = name;
                preset.mId.mPack = pack;
                preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
                preset.mId.mType = "Keys";
                preset.mId.mSubtype = "Plucked Keys";
                preset.mId.mSoundDesigner = "Ann";
                preset.mId.mCharacteristics = {{"Styles", {"Warm"}}};
                WritePresetFile(folder + "/" + name, preset);
                // Remembered as the copy source until the next bank begins. Index 0 always takes
                // this branch, so the path is set before the first copy.
                first = folder + "/" + name;
                continue;
            }
            std::filesystem::copy_file(first, folder + "/" + name);
        }
    }

    // Builds the tree by hand, from the outside in. Components are added under fixed names, and
    // the UpdateAfterChildrenLoading and InitAfterAllGUILoaded calls come after the children they
    // concern have been placed, so the order of the steps matters.
    void Build()
    {
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setBounds(0, 0, 900, 540);
        Place(*mRoot, new MessagePopup("MessagePopup"));
        // These three lists are children of the root, not of the viewer. The viewer is handed the
        // root in InitAfterAllGUILoaded, at the end of this method.
        for (const char* name :
             {"Characteristics Set Styles", "Characteristics Set Genres", "Characteristics Set Characteristics"})
            Place(*mRoot, List(name));
        mViewer = Place(*mRoot, new PresetInfoViewer("Preset Info", mManager));
        mViewer->setBounds(600, 0, 240, 500);
        auto* area = Place(*mViewer, new SmartComponent("Preset Comments Area"));
        Place(*area, Box("Preset Comments Editor"));
        Place(*mViewer, Box("Preset Name Editor"));
        Place(*mViewer, Box("Preset Sound Designer Editor"));
        // Only the first element has to spell out std::pair; the type of the list is deduced from
        // it and the second element converts. The name is a plain char pointer, hence the
        // std::string before each concatenation below.
        for (const auto& [name, mode] : {std::pair{"Preset Pack Selector", BrowserCombobox::EMode::kPacks},
                                         {"Preset Type Selector", BrowserCombobox::EMode::kTypes}})
        {
            auto* combo = Place(*mViewer, new BrowserCombobox(name, mManager, *mController, mode, false));
            combo->setBounds(0, 0, 150, 20);
            Place(*combo, Box(std::string(name) + " text"));
            Place(*combo, new Button(std::string(name) + " button", false));
            // Called for each combo box once its text box and button are in, and before the same
            // call on the viewer that contains it.
            combo->UpdateAfterChildrenLoading();
        }
        Place(*mViewer, new Button("Preset Favorite Selector", true));
        for (const char* name : {"preset_viewer_characteristics", "preset_viewer_tags", "Tags Set"})
            Place(*mViewer, List(name));
        mViewer->UpdateAfterChildrenLoading();
        // Comes last, when the root holds the popup, the three lists and the finished viewer.
        mViewer->InitAfterAllGUILoaded(mRoot.get());
    }

    juce::ScopedJuceInitialiser_GUI mGui;
    std::filesystem::path mFolder;
    InfoBenchManager mManager;
    AllRowsView mView;
    std::unique_ptr<PresetBrowserController> mController;
    std::unique_ptr<SmartComponent> mRoot;
    // Points into the tree held by mRoot and is not to be used once that has been reset.
    PresetInfoViewer* mViewer = nullptr;
};

void BM_UpdateInfoOf500SelectedRows(benchmark::State& state)
{
    SInfoBench bench;
    for (auto _ : state)
    {
        bench.mViewer->UpdateInfo();
        benchmark::DoNotOptimize(bench.mViewer->GetShownInfos().presetKeys.size());
    }
    // Shows how many presets the last refresh merged, which tells whether the whole selection took
    // part in the timing.
    state.counters["rows"] = static_cast<double>(bench.mViewer->GetShownInfos().presetKeys.size());
}
BENCHMARK(BM_UpdateInfoOf500SelectedRows)->Unit(benchmark::kMillisecond);

void BM_MergeStatementsByHand(benchmark::State& state)
{
    SInfoBench bench;
    Database& database = bench.mController->GetModel().mDatabase;
    const auto& entries = bench.mController->GetModel().mEntries;
    for (auto _ : state)
    {
        // The key list is built anew in each iteration, because a refresh has to build it from the
        // selection as well. Keys 4, 5 and 6 give "4, 5, 6".
        std::string keys;
        for (const int32_t row : bench.mView.mRows)
            keys += (keys.empty() ? "" : ", ") + std::to_string(entries[static_cast<size_t>(row)].key);
        // Starts empty in each iteration, since the row reader merges into it and would otherwise
        // add to the previous result.
        SPresetInfoFields fields;
        // The constant leaves its parenthesis open: the keys and the closing one are appended
        // here.
        database.execute(kSelectPresetDetails + keys + ")", &ReadPresetDetailsRow, &fields);
        std::vector<std::string> factories;
        // The box carries only a pointer to the list, so both have to live until execute returns.
        SBoxedOutput<std::vector<std::string>> box{&factories};
        database.execute("SELECT factory FROM Packs WHERE key_id IN ( SELECT DISTINCT pack FROM Preset_Id WHERE "
                         "key_id IN (" +
                             keys + "))",
                         &ReadAllColumnsToList, &box);
        benchmark::DoNotOptimize(fields.presetKeys.size());
    }
}
BENCHMARK(BM_MergeStatementsByHand)->Unit(benchmark::kMillisecond);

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

void BM_ShowInfosOfOneRecord(benchmark::State& state)
{
    SInfoBench bench;
    // Made before the loop, so the allocations for its own strings are not counted.
    const SPresetInfoFields record = OneRecord();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchSupport::AllocationScope scope;
        bench.mViewer->ShowInfos(record);
        // Read while the scope is still open, so it covers the one ShowInfos call. The record
        // stays the same, which means that from the second iteration on the viewer shows what it
        // already holds.
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShowInfosOfOneRecord)->Unit(benchmark::kMicrosecond);

void BM_PlainTextEditorsByHand(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const SPresetInfoFields record = OneRecord();
    std::vector<std::unique_ptr<juce::TextEditor>> editors;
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
        // The first three editors, for name, designer and comment, also get an empty placeholder
        // text; the subtype and pack editors do not.
        for (juce::TextEditor* editor : {editors[0].get(), editors[1].get(), editors[2].get()})
            editor->setTextToShowWhenEmpty({}, juce::Colours::grey);
        // The conversions to juce::String are part of the measured work and of the allocation
        // count. Passing false keeps the editors from sending change messages.
        editors[0]->setText(juce::String(record.name), false);
        editors[1]->setText(juce::String(record.designer), false);
        editors[2]->setText(juce::String(record.comment), false);
        editors[3]->setText(juce::String(record.subtypeName), false);
        editors[4]->setText(juce::String(record.packName), false);
        favourite.setToggleState(record.favorite == "1", juce::dontSendNotification);
        allocations += scope.Elapsed().mCount;
    }
    // An average over the iterations, so allocations made only on the first pass fade as the run
    // gets longer.
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainTextEditorsByHand)->Unit(benchmark::kMicrosecond);
} // namespace InfoViewerBench
