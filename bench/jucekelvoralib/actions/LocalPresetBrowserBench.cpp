// The local preset browser: one opening of its menu over 500 presets in two subfolders (the
// rescan, the model and its drawn rows) against a plain directory listing, sort and
// `PopupMenu::addItem` of the same names; one paint of a drawn row against the same fill,
// name and glyph in plain `juce::Graphics` calls. Counts the allocations of each.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"
#include "jucekelvoralib/src/actions/localpresets/LocalPresetManager.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowser.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetPopupItem.h"
#include "tests/support/StubParameterController.h"

#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace LocalPresetBrowserBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;
namespace fs = std::filesystem;

// Supplies the shared state that the preset manager is created from. The first three base
// arguments are null, so no preset manager stands behind it, and controllers are bare stubs.
class Builder : public UIBuilder
{
public:
    Builder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        return new TestStubs::StubParameterController(id);
    }
    // Only the id changes; the stub keeps the value it had under its former id.
    void RebindParameterController(IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }
};

// Keeps the model it is handed, as a menu would until it closes.
class KeepingPresenter : public IMenuPresenter
{
public:
    using IMenuPresenter::Show;
    // The rows are copied into the presenter, so this copy is part of the time and allocations of
    // an opening. The callback is stored but not called here: no row is ever chosen, and the next
    // opening replaces both.
    void Show(juce::Component&, const std::vector<SMenuItem>& items, std::function<void(int)> onChosen,
              const SMenuOptions&) override
    {
        mItems = items;
        mOnChosen = std::move(onChosen);
    }
    std::vector<SMenuItem> mItems;
    std::function<void(int)> mOnChosen;
};

