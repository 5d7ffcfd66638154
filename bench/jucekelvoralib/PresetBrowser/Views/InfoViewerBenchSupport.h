/*
 * Writes banks of preset files into a temporary folder, lets a real browser controller index them,
 * and builds an info viewer over the result. Control runs in one direction: files first, then the
 * controller and its filtered entries, then the selected rows, and the widgets last. The manager
 * stub and the browser view stub link the parts, the first leading the widgets to the controller
 * and the second holding the selection. A benchmark changes the selection through the view's row
 * list and then asks the viewer to update. Teardown runs the other way, with the folder removed at
 * the end.
 */
#pragma once

// The info viewer of the benchmarks built by hand as the layout builds it, over a preset
// manager that holds the controller and a browser view whose selected rows they set.

#include "../../../../tests/jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace InfoViewerBench
{
using namespace JuceKelvoraLib;
using DeclarativeUI::SmartComponent;

// Gives the widgets their way to the controller. The getter dereferences the pointer unchecked, so
// it may be called only once HasPresetBrowserController answers true.
class InfoBenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    using IPresetManager::EditedPreset;
    // Not owned. It stays null until the fixture has initialised the controller.
    PresetBrowserController* mBrowser = nullptr;
};

// Stands in for the browser window: the selection is whatever a benchmark puts in mRows, no filter
// panel is ever found, and every project name leads to the same empty project.
class AllRowsView : public IBrowserView
{
public:
    IFilterPanel* FindPanel(const std::string&, EChild) override { return nullptr; }
    IProjectView* FindProjectView(const std::string&) override { return &mProject; }
    bool HasResultList() const override { return true; }
    std::vector<int32_t> GetSelectedRows() const override { return mRows; }
    struct SProject : IProjectView
    {
    } mProject;
    std::vector<int32_t> mRows;
};

// Adds the child both as a visible component and to the parent's relative layout. The child comes
// back in its own type, so a new widget can be made, placed and kept in one expression.
template <class T>
T* Place(SmartComponent& parent, T* child)
{
    parent.addAndMakeVisible(child);
    parent.AddChildWithRelativeBounds(child);
    return child;
}

// The attributes are read from the constructor's argument, so editable is set before the box is
// made. The box has no parent yet; Place gives it one.
inline TextBox* Box(const std::string& name)
{
    TextBox::STextBoxAttribute attributes;
    attributes.editable = true;
    auto* box = new TextBox(name, attributes);
    box->setBounds(0, 0, 200, 24);
    return box;
}

inline SmartFilledComponent* List(const std::string& name)
{
    auto* list = new SmartFilledComponent(name, SimpleFilledComponent::SFilledComponentData{});
    list->setBounds(0, 0, 200, 40);
    return list;
}

