// The project list of 300 projects, each against the toolkit doing the same by hand in the
// same run (the ratio): its refresh (rows made, named, coloured and stacked) against 300 plain
// components added and laid out by a loop; its paint against the same rectangles and names
// painted by hand, with the allocations per paint.

#include "../../../BenchCallTiming.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ProjectListBench
{
using namespace JuceKelvoraLib;

// The width is shared by the list, the plain rows and the paint image, so both sides of each ratio
// cover rows equally wide.
constexpr int kProjects = 300;
constexpr int kListW = 180;
// Both the list's colour setters and the painting by hand use these two colours, so a difference
// in time does not come from different fills.
constexpr uint32_t kBgArgb = 0xFF1B2027;
constexpr uint32_t kInkArgb = 0xFFF2F4F7;

// The store's listing without archives: the names alone are what a refresh reads.
class ListedProjects : public ProjectController
{
public:
    ListedProjects() : ProjectController("Playlist", "")
    {
        // Fills the names "Project 0" to "Project 299". The yardsticks build the same strings from
        // their loop index, so a change to this pattern has to be repeated there.
        for (int i = 0; i < kProjects; ++i)
            mNames.push_back("Project " + std::to_string(i));
    }
    std::vector<std::string> ListProjects() override { return mNames; }
    std::vector<std::string> mNames;
};

class ListBenchBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Hands out the in-memory listing in place of the base class's project controller, so names
    // come from the vector and no archives are needed.
    ProjectController& GetProjectController() override { return mProjects; }
    ListedProjects mProjects;
};

// The controller takes this manager's address in its constructor, so the manager exists first and
// mBrowser is filled in afterwards. Until then HasPresetBrowserController answers false, and
// GetPresetBrowserController must not be called because it dereferences the pointer unchecked.
class ListBenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    using IPresetManager::EditedPreset;
    PresetBrowserController* mBrowser = nullptr;
};