// Owns the preset files on disk: the constructor writes them and the destructor deletes the whole
// tree. The process id in the root's name keeps two runs at the same time apart, and a leftover
// tree of that name is removed before anything is written.
struct SFolder
{
    SFolder()
    {
        root = fs::temp_directory_path() / ("vexo_local_browser_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        // Code that follows the XDG variable for user data now looks under the temporary root
        // instead of the home directory of whoever runs the bench. The 1 replaces a value already
        // set, and the change lasts for the rest of the process.
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        const std::string text = LocalPresets::PrintPreset({{0, "0.500000"}});
        for (const char* sub : {"Bass", "Pads"})
        {
            fs::create_directories(root / "shapes/Factory" / sub);
            // 37 and 250 have no common factor, so the numbers 0 to 249 each come up once, in a
            // scattered order: 0, 37, 74, 111, 148, 185, 222, 9 and so on. The files are therefore
            // not created in name order.
            for (int file = 0; file < 250; ++file)
                std::ofstream(root / "shapes/Factory" / sub / ("Shape " + std::to_string(file * 37 % 250) + ".env"))
                    << text;
        }
    }
    ~SFolder() { fs::remove_all(root); }
    fs::path root;
};

// Built on the first call and deleted at program exit. Both menu benchmarks call it before their
// loops, so writing the 500 files is not timed.
SFolder& Folder()
{
    static SFolder folder;
    return folder;
}

void BM_BrowserMenuOf500Presets(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the JUCE objects below live entirely within its
    // lifetime.
    juce::ScopedJuceInitialiser_GUI gui;
    Builder builder;
    SShared& shared = builder.GetShared();
    shared.mResourcesPath = Folder().root.string() + "/";
    LocalPresetComboboxBrowser browser("Browser");
    browser.setSize(200, 24);
    // Registered under the name that the handler attribute below gives, and before the manager is
    // created from that element.
    shared.mComponents["Browser"] = &browser;
    std::string text = R"(<localpresetmanager extension="env" path="shapes" show-subfolders="1" handler="Browser">)"
                       R"(<controlled-block><controlled param="100"/></controlled-block></localpresetmanager>)";
    XmlTools::Document document;
    // The parser gets the string's own writable buffer, so the text is declared before the
    // document and outlives it.
    document.parse<0>(text.data());
    std::unique_ptr<LocalPresetManager> manager(LocalPresetManager::Create(document.first_node(), "LP", shared));
    auto presenter = std::make_shared<KeepingPresenter>();
    // Takes the place of a real menu, so an opening ends with the model in the presenter and
    // nothing has to be shown or dismissed.
    browser.SetMenuPresenter(presenter);
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        browser.OpenMenu();
        benchmark::DoNotOptimize(presenter->mItems.data());
    }
    state.counters["rows"] = static_cast<double>(presenter->mItems.size());
    state.counters["allocs/opening"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BrowserMenuOf500Presets)->Unit(benchmark::kMillisecond);

// The same names by a plain walk and sort, into a plain menu.
void BM_PlainMenuOf500Files(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const fs::path folder = Folder().root / "shapes/Factory";
    int rows = 0;
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Made anew in each pass, so the growth of the list is counted on every opening.
        std::vector<std::string> names;
        for (const fs::directory_entry& sub : fs::directory_iterator(folder))
            for (const fs::directory_entry& file : fs::directory_iterator(sub.path()))
                if (file.path().extension() == ".env")
                    names.push_back(sub.path().filename().string() + "/" + file.path().stem().string());
        // Plain character order: "Bass/Shape 10" comes before "Bass/Shape 2".
        std::sort(names.begin(), names.end());
        juce::PopupMenu menu;
        // Starts at 1 because a JUCE menu returns 0 when it is dismissed without a choice.
        int id = 1;
        for (const std::string& name : names)
            menu.addItem(id++, juce::String::fromUTF8(name.c_str()));
        rows = menu.getNumItems();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.counters["allocs/opening"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainMenuOf500Files)->Unit(benchmark::kMillisecond);

// Calls the row's paint directly, so the work JUCE does around painting a component is left out.
// The image has the row's size, 200 by 21.
void BM_DrawnRowPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto popup = std::make_shared<SLocalPresetPopup>();
    popup->mFont = juce::Font(14.0f);
    popup->mHoverColour = juce::Colour(79, 195, 247);
    popup->mTextColour = juce::Colours::white;
    popup->mHighlightedTextColour = juce::Colours::black;
    LocalPresetPopupItem row("A user preset", true, false, popup);
    row.setSize(200, 21);
    juce::Image image(juce::Image::ARGB, 200, 21, true);
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Made inside the loop here and in the plain version, so its cost weighs equally on both.
        juce::Graphics graphics(image);
        row.paint(graphics);
    }
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawnRowPaint)->Unit(benchmark::kMicrosecond);

// The same fill, name and glyph drawn by hand.
void BM_PlainRowPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::Font font(14.0f);
    // Looked up once, outside the loop. When it is empty, the glyph is skipped and only the fill
    // and the name are measured.
    const std::optional<juce::Font> icon = LocalPresetPopupItem::IconFont();
    juce::Image image(juce::Image::ARGB, 200, 21, true);
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        graphics.setColour(juce::Colours::transparentBlack);
        graphics.fillRect(0, 0, 200, 21);
        graphics.setColour(juce::Colours::white);
        graphics.setFont(font);
        // The name spans x 24 to 172, where the glyph's box begins and runs on to 199. Both boxes
        // leave one pixel free above and below: 1 + 19 + 1 = 21. The last argument shortens a name
        // that is too long with an ellipsis.
        graphics.drawText("A user preset", juce::Rectangle<int>(24, 1, 148, 19), juce::Justification::centredLeft,
                          true);
        if (icon.has_value())
        {
            // 21 * 0.75 gives a height of 15.75. The resized copy of the font is made on every
            // paint and so is part of the measured cost.
            graphics.setFont(icon->withHeight(21 * 0.75f));
            graphics.drawText(juce::String::fromUTF8(LocalPresetPopupItem::kDeleteGlyph),
                              juce::Rectangle<int>(172, 1, 27, 19), juce::Justification::centred, false);
        }
    }
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainRowPaint)->Unit(benchmark::kMicrosecond);
} // namespace LocalPresetBrowserBench
