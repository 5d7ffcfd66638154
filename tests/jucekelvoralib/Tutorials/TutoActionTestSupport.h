/*
 * Runs a TutorialAction against recording fakes, so that a test can read back what the action did
 * and in which order. BuildRig parses a layout with TutoBuilder, which resolves parameter names
 * and ids through the fixture's mParams, and then finds the action and connects to its signals.
 * Those signals and the browser's preset loads go into one list, mEvents, which keeps their order
 * relative to each other, while undo calls and preference writes have lists of their own in the
 * manager. Parameters and scale have to be set before BuildRig, and the window can be shown only
 * after it.
 */
#pragma once

// The tutorial action built from a small layout with the six tutorial widgets, both message
// popups and a few knobs; tutorial files under the temporary shared-data folder (and a user
// copy under a temporary data home); a preset manager that records its preferences, the edited
// flag, the undo calls and the browser's preset loads; parameters with items and a mapping.

#include "../DeclarativeUI/FakeParameterController.h"
#include "../DeclarativeUI/MessagePopupFixture.h"
#include "../DeclarativeUI/TutorialWidgetsElement.h"
#include "TutoOverlayTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/DisplayLock.h"
#include "tests/support/RecordingUndoSystem.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace TutoActionTest
{
using JuceKelvoraLib::TutoListComponent;
using JuceKelvoraLib::TutorialAction;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

constexpr uint32_t kHost = 1;
constexpr uint32_t kCutoff = 2;
constexpr uint32_t kMode = 3;

// Every call, in order: "SetEnabled(true)", "Clear".
class UndoCalls : public UndoTest::RecordingUndoSystem
{
public:
    // Recorded even when the state does not change, so a repeated call shows up twice.
    void SetEnabled(bool enabled) override
    {
        mEnabled = enabled;
        mCalls.push_back(std::string("SetEnabled(") + (enabled ? "true" : "false") + ")");
    }
    // Reading the state is not recorded, so a query does not disturb a compared list of calls.
    bool IsEnabled() const override { return mEnabled; }
    void Clear() override { mCalls.push_back("Clear"); }
    bool mEnabled = true;
};

class LoadingBrowser : public JuceKelvoraLib::IPresetBrowserController
{
public:
    // Keeps a reference to the fixture's list and no copy, which is how loads and signals end up
    // in one sequence.
    explicit LoadingBrowser(std::vector<std::string>& events) : mEvents(events) {}
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return nullptr; }
    // The call is recorded before the result is decided, so a refused load appears too. Only a
    // path that begins with "Missing" is refused: "Missing/x" fails and "Bank/Missing" loads.
    bool LoadPresetFile(int32_t slot, const std::string& path, bool readOption) override
    {
        mEvents.push_back("LoadPresetFile(" + std::to_string(slot) + ", " + path + ", " +
                          (readOption ? "true" : "false") + ")");
        // A preset the library does not have.
        return path.rfind("Missing", 0) != 0;
    }

private:
    std::vector<std::string>& mEvents;
};

class RecordingPresets : public UITest::FakePresetManager
{
public:
    // An unknown key gives false and leaves value untouched, so whatever the caller put there
    // stands.
    bool GetPreferenceInt(const std::string& key, int& value) override
    {
        const auto found = mPreferences.find(key);
        if (found == mPreferences.end())
            return false;
        value = found->second;
        return true;
    }
    void SetPreferenceFloat(const std::string& key, float value, bool save) override
    {
        // The map holds whole numbers and the cast cuts towards zero, so 1.9 reads back as 1. The
        // list of writes keeps the exact value, the save flag and repeated writes.
        mPreferences[key] = static_cast<int>(value);
        mPreferenceWrites.emplace_back(key, value, save);
    }
    IUndoSystem* GetUndoSystem() override { return &mUndo; }
    // A small preset file in mTempFolder ("preset <n>"), when the test gives one.
    bool WriteEditedPresetToTempFile(std::string& path) override
    {
        if (mTempFolder.empty())
            return false;
        // The counter goes up first, so the first capture is captured1.preset holding "preset 1".
        // The number is in both name and content, so captures can be told apart. Without a folder
        // nothing is counted.
        path = mTempFolder + "/captured" + std::to_string(++mTempWrites) + ".preset";
        CoreTest::WriteFile(path, "preset " + std::to_string(mTempWrites));
        return true;
    }

    std::string mTempFolder;
    int mTempWrites = 0;
    std::map<std::string, int> mPreferences;
    std::vector<std::tuple<std::string, float, bool>> mPreferenceWrites;
    UndoCalls mUndo;
};

