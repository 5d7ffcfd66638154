// The tutorial action against the work it stands on, in the same run: building the action over
// 50 tutorials of 10 screens against listing and parsing the same files alone; and a tutorial
// of 20 screens over 40 knobs (load and every screen) against the same overlay and text-display
// calls made by hand, with the heap allocations per screen.

#include "BenchHeap.h"

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Tutorials/TutoFocusComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoTextDisplay.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::TutoFocusComponent;
using JuceKelvoraLib::TutorialAction;
using JuceKelvoraLib::TutoTextDisplay;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Used for the names in the tutorial screens, for the components in the layout and for the lookups
// by hand. All three count from Knob0 to Knob39 and have to agree.
constexpr int kKnobs = 40;
constexpr int kPlayedScreens = 20;

// Serves two ways: BM_CreateTutorialAction takes only its shared data, while SEditor builds a
// whole layout with it. Neither needs parameter controllers, as neither the layout nor the
// tutorials name a parameter.
class BenchBuilder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    BenchBuilder(JuceKelvoraLib::IPresetManager* presets, SmartComponent* root)
        : UIBuilder(presets, nullptr, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t, SmartComponent*, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};

// Preferences as a stored installation has them: the tour was offered already.
class BenchPresets : public JuceKelvoraLib::IPresetManager
{
public:
    // Succeeds for any key with the value 0, so code that asks sees a stored preference and not a
    // missing one.
    bool GetPreferenceInt(const std::string&, int& value) override
    {
        value = 0;
        return true;
    }
};

// The index goes into the title alone. All screens otherwise ask for the same work, which is what
// makes a figure per screen meaningful.
std::string Screen(int index)
{
    std::string text = "<screen title=\"Step " + std::to_string(index) + "\" cond=\"next\" components=\"";
    // The first name goes in without a separator: "Knob0;Knob1;Knob2" and so on to Knob39.
    for (int knob = 0; knob < kKnobs; ++knob)
        text += (knob == 0 ? "Knob" : ";Knob") + std::to_string(knob);
    text += "\" split-zones=\"1\">";
    for (int line = 0; line < 3; ++line)
        text += "<body style=\"body\" text=\"A line of the tour's text, long enough to wrap once in the panel.\"/>";
    return text + "<zone x=\"10\" y=\"400\" w=\"100\" h=\"40\"/></screen>";
}

