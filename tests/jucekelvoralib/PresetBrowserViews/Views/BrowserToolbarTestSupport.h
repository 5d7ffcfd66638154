/*
 * Gives the toolbar tests a manager, a controller and a list menu that record or answer as told,
 * and a fixture that joins them to a component tree. SetUp writes the presets first and then
 * starts the controller over them, but builds no components. A test calls Build afterwards, and
 * each Build replaces the previous tree, so toolbar pointers and signal connections from before
 * are gone. Signals end up in mEvents, loads in the controller and saves and exports in the
 * manager. The tree refers to the controller and the manager, so it has to be destroyed first.
 */
#pragma once

// The browser toolbar with its five children, the save popup and the message popup at a root,
// built as the layout builds them, over a browser controller on real SQLite whose result list
// holds "Mine/Lead", "Drafts/Idea" and the factory "Basics/Sub Bass". The controller records
// the loads and filter resets it is asked for instead of running them; the preset manager
// records its saves.

#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "../../DeclarativeUI/ViewControlledTestSupport.h"
#include "SaveDialogTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/ScopedViewUpdate.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetListMenu.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetListMenu.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include <optional>

namespace ToolbarTest
{
using namespace SaveTest;
using JuceKelvoraLib::BrowserToolbarPreset;
using JuceKelvoraLib::IPresetListMenu;
using JuceKelvoraLib::PresetLoader;

// Its public fields are the switches a test sets and the records it reads; the overrides hold no
// other logic.
class ToolbarManager : public ViewManager
{
public:
    bool IsMidiLearnModeOn() const override { return mMidiLearn; }
    bool IsReducedViewEnabled() const override { return mReducedView; }
    // The return value says whether the mode could be stored. With mSoundDesignStored false the
    // mode keeps its old value, whichever way it was to be switched.
    bool SetSoundDesignMode(bool on) override
    {
        if (mSoundDesignStored)
            mSoundDesign = on;
        return mSoundDesignStored;
    }
    bool mSoundDesignStored = true;
    bool IsSoundDesignModeAvailable() const override { return mSoundDesignAvailable; }
    bool mSoundDesignAvailable = false;
    PresetLoader* GetPresetLoader() override { return &mLoader; }
    // The edited preset with its current values: the edited record, a comment marking the capture.
    PresetData GetCurrentPresetData() override
    {
        PresetData captured = EditedPreset().mPreset;
        // Lets a test tell a captured preset from the edited record, as the two are otherwise
        // equal.
        captured.mId.mComment = "captured";
        return captured;
    }
    // Records the call before answering, so a refused save, with mSaveAnswer false, is still
    // visible. The call text reads "0 edited" for slot 0 with the preset made the edited one.
    bool Save(const PresetData& info, unsigned slot, bool makeEdited) override
    {
        mSaved.push_back(info);
        mSaveCalls.push_back(std::to_string(slot) + (makeEdited ? " edited" : " kept"));
        return mSaveAnswer;
    }

    // The export and SysEx roads: the real export unless a test answers for it.
    bool Export(const std::string& path, std::vector<PresetData>& presets) override
    {
        // Copied before the real export runs, which gets the list by non-const reference and could
        // change it.
        mExported.push_back(presets);
        return mExportAnswer ? *mExportAnswer : IPresetManager::Export(path, presets);
    }
    bool HasSysExDecoder() const override { return mSysExDecoder; }
    void ImportSysExFile(const std::string& file, std::vector<PresetData>& presets, const std::string& bank) override
    {
        mSysExCalls.push_back(file + " " + bank);
        // Sets the size and does not append: with mSysExPresets at 2 the caller gets two default
        // presets from an empty list, and with the default 0 the list ends up empty, like a file
        // without presets.
        presets.resize(mSysExPresets);
    }
    std::vector<std::vector<PresetData>> mExported;
    // Three states: empty runs the real export, true or false answers in its place. An optional is
    // needed because false is itself an answer.
    std::optional<bool> mExportAnswer;
    bool mSysExDecoder = false;
    size_t mSysExPresets = 0;
    std::vector<std::string> mSysExCalls;

