// Building the toolbars' menus from the library: the settings menu with 50 user banks and 3
// sizes against a toolkit popup menu filled by hand from the same lists held in memory, and
// the simple toolbar's filter menu with 50 banks and 40 types against its two list queries
// run by hand and the same popup menu filled by hand; each timed in the same run (the ratio).

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../../BenchCallTiming.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/SimpleBrowserToolbarPreset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

// Times two toolbar classes building their menus and, in the same loop, a plain juce::PopupMenu
// filled by hand as the yardstick. SMenuLibrary fills a temporary database before the timed loop
// starts and keeps the bank and type names read back from it. StatementCountingController answers
// the toolbars' list queries, so the benchmarks can report statements per menu next to the times.
// The ratio counter is toolbar time over hand-built time, so a value above 1 means that the
// toolbar was slower.
constexpr int kMenuBanks = 50;
constexpr int kMenuTypes = 40;
// Used both as the call count of a timed round and as the divisor of the statements/opening
// counters, so the two uses have to stay the same number.
constexpr int kMenuCallsPerRound = 20;

// The controller wants its manager at construction, so this manager starts without a browser and
// is given the pointer afterwards. It does not own the controller.
class MenuBenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    PresetBrowserController* mBrowser = nullptr;
};

// Each list query is one statement: counted here, passed on to the real one.
class StatementCountingController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    std::vector<std::string> QueryPackNames(int factoryMode, int mode, uint32_t instrumentKey) override
    {
        // The count goes up before the qualified base call does the query. An unqualified call
        // would come back to this override and recurse.
        ++mStatements;
        return PresetBrowserController::QueryPackNames(factoryMode, mode, instrumentKey);
    }
    std::vector<std::string> QueryPresetTypeNames(int mode, const std::string& pack, int bank,
                                                  uint32_t instrumentKey) override
    {
        ++mStatements;
        return PresetBrowserController::QueryPresetTypeNames(mode, pack, bank, instrumentKey);
    }
    // Counts from construction on, including the queries SMenuLibrary makes for its own lists. The
    // benchmarks therefore work with differences between two readings, not with the value itself.
    long mStatements = 0;
};

