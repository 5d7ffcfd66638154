// The velocity curve browser and its editor: listing 1 000 ".vel" files and building the menu
// model, against a plain directory listing, sort and PopupMenu::addItem of the same names; and
// one paint of the editor with 128 live markers at 400 x 200 in the software renderer, against
// the same line, fill and 128 fillRect calls done by hand. Each counts its allocations.

#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedVelocityCurveEditor.h"
#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurveFiles.h"
#include "tests/support/StubParameterController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace VelocityCurveBench
{
namespace fs = std::filesystem;
namespace Files = JuceKelvoraLib::VelocityCurveFiles;
using JuceKelvoraLib::SMenuItem;

constexpr int kFiles = 1000;
constexpr int kWidth = 400;
constexpr int kHeight = 200;

// 1 000 curve files in a fresh factory folder, removed at the end.
class CurveFolder
{
public:
    // mkdtemp replaces the six X characters in place, hence the writable string. If it fails, the
    // constructor throws before any folder exists, and the destructor doesn't run.
    CurveFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vexo-velbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        mRoot = pattern;
        mFolders.mFactory = mRoot + "/Factory";
        // The user folder is only named, not created, so all the curves come from the factory
        // folder.
        mFolders.mUser = mRoot + "/User";
        fs::create_directories(mFolders.mFactory);
        // 7919 shares no factor with 1000, so the numbers 0 to 999 each come up once, in scattered
        // order: 0, 919, 838 and so on. The files are thus not created in sorted order. The
        // largest product, 999 * 7919, fits easily in an int.
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(mFolders.mFactory + "/Curve " + std::to_string(i * 7919 % kFiles) + ".vel") << "<rootnode/>";
    }
    ~CurveFolder()
    {
        // With an error_code, remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code error;
        fs::remove_all(mRoot, error);
    }
    // Not copyable, because the destructor of a copy would delete the folder while the original
    // still uses it.
    CurveFolder(const CurveFolder&) = delete;
    CurveFolder& operator=(const CurveFolder&) = delete;

    std::string mRoot;
    Files::SFolders mFolders;
};

void BM_CurveListingAndMenuModel(benchmark::State& state)
{
    // Filled before the allocation scope opens, so writing the 1000 files is in neither the time
    // nor the count.
    const CurveFolder folder;
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        const std::vector<Files::SCurveEntry> curves = Files::ListCurves(folder.mFolders);
        std::vector<SMenuItem> items;
        // Room for the header, the curves and "Save As" with one place to spare, so the vector
        // allocates once and never moves its items.
        items.reserve(curves.size() + 3);
        SMenuItem header(0, "Velocity Curve Presets");
        header.mKind = SMenuItem::kSectionHeader;
        items.push_back(header);
        // The header has id 0, the curves count from 1, and "Save As" takes the next free number:
        // 1001 with 1000 curves.
        int id = 1;
        for (const Files::SCurveEntry& curve : curves)
        {
            SMenuItem item(id++, curve.mName);
            item.mKind = SMenuItem::kCustom;
            item.mCustomHeight = 52;
            items.push_back(std::move(item));
        }
        items.emplace_back(id, "Save As");
        benchmark::DoNotOptimize(items.data());
    }
    // The scope spans the whole loop and is read once, so the total is divided by the iterations
    // here instead of through a counter flag.
    state.counters["allocs/listing"] = benchmark::Counter(
        static_cast<double>(scope.Elapsed().mCount) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CurveListingAndMenuModel)->Unit(benchmark::kMicrosecond);

void BM_PlainListingSortAndPopupMenu(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after everything in this function that uses
    // JUCE.
    const juce::ScopedJuceInitialiser_GUI gui;
    const CurveFolder folder;
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.mFolders.mFactory))
            if (entry.path().extension() == ".vel")
                names.push_back(entry.path().stem().string());
        // Compares byte by byte, so "Curve 10" comes before "Curve 2".
        std::sort(names.begin(), names.end());
        juce::PopupMenu menu;
        menu.addSectionHeader("Velocity Curve Presets");
        int id = 1;
        for (const std::string& name : names)
            menu.addItem(id++, name);
        menu.addItem(id, "Save As");
        // The menu is built but never shown; asking for its item count keeps the work from being
        // dropped.
        benchmark::DoNotOptimize(menu.getNumItems());
    }
    state.counters["allocs/listing"] = benchmark::Counter(
        static_cast<double>(scope.Elapsed().mCount) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlainListingSortAndPopupMenu)->Unit(benchmark::kMicrosecond);

