// The project panel, each against the toolkit doing the same by hand in the same run (the
// ratio): showing a name (text, cut, mark, the button strip moved, the date) against the same
// texts and bounds set on plain labels, with the allocations per call; building the project
// menu's rows against a hand-written vector of the same rows.

#include "../../../BenchCallTiming.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ProjectPanelBench
{
using namespace JuceKelvoraLib;

// Neighbours differ, also across the wrap from "Gig" back to "Live", so no call in the loop is
// asked for the name the previous call set. The long middle name brings in the case that has to be
// cut.
const std::vector<std::string> kNames = {"Live", "A much longer project name", "Gig"};

// Starts without a controller and gets its pointer once the fixture has built one, as the
// controller itself needs this manager's address first.
class PanelBenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    PresetBrowserController* mBrowser = nullptr;
};

// A panel with the four named children it works with, placed by hand instead of by a layout file.
// The controller is complete and published through the manager before the panel is built, and the
// panel is finished only after its children are in.
struct SPanelBench
{
    SPanelBench()
    {
        juce::MessageManager::getInstance();
        // Carries a different prefix from the list benchmark's folder, so both fixtures can be
        // alive in one process without deleting each other's database.
        mFolder = std::filesystem::temp_directory_path() / ("vexo_project_panel_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mController = std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(false, false, false);
        // Comes before the panel is built, so the playlist controller is already there when the
        // panel first reaches the browser through the manager.
        mController->CreatePlaylistController();
        mManager.mBrowser = mController.get();
        mPanel = std::make_unique<ProjectComponent>("Project Main Panel", mManager);
        // Three lines of 16 pixels: the name and the strip on the first, the date on the second,
        // the menu button on the third, where it spans 33 to 47.
        mPanel->setSize(180, 48);
        // Owned by the panel, as the builder leaves them.
        const auto add = [&](const char* name, juce::Rectangle<int> bounds) {
            // Created with new and not deleted here, since the panel takes it over. The returned
            // pointer serves only to adjust the child during setup.
            auto* child = new DeclarativeUI::SmartComponent(name);
            child->setBounds(bounds);
            mPanel->AddChildWithRelativeBounds(child);
            return child;
        };
        // Only the name box follows its text. It starts 100 wide and the strip starts at x 100, so
        // the strip sits at its right edge, a contact the yardstick restores for each name.
        add(ProjectComponent::kNameTextName, {0, 0, 100, 16})->SetFitWidthToText(true);
        add(ProjectComponent::kButtonStripName, {100, 1, 14, 14});
        add(ProjectComponent::kDateTextName, {0, 16, 180, 16});
        add(ProjectComponent::kMenuButtonName, {166, 33, 14, 14});
        // Called once all four children are added, so the panel can find them by name.
        mPanel->UpdateAfterChildrenLoading();
    }
    ~SPanelBench()
    {
        // The panel reaches the controller through the manager, so it goes first; the folder with
        // the database goes after both.
        mPanel.reset();
        mController.reset();
        std::filesystem::remove_all(mFolder);
    }

    std::filesystem::path mFolder;
    PanelBenchManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
    std::unique_ptr<ProjectComponent> mPanel;
};

// Shared by both benchmarks and built on first use, so whichever runs second finds the panel as
// the first one left it.
SPanelBench& Bench()
{
    static SPanelBench bench;
    return bench;
}

void BM_SetCurrentProjectNameAgainstPlainLabels(benchmark::State& state)
{
    SPanelBench& bench = Bench();
    // Looked up only as a check on the setup. Without the name text the panel would have less to
    // do and the ratio would flatter it, so the benchmark reports an error instead of a number.
    const DeclarativeUI::SmartComponent* shownName = bench.mPanel->FindOptionalChild(ProjectComponent::kNameTextName, true);
    if (shownName == nullptr)
    {
        state.SkipWithError("the panel has no name text");
        return;
    }
    // These stand alone without a parent or a window, so the yardstick measures setting texts and
    // bounds and no layout of a surrounding component.
    juce::Label name;
    juce::Label date;
    juce::Component strip;
    const juce::Font font(12.0f);
    name.setFont(font);
    std::vector<double> ours;
    std::vector<double> theirs;
    uint64_t allocations = 0;
    size_t calls = 0;
    for (auto _ : state)
        for (const std::string& shown : kNames)
        {
            // Covers our call alone: the count is read before the labels are touched.
            const BenchSupport::AllocationScope scope;
            ours.push_back(BenchSupport::NanosecondsPerCall(1, [&] { bench.mPanel->SetCurrentProjectName(shown); }));
            allocations += scope.Elapsed().mCount;
            // Counts names, three per iteration, so the allocation figure below is per call and
            // not per pass over the names.
            ++calls;
            theirs.push_back(BenchSupport::NanosecondsPerCall(1, [&] {
                const juce::String text(shown);
                name.setText(text, juce::dontSendNotification);
                // The text width plus a margin of half the font height on both sides: at height 12
                // that is 6 + 6, so a text 30 wide gives a label 42 wide.
                name.setSize(font.getStringWidth(text) + 2 * static_cast<int>(font.getHeight() / 2), 16);
                // Depends on the width set just above; moved any earlier, the strip would land at
                // the previous name's right edge.
                strip.setTopLeftPosition(name.getRight(), strip.getY());
                date.setText(juce::String(), juce::dontSendNotification);
            }));
        }
    // The samples of all three names go into one pool per side, so the median is taken over the
    // mix and not per name.
    BenchSupport::ReportMedianRatio(state, "ours_ns", ours, "labels_ns", theirs);
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(std::max<size_t>(1, calls));
}
BENCHMARK(BM_SetCurrentProjectNameAgainstPlainLabels)->Unit(benchmark::kMicrosecond);

void BM_ProjectMenuRowsAgainstHandWrittenRows(benchmark::State& state)
{
    SPanelBench& bench = Bench();
    std::vector<double> ours;
    std::vector<double> theirs;
    for (auto _ : state)
    {
        // Building the rows once is short next to the clock's own cost, so a sample spans 100
        // calls, the same number on both sides.
        ours.push_back(BenchSupport::NanosecondsPerCall(100, [&] {
            const std::vector<SMenuItem> items = bench.mPanel->BuildMenuItems();
            benchmark::DoNotOptimize(items.data());
        }));
        theirs.push_back(BenchSupport::NanosecondsPerCall(100, [&] {
            // A string built at run time, so the row texts below are really concatenated and not
            // folded into literals.
            const std::string word = "Playlist";
            std::vector<SMenuItem> items = {SMenuItem(1, "Save " + word + " As"), SMenuItem(2, "Rename " + word),
                                            SMenuItem(3, "Revert changes on " + word), SMenuItem(4, "Import Preset"),
                                            SMenuItem(5, "Export " + word),        SMenuItem(6, "Delete " + word)};
            SMenuItem separator;
            // The separator is a default item with its kind changed. It takes no id from the
            // sequence here, where the rows run 1 to 6 and then 9 and 10.
            separator.mKind = SMenuItem::kSeparator;
            items.push_back(separator);
            items.emplace_back(9, "Revert changes when switching Preset");
            // Marks the row just added, so it has to stay between the two emplace_back calls.
            items.back().mTicked = true;
            items.emplace_back(10, "Update Preset");
            benchmark::DoNotOptimize(items.data());
        }));
    }
    BenchSupport::ReportMedianRatio(state, "ours_ns", ours, "by_hand_ns", theirs);
}
BENCHMARK(BM_ProjectMenuRowsAgainstHandWrittenRows)->Unit(benchmark::kMicrosecond);
} // namespace ProjectPanelBench
