// The save dialog's costs on a real database: the Types menu for 30 stored types of 20
// subtypes each (one types query, one subtypes query per type, the menu rows built and turned
// into the toolkit's menu) against a menu filled by hand from the same lists held in memory;
// and OK on 10,000 presets (the checks, the identity, the two visible-match lookups of an
// existing preset and its question) against the two bound lookups run by hand.

#include "../../../../tests/jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Manager/SavePopupListener.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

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
using DeclarativeUI::SmartComponent;

// The types tree holds 30 x 20 = 600 presets, and the banks tree 10,000 / 100 = 100 banks.
constexpr int kTypes = 30;
constexpr int kSubtypes = 20;
constexpr int kPresets = 10000;
constexpr int kPackSize = 100;

// Only passes on the controller the fixture owns. The pointer stays null until that controller has
// been built with this manager's address.
class SaveBenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    PresetBrowserController* mBrowser = nullptr;
};

// Keeps the menu rows the combo box hands it, shows nothing.
class KeepingPresenter : public IMenuPresenter
{
public:
    using IMenuPresenter::Show;
    void Show(juce::Component&, const std::vector<SMenuItem>& items, std::function<void(int)>,
              const SMenuOptions&) override
    {
        // What the toolkit's presenter does with them: the same menu with its submenus.
        juce::PopupMenu menu;
        // Treats each top row as a submenu, which fits the Types menu, where a type holds its
        // subtypes. Rows nested deeper are not followed.
        for (const SMenuItem& item : items)
        {
            juce::PopupMenu sub;
            for (const SMenuItem& row : item.mSubItems)
                sub.addItem(row.mId, juce::String(row.mText), row.mEnabled, row.mTicked);
            menu.addSubMenu(juce::String(item.mText), sub, item.mEnabled);
        }
        mItemCount = menu.getNumItems();
        // Copied because the caller's vector is only borrowed for this call, while the benchmarks
        // read the rows afterwards. The copy is part of the timed opening.
        mItems = items;
    }
    std::vector<SMenuItem> mItems;
    int mItemCount = 0;
};

// Accepts a save by answering true and counting it, so nothing is written to the preset tree
// during a run.
class DroppingListener : public SavePopupListener
{
public:
    bool PopupSaveOk(const PresetDataId&) override
    {
        ++mOks;
        return true;
    }
    int mOks = 0;
};

// Adds the child visibly and registers it for relative layout, then returns it under its own type,
// so callers can go on with calls SmartComponent does not have, such as SetMenuPresenter.
template <class T>
T* Place(SmartComponent& parent, T* child)
{
    parent.addAndMakeVisible(child);
    parent.AddChildWithRelativeBounds(child);
    return child;
}

TextBox* Box(const std::string& name)
{
    TextBox::STextBoxAttribute attributes;
    attributes.editable = true;
    return new TextBox(name, attributes);
}