class SizesOnlyBuilder : public DeclarativeUI::UIBuilder
{
public:
    explicit SizesOnlyBuilder(IPresetManager* manager) : UIBuilder(manager, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        // The sizes are 75, 90 and 100 percent of 900 x 652, rounded: 652 * 0.9 = 586.8 is entered
        // as 587. The current one is "100%", the entry that SettingsByHand ticks too.
        GetShared().mResolutions = {{"75%", "75%", 675, 489}, {"90%", "90%", 810, 587}, {"100%", "100%", 900, 652}};
        GetShared().mCurrentResolution = "100%";
    }
    // Building a menu binds no parameters here, so no controller is made and
    // RebindParameterController has nothing to do.
    IParameterController* CreateParameterController(uint32_t, DeclarativeUI::SmartComponent*,
                                                    DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(IParameterController*, uint32_t) override {}
};

struct SMenuLibrary
{
    SMenuLibrary()
    {
        mRoot = (fs::temp_directory_path() / ("vexo-menus-bench-" + std::to_string(::getpid()))).string();
        // Both benchmarks use the same path within one process, one after the other, so whatever
        // lies there is cleared first and each fixture starts with an empty database.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
        mController = std::make_unique<StatementCountingController>(
            mRoot + "/db.db3", &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(false, false, false);
        mManager.mBrowser = mController.get();
        Database& db = mController->GetModel().mDatabase;
        // One transaction holds all 100 inserts. It is committed before the two list queries below
        // read the names back.
        Database::Transaction transaction(db);
        for (int bank = 0; bank < kMenuBanks; ++bank)
            for (int preset = 0; preset < 2; ++preset)
            {
                PresetDataId id;
                id.mPack = "Bank " + std::to_string(bank);
                id.mName = "Preset " + std::to_string(preset);
                // The numbers 0 to 99 wrap at 40, so every type occurs at least twice: bank 0
                // preset 0 and bank 20 preset 0 both get "Type 0", and bank 49 preset 1 gets 99 %
                // 40 = "Type 19".
                id.mType = "Type " + std::to_string((bank * 2 + preset) % kMenuTypes);
                id.mSubtype = "Sub";
                id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
                mController->addPresetFromFile(db, id, mRoot + "/" + id.mPack + "/" + id.mName, 0, false, false);
            }
        transaction.Commit();
        mBanks = mController->QueryPackNames(1, PresetBrowserController::kAllModes, kThisInstrumentId);
        mTypes = mController->QueryPresetTypeNames(PresetBrowserController::kAllModes, "", 2, kThisInstrumentId);
    }
    ~SMenuLibrary()
    {
        // The controller owns the database, so it has to go before the folder is deleted. Left to
        // member destruction it would still exist during remove_all, since members die after this
        // body has run.
        mController.reset();
        // The overload with an error code does not throw on a file system error, which in a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    // Declared first and so destroyed last, which keeps JUCE running for as long as the other
    // members exist.
    juce::ScopedJuceInitialiser_GUI mGui;
    std::string mRoot;
    MenuBenchManager mManager;
    std::unique_ptr<StatementCountingController> mController;
    std::vector<std::string> mBanks;
    std::vector<std::string> mTypes;
};

// Ids run on from firstId in list order, so a list that follows has to start at firstId plus the
// size of this one. firstId must be above 0, because JUCE returns 0 for a menu closed without a
// choice.
juce::PopupMenu NamedItems(const std::vector<std::string>& names, int firstId)
{
    juce::PopupMenu menu;
    for (size_t i = 0; i < names.size(); ++i)
        menu.addItem(firstId + static_cast<int>(i), juce::String(names[i]));
    return menu;
}

juce::PopupMenu SettingsByHand(const std::vector<std::string>& banks, const std::vector<std::string>& sizes)
{
    juce::PopupMenu resize;
    resize.addItem(16, "Zoom Out (Ctrl + Num-)");
    resize.addItem(15, "Zoom In (Ctrl + Num+)");
    // The bank ids start at 17 and the sizes follow them. With 50 banks the banks take 17 to 66,
    // the three sizes 67 to 69, and the two help entries 70 and 71.
    const int firstSize = 17 + static_cast<int>(banks.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        resize.addItem(firstSize + static_cast<int>(i), juce::String(sizes[i]), true, sizes[i] == "100%");
    juce::PopupMenu exportMenu;
    exportMenu.addItem(5, "Export Preset...");
    exportMenu.addSubMenu("Export Bank", NamedItems(banks, 17));
    juce::PopupMenu help;
    const int manual = firstSize + static_cast<int>(sizes.size());
    help.addItem(manual, "User Manual");
    help.addItem(manual + 1, "FAQ");
    juce::PopupMenu menu;
    menu.addItem(1, "Save Preset");
    menu.addItem(2, "Save Preset As...");
    menu.addItem(4, "Import...");
    menu.addSubMenu("Export", exportMenu);
    menu.addSeparator();
    menu.addSubMenu("Resize Window", resize);
    menu.addSeparator();
    menu.addItem(9, "Tutorials");
    menu.addSubMenu("Help", help);
    menu.addItem(7, "About");
    menu.addSeparator();
    return menu;
}

void BM_SettingsMenu50Banks(benchmark::State& state)
{
    SMenuLibrary library;
    // Declared before the toolbar that is given its address, so it is destroyed after it.
    SizesOnlyBuilder builder(&library.mManager);
    BrowserToolbarPreset toolbar("PresetToolbar", library.mManager, "vxp", false, 0);
    toolbar.SetUIBuilder(&builder);
    const std::vector<std::string> sizes = {"75%", "90%", "100%"};
    double ours = 0.0;
    double byHand = 0.0;
    long rounds = 0;
    size_t banks = 0;
    // One reading before the loop is enough here, because the hand-built side uses the lists held
    // in memory and runs no query.
    const long before = library.mController->mStatements;
    for (auto _ : state)
    {
        // The menu is a local of the lambda, so its destruction is timed along with its
        // construction, just as on the hand-built side.
        ours += BenchSupport::NanosecondsPerCall(kMenuCallsPerRound, [&] {
            BrowserToolbarPreset::SSettingsMenu menu = toolbar.BuildSettingsMenu();
            banks = menu.mBanks.size();
            benchmark::DoNotOptimize(menu.mItems.data());
        });
        byHand += BenchSupport::NanosecondsPerCall(kMenuCallsPerRound, [&] {
            juce::PopupMenu menu = SettingsByHand(library.mBanks, sizes);
            benchmark::DoNotOptimize(&menu);
        });
        ++rounds;
    }
    // The sum holds one per-call figure in nanoseconds for each round. Dividing by 1000 and by the
    // rounds gives the mean in microseconds.
    state.counters["menu_us"] = ours / 1000.0 / static_cast<double>(rounds);
    state.counters["by_hand_us"] = byHand / 1000.0 / static_cast<double>(rounds);
    // Both sums cover the same rounds, so the number of rounds cancels out.
    state.counters["ratio"] = ours / byHand;
    state.counters["banks"] = static_cast<double>(banks);
    state.counters["statements/opening"] = static_cast<double>(library.mController->mStatements - before) /
                                           static_cast<double>(rounds * kMenuCallsPerRound);
}
BENCHMARK(BM_SettingsMenu50Banks)->Unit(benchmark::kMicrosecond);

void BM_FilterMenu50Banks40Types(benchmark::State& state)
{
    SMenuLibrary library;
    SimpleBrowserToolbarPreset toolbar("PresetToolbar", library.mManager, "vxp", false, 0);
    double ours = 0.0;
    double byHand = 0.0;
    long rounds = 0;
    size_t types = 0;
    long statements = 0;
    for (auto _ : state)
    {
        ours += BenchSupport::NanosecondsPerCall(kMenuCallsPerRound, [&] {
            // The difference is taken around each single call, because the hand-built side below
            // queries the same controller and would otherwise be counted as well.
            const long before = library.mController->mStatements;
            SimpleBrowserToolbarPreset::SFilterMenu menu = toolbar.BuildFilterMenu();
            statements += library.mController->mStatements - before;
            types = menu.mTypes.size();
            benchmark::DoNotOptimize(menu.mItems.data());
        });
        byHand += BenchSupport::NanosecondsPerCall(kMenuCallsPerRound, [&] {
            // The queries belong inside the timed part, since the toolbar's menu is built from the
            // library on each call too.
            const std::vector<std::string> banks =
                library.mController->QueryPackNames(2, PresetBrowserController::kAllModes, kThisInstrumentId);
            const std::vector<std::string> names =
                library.mController->QueryPresetTypeNames(PresetBrowserController::kAllModes, "", 2, kThisInstrumentId);
            juce::PopupMenu menu;
            menu.addItem(1, "ALL", true, true);
            menu.addSeparator();
            menu.addSubMenu("Banks", NamedItems(banks, 2));
            // The type ids follow the bank ids: with 50 banks these take 2 to 51, and 40 types
            // take 52 to 91.
            menu.addSubMenu("Types", NamedItems(names, 2 + static_cast<int>(banks.size())));
            benchmark::DoNotOptimize(&menu);
        });
        ++rounds;
    }
    state.counters["menu_us"] = ours / 1000.0 / static_cast<double>(rounds);
    state.counters["by_hand_us"] = byHand / 1000.0 / static_cast<double>(rounds);
    state.counters["ratio"] = ours / byHand;
    state.counters["types"] = static_cast<double>(types);
    state.counters["statements/opening"] =
        static_cast<double>(statements) / static_cast<double>(rounds * kMenuCallsPerRound);
}
BENCHMARK(BM_FilterMenu50Banks40Types)->Unit(benchmark::kMicrosecond);
} // namespace