    bool mMidiLearn = false;
    bool mReducedView = false;
    bool mSaveAnswer = true;
    std::vector<PresetData> mSaved;
    std::vector<std::string> mSaveCalls;
    // Takes a reference to the manager that contains it. Declared last, it is built after the
    // switches above have their values and destroyed before them.
    PresetLoader mLoader{*this};
};

class ToolbarController : public ViewController
{
public:
    using ViewController::ViewController;
    // Notes slot, path and the read option as one string, such as "0 path read", and reports
    // success, so the caller goes on as after a real load although the edited preset has not
    // changed.
    bool LoadPresetFile(int32_t slot, const std::string& path, bool readOption) override
    {
        mLoads.push_back(std::to_string(slot) + " " + path + (readOption ? " read" : ""));
        return true;
    }
    std::vector<std::string> mLoads;
};

// The preset list as the toolbar sees it; answers when the test says.
class FakeListMenu : public IPresetListMenu
{
public:
    void SetAnchor(juce::Component* anchor) override { mAnchor = anchor; }
    void SetMinimumWidth(int width) override { mWidth = width; }
    void SetCurrentId(const PresetDataId& id) override { mCurrent = id; }
    PresetDataId GetCurrentId() const override { return mCurrent; }
    // With the count below, the second run covers the ids 10 to 14.
    int GetSecondRunFirstId() const override { return 10; }
    int GetSecondRunCount() const override { return 5; }
    // Only keeps the callback; nothing is answered until Choose is called, so a test can change
    // the state between the two.
    void ShowAsync(int, bool, std::function<void(int)> callback) override { mCallback = std::move(callback); }
    // The pick is stored before the callback runs, because the callback may ask for it through
    // GetCurrentId. Without an earlier ShowAsync only the pick changes.
    void Choose(int id, const PresetDataId& pick)
    {
        mCurrent = pick;
        // Moved out first, so a callback that shows the menu again can store a new one without
        // overwriting the function that is still running.
        auto callback = std::move(mCallback);
        if (callback)
            callback(id);
    }
    juce::Component* mAnchor = nullptr;
    int mWidth = 0;
    PresetDataId mCurrent;
    std::function<void(int)> mCallback;
};

// The raw component pointers it holds belong to the tree under mRoot and are valid until the next
// Build or TearDown.
class ToolbarFixture : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        Configure("LogInRelease 1\ngui info\ninternal info\npreset notice\n");
        SPresetFields user;
        user.mType = "Lead";
        // The three presets are written before the controller is created and initialised, so it
        // finds them when it starts.
        mLeadPath = WritePreset("Mine", "Lead", user);
        mIdeaPath = WritePreset("Drafts", "Idea", user);
        SPresetFields factory;
        factory.mFactory = true;
        mSubBassPath = WritePreset("Basics", "Sub Bass", factory);
        mController = std::make_unique<ToolbarController>(
            DatabaseFile(), &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            MakeOptions());
        mController->Initialize(true, false, false);
        mManager.mBrowser = mController.get();
        // Drops the calls made during initialisation, so a test sees only those it caused.
        mController->mCalls.clear();
        // A user preset is edited at the start because a factory one would disable saving.
        mManager.EditedPreset().mPreset.mId = IdOf("Mine", "Lead", false);
    }
    void TearDown() override
    {
        // Components built with a reference to the controller go first; the controller goes before
        // the base class tidies up what it was opened on.
        mRoot.reset();
        mController.reset();
        BrowserFixture::TearDown();
    }

    // Fills only the fields that identify a preset. The rest keep their defaults, so the result is
    // not a full record.
    static PresetDataId IdOf(const std::string& pack, const std::string& name, bool factory)
    {
        PresetDataId id;
        id.mPack = pack;
        id.mName = name;
        id.mFactory = factory;
        id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        return id;
    }
    // Returns the child with its own type, so a call can go on with setBounds. The child is passed
    // as a plain new and is never deleted by the fixture.
    template <class T>
    T* Add(SmartComponent& parent, T* child)
    {
        parent.addAndMakeVisible(child);
        parent.AddChildWithRelativeBounds(child);
        return child;
    }
    Button* MakeButton(const std::string& name, bool controlled)
    {
        if (controlled)
            return new ButtonControlled(name, false, &mGenerator, 1u);
        return new Button(name, false);
    }
    // Gives the box a size of its own, as no layout does it here.
    static TextBox* Box(const std::string& name, bool editable = true)
    {
        TextBox::STextBoxAttribute attributes;
        attributes.editable = editable;
        auto* box = new TextBox(name, attributes);
        box->setBounds(0, 0, 120, 20);
        return box;
    }
    // Makes the two children the combobox needs, named after it with " text" and " button". Only
    // the pack selector's text can be edited. The button starts at 130 and is 20 wide, ending at
    // the right edge of 150. The caller still has to run the combobox's own hook.
    BrowserCombobox* Combo(SmartComponent& parent, const std::string& name, BrowserCombobox::EMode mode)
    {
        auto* combo = Add(parent, new BrowserCombobox(name, mManager, *mController, mode, false));
        combo->setBounds(0, 0, 150, 20);
        Add(*combo, Box(name + " text", mode == BrowserCombobox::EMode::kPacks));
        Add(*combo, new Button(name + " button", false))->setBounds(130, 0, 20, 20);
        combo->SetMenuPresenter(mPresenter);
        return combo;
    }
    // The save popup with the children it needs, its own hook run.
    void AddSavePopup()
    {
        mPopup = Add(*mRoot, new PresetSavePopup("PresetSavePopup", mManager));
        mPopup->setBounds(270, 120, 360, 300);
        // Starts hidden, so that a visible popup in a test means the toolbar opened it.
        mPopup->setVisible(false);
        for (const char* name : {"Save Preset Name Editor", "Save Author Name Editor", "Save Comment Name Editor"})
            Add(*mPopup, Box(name));
        BrowserCombobox* packs = Combo(*mPopup, "Save Pack Selector", BrowserCombobox::EMode::kPacks);
        BrowserCombobox* types = Combo(*mPopup, "Save Type Selector", BrowserCombobox::EMode::kTypes);
        for (const char* name : {"Save Buttons Cancel", "Save Buttons Ok", "Toolbar_Save_Title"})
            Add(*mPopup, new Button(name, false));
        // Both selectors finish before the popup that contains them, the same inner-first order
        // Build follows.
        packs->UpdateAfterChildrenLoading();
        types->UpdateAfterChildrenLoading();
        mPopup->UpdateAfterChildrenLoading();
    }

    // The toolbar and its children; a name in `leaveOut` is not built. Hooks in the
    // builder's order: children first, then the whole tree.
    void Build(const std::set<std::string>& leaveOut = {}, bool controlled = false, bool withSavePopup = true,
               bool withMessagePopup = true)
    {
        // Destroys an earlier tree with its toolbar, so connections made by Listen, the builder
        // and the chooser must be set again after a second Build.
        mRoot = std::make_unique<Root>();
        mRoot->setBounds(0, 0, 900, 540);
        // Cleared because the old popup died with its root; the check further down relies on null
        // to mean that no popup was built.
        mPopup = nullptr;
        if (withMessagePopup)
        {
            mMessage = MessagePopupFixture::AddMessagePopup(*mRoot, {250, 170, 400, 200});
        }
        if (withSavePopup)
            AddSavePopup();
        mToolbar = Add(*mRoot, mMakeToolbar ? mMakeToolbar()
                                            : new BrowserToolbarPreset("PresetToolbar", mManager, "vxp", false, 0));
        mToolbar->setBounds(300, 10, 380, 32);
        for (const char* name : {BrowserToolbarPreset::kPreviousButtonName, BrowserToolbarPreset::kPresetButtonName,
                                 BrowserToolbarPreset::kNextButtonName, BrowserToolbarPreset::kSettingsButtonName})
            if (leaveOut.count(name) == 0)
            {
                // The names are character pointers, so one side becomes a string; comparing them
                // directly would compare addresses. Only the previous and next buttons can be
                // controlled ones.
                const bool stepButton = std::string(name) == BrowserToolbarPreset::kNextButtonName ||
                                        std::string(name) == BrowserToolbarPreset::kPreviousButtonName;
                Add(*mToolbar, MakeButton(name, controlled && stepButton))->setBounds(0, 0, 40, 32);
            }
        mToolbar->SetMenuPresenter(mPresenter);
        // First the toolbar's own hook, once its buttons exist, then the hooks that get the whole
        // tree. Those run last because they are handed the root with the popups already in it.
        mToolbar->UpdateAfterChildrenLoading();
        if (mPopup != nullptr)
            mPopup->InitAfterAllGUILoaded(mRoot.get());
        mToolbar->InitAfterAllGUILoaded(mRoot.get());
    }
    void FillEntries()
    {
        // Needs a name: an unnamed guard would end on this line, before the refilter, instead of
        // at the end of the function.
        const PresetBrowserController::ScopedViewUpdate guard(*mController);
        mController->Refilter(true, false);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const PresetBrowserEntry& entry : mController->GetModel().mEntries)
            names.push_back(entry.id.mName);
        return names;
    }
    std::string ButtonText() const { return mToolbar->GetPresetButton()->GetText(); }
    // Connects to the present toolbar, so it must come after Build. A signal name the toolbar does
    // not have fails with that name and stops the loop, though not the calling test.
    void Listen(const std::vector<std::string>& signals)
    {
        for (const std::string& signal : signals)
            ASSERT_TRUE(mRecorder.Listen(*mToolbar, signal)) << signal;
    }

    ViewTest::SFakeModel mModel;
    // Refers to mModel and so is declared after it. The same order rule holds for mRecorder, which
    // writes into mEvents.
    ViewTest::FakeGenerator mGenerator{mModel};
    ToolbarManager mManager;
    std::unique_ptr<ToolbarController> mController;
    std::unique_ptr<Root> mRoot;
    BrowserToolbarPreset* mToolbar = nullptr;
    // Another kind of toolbar for Build, when set.
    std::function<BrowserToolbarPreset*()> mMakeToolbar;
    MessagePopup* mMessage = nullptr;
    PresetSavePopup* mPopup = nullptr;
    // Shared by the toolbar and the comboboxes and kept across Builds, so its counts include what
    // an earlier tree showed.
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    std::vector<std::string> mEvents;
    SignalRecorder mRecorder{mEvents};
    std::string mLeadPath;
    std::string mIdeaPath;
    std::string mSubBassPath;
};
} // namespace ToolbarTest
