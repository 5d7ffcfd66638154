// The parameter editor's save of 100 edited display names into a description of 5,000
// parameters (50 blocks of 100 under "vst"), against loading and saving the same file alone
// in the same run: both times and their ratio, the price of the walk and the edits.

#include "../../BenchCallTiming.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/dialogs/DebugToolbarTools.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
namespace UI = JuceKelvoraLib::DeclarativeUI;

constexpr int kBlocks = 50;
constexpr int kParamsPerBlock = 100;
// Must divide the 5,000 parameters evenly: the generator steps through them by 5,000 / 100 = 50.
constexpr int kEdited = 100;

std::string ParamName(int index)
{
    return "p" + std::to_string(index);
}

// Gives a widget's id the name of a parameter in the generated description, so the ids 0 to 99
// reach from the first block to the last.
class NamedGenerator : public UI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // Spread over the blocks: block b's parameter i is "b<b>_p<i>".
        const int index = static_cast<int>(id) * (kBlocks * kParamsPerBlock / kEdited);
        // Id 3 gives index 3 * 50 = 150, so block 150 / 100 = 1 and parameter 150 % 100 = 50:
        // "b1_p50". Each block thus gets two edits, at p0 and p50.
        return new TestStubs::StubParameterController(
            id, "b" + std::to_string(index / kParamsPerBlock) + "_" + ParamName(index % kParamsPerBlock));
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};

class NamedWidget : public UI::SmartComponent, public UI::IViewControlled
{
public:
    NamedWidget(NamedGenerator& generator, uint32_t id) : SmartComponent("w"), IViewControlled(&generator, id, this) {}
    void OnParamValueChanged(uint32_t) override {}
};

struct SSetUp
{
    SSetUp()
    {
        std::string pattern = (fs::temp_directory_path() / "vexo-names-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string. On failure mRoot
        // stays empty, which the benchmark takes as the sign to skip.
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        mRoot = pattern;
        // Set before the resources are first used below, so that whatever follows this variable
        // for user data stays inside the temporary folder.
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        Resources::Instance()->SetResourcesFolder(mRoot.string());
        mDescription = (mRoot / (Resources::Instance()->GetProductName() + ".xml")).string();
        std::ofstream out(mDescription);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rootnode>\n  <vst>\n";
        for (int block = 0; block < kBlocks; ++block)
        {
            out << "    <block name=\"b" << block << "\">\n";
            // The ids run on through the blocks, 0 to 4999: parameter 5 of block 2 gets id 205.
            // The name attribute holds just "p5"; the block part of "b2_p5" stands on the parent
            // element.
            for (int i = 0; i < kParamsPerBlock; ++i)
                out << "      <param name=\"" << ParamName(i) << "\" id=\"" << block * kParamsPerBlock + i << "\"/>\n";
            out << "    </block>\n";
        }
        out << "  </vst>\n  <internal/>\n</rootnode>\n";
        // The widget ids are 0 to kEdited - 1, the range the generator's spreading is laid out
        // for.
        for (uint32_t id = 0; id < kEdited; ++id)
            mWidgets.push_back(std::make_unique<NamedWidget>(mGenerator, id));
    }
    // The widgets go before the folder is removed. The error_code overload reports a failed
    // removal without throwing, as an exception must not leave a destructor, and an empty root
    // means there is no folder to delete.
    ~SSetUp()
    {
        mWidgets.clear();
        std::error_code ignored;
        if (!mRoot.empty())
            fs::remove_all(mRoot, ignored);
    }

    // Every widget's parameter gets a typed display name.
    void Edit(JuceKelvoraLib::SmartComponentParamEditor& editor, int round)
    {
        for (const auto& widget : mWidgets)
        {
            // The editor works on one target at a time, so it is pointed at the widget and
            // refreshed before the name is stored.
            editor.SetTarget(widget.get());
            editor.UpdateFromSelection();
            // The round number changes the text in each iteration ("Name 0", then "Name 1"), so a
            // save never gets the names of the round before.
            editor.StoreDisplayName("Name " + std::to_string(round));
        }
    }

    // Declared first, so JUCE is started before the widgets are made and shut down after they are
    // gone.
    juce::ScopedJuceInitialiser_GUI mJuce;
    fs::path mRoot;
    std::string mDescription;
    NamedGenerator mGenerator;
    std::vector<std::unique_ptr<NamedWidget>> mWidgets;
};

void BM_SaveDisplayNamesAgainstLoadAndSave(benchmark::State& state)
{
    SSetUp setUp;
    if (setUp.mRoot.empty())
        return state.SkipWithError("no temporary folder");
    JuceKelvoraLib::SmartComponentParamEditor editor("Component Param Editor");
    // The comparison writes to a file of its own and leaves the description to the editor.
    const std::string plain = (setUp.mRoot / "plain.xml").string();
    std::vector<double> saveTimes;
    std::vector<double> plainTimes;
    int round = 0;
    for (auto _ : state)
    {
        // The edits come before the first clock reading, so they are in neither of the two
        // compared times. The benchmark's own time per iteration does include them.
        setUp.Edit(editor, round++);
        const auto start = std::chrono::steady_clock::now();
        const bool saved = editor.SaveDisplayNames();
        const auto middle = std::chrono::steady_clock::now();
        XmlTools::Document document;
        std::string text;
        XmlTools::LoadRootNode(setUp.mDescription, document, text, true);
        const bool written = XmlTools::SaveDocument(plain, &document);
        const auto end = std::chrono::steady_clock::now();
        // A failed round leaves before its times are stored, so the ratio is not made from broken
        // saves.
        if (!saved || !written)
            return state.SkipWithError("a save failed");
        saveTimes.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        plainTimes.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    BenchSupport::ReportMedianRatio(state, "save_display_names_ms", saveTimes, "load_and_save_ms", plainTimes);
}
// The fixed count gives 20 pairs of times for the medians.
BENCHMARK(BM_SaveDisplayNamesAgainstLoadAndSave)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
