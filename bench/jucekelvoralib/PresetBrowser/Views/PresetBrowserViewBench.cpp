// The browser panel's costs over 10,000 results: rebuilding the rows and selecting the current
// preset's row against a hand-written loop filling the same rows and finding the path; and
// painting the 30 rows a 600-pixel viewport shows against a plain component drawing the same
// rows' texts and marks by hand. Allocations per call and per paint are counted.

#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowser.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using DeclarativeUI::SmartComponent;

constexpr int kResults = 10000;
constexpr int kWidth = 400;
// A whole number of rows fits the viewport, 600 / 20 = 30, so a scroll by one page lands on a row
// boundary.
constexpr int kViewHeight = 600;
constexpr int kRowHeight = 20;

// mBrowser stays null until the fixture has built and initialised its controller. Until then
// HasPresetBrowserController answers false, and GetPresetBrowserController must not be called,
// because it dereferences the pointer.
class BenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    using IPresetManager::EditedPreset;
    PresetBrowserController* mBrowser = nullptr;
};

class ProjectPanel : public SmartComponent, public IProjectView
{
public:
    ProjectPanel() : SmartComponent("Project Main Panel") {}
};

// Builds the same data on each run, since each field follows from the index. Names are unique,
// which the hand-written search relies on when it looks a preset up by name alone. Entry 9998, for
// example, is "Preset 9998" in "Bank 99", of subtype "Plucked Keys", neither favourite (9998 % 7 =
// 2) nor featured (9998 % 11 = 10).
std::vector<PresetBrowserEntry> Entries(int count)
{
    std::vector<PresetBrowserEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        PresetBrowserEntry& entry = entries[static_cast<size_t>(i)];
        entry.id.mName = "Preset " + std::to_string(i);
        entry.id.mPack = "Bank " + std::to_string(i / 100);
        entry.id.mType = "Keys";
        // Every third entry takes "Other", so that the hand-written loop also meets the case where
        // the type column is joined from two strings.
        entry.id.mSubtype = i % 3 == 0 ? "Other" : "Plucked Keys";
        entry.id.mSoundDesigner = "Vexo Factory";
        entry.id.mFavorite = i % 7 == 0;
        entry.id.mInstrumentIndex = 51;
        entry.featured = i % 11 == 0;
        entry.filePath = "/Vexo V/Factory/Bank/Preset " + std::to_string(i);
    }
    return entries;
}

