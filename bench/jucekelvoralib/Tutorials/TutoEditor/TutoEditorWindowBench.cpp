// The tutorial editor's window against plain JUCE, in the same run: rebuilding the step list
// of 200 steps against creating and laying out 200 toggle buttons; the spell check of 2,000
// words in 20 substep rows against hunspell's check of the same words alone.

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/SubstepComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorWindow.h"

#include <benchmark/benchmark.h>
#include <hunspell.hxx>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace TutoEditorWindowBench
{
namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::DeclarativeUI::SShared;
using JuceKelvoraLib::TutoEditor::ContentWindow;
using JuceKelvoraLib::TutoEditor::TutoEditorController;
using JuceKelvoraLib::TutoEditor::TutoStepEditor;

// Measures two parts of the tutorial editor's window, the rebuild of the step list and the spell
// check, each beside a plain version of the same work. STutorial supplies a file with as many
// empty steps as asked for, and the controller has to load it before the window or the step editor
// is exercised. The spell check pair shares the system's English dictionary files and is skipped
// when the affix file is absent.
constexpr int kSteps = 200;
constexpr int kRows = 20;
constexpr int kWordsPerRow = 100;
constexpr const char* kAffix = "/usr/share/hunspell/en_US.aff";
constexpr const char* kDictionary = "/usr/share/hunspell/en_US.dic";

std::string SystemDictionary(const std::string& name)
{
    // The length test comes first because size() - 4 would wrap around for shorter names.
    // "en_US.aff" has 9 characters, so the comparison starts at index 5. Names that match neither
    // test get an empty string.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".aff") == 0)
        return kAffix;
    if (name == JuceKelvoraLib::TutoEditor::kSpellDictionary)
        return kDictionary;
    return std::string();
}

// One row's text: correct words with every tenth misspelled.
std::string RowText()
{
    std::string text;
    // Words 9, 19 and so on up to 99 are the misspelled ones, 10 in a row and 200 in all 20 rows.
    for (int word = 0; word < kWordsPerRow; ++word)
        text += word % 10 == 9 ? "wrod, " : "sound, ";
    return text;
}

struct STutorial
{
    explicit STutorial(int steps)
    {
        fs::create_directories(folder);
        std::string text = "<rootnode>";
        for (int step = 0; step < steps; ++step)
            text += "<screen title=\"Step " + std::to_string(step) + "\" cond=\"next\"/>";
        // Written through a temporary stream, which has closed the file by the time the
        // constructor returns.
        std::ofstream(path) << text << "</rootnode>";
    }
    ~STutorial()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    std::string folder = fs::temp_directory_path().string() + "/vexo-tutoeditor-window-bench-" + std::to_string(::getpid());
    std::string path = folder + "/bench.xml";
};

void BM_StepListUpdate(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    STutorial file(kSteps);
    SShared shared;
    TutoEditorController controller(nullptr, nullptr, nullptr, shared, [](const std::string&) { return std::string(); });
    ContentWindow content(&controller);
    content.setSize(900, 600);
    // Loaded before timing starts, so each Update call deals with the same 200 steps.
    controller.LoadTutorialFile(file.path);
    for (auto _ : state)
        content.Update();
}
BENCHMARK(BM_StepListUpdate);

void BM_PlainToggleButtons(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component list;
    // High enough for the whole list: 200 * 35 = 7,000 pixels.
    list.setSize(240, kSteps * 35);
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
        for (int i = 0; i < kSteps; ++i)
        {
            buttons.push_back(std::make_unique<juce::ToggleButton>("Step " + juce::String(i + 1)));
            list.addAndMakeVisible(*buttons.back());
            buttons.back()->setBounds(20, 35 * i, 240, 35);
        }
        // Empties the list while the buttons still exist; the vector then destroys them within the
        // same iteration.
        list.removeAllChildren();
    }
}
BENCHMARK(BM_PlainToggleButtons);

void BM_CheckSpell(benchmark::State& state)
{
    if (!fs::exists(kAffix))
    {
        state.SkipWithError("the system's English dictionaries are not installed");
        // Needed because SkipWithError only marks the run as skipped and the setup below would
        // still be carried out.
        return;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    STutorial file(1);
    SShared shared;
    TutoEditorController controller(nullptr, nullptr, nullptr, shared, SystemDictionary);
    controller.LoadTutorialFile(file.path);
    TutoStepEditor editor(&controller);
    controller.AddObserver(&editor);
    editor.setSize(600, 600);
    // The single step from the file has no substeps, so the rows are added to the model directly.
    // The editor is updated afterwards to pick them up.
    for (int row = 0; row < kRows; ++row)
        controller.GetCurrentStep()->substeps.push_back({RowText(), 2});
    editor.Update();
    // Calls the click handler directly, so the check runs inside the timed loop without a message
    // loop having to deliver a click.
    for (auto _ : state)
        editor.buttonClicked(&editor.GetCheckSpellButton());
    // The editor is destroyed before the controller, so it is unregistered while it still exists
    // and the controller is not left with a dangling pointer.
    controller.RemoveObserver(&editor);
}
BENCHMARK(BM_CheckSpell);

void BM_HunspellAlone(benchmark::State& state)
{
    if (!fs::exists(kAffix))
    {
        state.SkipWithError("the system's English dictionaries are not installed");
        return;
    }
    // The dictionaries are read here, outside the timed loop.
    Hunspell checker(kAffix, kDictionary);
    std::vector<std::string> words;
    // The same 2,000 words in the same order as in the rows, but already split and without commas.
    for (int row = 0; row < kRows; ++row)
        for (int word = 0; word < kWordsPerRow; ++word)
            words.push_back(word % 10 == 9 ? "wrod" : "sound");
    for (auto _ : state)
        for (const std::string& word : words)
            if (!checker.spell(word))
                benchmark::DoNotOptimize(checker.suggest(word));
}
BENCHMARK(BM_HunspellAlone);
} // namespace
} // namespace TutoEditorWindowBench