// The shared-data folder of the run: its tutorials and a layout of 40 knobs and the widgets.
struct SFolder
{
    // Writes the given number of files with the same screens in each, then the layout.
    // BM_CreateTutorialAction uses 50 files of 10 screens, the playback 1 file of 20.
    explicit SFolder(int tutorials, int screens)
    {
        fs::create_directories(path + "/gui_xml/tutorials");
        for (int file = 0; file < tutorials; ++file)
        {
            std::string text = "<rootnode>";
            for (int screen = 0; screen < screens; ++screen)
                text += Screen(screen);
            // Counting from 100 gives names of equal length, tour100 to tour149 for 50 files, so
            // sorting them by name keeps the order of their numbers. The closing tag is appended
            // first, as + binds tighter than <<, and the temporary stream closes at the end of the
            // statement.
            std::ofstream(path + "/gui_xml/tutorials/tour" + std::to_string(100 + file) + ".xml") << text + "</rootnode>";
        }
        std::string knobs;
        // Four rows of ten. Knob 13 is at x = 10 + 3 * 48 = 154, y = 10 + 1 * 60 = 70. The last
        // column ends at 442 + 40 = 482, left of the tutorial panel that starts at 500.
        for (int knob = 0; knob < kKnobs; ++knob)
            knobs += "<smartcomponent title=\"Knob" + std::to_string(knob) + "\" x=\"" + std::to_string(10 + (knob % 10) * 48) +
                     "\" y=\"" + std::to_string(10 + (knob / 10) * 60) + "\" w=\"40\" h=\"40\"/>";
        // The knobs go in ahead of the panel and the focus component. The parts of the panel fill
        // its height: 150 + 30 + 250 + 110 = 540.
        std::ofstream(path + "/main_gui.xml") << R"(<rootnode><components x="0" y="0" w="PW" h="PH">)" + knobs + R"(
          <smartcomponent title="Tutorial_Main" x="500" y="0" w="400" h="540">
            <tuto-list title="Tuto_List" x="0" y="0" w="400" h="150"/>
            <smartcomponent title="Tutorial_Title" x="0" y="150" w="400" h="30"/>
            <zoomablecomponent title="Tuto Text Viewport" x="0" y="180" w="400" h="250" attached_comp="Tutorial_TextDisplay">
              <tuto_text_display title="Tutorial_TextDisplay" x="0" y="0" w="400" h="10"/>
            </zoomablecomponent>
            <smartcomponent title="tuto_TextBox" x="0" y="430" w="400" h="110">
              <label title="tuto_TextBox_Steps" x="10" y="10" w="60" h="20"/>
              <button title="tuto_TextBox_Next" x="200" y="70" w="80" h="28" text="Next" monostable="1"/>
              <button title="tuto_TextBox_Close" x="300" y="70" w="80" h="28" text="Quit" monostable="1"/>
            </smartcomponent>
          </smartcomponent>
          <tuto_focus_component title="Tutorial_Focus" x="0" y="0" w="900" h="540"/>
        </components><actions><tuto_action title="Tutorial"/></actions></rootnode>)";
        // Process-wide state, so it has to be set before an action or an editor looks for its
        // tutorials.
        Kelvora::Resources::Instance()->SetResourcesFolder(path + "/");
    }
    ~SFolder()
    {
        // With an error code a folder that cannot be removed is passed over; a throw from a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // One path per process: instances must follow one another, never overlap, since the first
    // destructor removes the folder for both.
    std::string path = fs::temp_directory_path().string() + "/vexo-tuto-play-bench-" + std::to_string(getpid());
};

void BM_CreateTutorialAction(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SFolder folder(50, 10);
    BenchPresets presets;
    // No root component, because nothing is built: the builder is here for GetShared() only.
    BenchBuilder builder(&presets, nullptr);
    // The parser works in place: it writes into this buffer and the nodes point into it. The
    // string therefore has to stay alive and unchanged as long as the document is used, and it is
    // declared before the document so that it is destroyed after it.
    std::string text = "<tuto_action title=\"Tutorial\"/>";
    XmlTools::Document document;
    document.parse<0>(text.data());
    for (auto _ : state)
    {
        // All passes read the same parsed node. The action is destroyed at the end of each pass,
        // so its release is timed along with its creation.
        std::unique_ptr<TutorialAction> action(
            TutorialAction::Create(document.first_node(), "Tutorial", &presets, builder.GetShared()));
        benchmark::DoNotOptimize(action->GetTutorialList().size());
    }
    state.counters["tutorials"] = 50;
}
BENCHMARK(BM_CreateTutorialAction)->Unit(benchmark::kMillisecond);

// The baseline for BM_CreateTutorialAction: the same files found and parsed, with no records made
// from them.
void BM_ListAndLoadRootNodeOfTheSameFiles(benchmark::State& state)
{
    SFolder folder(50, 10);
    // The folder is listed again on each pass, not once before the loop, because listing is part
    // of the work compared.
    for (auto _ : state)
        for (const TutorialAction::TutorialFile& file : TutorialAction::ListTutorialFiles(folder.path + "/gui_xml/tutorials"))
        {
            // A new document and buffer for each file, so no memory is carried over from one file
            // to the next.
            XmlTools::Document document;
            std::string text;
            benchmark::DoNotOptimize(XmlTools::LoadRootNode(file.second, document, text, false));
        }
    state.counters["tutorials"] = 50;
}
BENCHMARK(BM_ListAndLoadRootNodeOfTheSameFiles)->Unit(benchmark::kMillisecond);