// The catalogue's elements over the test's parameters, found by name.
class TutoBuilder : public LayoutSupport::LayoutBuilder
{
public:
    using LayoutBuilder::LayoutBuilder;
    // The caller receives a new object, or nullptr for an id that is not in the map.
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t id, SmartComponent*, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        const auto found = mParams->find(id);
        return found == mParams->end() ? nullptr : new UITest::FakeParameterController(id, found->second);
    }
    // Searches in order of id, so the lowest id wins when two parameters share a name. The value
    // for no match is not an id the fixture adds, so no controller is made for it. The bool is
    // left as it was.
    uint32_t GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        for (const auto& [id, param] : *mParams)
            if (param.mName == name)
                return id;
        return 0xFFFFFFFFu;
    }
    // Not owned. It must be set before the layout is built, since both lookups dereference it.
    std::map<uint32_t, UITest::SFakeParam>* mParams = nullptr;
};

inline std::string Widgets()
{
    // The name passed is the title BuildRig gives the action and finds it by, so the two have to
    // stay the same.
    return TutorialWidgetsElement::Widgets("Tutorial");
}

inline std::string Knobs()
{
    // "Hidden" starts hidden, which gives tests a component that exists but is not visible.
    return R"(
  <smartcomponent title="Knob" x="10" y="10" w="40" h="40"/>
  <smartcomponent title="Knob2" x="60" y="10" w="40" h="40"/>
  <smartcomponent title="Hidden" x="110" y="10" w="40" h="40" hide="1"/>
  <button title="Toolbar_Preset_Lib" x="160" y="10" w="40" h="20" text="Lib"/>)";
}

inline std::string Popups()
{
    return MessagePopupFixture::PopupElement("MessagePopup", 0, 0, 400, 200, R"(hide="1")") +
           MessagePopupFixture::PopupElement("First Start MessagePopup", 0, 0, 400, 200, R"(hide="1")");
}

class TutorialActionTest : public TutoOverlayTest::OverlayTest
{
protected:
    void SetUp() override
    {
        TutoOverlayTest::OverlayTest::SetUp();
        // Set before UserTutorialsFolder is used, so that the user copy falls under the temporary
        // folder and not in the real data home.
        mDataHome = std::make_unique<CoreTest::ScopedEnv>("XDG_DATA_HOME", mDir.File("home"));
        mManager.SetPresetBrowserController(std::make_unique<LoadingBrowser>(mEvents));
        AddParam(kHost, "Host", {"Unknown Host", "Ableton Live 11.3", "Cakewalk 2023"});
        AddParam(kMode, "Mode", {"a", "b", "c", "d", "e"});
        // The reference stays good because a std::map does not move its elements on insertion.
        // This parameter has a mapping and no items, the reverse of the other two.
        UITest::SFakeParam& cutoff = AddParam(kCutoff, "Cutoff", {});
        cutoff.mMapping = MappingTools::PotardMapping(1, -1, 20.0f, 20000.0f, 1.0f, 0.5f);
        // Stored as 0 and not left out, so that a read finds the key instead of reporting it
        // unknown.
        mManager.mPreferences["StartTutoOnLaunch"] = 0;
    }

    void TearDown() override
    {
        // The layout was given pointers to the root, the manager and mParams. The last two belong
        // to this class and are destroyed before the base's members, so the layout is released
        // here, ahead of the root. The display lock is held until the root is gone.
        mLayout.reset();
        mRoot.reset();
        mDisplay.reset();
        TutoOverlayTest::OverlayTest::TearDown();
    }

    UITest::SFakeParam& AddParam(uint32_t id, const std::string& name, std::vector<std::string> items)
    {
        // Creates the entry or reuses the one with this id. A second call replaces name and items
        // but keeps a mapping set earlier.
        UITest::SFakeParam& param = mParams[id];
        param.mName = name;
        param.mItems = std::move(items);
        return param;
    }

    std::string TutorialsFolder() const { return mDir.File("gui_xml/tutorials"); }
    std::string UserTutorialsFolder() const { return Kelvora::UserDataFolder() + "/gui_xml/tutorials"; }

    // A tutorial file "<relative>.xml" holding the elements inside "rootnode".
    static void WriteTutorial(const std::string& folder, const std::string& relative, const std::string& elements)
    {
        // The extension is appended and the parent folders are made, so "basics/v1.2" becomes
        // basics/v1.2.xml below the folder.
        const std::filesystem::path path = std::filesystem::path(folder) / (relative + ".xml");
        std::filesystem::create_directories(path.parent_path());
        CoreTest::WriteFile(path.string(), "<rootnode>" + elements + "</rootnode>");
    }
    void WriteTutorial(const std::string& relative, const std::string& elements)
    {
        WriteTutorial(TutorialsFolder(), relative, elements);
    }