// A panel with its list and header over a controller on a database in a scratch folder.
struct SBrowserBench
{
    // The count must be at least 2: the edited preset is taken at index results - 2, an unsigned
    // value that would wrap below that.
    explicit SBrowserBench(int results = kResults)
    {
        // The process id keeps two runs at the same time out of each other's folder.
        mFolder = std::filesystem::temp_directory_path() / ("vexo_view_bench_" + std::to_string(::getpid()));
        // The folder has to exist before the copy, as copy_file does not create missing
        // directories.
        std::filesystem::create_directories(mFolder / "fonts");
        // The icon face the marks are drawn in, as the bundle ships it.
        std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", mFolder / "fonts/Kelvora.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder.string() + "/");
        mController = std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager,
            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(false, false, false);
        // Set after Initialize, so during initialisation the manager still reports that it has no
        // browser controller.
        mManager.mBrowser = mController.get();
        // The results go straight into the model, so no preset files or database rows have to be
        // made for them.
        mController->GetModel().mEntries = Entries(results);
        mRoot = std::make_unique<SmartComponent>("root");
        Add(*mRoot, new ProjectPanel());
        mPanel = Add(*mRoot, new PresetBrowser("Preset Browser", mManager));
        // One record serves both the header and the list, which gives them the same row height and
        // text colour.
        SResultListInfos infos;
        infos.mRowHeight = static_cast<float>(kRowHeight);
        infos.mTextColour = juce::Colours::white;
        auto* header = Add(*mPanel, new PresetBrowserResultListHeader("PRL Header", infos));
        Add(*header, new Button("PRL Header Favorites Button", true));
        Add(*header, new Button("PRL Header Featured Button", true));
        mList = Add(*mPanel, new PresetBrowserResultList("PRL Body", infos, *mController));
        mList->SetLayoutBounds({0, 0, kWidth, kRowHeight});
        mList->setBounds(0, 0, kWidth, kRowHeight);
        // The list and the header are updated before the panel that contains them.
        mList->UpdateAfterChildrenLoading();
        header->UpdateAfterChildrenLoading();
        mPanel->UpdateAfterChildrenLoading();
        // The current preset is the last but one: the search walks nearly every row.
        mManager.EditedPreset().mPreset.mId = mController->GetModel().mEntries[static_cast<size_t>(results) - 2].id;
    }
    // Tears down from the views inwards: the components were given references to the manager and
    // the controller, and the controller's database file lies in the folder that is deleted last.
    ~SBrowserBench()
    {
        mRoot.reset();
        mController.reset();
        // With an error code, a folder that cannot be removed is ignored. The overload without one
        // would throw, and an exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // Registers the child twice, in JUCE's own child list and through AddChildWithRelativeBounds,
    // and returns it with its concrete type so the caller can keep using it.
    template <class T>
    static T* Add(SmartComponent& parent, T* child)
    {
        parent.addAndMakeVisible(child);
        parent.AddChildWithRelativeBounds(child);
        return child;
    }

    // Declared first, so JUCE is initialised before any other member is built and shut down after
    // the last one is destroyed. Components need that, so keep this order.
    juce::ScopedJuceInitialiser_GUI mGui;
    std::filesystem::path mFolder;
    // Stands before mController because the controller receives its address and must not outlive
    // it.
    BenchManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
    std::unique_ptr<SmartComponent> mRoot;
    // Plain pointers into the component tree under mRoot; the fixture does not delete them itself.
    PresetBrowser* mPanel = nullptr;
    PresetBrowserResultList* mList = nullptr;
};

// Measures the panel's own route. The flag passed to UpdateView is true here and false in the
// paint benchmarks, which need the rows but not the selection.
void BM_UpdateViewAndSelectCurrent(benchmark::State& state)
{
    SBrowserBench bench;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchSupport::AllocationScope scope;
        bench.mPanel->UpdateView(true);
        // Read before GetSelectedRows is called, so whatever that call allocates stays out of the
        // count, although its time is still part of the iteration.
        allocations += scope.Elapsed().mCount;
        benchmark::DoNotOptimize(bench.mList->GetSelectedRows().size());
    }
    // The sum over the whole run divided by the number of iterations, so a first call that
    // allocates more than later ones is averaged in.
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateViewAndSelectCurrent)->Unit(benchmark::kMillisecond);

// Builds the rows in a local vector, finds the edited preset with a linear scan, then swaps the
// vector into the list, so the work ends with the rows where the panel's own rebuild would leave
// them.
void BM_HandWrittenRowsAndPath(benchmark::State& state)
{
    SBrowserBench bench;
    const std::vector<PresetBrowserEntry>& entries = bench.mController->GetModel().mEntries;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchSupport::AllocationScope scope;
        std::vector<SBrowserRow> rows;
        // Reserving once keeps the vector from regrowing, so beyond this block the allocations
        // come from the strings.
        rows.reserve(entries.size());
        for (const PresetBrowserEntry& entry : entries)
        {
            SBrowserRow row;
            row.mName = entry.id.mName;
            // Entry 3 has subtype "Other" and type "Keys" and gives "Other Keys"; entry 1 keeps
            // its subtype, "Plucked Keys".
            row.mType = entry.id.mSubtype == "Other" ? entry.id.mSubtype + " " + entry.id.mType : entry.id.mSubtype;
            row.mThirdColumn = entry.id.mSoundDesigner;
            row.mFavorite = entry.id.mFavorite;
            row.mFeatured = entry.featured;
            rows.push_back(std::move(row));
        }
        // The comparison is on the name, which identifies an entry here because Entries gives no
        // name twice.
        const std::string& path = bench.mManager.GetEditedPreset().mPreset.mId.mName;
        int found = -1;
        // Stops at the first match. With 10,000 entries that is index 9998, after 9,999
        // comparisons.
        for (size_t i = 0; i < entries.size() && found == -1; ++i)
            if (entries[i].id.mName == path)
                found = static_cast<int>(i);
        // The previous rows end up in the local vector and are freed at the end of the iteration.
        // That comes after the allocation count is read but still within the measured time.
        bench.mList->mRows.swap(rows);
        allocations += scope.Elapsed().mCount;
        benchmark::DoNotOptimize(found);
    }
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HandWrittenRowsAndPath)->Unit(benchmark::kMillisecond);