// The built editor with one tutorial of 20 screens.
struct SEditor
{
    // The root gets its size before the layout is built on it, and the action is looked up only
    // after BuildUI has had the chance to create it.
    SEditor()
    {
        root.setSize(900, 540);
        builder.SetResourcesPath(folder.path + "/");
        built = builder.BuildUI(folder.path + "/main_gui.xml", "", false);
        action = dynamic_cast<TutorialAction*>(builder.FindAction("Tutorial"));
    }
    // The order is needed: JUCE before any component, the folder before the builder that reads it,
    // and presets and root before the builder that is given their addresses. Destruction runs the
    // other way.
    juce::ScopedJuceInitialiser_GUI gui;
    SFolder folder{1, kPlayedScreens};
    BenchPresets presets;
    SmartComponent root{"root"};
    BenchBuilder builder{&presets, &root};
    bool built = false;
    TutorialAction* action = nullptr;
};

// Plays the tutorial from start to end on each pass, through the same action, so each pass has to
// leave it closed for the next.
void BM_LoadTutoAndEveryScreen(benchmark::State& state)
{
    SEditor editor;
    if (!editor.built || editor.action == nullptr)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchHeap::Reset();
        // Loading accounts for the first screen, so the loop starts at 1: one load and 19 calls of
        // ShowScreen make 20 screens.
        editor.action->LoadTuto(0);
        for (int screen = 1; screen < kPlayedScreens; ++screen)
            editor.action->ShowScreen();
        allocations += BenchHeap::AllocationsSinceReset();
        // Closing comes after the allocations are read, so they are not in the count. Its time is
        // in the measurement.
        editor.action->CloseTuto();
    }
    // Divided twice: here by the screens of a pass, and by kAvgIterations by the number of passes.
    // With 2000 allocations a pass the counter shows 100.
    state.counters["allocs_per_screen"] = benchmark::Counter(static_cast<double>(allocations) / kPlayedScreens,
                                                             benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadTutoAndEveryScreen)->Unit(benchmark::kMillisecond);

// The baseline for BM_LoadTutoAndEveryScreen. It uses the same built editor but calls the focus
// overlay and the text display directly, without going through the action's playback.
void BM_TheSameOverlayCallsByHand(benchmark::State& state)
{
    SEditor editor;
    auto* focus = dynamic_cast<TutoFocusComponent*>(editor.builder.FindComponent("Tutorial_Focus"));
    auto* display = dynamic_cast<TutoTextDisplay*>(editor.builder.FindComponent("Tutorial_TextDisplay"));
    if (focus == nullptr || display == nullptr)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    // The knobs are looked up once, before the loop, so the search by name is not in the baseline.
    std::vector<SmartComponent*> knobs;
    for (int knob = 0; knob < kKnobs; ++knob)
        knobs.push_back(editor.builder.FindComponent("Knob" + std::to_string(knob)));
    // A copy of the record the action read from the file, so the zones and texts are the ones the
    // played tutorial shows.
    const TutorialAction::tutorial tutorial = editor.action->GetTutorial(0);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchHeap::Reset();
        focus->setVisible(true);
        for (const JuceKelvoraLib::TutorialScreen& screen : tutorial.screens)
        {
            // Clears what the previous screen left before the new zones and knobs are set. On the
            // first screen of a pass it clears the last screen of the pass before.
            focus->SetHighlightedComponent(nullptr);
            focus->SetFocusedComponent(nullptr);
            focus->SetZones(screen.content.zones);
            focus->SetFocusedComponents(knobs, true, 0, 0, 0, 0);
            display->SetContent(screen.content.texts, false);
        }
        allocations += BenchHeap::AllocationsSinceReset();
        // Hides the overlay after the count is read, in the place CloseTuto has in the played
        // version, so that showing it at the top of the next pass is a real change.
        focus->setVisible(false);
    }
    state.counters["allocs_per_screen"] = benchmark::Counter(static_cast<double>(allocations) / kPlayedScreens,
                                                             benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TheSameOverlayCallsByHand)->Unit(benchmark::kMillisecond);
} // namespace