// One list on a scratch database, wired the way the browser would hold it. Construction runs from
// the folder to the controller, the manager's pointer, the list and finally the link from the
// project controller to the list; the destructor takes the objects down in reverse.
struct SProjectListBench
{
    SProjectListBench()
    {
        // Creates JUCE's message manager on this thread before any component exists, which makes
        // the benchmark thread the message thread.
        juce::MessageManager::getInstance();
        // The process id keeps two runs at the same time out of each other's folder. An id can
        // come round again, so leftovers under the same name are removed before the folder is
        // made.
        mFolder = std::filesystem::temp_directory_path() / ("vexo_project_list_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mController = std::make_unique<ListBenchBrowser>(
            (mFolder / "db.db3").string(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(false, false, false);
        // Must come before the list is built, since the list is given the manager and reaches the
        // controller through it.
        mManager.mBrowser = mController.get();
        mList = std::make_unique<ProjectList>("Project List", mManager);
        mList->setSize(kListW, 400);
        mList->SetBgColour(juce::Colour(kBgArgb));
        mList->SetTextColour(juce::Colour(kInkArgb));
        // Matches the 16 pixel left inset used by the rows painted by hand.
        mList->SetTextX(16);
        mList->SetColours(juce::Colour(0xFF4FC3F7u), juce::Colour(kInkArgb), juce::Colour(0xFF2F4C63u));
        // Attached without the store's readiness: no activation, the refresh is the bench's.
        mController->mProjects.SetProjectList(mList.get());
    }
    ~SProjectListBench()
    {
        // The list goes before the controller it reaches through the manager, and the folder goes
        // last because the controller was given a database path inside it.
        mList.reset();
        mController.reset();
        std::filesystem::remove_all(mFolder);
    }

    std::filesystem::path mFolder;
    ListBenchManager mManager;
    std::unique_ptr<ListBenchBrowser> mController;
    std::unique_ptr<ProjectList> mList;
};

// Built on the first call and shared by both benchmarks, so the list keeps its state from one to
// the next and the setup stays outside the timed loops.
SProjectListBench& Bench()
{
    static SProjectListBench bench;
    return bench;
}

// The yardstick's rows: a plain component per project, named, placed and painted by hand.
class PlainRow : public juce::Component
{
public:
    explicit PlainRow(const juce::String& name) : juce::Component(name) {}
    void paint(juce::Graphics& graphics) override
    {
        graphics.fillAll(juce::Colour(kBgArgb));
        graphics.setColour(juce::Colour(kInkArgb));
        // The text box starts at 16 and is 32 narrower than the row: in a row 180 wide it runs
        // from 16 to 164, on a single line.
        graphics.drawFittedText(getName(), 16, 0, getWidth() - 32, getHeight(), juce::Justification::centredLeft, 1);
    }
};

// Each iteration times one refresh and then one build by hand, so both sides meet the same machine
// conditions, and keeps the samples for a median. The benchmark's own time column covers both
// halves together; the counters are what tells them apart.
void BM_ProjectListRefreshAgainstPlainRows(benchmark::State& state)
{
    SProjectListBench& bench = Bench();
    juce::Component parent;
    parent.setSize(kListW, 400);
    std::vector<double> ours;
    std::vector<double> theirs;
    for (auto _ : state)
    {
        // From the second iteration on, this refreshes a list that has already been through a
        // refresh, while the plain side starts from a parent without children each time.
        ours.push_back(BenchSupport::NanosecondsPerCall(1, [&] { bench.mList->RefreshList(); }));
        theirs.push_back(BenchSupport::NanosecondsPerCall(1, [&] {
            // The vector is local to the timed lambda, so the plain side also pays for destroying
            // its 300 components.
            std::vector<std::unique_ptr<PlainRow>> rows;
            rows.reserve(kProjects);
            for (int i = 0; i < kProjects; ++i)
            {
                auto row = std::make_unique<PlainRow>("Project " + juce::String(i));
                parent.addAndMakeVisible(*row);
                // Row i starts at i times the row height, so the rows stack without gaps and end
                // at the height set on the parent below.
                row->setBounds(0, i * ProjectList::kRowHeight, kListW, ProjectList::kRowHeight);
                rows.push_back(std::move(row));
            }
            parent.setSize(kListW, kProjects * ProjectList::kRowHeight);
            benchmark::DoNotOptimize(rows.data());
            // Detaches the rows while they are still alive; the parent outlives the lambda and
            // must not keep children that are about to be destroyed.
            parent.removeAllChildren();
        }));
    }
    BenchSupport::ReportMedianRatio(state, "ours_ns", ours, "plain_ns", theirs);
    // Shows how many rows the list holds after the last refresh. Anything other than 300 means the
    // ratio compared different amounts of work.
    state.counters["rows"] = static_cast<double>(bench.mList->GetItemCount());
}
BENCHMARK(BM_ProjectListRefreshAgainstPlainRows)->Unit(benchmark::kMillisecond);

// Paints the list and the same rows by hand into one image, alternating within each iteration. The
// time column again covers both, so read the counters.
void BM_ProjectListPaintAgainstHandPaintedRows(benchmark::State& state)
{
    SProjectListBench& bench = Bench();
    // Fills the list here as well, because a filter on the command line can run this benchmark
    // without the refresh one.
    bench.mList->RefreshList();
    const int height = kProjects * ProjectList::kRowHeight;
    // The software image type keeps the pixels in memory, so both sides go through JUCE's software
    // renderer without a window.
    juce::Image image(juce::Image::ARGB, kListW, height, true, juce::SoftwareImageType());
    const juce::Font font(14.0f);
    std::vector<double> ours;
    std::vector<double> theirs;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // Opened just before our paint and read before the painting by hand starts, so the
        // yardstick's allocations stay out of the count.
        const BenchSupport::AllocationScope scope;
        ours.push_back(BenchSupport::NanosecondsPerCall(1, [&] {
            juce::Graphics graphics(image);
            bench.mList->paintEntireComponent(graphics, false);
        }));
        allocations += scope.Elapsed().mCount;
        theirs.push_back(BenchSupport::NanosecondsPerCall(1, [&] {
            juce::Graphics graphics(image);
            graphics.setFont(font);
            for (int i = 0; i < kProjects; ++i)
            {
                // The fill is 179 wide, one column short of the image. Trimming 16 from both sides
                // then leaves the text from 16 to 163.
                const juce::Rectangle<int> row(0, i * ProjectList::kRowHeight, kListW - 1, ProjectList::kRowHeight);
                graphics.setColour(juce::Colour(kBgArgb));
                graphics.fillRect(row);
                graphics.setColour(juce::Colour(kInkArgb));
                graphics.drawText("Project " + juce::String(i), row.withTrimmedLeft(16).withTrimmedRight(16),
                                  juce::Justification::centredLeft, true);
            }
        }));
    }
    BenchSupport::ReportMedianRatio(state, "ours_ns", ours, "by_hand_ns", theirs);
    // The sample count equals the number of paints. The lower bound of 1 keeps the division
    // defined if the loop never ran.
    state.counters["allocs_per_paint"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<size_t>(1, ours.size()));
}
BENCHMARK(BM_ProjectListPaintAgainstHandPaintedRows)->Unit(benchmark::kMillisecond);
} // namespace ProjectListBench