// A preset tree written once per fixture, scanned into a database in a scratch folder.
struct SDialogBench
{
    // The flag chooses the tree: 10,000 presets in banks for the OK benchmarks, 600 presets with
    // distinct subtypes for the menu ones. The tree is written first, then scanned by the
    // controller, and the popup is built on top of the filled database.
    explicit SDialogBench(bool manyPresets)
    {
        // The name depends on the process alone, so two fixtures alive at once would delete each
        // other's files. Here each benchmark function holds one and lets it go before the next
        // starts.
        mFolder = std::filesystem::temp_directory_path() / ("vexo_save_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        const std::string own = (mFolder / GetInstrumentFullName(kThisInstrumentId)).string();
        if (manyPresets)
            WriteBanks(own);
        else
            WriteTypes(own);
        mController = std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager,
            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        // The files must be on disk by now, since the scan during this call is what puts them into
        // the database.
        mController->Initialize(true, false, false);
        mManager.mBrowser = mController.get();
        BuildPopup();
    }
    ~SDialogBench()
    {
        // The widgets under the root refer to the controller and the manager, so they go first,
        // and the controller goes before the folder holding its database.
        mRoot.reset();
        mController.reset();
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    static void Write(const std::string& folder, const std::string& name, const std::string& type,
                      const std::string& subtype, const std::string& pack)
    {
        // Does nothing when the folder already exists, so it can run for each preset.
        std::filesystem::create_directories(folder);
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = pack;
        preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        preset.mId.mType = type;
        preset.mId.mSubtype = subtype;
        preset.mId.mSoundDesigner = "Ann";
        WritePresetFile(folder + "/" + name, preset);
    }
    // No subtype is shared between types: t = 3 and s = 7 give the preset "P3_7" with type "Type
    // 3" and subtype "Sub 3.7". The menu therefore has 600 different rows.
    void WriteTypes(const std::string& own)
    {
        for (int t = 0; t < kTypes; ++t)
            for (int s = 0; s < kSubtypes; ++s)
                Write(own + "/User/Bench", "P" + std::to_string(t) + "_" + std::to_string(s), "Type " + std::to_string(t),
                      "Sub " + std::to_string(t) + "." + std::to_string(s), "Bench");
    }
    // User banks of kPackSize presets: one written per bank, the others copies of it.
    void WriteBanks(const std::string& own)
    {
        for (int i = 0; i < kPresets; ++i)
        {
            // Integer division groups the presets: 0 to 99 go to Bank0, and 5050 goes to Bank50.
            const std::string pack = "Bank" + std::to_string(i / kPackSize);
            const std::string folder = own + "/User/" + pack;
            const std::string name = "Preset " + std::to_string(i);
            // True for i = 0, so mFirst is set before the first copy needs it. 100 files are
            // written and the other 9,900 copied. A copy keeps its bank's stored contents, which
            // is why the source changes with each bank, and differs only in its file name.
            if (i % kPackSize == 0)
            {
                Write(folder, name, "Keys", "Plucked Keys", pack);
                mFirst = folder + "/" + name;
                continue;
            }
            std::filesystem::copy_file(mFirst, folder + "/" + name);
        }
    }

    // Assembles by hand the dialog a layout would normally load: root, message popup, save popup
    // and its named children. Children are placed before their parent's
    // UpdateAfterChildrenLoading, and the popup is tied to the root last, when the whole tree
    // stands.
    void BuildPopup()
    {
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setBounds(0, 0, 900, 540);
        mMessage = MessagePopupFixture::AddMessagePopup(*mRoot, {250, 170, 400, 200});
        mPopup = Place(*mRoot, new PresetSavePopup("PresetSavePopup", mManager));
        mPopup->setBounds(270, 120, 360, 300);
        for (const char* name : {"Save Preset Name Editor", "Save Author Name Editor", "Save Comment Name Editor"})
            Place(*mPopup, Box(name));
        for (const auto& [name, mode] : {std::pair{"Save Pack Selector", BrowserCombobox::EMode::kPacks},
                                         {"Save Type Selector", BrowserCombobox::EMode::kTypes}})
        {
            auto* combo = Place(*mPopup, new BrowserCombobox(name, mManager, *mController, mode, false));
            combo->setBounds(0, 0, 150, 20);
            Place(*combo, Box(std::string(name) + " text"));
            Place(*combo, new Button(std::string(name) + " button", false));
            // Both combo boxes share one presenter, so it holds the rows of whichever menu was
            // opened last.
            combo->SetMenuPresenter(mPresenter);
            combo->UpdateAfterChildrenLoading();
            (mode == BrowserCombobox::EMode::kTypes ? mTypes : mPacks) = combo;
        }
        for (const char* name : {"Save Buttons Cancel", "Save Buttons Ok", "Toolbar_Save_Title"})
            Place(*mPopup, new Button(name, false));
        mPopup->UpdateAfterChildrenLoading();
        // Receives the root, which by now also contains the message popup that OK uses for its
        // question.
        mPopup->InitAfterAllGUILoaded(mRoot.get());
        mPopup->SetListener(&mListener);
        // Only the instrument is set in the base identity; name, author, pack and type are entered
        // by the benchmark that presses OK.
        PresetDataId base;
        base.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        mPopup->SetBaseId(base);
        // The manager here holds no controller of its own: the probe looks under the database's folder.
        mPopup->SetFileExistsProbe([folder = mFolder.string()](const std::string&, const PresetDataId& id) {
            return PresetFileExists(folder, id);
        });
    }

    // Declared first, so JUCE is up before the other members are constructed and goes down after
    // they are destroyed.
    juce::ScopedJuceInitialiser_GUI mGui;
    std::filesystem::path mFolder;
    std::string mFirst;
    SaveBenchManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
    std::shared_ptr<KeepingPresenter> mPresenter = std::make_shared<KeepingPresenter>();
    DroppingListener mListener;
    std::unique_ptr<SmartComponent> mRoot;
    // This and the pointers below refer to widgets in the tree under mRoot. They own nothing and
    // are valid only while mRoot is set.
    MessagePopup* mMessage = nullptr;
    PresetSavePopup* mPopup = nullptr;
    BrowserCombobox* mPacks = nullptr;
    BrowserCombobox* mTypes = nullptr;
};

// The fixture is built outside the timed loop, so writing and scanning 600 presets is not counted.
// This and the next benchmark are a pair without a ratio counter: compare their times.
void BM_TypesMenuFromTheDatabase(benchmark::State& state)
{
    SDialogBench bench(false);
    for (auto _ : state)
    {
        bench.mTypes->ShowMenu();
        benchmark::DoNotOptimize(bench.mPresenter->mItemCount);
    }
    // One types query, then one subtypes query per listed type.
    state.counters["statements/opening"] = static_cast<double>(1 + bench.mTypes->GetCurrentList().size());
    // Rows the presenter received at the last opening; 30 are expected from the tree written
    // above.
    state.counters["types"] = static_cast<double>(bench.mPresenter->mItems.size());
}
BENCHMARK(BM_TypesMenuFromTheDatabase)->Unit(benchmark::kMicrosecond);

void BM_TypesMenuByHandFromMemory(benchmark::State& state)
{
    SDialogBench bench(false);
    // Opened once outside the loop to obtain the lists, so the menu by hand has the same texts in
    // the same order as the one from the database.
    bench.mTypes->ShowMenu();
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
    for (const SMenuItem& type : bench.mPresenter->mItems)
    {
        lists.emplace_back(type.mText, std::vector<std::string>{});
        for (const SMenuItem& row : type.mSubItems)
            lists.back().second.push_back(row.mText);
    }
    for (auto _ : state)
    {
        juce::PopupMenu menu;
        // Starts at 1 because JUCE reserves the result 0 for a menu dismissed without a choice.
        // The ids run on across the submenus, from 1 to 600.
        int id = 1;
        for (const auto& [type, subtypes] : lists)
        {
            juce::PopupMenu sub;
            for (const std::string& subtype : subtypes)
                sub.addItem(id++, juce::String(subtype));
            menu.addSubMenu(juce::String(type), sub);
        }
        benchmark::DoNotOptimize(menu.getNumItems());
    }
}
BENCHMARK(BM_TypesMenuByHandFromMemory)->Unit(benchmark::kMicrosecond);

// Names a preset WriteBanks is sure to create: 5050 / 100 is 50, hence "Bank50". Changing
// kPackSize or kPresets can break this match.
PresetDataId ExistingPreset()
{
    PresetDataId id;
    id.mName = "Preset 5050";
    id.mPack = "Bank50";
    id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    return id;
}

// Fills the dialog once with an identity that already exists, then times pressing OK. Each round
// stops at the overwrite question and never answers it.
void BM_OkOverAnExistingPreset(benchmark::State& state)
{
    SDialogBench bench(true);
    const PresetDataId existing = ExistingPreset();
    bench.mPopup->GetNameEditor()->SetText(existing.mName);
    bench.mPopup->GetAuthorEditor()->SetText("Ann");
    bench.mPacks->SetText(existing.mPack);
    // The box shows the subtype while the type is set separately; together they are the "Keys" and
    // "Plucked Keys" stored by WriteBanks.
    bench.mTypes->SetText("Plucked Keys");
    bench.mTypes->SetChosenType("Keys");
    for (auto _ : state)
    {
        // Shown again before each OK, so every round begins with an open dialog whatever the
        // previous one did to it.
        bench.mPopup->setVisible(true);
        bench.mPopup->OnOk();
        benchmark::DoNotOptimize(bench.mMessage->GetTitleText().size());
    }
    // Guards the meaning of the number: a refused field or a preset not found would take another
    // path through OK with its own cost. The title after the last round shows which path was
    // taken, and any other title turns the result into an error.
    if (bench.mMessage->GetTitleText() != "Overwrite existing file ?")
        state.SkipWithError(("the question was not asked: " + bench.mMessage->GetTitleText()).c_str());
}
BENCHMARK(BM_OkOverAnExistingPreset)->Unit(benchmark::kMicrosecond);

// The floor for the OK benchmark: the same tree and preset, but only the two database lookups,
// without dialog, checks or question.
void BM_TwoBoundLookupsByHand(benchmark::State& state)
{
    SDialogBench bench(true);
    const PresetDataId existing = ExistingPreset();
    Database& database = bench.mController->GetModel().mDatabase;
    // Matches a preset by name, instrument and pack name, and keeps only rows that are not hidden
    // and belong to a pack with the given factory flag.
    const std::string sql = "SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
                            "pi.name = ? AND pi.instrument_key = ? AND p.name = ? AND pi.hide_in_browser = 0 AND "
                            "p.factory = ?";
    // Bound by position, so the order has to follow the question marks: name, instrument, pack,
    // factory flag. The 0 asks for packs not marked as factory, and both numbers are passed as
    // 64-bit integers.
    const SqlValues values{existing.mName, static_cast<int64_t>(kThisInstrumentId), existing.mPack, int64_t{0}};
    for (auto _ : state)
    {
        // Fresh strings in each round, so a result cannot be left over from the round before.
        std::string first;
        std::string second;
        database.ExecuteText(sql, &first, values);
        database.ExecuteText(sql, &second, values);
        benchmark::DoNotOptimize(first.size() + second.size());
    }
}
BENCHMARK(BM_TwoBoundLookupsByHand)->Unit(benchmark::kMicrosecond);
} // namespace