// The same 30 rows by hand: separator, three texts, the marks.
class HandDrawnRows : public juce::Component
{
public:
    // Keeps a reference to the rows, not a copy, so the vector must outlive the component. The
    // height is computed once, here: 10,000 rows give 200,000 pixels, and rows added later would
    // not change it.
    explicit HandDrawnRows(const std::vector<SBrowserRow>& rows) : mRows(rows)
    {
        setSize(kWidth, static_cast<int>(rows.size()) * kRowHeight);
    }
    void paint(juce::Graphics& graphics) override
    {
        // The clip is in the component's own coordinates, so dividing by the row height gives row
        // indices directly.
        const juce::Rectangle<int> clip = graphics.getClipBounds();
        const juce::Font font(13.0f);
        const int count = static_cast<int>(mRows.size());
        // The row at the clip's bottom edge is included, so one that shows partly is still drawn,
        // and the second condition stops at the end of the data. A clip from 100,000 to 100,600
        // visits rows 5000 to 5030.
        for (int row = clip.getY() / kRowHeight; row <= clip.getBottom() / kRowHeight && row < count; ++row)
        {
            const SBrowserRow& record = mRows[static_cast<size_t>(row)];
            const int top = row * kRowHeight;
            graphics.setColour(juce::Colours::white.withAlpha(0.1f));
            // The separator is the row's last pixel line, y = 19 for row 0.
            graphics.fillRect(0, top + kRowHeight - 1, kWidth, 1);
            // Colour and font are set again for each row, because the separator leaves a faint
            // white and the marks leave the larger font.
            graphics.setColour(juce::Colours::white);
            graphics.setFont(font);
            graphics.drawText(juce::String(record.mName), 28, top, 96, kRowHeight, juce::Justification::centredLeft, true);
            graphics.drawText(juce::String(record.mType), 152, top, 92, kRowHeight, juce::Justification::centredLeft, true);
            graphics.drawText(juce::String(record.mThirdColumn), 272, top, 92, kRowHeight,
                              juce::Justification::centredLeft, true);
            graphics.setFont(font.withHeight(17.0f));
            // The featured mark starts at 400 / 3 = 133, between the first two texts; the
            // favourite mark takes the last 20 pixels, from 380.
            if (record.mFeatured)
                graphics.drawText(juce::String::charToString(0xE900), kWidth / 3, top, kRowHeight, kRowHeight,
                                  juce::Justification::centredLeft, false);
            if (record.mFavorite)
                graphics.drawText(juce::String::charToString(0xEA3D), kWidth - kRowHeight, top, kRowHeight, kRowHeight,
                                  juce::Justification::centred, false);
        }
    }

private:
    const std::vector<SBrowserRow>& mRows;
};

// Shared by both paint benchmarks, so that viewport, image and scroll position are the same for
// each. The content must have its full height on entry, and it stays the caller's property.
template <class Content>
void PaintVisibleRows(benchmark::State& state, Content& content)
{
    juce::Viewport viewport;
    viewport.setBounds(0, 0, kWidth, kViewHeight);
    viewport.setViewedComponent(&content, false);
    // Halfway down, where the window is full of rows: a content of 200,000 pixels is shown from
    // 100,000, which is row 5000.
    viewport.setViewPosition(0, content.getHeight() / 2);
    juce::Image image(juce::Image::ARGB, kWidth, kViewHeight, true);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // Created before the allocation scope, so what the graphics context allocates is not
        // charged to the paint.
        juce::Graphics graphics(image);
        BenchSupport::AllocationScope scope;
        // Paints the viewport and its children straight into the image, with no window or message
        // loop involved.
        viewport.paintEntireComponent(graphics, false);
        allocations += scope.Elapsed().mCount;
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
    }
    state.counters["allocs/paint"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Detaches the content before the local viewport is destroyed, since the content lives on in
    // the caller.
    viewport.setViewedComponent(nullptr, false);
}

