// The tutorial list against the work it stands on, in the same run: laying out 10 categories of
// 10 tutorials against laying out the same 110 texts alone; and filling a list of 100
// tutorials after the editor is built against creating and adding 100 plain buttons by hand
// (the ratio of the two times is the list's own cost).

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/LookAndFeel/KFont.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace TutoListBench
{
namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::TutoListComponent;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// A builder with the built-in elements and no parameter controllers. The layout it builds here
// names no parameter, so the two overrides below have nothing to do.
class ListBuilder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    ListBuilder(JuceKelvoraLib::IPresetManager* presets, SmartComponent* root)
        : UIBuilder(presets, nullptr, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
    }
    // Null stands for no controller. The arguments are ignored, so the result is the same for any
    // id or component.
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t, SmartComponent*, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};

// The tour was offered already.
class ListPresets : public JuceKelvoraLib::IPresetManager
{
public:
    // Any key gets the same answer, a stored 0. Both parts count: the return value reports the
    // preference as present, and the value tells what it holds.
    bool GetPreferenceInt(const std::string&, int& value) override
    {
        value = 0;
        return true;
    }
};

// Category 2, index 3 gives "3_Tutorial203". All files of a run go into one folder, so the names
// must differ: the index alone would repeat in each category, and the number after it tells them
// apart.
std::string TutorialName(int category, int index)
{
    return std::to_string(index) + "_Tutorial" + std::to_string(category * 100 + index);
}
std::string CategoryName(int category) { return "Category " + std::to_string(category); }

// The shared-data folder: the tutorials and a layout of the tutorial widgets.
struct SListFolder
{
    // Writes categories * perCategory small files, then the layout. Each ofstream is a temporary
    // that closes at the end of its statement, so the files are complete on disk before a builder
    // or a list reads them.
    SListFolder(int categories, int perCategory)
    {
        fs::create_directories(path + "/gui_xml/tutorials");
        // Each file holds a category title, a preset path and a single screen. The title is what
        // groups the tutorials: all files with the same category number carry the same one.
        for (int category = 0; category < categories; ++category)
            for (int index = 0; index < perCategory; ++index)
                std::ofstream(path + "/gui_xml/tutorials/" + TutorialName(category, index) + ".xml")
                    << "<rootnode><category title=\"" + CategoryName(category) +
                           "\"/><loadpreset path=\"p\"/><screen cond=\"next\"/></rootnode>";
        // The panel fills the right of a 900 x 540 editor: 500 + 400 = 900 across, and 400 + 30 +
        // 50 + 60 = 540 down. The header and body fonts of the list, DejaVu Sans at 14, are the
        // ones BM_CreateLayoutOfTheSameTexts uses by hand; change them together or the two times
        // no longer compare.
        std::ofstream(path + "/main_gui.xml") << R"(<rootnode><components x="0" y="0" w="PW" h="PH">
          <smartcomponent title="Tutorial_Main" x="500" y="0" w="400" h="540">
            <tuto-list title="Tuto_List" x="0" y="0" w="400" h="400">
              <header font="DejaVu Sans" fontsize="14" text-color="0xFFB8C0CC" text-y="4" text-x="8"/>
              <body font="DejaVu Sans" fontsize="14" text-color="0xFFF2F4F7" text-y="2" text-x="16"/>
            </tuto-list>
            <smartcomponent title="Tutorial_Title" x="0" y="400" w="400" h="30"/>
            <zoomablecomponent title="Tuto Text Viewport" x="0" y="430" w="400" h="50" attached_comp="Tutorial_TextDisplay">
              <tuto_text_display title="Tutorial_TextDisplay" x="0" y="0" w="400" h="10"/>
            </zoomablecomponent>
            <smartcomponent title="tuto_TextBox" x="0" y="480" w="400" h="60">
              <label title="tuto_TextBox_Steps" x="10" y="10" w="60" h="20"/>
              <button title="tuto_TextBox_Next" x="200" y="20" w="80" h="28" text="Next" monostable="1"/>
              <button title="tuto_TextBox_Close" x="300" y="20" w="80" h="28" text="Quit" monostable="1"/>
            </smartcomponent>
          </smartcomponent>
          <tuto_focus_component title="Tutorial_Focus" x="0" y="0" w="900" h="540"/>
        </components><actions><tuto_action title="Tutorial"/></actions></rootnode>)";
        // The resources object is shared by the whole process, so this has to happen before an
        // editor is built on the folder.
        Kelvora::Resources::Instance()->SetResourcesFolder(path + "/");
    }
    // The error_code overload reports a failure instead of throwing. An exception leaving a
    // destructor would end the program.
    ~SListFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // The process id keeps two runs of the program apart. Within one process the path is the same
    // for each instance, so only one may be alive at a time: the first to be destroyed would
    // delete the other's files.
    std::string path = fs::temp_directory_path().string() + "/vexo-tuto-list-bench-" + std::to_string(getpid());
};