// Gives the editor controllers that start with fixed values, chosen from the id alone.
class ValueGenerator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id,
                                                                    JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        // Ids 1 to 128 get id / 129, from about 0.008 to 0.992, so no marker sits on either end of
        // the range. Ids 132 and 133 get 1 and the rest 0. The value is set directly, without any
        // notification.
        auto* controller = new TestStubs::StubParameterController(id);
        // The markers spread over the keyboard; the last pair at (1, 1).
        controller->mValue = id <= 128 ? static_cast<float>(id) / 129.0f : (id == 132 || id == 133 ? 1.0f : 0.0f);
        return controller;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // Changes the id alone; the value chosen for the old id stays.
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};

void BM_EditorPaintWith128Markers(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // Must outlive the editor, which is given a pointer to it; being declared earlier, it is
    // destroyed later.
    ValueGenerator generator;
    std::vector<uint32_t> ids;
    // Ids 1 to 145: the 128 markers and 17 more.
    for (uint32_t id = 1; id <= 129 + 16; ++id)
        ids.push_back(id);
    JuceKelvoraLib::DeprecatedVelocityCurveEditor editor("bench", false, false, 0, &generator, ids);
    editor.SetForegroundColour(juce::Colour(0xFFFF8000u));
    editor.setBounds(0, 0, kWidth, kHeight);
    editor.UpdateAfterChildrenLoading();
    // The controllers were filled without notifying, so the editor is told of each marker value by
    // hand.
    for (uint32_t id = 1; id <= 128; ++id)
        editor.OnParamValueChanged(id);
    // Stopped before measuring, so that no timer callback of the editor belongs to the measured
    // work.
    editor.stopTimer();
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        // The context is made inside the allocation scope, so its own allocations count too, as in
        // the handwritten version.
        juce::Graphics graphics(image);
        editor.PaintBackground(graphics);
    }
    state.counters["allocs/paint"] = benchmark::Counter(static_cast<double>(scope.Elapsed().mCount) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EditorPaintWith128Markers)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenLineAndMarkers(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::Colour colour(0xFFFF8000u);
    juce::Path line;
    // The curve from (0, 0) to (1, 1) inside a 20 pixel margin: x runs from 20 to 380 and y from
    // 180 up to 20.
    line.startNewSubPath(20.0f, 180.0f);
    line.lineTo(380.0f, 20.0f);
    juce::Path fill;
    // The area under the line, carried on flat through both margins to the edges and closed along
    // the bottom. Both paths are built once, outside the timing.
    fill.startNewSubPath(0.0f, kHeight);
    fill.lineTo(0.0f, 180.0f);
    fill.lineTo(20.0f, 180.0f);
    fill.lineTo(380.0f, 20.0f);
    fill.lineTo(kWidth, 20.0f);
    fill.lineTo(kWidth, kHeight);
    fill.closeSubPath();
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    // The glow comes from the library's own look and feel, so that part is the library's code here
    // too.
    JuceKelvoraLib::KLookAndFeel& look = *CSingleton<JuceKelvoraLib::KLookAndFeel>::Instance();
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        look.StrokePathWithGlow(graphics, line, colour, 3.0f, 30.0f);
        // Fades from transparent at the bottom to about half opacity at the top. The casts select
        // the withAlpha overload taking 0 to 255; a bare int would be ambiguous with the float
        // one.
        graphics.setGradientFill(juce::ColourGradient(colour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, kHeight,
                                                      colour.withAlpha(static_cast<juce::uint8>(128)), 0.0f, 0.0f,
                                                      false));
        graphics.fillPath(fill);
        graphics.setColour(juce::Colour(211, 211, 211));
        for (int i = 0; i < 128; ++i)
        {
            // The same (i + 1) / 129 spread as the generator's, cut down to a whole pixel. For i =
            // 0, 22.79 becomes 22.
            const float x = static_cast<float>(static_cast<int>(360.0f * static_cast<float>(i + 1) / 129.0f + 20.0f));
            // The height of the line at x, so a marker reaches from the line to the bottom edge.
            // At x = 22, y is 180 - 2 * 160 / 360, about 179.1, and the bar is 20.9 high.
            const float y = 180.0f - (x - 20.0f) * 160.0f / 360.0f;
            graphics.fillRect(x, y, 1.0f, kHeight - y);
        }
    }
    state.counters["allocs/paint"] = benchmark::Counter(static_cast<double>(scope.Elapsed().mCount) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HandWrittenLineAndMarkers)->Unit(benchmark::kMicrosecond);
} // namespace VelocityCurveBench
