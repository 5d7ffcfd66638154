// The tutorial editor's model against the work it stands on, in the same run: loading and
// saving a 200-step tutorial (five texts and two zones a step) against parsing and printing
// the same file alone; refreshing the highlights of a step that names 200 components against
// 200 plain map look-ups with a highlight switch each.

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"

#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace TutoEditorBench
{
namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::DeclarativeUI::SShared;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::TutoEditor::TutoEditorController;

// Compares three operations of the tutorial editor's controller, namely load, save and highlight
// refresh, with the bare work beneath each one. STutorialFile writes the XML that the load and
// save benchmarks use and removes its folder afterwards. SHighlightRig replaces that XML with a
// single step and registers the components it names. The controllers get null for their three
// pointer arguments, so a shared state and a dictionary function are all they work with.
constexpr int kSteps = 200;
constexpr int kComponents = 200;

// The controller's constructor takes a dictionary look-up. No spelling is checked in these
// benchmarks, so every name gets the same answer.
std::string NoDictionary(const std::string&) { return std::string(); }

struct STutorialFile
{
    STutorialFile()
    {
        fs::create_directories(folder);
        // Produces 200 screens with five bodies and two zones each, which makes 1,000 bodies and
        // 400 zones in one line of XML.
        std::string text = "<rootnode><category title=\"Bench\"/>";
        for (int step = 0; step < kSteps; ++step)
        {
            text += "<screen title=\"Step " + std::to_string(step) + "\" cond=\"next\" components=\"A;B\">";
            for (int body = 0; body < 5; ++body)
                text += "<body style=\"body\" text=\"Text " + std::to_string(body) + " of the step, a sentence long.\"/>";
            text += "<zone x=\"10\" y=\"20\" w=\"30\" h=\"40\"/><zone x=\"100\" y=\"20\" w=\"30\" h=\"40\"/></screen>";
        }
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a benchmark opens it.
        std::ofstream(path) << text << "</rootnode>";
    }
    ~STutorialFile()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // Members are initialised in the order of declaration, so folder has to stay ahead of path,
    // which is built from it.
    std::string folder = fs::temp_directory_path().string() + "/vexo-tutoeditor-bench-" + std::to_string(::getpid());
    std::string path = folder + "/bench.xml";
};

void BM_LoadTutorialFile(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    STutorialFile file;
    SShared shared;
    TutoEditorController controller(nullptr, nullptr, nullptr, shared, NoDictionary);
    for (auto _ : state)
        benchmark::DoNotOptimize(controller.LoadTutorialFile(file.path));
}
BENCHMARK(BM_LoadTutorialFile);

void BM_LoadRootNodeAlone(benchmark::State& state)
{
    STutorialFile file;
    for (auto _ : state)
    {
        // A new document for each pass, so that every parse starts from nothing. Its destruction
        // is timed too.
        XmlTools::OwnedDocument document;
        benchmark::DoNotOptimize(XmlTools::LoadRootNode(file.path, document.mDocument, document.mText, false));
    }
}
BENCHMARK(BM_LoadRootNodeAlone);

void BM_SaveTutorial(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    STutorialFile file;
    SShared shared;
    TutoEditorController controller(nullptr, nullptr, nullptr, shared, NoDictionary);
    if (!controller.LoadTutorialFile(file.path))
        state.SkipWithError("the tutorial did not load");
    for (auto _ : state)
        benchmark::DoNotOptimize(controller.SaveTutorial());
}
BENCHMARK(BM_SaveTutorial);

void BM_SaveDocumentAlone(benchmark::State& state)
{
    STutorialFile file;
    XmlTools::OwnedDocument document;
    // Parsed once before the loop, so only the printing and writing are timed. The file is written
    // over the one it was read from.
    XmlTools::LoadRootNode(file.path, document.mDocument, document.mText, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlTools::SaveDocument(file.path, &document.mDocument));
}
BENCHMARK(BM_SaveDocumentAlone);

// 200 named components in the registry and a step that names them all.
struct SHighlightRig
{
    SHighlightRig()
    {
        std::string names;
        for (int i = 0; i < kComponents; ++i)
        {
            const std::string name = "Component " + std::to_string(i);
            components.push_back(std::make_unique<SmartComponent>(name));
            // The registry stores plain pointers. They stay valid when the vector grows, because
            // only the unique_ptr objects move and not the components.
            shared.mComponents[name] = components.back().get();
            names += (i == 0 ? "" : ";") + name;
        }
        // Opening the stream truncates the 200-step file that STutorialFile has just written. The
        // names are joined with semicolons: "Component 0;Component 1" and so on up to 199.
        std::ofstream(file.path) << "<rootnode><screen components=\"" << names << "\"/></rootnode>";
    }
    juce::ScopedJuceInitialiser_GUI gui;
    STutorialFile file;
    SShared shared;
    std::vector<std::unique_ptr<SmartComponent>> components;
};

void BM_RefreshHighlights(benchmark::State& state)
{
    SHighlightRig rig;
    // Declared after the rig, so it is destroyed before the shared state and the components it
    // works on.
    TutoEditorController controller(nullptr, nullptr, nullptr, rig.shared, NoDictionary);
    if (!controller.LoadTutorialFile(rig.file.path))
        state.SkipWithError("the tutorial did not load");
    for (auto _ : state)
        controller.RefreshHighlights();
}
BENCHMARK(BM_RefreshHighlights);

void BM_MapLookUpsAndHighlightsAlone(benchmark::State& state)
{
    SHighlightRig rig;
    std::vector<std::string> names;
    for (int i = 0; i < kComponents; ++i)
        names.push_back("Component " + std::to_string(i));
    bool on = false;
    for (auto _ : state)
    {
        // Flipped on every pass, so each call changes the component's state.
        on = !on;
        for (const std::string& name : names)
            rig.shared.mComponents.find(name)->second->SetHighlighted(on);
    }
}
BENCHMARK(BM_MapLookUpsAndHighlightsAlone);
} // namespace
} // namespace TutoEditorBench