void BM_PresetListPaint(benchmark::State& state)
{
    SBrowserBench bench;
    bench.mPanel->UpdateView(false);
    // Takes the panel out of the root; the viewport then adopts the list as its own child, so the
    // list is painted without the panel around it.
    bench.mRoot->removeChildComponent(bench.mPanel);
    PaintVisibleRows(state, *bench.mList);
}
BENCHMARK(BM_PresetListPaint);

void BM_HandDrawnPresetRowsPaint(benchmark::State& state)
{
    SBrowserBench bench;
    bench.mPanel->UpdateView(false);
    // Has to follow UpdateView, which fills the rows: the constructor reads their count to set the
    // height.
    HandDrawnRows rows(bench.mList->mRows);
    PaintVisibleRows(state, rows);
}
BENCHMARK(BM_HandDrawnPresetRowsPaint);

// The result list of 100 000 rows scrolled by a page in its viewport, one page further each
// frame (back to the top at the end), and that frame painted: the median of the scroll and the
// frame's paint, and the child components the list holds (it paints its rows itself) against
// the rows a page shows.
constexpr int kLargeResults = 100000;

// Reports its own median of scroll plus paint, because the library's figure per iteration also
// covers creating the graphics context and keeping the samples.
void BM_LargeResultListScrolledByAPage(benchmark::State& state)
{
    SBrowserBench bench(kLargeResults);
    bench.mPanel->UpdateView(false);
    bench.mRoot->removeChildComponent(bench.mPanel);
    PresetBrowserResultList& list = *bench.mList;
    juce::Viewport viewport;
    viewport.setBounds(0, 0, kWidth, kViewHeight);
    viewport.setViewedComponent(&list, false);
    juce::Image image(juce::Image::ARGB, kWidth, kViewHeight, true);
    std::vector<double> paints;
    int top = 0;
    int mostChildren = 0;
    for (auto _ : state)
    {
        top += kViewHeight;
        // A page that would run past the end is skipped in favour of the top, so each frame shows
        // a full page. The first frame is at 600, not 0. If the list is 2,000,000 pixels high
        // (100,000 rows of 20), the 200 frames stop at 120,000, before any wrap.
        if (top + kViewHeight > list.getHeight())
            top = 0;
        juce::Graphics graphics(image);
        const auto start = std::chrono::steady_clock::now();
        viewport.setViewPosition(0, top);
        viewport.paintEntireComponent(graphics, false);
        paints.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // The maximum over the frames, taken after each paint, so a list that created children
        // while scrolling would show up here.
        mostChildren = std::max(mostChildren, list.getNumChildComponents());
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
    }
    std::sort(paints.begin(), paints.end());
    // For an even count this is the upper of the two middle values: with 200 samples, index 100.
    state.counters["scroll_paint_ms"] = paints.empty() ? 0.0 : paints[paints.size() / 2];
    state.counters["rows"] = static_cast<double>(list.GetRowCount());
    state.counters["rows_shown"] = kViewHeight / kRowHeight;
    state.counters["child_components"] = mostChildren;
    double load[1] = {0.0};
    // getloadavg returns the number of samples it delivered; anything but 1 is reported as a load
    // of 0.
    state.counters["load"] = getloadavg(load, 1) == 1 ? load[0] : 0.0;
    viewport.setViewedComponent(nullptr, false);
}
// The fixed count makes each run scroll through the same pages and gives the median the same
// number of samples.
BENCHMARK(BM_LargeResultListScrolledByAPage)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
