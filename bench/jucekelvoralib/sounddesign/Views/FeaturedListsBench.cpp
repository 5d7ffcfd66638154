// What the Featured page costs: importing a featured list of 1,000 presets (the list, its
// counts and its rows) against the same file parsed with rapidxml and its paths looked up in
// the database by hand, in the same run, with the statements per item; and the draggable
// list's paint of 600 pixels with the drop marker shown, against a plain component filling the
// same background and bar.

#include "BenchHeap.h"
#include "PaintMeasure.h"

#include "../../../BenchCallTiming.h"
#include "../../PresetBrowser/BenchStatementCounter.h"

#include "jucekelvoralib/src/sounddesign/FeaturedListFile.h"
#include "jucekelvoralib/src/sounddesign/Views/FeaturedPresetList.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;
namespace fs = std::filesystem;

// The factory pack size and also the divisor of statements_per_item. An import passes the
// benchmark's check only when it yields exactly this many presets.
constexpr int kItems = 1000;
constexpr int kListHeight = 600;
constexpr int kListWidth = 300;

// Stopping the background tasks in this destructor's body means it happens before the base class
// starts to tear itself down.
class FeaturedQuietBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    ~FeaturedQuietBrowser() override { StopBackgroundTasks(); }
};

class FeaturedBenchManager : public IPresetManager
{
};

// kItems factory presets scanned into a fresh database, and the featured list naming them all.
struct SFeaturedLibrary
{
    // Builds everything in dependency order: the preset files first, then the browser that scans
    // them, then the ids read back from that browser, then the list file written from those ids,
    // and last the views.
    SFeaturedLibrary()
    {
        // The message manager must exist before the list, which is a component, is built further
        // down.
        juce::MessageManager::getInstance();
        // The process id keeps two runs at the same time apart, and clearing the folder first
        // stops a leftover from adding presets or an old database.
        mRoot = (fs::temp_directory_path() / ("vexo-featured-bench-" + std::to_string(::getpid()))).string();
        fs::remove_all(mRoot);
        // This layout is spelled out again when the ids are looked up below, so a change to the
        // folder names has to be made in both places.
        const std::string pack = mRoot + "/" + GetInstrumentFullName(kThisInstrumentId) + "/Factory/Big/";
        fs::create_directories(pack);
        fs::create_directories(mRoot + "/shared");
        fs::create_directories(mRoot + "/data");
        PresetData preset;
        preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        preset.mId.mFactory = true;
        preset.mId.mPack = "Big";
        for (int i = 0; i < kItems; ++i)
        {
            // One PresetData is reused, and only the name, type and designer change per file. For
            // i = 9 it becomes "Preset 9", "Bass" and "Designer 2".
            preset.mId.mName = "Preset " + std::to_string(i);
            preset.mId.mType = i % 2 == 0 ? "Pad" : "Bass";
            preset.mId.mSoundDesigner = "Designer " + std::to_string(i % 7);
            WritePresetFile(pack + preset.mId.mName, preset);
        }
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data";
        auto browser = std::make_unique<FeaturedQuietBrowser>(
            mRoot + "/db.db3", &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        browser->Initialize(true, false, false);
        // The plain pointer has to be taken before the move on the next line empties the
        // unique_ptr. From then on the manager owns the browser and mBrowser only refers to it.
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        // Canonical resolves links in the temp folder's path and needs the folder to exist, so it
        // can't come before the directories are made. The lookups here and in ImportByHand build
        // their paths from this resolved form.
        mCanonicalRoot = fs::canonical(mRoot).string();
        std::vector<PresetDataId> presets;
        for (int i = 0; i < kItems; ++i)
            presets.push_back(mBrowser->GetPresetIdByFilePath(mCanonicalRoot + "/" +
                                                              GetInstrumentFullName(kThisInstrumentId) +
                                                              "/Factory/Big/Preset " + std::to_string(i)));
        mFile = mRoot + "/featured.xml";
        // The list is written from ids that came out of the database, so every path in it goes
        // back to a preset the scan was asked for.
        WriteFeaturedList(mFile, presets);
        mMode = std::make_unique<SoundDesignerModeController>(mManager);
        mList = std::make_unique<FeaturedPresetList>(*mMode, "Featured");
        mList->setSize(320, 640);
    }
    // Takes things down in the reverse of their building: the list refers to the mode and the mode
    // to the manager, so they go first. The browser is let go before the folder is removed because
    // its database file lies inside that folder. mBrowser must not be used after that.
    ~SFeaturedLibrary()
    {
        mList.reset();
        mMode.reset();
        mManager.SetPresetBrowserController(nullptr);
        fs::remove_all(mRoot);
    }

    // The file read and each path looked up, with nothing else.
    size_t ImportByHand() const
    {
        // The text buffer sits beside the document because rapidxml's nodes point into the parsed
        // characters instead of copying them, so the buffer has to live as long as the walk over
        // the nodes.
        XmlTools::Document document;
        std::string text;
        XmlTools::LoadRootNode(mFile, document, text, false);
        size_t found = 0;
        for (XmlTools::Node* item = document.first_node()->first_node(); item != nullptr; item = item->next_sibling())
        {
            const XmlTools::Attribute* path = item->first_attribute("path");
            // The path is joined to the root with no separator, so the attribute has to begin with
            // a slash. An id with an empty name counts as not found.
            found += mBrowser->GetPresetIdByFilePath(mCanonicalRoot + path->value()).mName.empty() ? 0 : 1;
        }
        return found;
    }

    std::string mRoot;
    std::string mCanonicalRoot;
    std::string mFile;
    // Declared ahead of mMode and mList, which are built on it, so it also outlives them if
    // members are destroyed in their default order.
    FeaturedBenchManager mManager;
    FeaturedQuietBrowser* mBrowser = nullptr;
    std::unique_ptr<SoundDesignerModeController> mMode;
    std::unique_ptr<FeaturedPresetList> mList;
};

// Gives fractional milliseconds, so an import of 2,500 microseconds reads as 2.5. The steady clock
// is not moved by changes to the system time.
double ImportMillisecondsOf(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times one import and then one pass by hand, so a slow spell of the machine tends
// to fall on both sides of the ratio.
void BM_FeaturedImportOf1000AgainstParseAndLookups(benchmark::State& state)
{
    SFeaturedLibrary library;
    std::vector<double> imports;
    std::vector<double> byHand;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        library.mList->ImportFrom(library.mFile);
        imports.push_back(ImportMillisecondsOf(start));
        start = std::chrono::steady_clock::now();
        // The count is handed to DoNotOptimize so the lookups can't be dropped as unused work.
        benchmark::DoNotOptimize(library.ImportByHand());
        byHand.push_back(ImportMillisecondsOf(start));
    }
    // Compared for equality after repeated imports, so a list that grew with each import would
    // fail here just as one that missed presets would.
    if (library.mList->GetPresets().size() != static_cast<size_t>(kItems))
        state.SkipWithError("the import did not find every preset");
    BenchSupport::ReportMedianRatio(state, "import_ms", imports, "by_hand_ms", byHand);
    // One more import, outside the timed loop, so that counting statements adds nothing to the
    // measured times. As an example, 2,000 statements over 1,000 items would report 2.0.
    const long statements = BenchSupport::CountStatements(library.mRoot + "/statements-log.conf",
                                                          [&] { library.mList->ImportFrom(library.mFile); });
    state.counters["statements_per_item"] = static_cast<double>(statements) / kItems;
}
BENCHMARK(BM_FeaturedImportOf1000AgainstParseAndLookups)->Unit(benchmark::kMillisecond)->Iterations(5);

// The list's background and the marker's bar painted by hand.
class PlainMarkedList : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(DraggableListBox::kBackgroundColour));
        g.setColour(juce::Colours::white);
        g.fillRect(0, 32, getWidth(), DraggableListBox::kMarkerHeight);
    }
};