// The viewer with its children as the layout builds them, in a root holding the message
// popup and the characteristics sets.
inline PresetInfoViewer* BuildInfoViewer(SmartComponent& root, IPresetManager& manager,
                                         PresetBrowserController& controller)
{
    root.setBounds(0, 0, 900, 540);
    MessagePopupFixture::AddMessagePopup(root, {250, 170, 400, 200});
    // These three sets sit in the root beside the viewer, not inside it.
    for (const char* name :
         {"Characteristics Set Styles", "Characteristics Set Genres", "Characteristics Set Characteristics"})
        Place(root, List(name));
    PresetInfoViewer* viewer = Place(root, new PresetInfoViewer("Preset Info", manager));
    viewer->setBounds(600, 0, 240, 500);
    // The comment editor is one level deeper than the other editors, in an area of its own.
    auto* area = Place(*viewer, new SmartComponent("Preset Comments Area"));
    Place(*area, Box("Preset Comments Editor"));
    Place(*viewer, Box("Preset Name Editor"));
    Place(*viewer, Box("Preset Sound Designer Editor"));
    // Each selector's name also names its two children: "Preset Pack Selector" gets "Preset Pack
    // Selector text" and "Preset Pack Selector button". Renaming a selector here renames all
    // three.
    for (const auto& [name, mode] : {std::pair{"Preset Pack Selector", BrowserCombobox::EMode::kPacks},
                                     {"Preset Type Selector", BrowserCombobox::EMode::kTypes}})
    {
        auto* combo = Place(*viewer, new BrowserCombobox(name, manager, controller, mode, false));
        combo->setBounds(0, 0, 150, 20);
        Place(*combo, Box(std::string(name) + " text"));
        Place(*combo, new Button(std::string(name) + " button", false));
        // Comes after the text and the button are placed, since it is the step for a component
        // whose children exist.
        combo->UpdateAfterChildrenLoading();
    }
    Place(*viewer, new Button("Preset Favorite Selector", true));
    for (const char* name : {"preset_viewer_characteristics", "preset_viewer_tags", "Tags Set"})
        Place(*viewer, List(name));
    // The same step for the viewer, so every child has to be placed above this line. The call
    // after it hands over the root, which by then holds the popup and the characteristics sets
    // too.
    viewer->UpdateAfterChildrenLoading();
    viewer->InitAfterAllGUILoaded(&root);
    return viewer;
}
// A real database of user presets in banks of packSize ("Bank0", "Bank1", ...) named
// "Preset 0" on, every row selected, and the viewer over it.
struct SInfoBench
{
    // The pack size must be above zero, as the bank number is a division by it. 500 presets with a
    // pack size of 100 make five banks; 50 with 50 make one.
    SInfoBench(int presets, int packSize) : mPresets(presets), mPackSize(packSize)
    {
        // The process id keeps two benchmark processes apart. Within one process the path is the
        // same for each fixture, so only one may live at a time.
        mFolder = std::filesystem::temp_directory_path() / ("vexo_info_bench_" + std::to_string(::getpid()));
        // Leftovers would stop the copies in WriteBanks, because copy_file fails on an existing
        // target.
        std::filesystem::remove_all(mFolder);
        WriteBanks((mFolder / GetInstrumentFullName(kThisInstrumentId)).string());
        mController = std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager,
            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(true, false, false);
        // Set only after Initialize, so during it the manager still answers that there is no
        // controller.
        mManager.mBrowser = mController.get();
        mController->setBrowserComponent(&mView);
        // Must come before the rows are collected: they are indices into the entries the filter
        // leaves.
        mController->Refilter(true, false);
        for (int32_t row = 0; row < static_cast<int32_t>(mController->GetModel().mEntries.size()); ++row)
            mView.mRows.push_back(row);
        Build();
    }
    // The widgets go first because they were built on the controller, then the controller, and
    // then the folder with its database. The error code form of remove_all reports a failure
    // instead of throwing from the destructor.
    ~SInfoBench()
    {
        mRoot.reset();
        mController.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // Only the first preset of each bank is serialised; the others are copies of that file under
    // their own names. With 100 per bank, preset 100 is written to Bank1 and presets 101 to 199
    // are copied from it.
    void WriteBanks(const std::string& own)
    {
        // Path of the current bank's written preset. Index 0 always starts a bank, so it is set
        // before the first copy.
        std::string first;
        for (int i = 0; i < mPresets; ++i)
        {
            const std::string pack = "Bank" + std::to_string(i / mPackSize);
            const std::string folder = own + "/User/" + pack;
            const std::string name = "Preset " + std::to_string(i);
            if (i % mPackSize == 0)
            {
                std::filesystem::create_directories(folder);
                PresetData preset;
                preset.mId.mName = name;
                preset.mId.mPack = pack;
                preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
                preset.mId.mType = "Keys";
                preset.mId.mSubtype = "Plucked Keys";
                preset.mId.mSoundDesigner = "Ann";
                preset.mId.mCharacteristics = {{"Styles", {"Warm"}}};
                WritePresetFile(folder + "/" + name, preset);
                first = folder + "/" + name;
                continue;
            }
            std::filesystem::copy_file(first, folder + "/" + name);
        }
    }

    // The viewer pointer belongs to the tree under mRoot, so the two are replaced together.
    void Build()
    {
        mRoot = std::make_unique<SmartComponent>("root");
        mViewer = BuildInfoViewer(*mRoot, mManager, *mController);
    }

    int mPresets;
    int mPackSize;
    // Stands before the controller and the widgets, so JUCE starts before them and shuts down
    // after them.
    juce::ScopedJuceInitialiser_GUI mGui;
    std::filesystem::path mFolder;
    // The manager and the view are declared ahead of the controller, which is given their
    // addresses and so must not outlive them.
    InfoBenchManager mManager;
    AllRowsView mView;
    std::unique_ptr<PresetBrowserController> mController;
    std::unique_ptr<SmartComponent> mRoot;
    PresetInfoViewer* mViewer = nullptr;
};

} // namespace InfoViewerBench