// Member order matters. JUCE is initialised before the first component and shut down after the
// last one, the folder is written before the builder reads it, and the builder, which is given
// pointers to presets and root, is destroyed before them.
struct SListEditor
{
    SListEditor(int categories, int perCategory) : folder(categories, perCategory)
    {
        root.setSize(900, 540);
        builder.SetResourcesPath(folder.path + "/");
        built = builder.BuildUI(folder.path + "/main_gui.xml", "", false);
        // The cast gives null both when no component has this title and when it is of another
        // type. The benchmarks test built and list before they use the editor.
        list = dynamic_cast<TutoListComponent*>(builder.FindComponent("Tuto_List"));
    }
    juce::ScopedJuceInitialiser_GUI gui;
    SListFolder folder;
    ListPresets presets;
    SmartComponent root{"root"};
    ListBuilder builder{&presets, &root};
    bool built = false;
    TutoListComponent* list = nullptr;
};

void BM_LayoutEntries(benchmark::State& state)
{
    SListEditor editor(10, 10);
    // A list with fewer categories would still give a time, but for less work. The null test comes
    // first because the size is read through the pointer.
    if (!editor.built || editor.list == nullptr || editor.list->GetCategories().size() != 10)
    {
        state.SkipWithError("the list was not built");
        return;
    }
    // JUCE does not call resized() when a component is set to the size it already has, so the
    // width has to change on each pass: 401 on the first, 400 on the second, and so on. One pixel
    // keeps the amount of text work practically the same.
    int width = 400;
    for (auto _ : state)
    {
        // Each resize lays the entries out again.
        width = width == 400 ? 401 : 400;
        editor.list->setSize(width, 400);
        // Reads a result of the layout so that the work stays observable. Dereferencing begin()
        // relies on the check for 10 categories above.
        benchmark::DoNotOptimize(editor.list->GetCategories().begin()->second.mHeading->getHeight());
    }
    // 10 headings and 10 * 10 tutorials.
    state.counters["texts"] = 110;
}
BENCHMARK(BM_LayoutEntries)->Unit(benchmark::kMicrosecond);

// The baseline for BM_LayoutEntries: one plain JUCE text layout for each text, with no components
// around it.
void BM_CreateLayoutOfTheSameTexts(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // Looked up once, outside the loop, so that only the layouts are timed.
    const juce::Font font = JuceKelvoraLib::KFont::Instance()->GetFont("DejaVu Sans").withPointHeight(14.0f);
    std::vector<std::string> texts;
    // Each category adds its heading and 10 names, 10 * (1 + 10) = 110 texts. The names go without
    // the index prefix of the file names: "Tutorial203", not "3_Tutorial203".
    for (int category = 0; category < 10; ++category)
    {
        texts.push_back(CategoryName(category));
        for (int index = 0; index < 10; ++index)
            texts.push_back("Tutorial" + std::to_string(category * 100 + index));
    }
    for (auto _ : state)
        for (const std::string& text : texts)
        {
            // The attributed string and the layout are built anew for each text, so their
            // construction and release are part of the baseline.
            juce::AttributedString attributed;
            attributed.append(juce::String(text), font);
            attributed.setJustification(juce::Justification::left);
            juce::TextLayout layout;
            layout.createLayout(attributed, 400.0f);
            benchmark::DoNotOptimize(layout.getHeight());
        }
    state.counters["texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_CreateLayoutOfTheSameTexts)->Unit(benchmark::kMicrosecond);

// The editor is built once, before timing starts. Its own list only proves that the build worked;
// the lists measured are the ones made in the loop.
void BM_InitAfterAllGUILoaded(benchmark::State& state)
{
    SListEditor editor(1, 100);
    if (!editor.built || editor.list == nullptr)
    {
        state.SkipWithError("the list was not built");
        return;
    }
    for (auto _ : state)
    {
        // A fresh list each time: the first filling is the one measured.
        TutoListComponent list("Tuto_List", editor.builder.GetShared());
        // The same 400 x 400 as the parent in BM_HundredPlainButtonsByHand. Creating and
        // destroying the list falls inside the timed pass, as it does for the buttons there.
        list.setSize(400, 400);
        list.InitAfterAllGUILoaded(&editor.root);
        benchmark::DoNotOptimize(list.GetCategories().size());
    }
    state.counters["tutorials"] = 100;
}
BENCHMARK(BM_InitAfterAllGUILoaded)->Unit(benchmark::kMicrosecond);

// The baseline for BM_InitAfterAllGUILoaded: the same number of buttons, with the same names, but
// no tutorial files, categories or list behind them.
void BM_HundredPlainButtonsByHand(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    for (auto _ : state)
    {
        // Declared before the buttons, so the buttons are destroyed first and each takes itself
        // off a parent that still exists.
        SmartComponent parent("parent");
        parent.setSize(400, 400);
        std::vector<std::unique_ptr<Button>> buttons;
        for (int index = 0; index < 100; ++index)
        {
            buttons.push_back(std::make_unique<Button>(TutorialName(0, index), false));
            buttons.back()->SetText("Tutorial" + std::to_string(index));
            // The parent does not own its children; the vector does. When the vector grows it
            // moves the pointers, not the buttons, so the addresses given to the parent stay
            // valid.
            parent.addAndMakeVisible(buttons.back().get());
        }
        benchmark::DoNotOptimize(buttons.size());
    }
    state.counters["buttons"] = 100;
}
BENCHMARK(BM_HundredPlainButtonsByHand)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace TutoListBench