// Both paint benchmarks go through here, which keeps their image size the same and their figures
// comparable.
template <class Paint>
void MeasureListPaints(benchmark::State& state, Paint&& paint)
{
    BenchSupport::MeasurePaintsInto(state, kListWidth, kListHeight, paint);
}

void BM_DraggableListPaintWithMarker(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    FeaturedBenchManager manager;
    SoundDesignerModeController mode(manager);
    FeaturedPresetList list(mode, "Featured");
    // The rows are put straight into the list's vector, 17 copies of one id, so the box needs the
    // updateContent call below to learn of its new row count.
    list.GetPresets().assign(17, PresetDataId("P", "Preset", "Pad", "Ann", 0));
    DraggableListBox& box = list.GetListBox();
    box.setBounds(0, 0, kListWidth, kListHeight);
    box.updateContent();
    std::vector<PresetDataId> source{PresetDataId("P", "Other", "Pad", "Ann", 0)};
    DraggableListBoxItem item(box, source, 0);
    const juce::var description(DraggableListBox::kDragDescription);
    // The marker comes from the box's own drag handlers, called as a real drag would: an enter at
    // y = 10, then a move to y = 30.
    box.itemDragEnter({description, &item, {10, 10}});
    box.itemDragMove({description, &item, {10, 30}});
    // Without the marker the box would paint less than the plain component, which draws its bar in
    // every paint, and the comparison would mean nothing.
    if (!box.IsDropMarkerShown())
        state.SkipWithError("no marker");
    // Calling paint directly draws the box itself and not its child components, so the rows' own
    // painting is not in the figure.
    MeasureListPaints(state, [&](juce::Graphics& g) { box.paint(g); });
}
BENCHMARK(BM_DraggableListPaintWithMarker)->Unit(benchmark::kMicrosecond);

void BM_PlainComponentPaintSameBackgroundAndBar(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    PlainMarkedList list;
    // The bar takes its width from getWidth(), so without a size it would be zero pixels wide and
    // cost nothing.
    list.setSize(kListWidth, kListHeight);
    MeasureListPaints(state, [&](juce::Graphics& g) { list.paint(g); });
}
BENCHMARK(BM_PlainComponentPaintSameBackgroundAndBar)->Unit(benchmark::kMicrosecond);
} // namespace