    // Builds the rig; the error is the build's.
    bool BuildRig(const std::string& actionAttributes = R"(param="Host")", const std::string& components = "",
                  int32_t slot = 0)
    {
        // On a second build the old layout has to go before the root it was built on is replaced.
        mLayout.reset();
        if (mScale == 1.0f)
        {
            mRoot = std::make_unique<SmartComponent>("root");
        }
        else
        {
            auto view = std::make_unique<JuceKelvoraLib::DeclarativeUI::ViewComp>("root");
            // Set while the pointer still has the ViewComp type, since mRoot holds it as a plain
            // SmartComponent.
            view->GetRenderState().mUIScale = mScale;
            mRoot = std::move(view);
        }
        mRoot->setSize(900, 540);
        auto builder = std::make_unique<TutoBuilder>(&mManager, &mMidi, mRoot.get(), slot);
        // Parameters and resource path are given while the builder still has its own type, and
        // before Build, which needs them for its lookups.
        builder->mParams = &mParams;
        builder->SetResourcesPath(mDir.Path() + "/");
        mLayout = std::move(builder);
        // The pointer from an earlier build refers to the layout already released, so it is
        // cleared before anything can fail.
        mAction = nullptr;
        // Components passed in replace the knobs, the widgets and the popups together. A test that
        // wants just the popups left out passes Knobs() + Widgets().
        const bool built = Build(R"(<components x="0" y="0" w="PW" h="PH">)" +
                                 (components.empty() ? Knobs() + Widgets() + Popups() : components) +
                                 R"(</components><actions><tuto_action title="Tutorial" )" + actionAttributes +
                                 "/></actions>");
        // Looked up even after a failed build, so mAction and the returned result have to be
        // checked separately.
        mAction = dynamic_cast<TutorialAction*>(mLayout->FindAction("Tutorial"));
        if (mAction != nullptr)
            RecordSignals();
        return built;
    }

    void RecordSignals()
    {
        using namespace JuceKelvoraLib::DeclarativeUI;
        // Connected after the build, so a signal sent during it is not recorded. The lambda copies
        // a pointer to a string literal, which outlives the loop.
        for (const char* name : {"TutoLaunchedVoid", "TutoClosedVoid", "TutoHelpLaunched"})
        {
            SignalSlotEntry entry;
            if (mAction->GetSignal(name, entry))
                boost::any_cast<SignalOf<e_void_void>*>(entry.object)->connect([this, name] { mEvents.push_back(name); });
        }
        // This signal carries an int and needs its own cast, because boost::any_cast throws when
        // the type is not exactly the stored one. A launch with 1 is recorded as "TutoLaunched 1".
        SignalSlotEntry launched;
        if (mAction->GetSignal("TutoLaunched", launched))
            boost::any_cast<SignalOf<e_void_int>*>(launched.object)->connect([this](int on) {
                mEvents.push_back("TutoLaunched " + std::to_string(on));
            });
    }

    // Shows the root in a window so that its components are showing.
    void ShowWindow()
    {
        // The lock is taken before the root goes on the desktop. JUCE counts a component as
        // showing only when it and its parents are visible and the topmost one is on the desktop.
        mDisplay.emplace();
        mRoot->addToDesktop(0);
        mRoot->setVisible(true);
    }

    JuceKelvoraLib::MessagePopup* Popup(const std::string& name) const
    {
        // Null when the name is missing or belongs to another type of component.
        return dynamic_cast<JuceKelvoraLib::MessagePopup*>(Find(name));
    }
    TutoListComponent* List() const { return dynamic_cast<TutoListComponent*>(Find("Tuto_List")); }
    SmartComponent* Next() const { return Find("tuto_TextBox_Next"); }
    std::string Steps() const { return Find("tuto_TextBox_Steps")->GetText(); }
    std::vector<std::string> Undo() const { return mManager.mUndo.mCalls; }
    static juce::MouseEvent Mouse(SmartComponent& on) { return MouseAt(on, {1.0f, 1.0f}, {1.0f, 1.0f}, {}); }
    // The Next button's click as the list receives it.
    void PressNext() { List()->onSmartComponentClicked(Next(), Mouse(*Next())); }

    std::map<uint32_t, UITest::SFakeParam> mParams;
    // The UI scale of the rig's root.
    float mScale = 1.0f;
    RecordingPresets mManager;
    std::vector<std::string> mEvents;
    std::unique_ptr<CoreTest::ScopedEnv> mDataHome;
    std::optional<HostFakes::DisplayLock> mDisplay; // while the root is on the display
    // Owned by the layout. It is null before BuildRig and when the layout has no such action.
    TutorialAction* mAction = nullptr;
};
} // namespace TutoActionTest
